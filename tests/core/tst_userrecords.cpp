// User records: the lenient decoder (numeric flags, "null" and blank texts, roles in any case),
// its strict failures, the all-or-nothing list reply, and the sample service's user list.
#include "SampleUsers.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "records/Json.h"
#include "records/User.h"
#include "records/UserType.h"
#include "records/UsersResponse.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

namespace tst_userrecords {

using namespace quillmoor;

namespace {

// A user object that decodes in full; each data-driven test changes one key of it through
// userWith, so a failing row points at that key alone. Its flags are the numbers 1 and 0, not JSON
// booleans, and the keys mix cases ("ID", "isactive", "ProfileImageUrl") exactly as the decoder
// expects them.
QJsonObject baseUser() {
    return QJsonObject{
        {QStringLiteral("ID"), 17},
        {QStringLiteral("Name"), QStringLiteral("Celeste Arden")},
        {QStringLiteral("RoleType"), QStringLiteral("artist")},
        {QStringLiteral("email"), QStringLiteral("celeste.arden@mail.example")},
        {QStringLiteral("phone"), QStringLiteral("+1 555 0117")},
        {QStringLiteral("bio"), QStringLiteral("Paints cats.")},
        {QStringLiteral("art_style"), QStringLiteral("Watercolor")},
        {QStringLiteral("isactive"), 1},
        {QStringLiteral("ProfileImageUrl"), QStringLiteral("http://127.0.0.1/uploads/sample/avatar-017.png")},
        {QStringLiteral("skill"), QJsonArray{QStringLiteral("Line art"), QStringLiteral("Backgrounds")}},
        {QStringLiteral("location"), QStringLiteral("Millbrook")},
        {QStringLiteral("date_of_birth"), QStringLiteral("1991-04-12")},
        {QStringLiteral("isrestricted"), 0},
    };
}

// The base user with `key` set to `value` (removed when `value` is undefined).
QByteArray userWith(const QString& key, const QJsonValue& value) {
    // Each call starts from a fresh copy, so no row sees another row's edit.
    QJsonObject o = baseUser();
    // Undefined marks "remove the key" because JSON cannot carry it; an explicit JSON null is
    // inserted as a value, so "null" rows and "missing" rows test different cases.
    if (value.isUndefined())
        o.remove(key);
    else
        o.insert(key, value);
    // The decoder is fed bytes, the same path a reply body takes, rather than the QJsonObject
    // itself.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Both the parse and the decode can throw JsonError; it is left to propagate so the tests can
// expect it with QVERIFY_THROWS_EXCEPTION.
User decodeUser(const QByteArray& json) {
    // The document is held in a local for as long as User::decode reads its root.
    JsonDocument doc(json);
    return User::decode(doc.root());
}

// Decodes a list reply whole, and checks that reading it one user at a time gives the same users or
// fails with the same text.
QList<User> decodeReply(const QByteArray& json) {
    // streamedError stays empty when the one-at-a-time path succeeds; it is compared with the
    // whole-document path afterwards rather than thrown straight away.
    QList<User> streamed;
    QString streamedError;
    try {
        // fromBody takes the raw bytes, while the second path below parses first and then decodes
        // the root.
        streamed = UsersResponse::fromBody(json).users;
    } catch (const JsonError& e) {
        streamedError = e.message();
    }
    try {
        JsonDocument doc(json);
        QList<User> users = UsersResponse::decode(doc.root()).users;
        // When the whole-document path succeeds, the streamed path must also have succeeded and
        // produced equal users; User equality covers every field. The users are still returned
        // after a recorded failure, so the caller's own checks run too.
        if (!streamedError.isEmpty() || streamed != users)
            QTest::qFail("read one at a time, the reply gives other users", __FILE__, __LINE__);
        return users;
    } catch (const JsonError& e) {
        // When the whole-document path throws, the streamed path must have thrown the same
        // message, not merely some error.
        if (streamedError != e.message())
            QTest::qFail(qPrintable(QStringLiteral("read one at a time, the reply fails with: ") + streamedError),
                         __FILE__, __LINE__);
        // Rethrown so that callers wrapping decodeReply in QVERIFY_THROWS_EXCEPTION still see the
        // JsonError.
        throw;
    }
}

// Rows use this for "key missing"; userWith removes the key when it sees it.
const QJsonValue kAbsent(QJsonValue::Undefined);

}  // namespace

class TestUserRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the locale before any test runs, so the results do not depend on the machine's locale.
    void initTestCase() { test::useEnglishUSLocale(); }

