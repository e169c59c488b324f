/*
 * Builds the sample users in the service's wire form. makeSampleUsers turns the fixed seed list
 * into JSON objects whose fields, chosen by each record's index, range over well-formed, blank,
 * null, absent and loosely typed values. Ages come from the `now` passed in and avatar URLs from
 * `siteRoot`. repeatUsers grows a list to a record count with fresh IDs and numbered names and
 * emails, and withOddNames swaps very long names into records 1 to 4. makeUserListReply wraps a
 * list under "Users", and each function returns a new array.
 */
#include "SampleUsers.h"

#include "SampleRepeat.h"

#include <array>
#include <iterator>

namespace quillmoor::sample {

namespace {

enum class Role { customer, artist, admin };

struct UserSeed {
    const char* name;  // UTF-8
    Role role;
};

// Each record's ID, role spelling, phone, bio, avatar, location, birth date and blocked state come
// from its position here, so inserting a seed shifts those fields for every later seed.
constexpr std::array kUsers{
    UserSeed{"Morgan Ashdown", Role::admin},  // the sample administrator
    UserSeed{"Amelia Thornbury", Role::customer},
    UserSeed{"Aurelia Finch", Role::artist},
    UserSeed{"Bastian Kell", Role::customer},
    UserSeed{"Bram Oakhurst", Role::artist},
    UserSeed{"Cordelia Vane", Role::customer},
    UserSeed{"Celeste Arden", Role::artist},
    UserSeed{"Dorian Pike", Role::customer},
    UserSeed{"Elodie Marsh", Role::customer},
    UserSeed{"Emrys Galloway", Role::artist},
    UserSeed{"Felix Harrow", Role::customer},
    UserSeed{"Greta Linden", Role::customer},
    UserSeed{"Gwendolyn Ferris", Role::artist},
    UserSeed{"Hugo Brannock", Role::customer},
    UserSeed{"Iris Calloway", Role::customer},
    UserSeed{"Ivo Penhallow", Role::artist},
    UserSeed{"Jonah Westerly", Role::customer},
    UserSeed{"Keira Moss", Role::customer},
    UserSeed{"Lucian Ferrow", Role::customer},
    UserSeed{"Lysander Crewe", Role::artist},
    UserSeed{"Maren Holt", Role::customer},
    UserSeed{"Niall Corbin", Role::customer},
    UserSeed{"Noemi Starling", Role::artist},
    UserSeed{"Ophelia Strand", Role::customer},
    UserSeed{"Pascal Wren", Role::customer},
    UserSeed{"Quinn Aldridge", Role::customer},
    UserSeed{"Rosalind Teague", Role::customer},
    UserSeed{"Rowan Ellsworth", Role::admin},
    UserSeed{"Silas Morrow", Role::customer},
    UserSeed{"Sage Whitlock", Role::admin},
    UserSeed{"Tamsin Yarrow", Role::artist},
    UserSeed{"Ulric Denholm", Role::customer},
    UserSeed{"Vera Lockwood", Role::customer},
    UserSeed{"Wilder Quayle", Role::artist},
    UserSeed{"Xanthe Rowe", Role::customer},
    UserSeed{"Yara Pennick", Role::customer},
    UserSeed{"Zephyr Hale", Role::artist},
    UserSeed{"amara lowe", Role::customer},
    UserSeed{"\xc3\x93lafur Brekkan", Role::customer},                                  // Ó…
    UserSeed{"\xce\x97\xce\xbb\xce\xad\xce\xba\xcf\x84\xcf\x81\xce\xb1 "
             "\xce\x92\xce\xb1\xcf\x83\xce\xb9\xce\xbb\xce\xb5\xce\xaf\xce\xbf\xcf\x85", Role::customer},  // Greek
    UserSeed{"4 Paws Atelier", Role::customer},
    UserSeed{"Thea Morrigan", Role::artist},
    UserSeed{"Piper Lindqvist", Role::customer},
    UserSeed{"Ezra Quenby", Role::artist},
    UserSeed{"Hazel Brightwater", Role::customer},
    UserSeed{"Oscar Fennimore", Role::customer},
};

// These lists are indexed modulo their own size, so they may grow or shrink without going out of
// range.
constexpr std::array kArtStyles{"Watercolor", "Realistic", "Cartoon", "Oil Painting", "Sketch", "Anime"};
constexpr std::array kSkills{"Watercolour", "Oil painting", "Digital painting", "Pencil sketch",
                             "Line art",    "Backgrounds",  "Colour grading",   "Pet anatomy"};
constexpr std::array kTowns{"Port Avalon", "Millbrook", "Kestrel Bay", "Ashford Vale", "Thornwick", "Elderglen"};
constexpr std::array kBios{"Loves painting cats in sunlight.", "Three dogs, one very patient parrot.",
                           "Commissions portraits for every birthday.",
                           "Specialises in soft backgrounds and warm light.", "Collects prints of old maps."};

QString emailFor(const QString& name, int index) {
    // ASCII letters and digits of the name (accents dropped), a dot for each blank.
    QString local;
    // Form D splits an accented Latin letter into its base letter and a combining mark above 0x7F.
    // The test below drops the mark, so "Élodie" keeps "elodie".
    for (const QChar c : name.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            local.append(c);
        else if (c == u' ' && !local.isEmpty() && !local.endsWith(u'.'))
            local.append(u'.');
    }
    // A dot is left at the end when the name closes with a blank followed only by characters that
    // are dropped.
    while (local.endsWith(u'.'))
        local.chop(1);
    if (local.isEmpty())
        local = QStringLiteral("member") + QString::number(index);
    return local + QStringLiteral("@mail.example");
}

}  // namespace

QJsonArray makeSampleUsers(const QDateTime& now, const QString& siteRoot) {
    const QDate today = now.toUTC().date();
    QJsonArray users;
    int artistIndex = 0;
    for (size_t n = 0; n < kUsers.size(); ++n) {
        const int i = int(n);
        const UserSeed& seed = kUsers[n];
        const QString name = QString::fromUtf8(seed.name);
        // IDs are odd up to index 20 (ID 41), then jump by 5, so index 21 gets 48 and index 45
        // gets 96. IDs 43 to 47 are never used.
        const int id = 1 + i * 2 + (i > 20 ? 5 : 0);

        QJsonObject o;
        o.insert(u"ID", id);
        o.insert(u"Name", name);
        switch (seed.role) {
        // Only index 29 and index 12 carry a capitalised role. Every customer is "user".
        case Role::admin: o.insert(u"RoleType", i == 29 ? QStringLiteral("Admin") : QStringLiteral("admin")); break;
        case Role::artist: o.insert(u"RoleType", i == 12 ? QStringLiteral("Artist") : QStringLiteral("artist")); break;
        case Role::customer: o.insert(u"RoleType", QStringLiteral("user")); break;
        }
        o.insert(u"email", i == 0 ? QString::fromUtf16(kSampleAdminEmail) : emailFor(name, i));
        // 10 + i runs from 10 to 55, so the zero padding never applies: index 0 gives "+1 555
        // 0110". Indexes 5, 13, 21 and so on get an empty string.
        o.insert(u"phone", i % 8 == 5 ? QString() : QStringLiteral("+1 555 01%1").arg(10 + i, 2, 10, QLatin1Char('0')));

        // Bio: mostly a sentence; sometimes the loose forms the service sends.
        switch (i % 7) {
        case 0: o.insert(u"bio", QString::fromLatin1(kBios[size_t(i / 7) % kBios.size()])); break;
        case 1: o.insert(u"bio", QStringLiteral(" NULL ")); break;
        case 2: o.insert(u"bio", QString(QStringLiteral("  ") + QString::fromLatin1(kBios[size_t(i) % kBios.size()]) + u' ')); break;
        case 3: o.insert(u"bio", QJsonValue::Null); break;
        case 4: o.insert(u"bio", QStringLiteral("   ")); break;
        // At i % 7 == 5 the "bio" key is left out entirely, which is not the same as the JSON null
        // of case 3.
        case 5: break;
        default: o.insert(u"bio", QString::fromLatin1(kBios[size_t(i + 2) % kBios.size()])); break;
        }

        const bool artist = seed.role == Role::artist;
        // artistIndex counts the artists before this one. Celeste (index 6) is the third artist,
        // so artistIndex is 2. That gives the style "Cartoon" and three skills at 2, 5 and 0:
        // "Digital painting", "Backgrounds", "Watercolour". She is also restricted, because 2 % 5
        // == 2.
        if (artist) {
            o.insert(u"art_style", QString::fromLatin1(kArtStyles[size_t(artistIndex) % kArtStyles.size()]));
            QJsonArray skills;
            for (int k = 0; k < 1 + artistIndex % 3; ++k)
                skills.append(QString::fromLatin1(kSkills[size_t(artistIndex + k * 3) % kSkills.size()]));
            o.insert(u"skill", skills);
        } else {
            // Non-artists carry the string "null" when i % 3 == 0 and a JSON null otherwise. Their
            // "skill" is null, empty, or absent.
            o.insert(u"art_style", i % 3 == 0 ? QJsonValue(QStringLiteral("null")) : QJsonValue(QJsonValue::Null));
            if (i % 4 == 1)
                o.insert(u"skill", QJsonValue::Null);
            else if (i % 4 == 2)
                o.insert(u"skill", QJsonArray());
        }

        // Blocked accounts and restricted artists.
        const bool blocked = i == 7 || i == 18 || i == 33 || i == 41 || i == 44;
        // The blocked indexes include two artists (33 and 41), not only customers.
        o.insert(u"isactive", blocked ? 0 : 1);
        const bool restricted = artist && (artistIndex % 5 == 2);
        o.insert(u"isrestricted", restricted ? 1 : 0);

        // The null case is tested first, so index 4 gets null and index 9 gets "". Index 3 (ID 7)
        // gets "<siteRoot>/uploads/sample/avatar-007.png".
        if (i % 6 == 4)
            o.insert(u"ProfileImageUrl", QJsonValue::Null);
        else if (i % 10 == 9)
            o.insert(u"ProfileImageUrl", QString());
        else
            o.insert(u"ProfileImageUrl", QString(siteRoot + QStringLiteral("/uploads/sample/avatar-%1.png").arg(id, 3, 10, QLatin1Char('0'))));

        if (i % 5 != 3)
            o.insert(u"location", QString::fromLatin1(kTowns[size_t(i) % kTowns.size()]));
        // Age spans 19 to 63 years, less up to 364 days. Index 2 is 33 years and 74 days before
        // today. Index 1 is written as dd/MM/yyyy and index 5 as null.
        const QDate birth = today.addYears(-(19 + (i * 7) % 45)).addDays(-(i * 37) % 365);
        if (i % 6 == 1)
            o.insert(u"date_of_birth", birth.toString(u"dd/MM/yyyy"));
        else if (i % 6 != 5)
            o.insert(u"date_of_birth", birth.toString(Qt::ISODate));
        else
            o.insert(u"date_of_birth", QJsonValue::Null);

        // The count is raised only after the record is built, so the first artist uses 0.
        if (artist)
            ++artistIndex;
        users.append(o);
    }
    return users;
}

QJsonArray repeatUsers(const QJsonArray& base, int count) {
    const qsizetype perCopy = base.size();
    return repeatRecords(base, count, [perCopy](QJsonObject& user, int i) {
        user.insert(u"ID", 100000 + i);
        const qsizetype copy = i / perCopy;
        if (copy == 0)
            return;
        const QString number = QString::number(copy + 1);
        user.insert(u"Name", QString(user.value(u"Name").toString() + u' ' + number));
        const QString email = user.value(u"email").toString();
        // An empty email, or one without "@", stays as it is.
        const qsizetype at = email.indexOf(u'@');
        if (at > 0)
            user.insert(u"email", QString(email.left(at) + u'+' + number + email.mid(at)));
    });
}

// Takes the array by value, so the caller's array is unchanged. Record 0 keeps its name.
QJsonArray withOddNames(QJsonArray users) {
    constexpr qsizetype kLength = 300000;
    // The direction controls in turn: embeddings, overrides, isolates and their closers.
    static constexpr char16_t kControls[] = {0x202A, 0x202B, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x202C, 0x2069};
    QString controls(kLength, Qt::Uninitialized);
    QString marks(kLength, Qt::Uninitialized);
    for (qsizetype i = 0; i < kLength; ++i) {
        controls[i] = QChar(kControls[i % std::size(kControls)]);
        marks[i] = QChar(char16_t(0x0300 + i % 0x70));  // the combining diacritical marks in turn
    }
    // All four names are 300000 UTF-16 units long: the nine direction controls in a repeating
    // cycle, plain "m" letters, marks U+0300 to U+036F in a repeating cycle, and "Aaron" followed
    // by controls cut to fit.
    const QString names[] = {controls, QString(kLength, u'm'), marks, QStringLiteral("Aaron") + controls.left(kLength - 5)};
    // The loop stops early when fewer than five users are passed, so a short list only gets as
    // many odd names as it has records after the first.
    for (qsizetype i = 0; i < qsizetype(std::size(names)) && i + 1 < users.size(); ++i) {
        QJsonObject user = users.at(i + 1).toObject();
        user.insert(u"Name", names[i]);
        users.replace(i + 1, user);
    }
    return users;
}

QJsonObject makeUserListReply(const QJsonArray& users) {
    return QJsonObject{{QStringLiteral("Users"), users}};
}

}  // namespace quillmoor::sample