    // Each JSON key lands in its field even where the names differ, for example "skill" to skills
    // and "RoleType" to type. Optional fields compare wrapped in std::optional, while required
    // ones compare plain.
    void fullUserDecodes() {
        const User user = decodeUser(QJsonDocument(baseUser()).toJson());
        QCOMPARE(user.id, 17);
        QCOMPARE(user.name, QStringLiteral("Celeste Arden"));
        QCOMPARE(user.type, UserType::artist);
        QCOMPARE(user.email, QStringLiteral("celeste.arden@mail.example"));
        QCOMPARE(user.phone, QStringLiteral("+1 555 0117"));
        QCOMPARE(user.bio, std::optional(QStringLiteral("Paints cats.")));
        QCOMPARE(user.artStyle, std::optional(QStringLiteral("Watercolor")));
        // isactive 1 reads true, and isrestricted 0 (checked below) reads false.
        QVERIFY(user.isActive);
        QCOMPARE(user.imageURL, std::optional(QStringLiteral("http://127.0.0.1/uploads/sample/avatar-017.png")));
        QCOMPARE(user.skills, std::optional(QStringList{QStringLiteral("Line art"), QStringLiteral("Backgrounds")}));
        QCOMPARE(user.location, std::optional(QStringLiteral("Millbrook")));
        QCOMPARE(user.dateOfBirth, std::optional(QStringLiteral("1991-04-12")));
        QVERIFY(!user.isRestricted);
    }

    // expected packs three outcomes into one int, because a bool cannot say "the user fails". Only
    // whole JSON numbers are accepted, and only 1 reads true: 2 and -1 both read false, so the
    // rule is "equals 1", not "non-zero".
    void flags_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");  // 1 true, 0 false, -1 the user fails
        QTest::newRow("isactive 1") << "isactive" << QJsonValue(1) << 1;
        QTest::newRow("isactive 0") << "isactive" << QJsonValue(0) << 0;
        QTest::newRow("isactive 2") << "isactive" << QJsonValue(2) << 0;
        QTest::newRow("isactive -1") << "isactive" << QJsonValue(-1) << 0;
        // A JSON true is refused even though it means the same thing; a numeric string, a
        // fraction, null and a missing key fail as well.
        QTest::newRow("isactive true") << "isactive" << QJsonValue(true) << -1;
        QTest::newRow("isactive \"1\"") << "isactive" << QJsonValue("1") << -1;
        QTest::newRow("isactive 1.5") << "isactive" << QJsonValue(1.5) << -1;
        QTest::newRow("isactive null") << "isactive" << QJsonValue(QJsonValue::Null) << -1;
        QTest::newRow("isactive missing") << "isactive" << kAbsent << -1;
        QTest::newRow("isrestricted 1") << "isrestricted" << QJsonValue(1) << 1;
        QTest::newRow("isrestricted 2") << "isrestricted" << QJsonValue(2) << 0;
        QTest::newRow("isrestricted false") << "isrestricted" << QJsonValue(false) << -1;
        QTest::newRow("isrestricted \"0\"") << "isrestricted" << QJsonValue("0") << -1;
        QTest::newRow("isrestricted missing") << "isrestricted" << kAbsent << -1;
    }
    // Only the two flag keys appear in the rows; any key other than "isactive" is read as
    // isRestricted.
    void flags() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        const QByteArray json = userWith(key, value);
        // A negative expected value means the decode must throw, so there is no user left to
        // inspect.
        if (expected < 0) {
            QVERIFY_THROWS_EXCEPTION(JsonError, decodeUser(json));
            return;
        }
        const User user = decodeUser(json);
        QCOMPARE(key == QLatin1String("isactive") ? user.isActive : user.isRestricted, expected == 1);
    }

    // Optional texts are trimmed, and a value that is then empty or "null" in any letter case
    // becomes absent. A non-string value (number, object, JSON null) also becomes absent instead
    // of failing the user, unlike the flags and the required keys.
    void cleanTexts_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("NULL between spaces") << "bio" << QJsonValue(" NULL ") << false << "";
        QTest::newRow("null") << "bio" << QJsonValue("null") << false << "";
        QTest::newRow("Null with tab") << "bio" << QJsonValue("\tNull") << false << "";
        QTest::newRow("spaces only") << "bio" << QJsonValue("   ") << false << "";
        QTest::newRow("empty") << "bio" << QJsonValue("") << false << "";
        QTest::newRow("word in spaces") << "bio" << QJsonValue("  Paints dogs \t") << true << "Paints dogs";
        // Trimming covers Unicode spaces too: the no-break space in front and the em space behind
        // are both removed.
        QTest::newRow("no-break space trimmed") << "bio" << QJsonValue(QStringLiteral("\u00a0Hi\u2003")) << true << "Hi";
        // A lone line break is kept as it is: present, and equal to "\n".
        QTest::newRow("line break kept") << "bio" << QJsonValue("\n") << true << "\n";
        // Only a whole value of "null" counts; a text that merely starts with it stays.
        QTest::newRow("null inside text") << "bio" << QJsonValue("null and void") << true << "null and void";
        QTest::newRow("number") << "bio" << QJsonValue(42) << false << "";
        QTest::newRow("object") << "bio" << QJsonValue(QJsonObject{{"a", 1}}) << false << "";
        QTest::newRow("JSON null") << "bio" << QJsonValue(QJsonValue::Null) << false << "";
        QTest::newRow("missing") << "bio" << kAbsent << false << "";
        // The same rules hold for the other optional texts; a date of birth is kept as trimmed
        // text in whatever format it arrives, not parsed.
        QTest::newRow("art style NULL") << "art_style" << QJsonValue(" NULL ") << false << "";
        QTest::newRow("image blank") << "ProfileImageUrl" << QJsonValue(" ") << false << "";
        QTest::newRow("location number") << "location" << QJsonValue(3) << false << "";
        QTest::newRow("date of birth kept") << "date_of_birth" << QJsonValue(" 12/04/1991 ") << true << "12/04/1991";
    }
    void cleanTexts() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, present);
        QFETCH(QString, expected);
        const User user = decodeUser(userWith(key, value));
        // Picks the field that matches the row's key; any key not listed falls through to
        // dateOfBirth, so a row for a new key needs its own branch here.
        const std::optional<QString>* field = key == QLatin1String("bio")               ? &user.bio
                                              : key == QLatin1String("art_style")       ? &user.artStyle
                                              : key == QLatin1String("ProfileImageUrl") ? &user.imageURL
                                              : key == QLatin1String("location")        ? &user.location
                                                                                        : &user.dateOfBirth;
        // present false means std::nullopt, not an empty string.
        QCOMPARE(field->has_value(), present);
        if (present)
            QCOMPARE(**field, expected);
    }

    // Role text matches case-insensitively, so "Admin" and "USER" decode. Unrecognised, empty or
    // padded text becomes UserType::unknown rather than failing; only a non-string, a null or a
    // missing key fails the user. expected holds the enum as an int so that -1 can mark failure.
    void roles_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");  // -1: the user fails
        QTest::newRow("artist") << QJsonValue("artist") << int(UserType::artist);
        QTest::newRow("Admin") << QJsonValue("Admin") << int(UserType::admin);
        QTest::newRow("USER") << QJsonValue("USER") << int(UserType::user);
        QTest::newRow("ALL") << QJsonValue("ALL") << int(UserType::all);
        QTest::newRow("Moderator") << QJsonValue("Moderator") << int(UserType::unknown);
        QTest::newRow("unknown") << QJsonValue("unknown") << int(UserType::unknown);
        QTest::newRow("empty") << QJsonValue("") << int(UserType::unknown);
        // A padded role is not trimmed, unlike the optional texts, so " admin" reads unknown.
        QTest::newRow("padded") << QJsonValue(" admin") << int(UserType::unknown);
        QTest::newRow("number") << QJsonValue(2) << -1;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << -1;
        QTest::newRow("missing") << kAbsent << -1;
    }
    void roles() {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        const QByteArray json = userWith(QStringLiteral("RoleType"), value);
        if (expected < 0)
            QVERIFY_THROWS_EXCEPTION(JsonError, decodeUser(json));
        else
            QCOMPARE(int(decodeUser(json).type), expected);
    }

    // Raw values are lower case and listed in allCases order. fromRaw, unlike the decoder, is
    // case-sensitive ("Admin" gives nothing), and a UserType hashes the same as its raw text under
    // the same seed.
    void userTypeRawValues() {
        QStringList texts;
        for (auto t : allCases<UserType>())
            texts << rawValue(t);
        QCOMPARE(texts, (QStringList{"artist", "user", "admin", "all", "unknown"}));
        QCOMPARE(fromRaw<UserType>(u"admin"), std::optional(UserType::admin));
        QVERIFY(!fromRaw<UserType>(u"Admin"));
        QVERIFY(!fromRaw<UserType>(u"moderator"));
        // Any seed works here, as long as both sides use the same one.
        QCOMPARE(qHash(UserType::all, 3), qHash(QStringLiteral("all"), 3));
    }

    // -2 means the user fails and -1 means skills is absent. Null and missing both give absent,
    // while an empty array gives a present, empty list. A single string is not wrapped into a
    // list, and any non-string element fails the whole user.
    void skills_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");  // -2 fails, -1 absent, else the count
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << -1;
        QTest::newRow("missing") << kAbsent << -1;
        QTest::newRow("empty list") << QJsonValue(QJsonArray()) << 0;
        QTest::newRow("two") << QJsonValue(QJsonArray{"Sketch", "Oil"}) << 2;
        QTest::newRow("single text") << QJsonValue("Sketch") << -2;
        QTest::newRow("number in list") << QJsonValue(QJsonArray{"Sketch", 1}) << -2;
        QTest::newRow("null in list") << QJsonValue(QJsonArray{"Sketch", QJsonValue::Null}) << -2;
    }
    void skills() {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        const QByteArray json = userWith(QStringLiteral("skill"), value);
        if (expected == -2) {
            QVERIFY_THROWS_EXCEPTION(JsonError, decodeUser(json));
            return;
        }
        const User user = decodeUser(json);
        // -1 expects std::nullopt; 0 expects a present list of size 0, a different state.
        QCOMPARE(user.skills.has_value(), expected >= 0);
        if (expected >= 0)
            QCOMPARE(user.skills->size(), expected);
    }

    // Each required key fails the user both when missing and when null. Wrong types are never
    // coerced either: the text "17" and 17.5 are refused for ID, and a number is refused where
    // text is due. addRow puts the key into the row's name.
    void requiredKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        for (const char* key : {"ID", "Name", "email", "phone"}) {
            QTest::addRow("%s missing", key) << QString::fromLatin1(key) << kAbsent;
            QTest::addRow("%s null", key) << QString::fromLatin1(key) << QJsonValue(QJsonValue::Null);
        }
        QTest::newRow("ID as text") << "ID" << QJsonValue("17");
        QTest::newRow("ID fractional") << "ID" << QJsonValue(17.5);
        QTest::newRow("Name as number") << "Name" << QJsonValue(5);
        QTest::newRow("email as boolean") << "email" << QJsonValue(true);
        QTest::newRow("phone as number") << "phone" << QJsonValue(5550117);
    }
    void requiredKeys() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeUser(userWith(key, value)));
    }

    // Required keys match case-sensitively, unlike role values. take moves the original value
    // under "id", so only the key's case differs from a good user.
    void requiredKeyInOtherCaseFails() {
        QJsonObject o = baseUser();
        o.insert(QStringLiteral("id"), o.take(QStringLiteral("ID")));
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeUser(QJsonDocument(o).toJson()));
    }

    // The envelope key is "Users" with a capital U, and extra keys such as "total" are ignored.
    // Users keep their order, and every case also runs through decodeReply's comparison with the
    // one-at-a-time path.
    void listReply() {
        QCOMPARE(decodeReply(R"({"Users":[]})").size(), 0);
        // IDs 1 and 2 tell the two otherwise identical users apart, so the order can be checked.
        const QByteArray one = userWith(QStringLiteral("ID"), 1);
        const QByteArray two = userWith(QStringLiteral("ID"), 2);
        const QList<User> users = decodeReply("{\"Users\":[" + one + "," + two + "],\"total\":2}");
        QCOMPARE(users.size(), 2);
        QCOMPARE(users[0].id, 1);
        QCOMPARE(users[1].id, 2);

        const QByteArray noPhone = userWith(QStringLiteral("phone"), kAbsent);
        // One bad user fails the whole reply; no partial list comes back.
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeReply("{\"Users\":[" + one + "," + noPhone + "]}"));
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeReply(R"({"users":[]})"));
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeReply(R"({"Users":null})"));
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeReply(R"({"Users":{}})"));
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeReply("[" + one + "]"));
        // An empty body fails already at the parse.
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeReply(""));
    }

    // Each change starts again from a copy of a. Differing optional text, an absent versus a
    // present skills list, and a flag each make the users unequal.
    void equalityComparesEveryField() {
        const User a = decodeUser(QJsonDocument(baseUser()).toJson());
        User b = a;
        QVERIFY(a == b);
        b.bio = QStringLiteral("Paints dogs.");
        QVERIFY(!(a == b));
        b = a;
        b.skills.reset();
        QVERIFY(!(a == b));
        b = a;
        b.isRestricted = true;
        QVERIFY(!(a == b));
    }

    // The sample service's user list decodes whole with the project's decoder and carries what the
    // screens and the sign-in rely on.
    void sampleListReplyDecodes() {
        // A fixed time and root make the sample data reproducible; the next line checks that two
        // calls with the same inputs give equal arrays.
        const QDateTime now(QDate(2026, 5, 17), QTime(9, 30), Qt::UTC);
        const QString root = QStringLiteral("http://127.0.0.1:8080");
        // The raw array is kept so that the loose forms can be inspected before decoding, at the
        // end of this test.
        const QJsonArray raw = sample::makeSampleUsers(now, root);
        QCOMPARE(raw, sample::makeSampleUsers(now, root));
        const QList<User> users = decodeReply(QJsonDocument(sample::makeUserListReply(raw)).toJson());
        QCOMPARE(users.size(), raw.size());

        QHash<UserType, int> perRole;
        QSet<qint64> ids;
        QSet<QString> emails;
        QSet<QChar> initials;
        int blocked = 0, restricted = 0, admins = 0, nonLatin = 0, digit = 0;
        for (const User& u : users) {
            ids.insert(u.id);
            emails.insert(u.email);
            // Each e-mail contains '@', and no '.' stands directly before it.
            QVERIFY2(u.email.contains(u'@') && !u.email.contains(QLatin1String(".@")), qPrintable(u.email));
            perRole[u.type] += 1;
            blocked += u.isActive ? 0 : 1;
            // Only artists may be restricted in the sample data.
            if (u.isRestricted) {
                ++restricted;
                QCOMPARE(u.type, UserType::artist);
            }
            // The first character drives three counts: at least 20 distinct upper-cased initials,
            // exactly one name starting with a digit, and exactly one starting with a letter
            // outside the Latin script.
            const QChar first = u.name.at(0);
            initials.insert(first.toUpper());
            if (first.isDigit())
                ++digit;
            if (first.script() != QChar::Script_Latin && first.isLetter())
                ++nonLatin;
            // Exactly one account carries the service's admin address, and it must be an active
            // admin.
            if (u.email == QLatin1String("admin@quillmoor.example")) {
                ++admins;
                QCOMPARE(u.type, UserType::admin);
                QVERIFY(u.isActive);
            }
            // Image addresses are built from the root passed in, under /uploads/sample/.
            if (u.imageURL)
                QVERIFY(u.imageURL->startsWith(root + QStringLiteral("/uploads/sample/")));
        }
        QCOMPARE(ids.size(), users.size());
        QCOMPARE(emails.size(), users.size());
        QCOMPARE(admins, 1);
        QVERIFY(perRole.value(UserType::user) >= 10);
        QVERIFY(perRole.value(UserType::artist) >= 5);
        QVERIFY(perRole.value(UserType::admin) >= 2);
        // No sample role falls back to unknown, so every role text in the data is recognised.
        QCOMPARE(perRole.value(UserType::unknown), 0);
        QVERIFY(blocked >= 2);
        QVERIFY(restricted >= 2);
        QVERIFY(initials.size() >= 20);
        QCOMPARE(nonLatin, 1);
        QCOMPARE(digit, 1);
        // The loose forms are there and read as the decoder's rules say.
        QVERIFY(std::any_of(raw.begin(), raw.end(), [](const QJsonValue& v) {
            return v.toObject().value(u"bio").toString() == QLatin1String(" NULL ");
        }));
        QVERIFY(std::none_of(users.begin(), users.end(), [](const User& u) {
            return u.bio && (u.bio->trimmed().isEmpty() || u.bio->compare(u"null", Qt::CaseInsensitive) == 0);
        }));
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestUserRecords)
}  // namespace tst_userrecords

#include "tst_userrecords.moc"
