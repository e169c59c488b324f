// The users sidebar's list logic without widgets: name order and letter sections (any script, "#"
// last, composed and decomposed forms together), the search scan of the folded keys, the flat rows
// and row indexes, the filter against the view model's own filteredUsers, chip labels and counts,
// the status toggles and "Clear filters", the scrubber's hit mapping, the body state and the
// avatar address rule.
#include "TestMain.h"
#include "TestSupport.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "api/UserAPIService.h"
#include "platform/SettingsStore.h"
#include "viewmodels/UserListLogic.h"
#include "viewmodels/UserListViewModel.h"

#include <QRandomGenerator>
#include <QTest>

namespace tst_userlistlogic {

using namespace quillmoor;

namespace {

User makeUser(qint64 id, const QString& name, UserType type = UserType::user, bool active = true,
              bool restricted = false, const QString& email = QString()) {
    User u;
    u.id = id;
    u.name = name;
    u.type = type;
    u.isActive = active;
    u.isRestricted = restricted;
    u.email = email.isNull() ? QStringLiteral("user%1@mail.example").arg(id) : email;
    return u;
}

// Ids follow list position plus one, so "bob", "Alice" gives ids 1 and 2. The tests use this to
// name users by id, as in rowIndex(3) for the third name.
QList<User> fromNames(const QStringList& names) {
    QList<User> users;
    for (qsizetype i = 0; i < names.size(); ++i)
        users.append(makeUser(i + 1, names[i]));
    return users;
}

// "A: Alice alice | B: bob" — the sections with their users' names in display order.
QString describe(const UserListLogic& logic) {
    QStringList parts;
    for (const auto& section : logic.sections()) {
        QStringList names;
        // Each section covers the display positions firstUser to firstUser + count - 1.
        // displayUsers maps a display position to an index into users(), so two lookups are needed
        // to reach a name.
        for (int k = section.firstUser; k < section.firstUser + section.count; ++k)
            names.append(logic.users()[logic.displayUsers()[size_t(k)]].name);
        parts.append(section.letter + QStringLiteral(": ") + names.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral(" | "));
}

// A view model that never reaches a service (its start-up fetch fails quietly if the loop runs).
struct ViewModelFixture {
    ServiceConfig config{QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("k")};
    SessionManager session{config};
    MemorySettingsStore settings;
    // Members are built in declaration order. config, session and settings therefore already exist
    // when the view model receives them; moving viewModel above them would hand it unbuilt
    // objects.
    UserListViewModel viewModel{UserAPIService(config), session, settings};
};

// This and the next string are canonically equivalent (one precomposed code point against a base
// letter plus a combining mark). Several tests rely on them landing in the same section with equal
// sort keys.
const QString kEAcute = QStringLiteral("\u00C9mile");           // É composed
const QString kEDecomposed = QStringLiteral("E\u0301mile");     // E + combining acute

}  // namespace

// Q_OBJECT in a .cpp file is why the generated .moc is included at the very end. Without that
// include the private slots are not registered and QtTest finds no test functions.
class TestUserListLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this once before any test. The chip labels, count texts and status marks below
    // are compared against English strings.
    void initTestCase() { test::useEnglishUSLocale(); }

    void sectionsOfMixedNames() {
        UserListLogic logic;
        // The ids run 1 to 7 in this order: bob, Alice, alice, Émile, Zed, 42 and the empty name.
        logic.setUsers(fromNames({"bob", "Alice", "alice", kEAcute, "Zed", "42", ""}));
        // É (U+00C9) sorts after Z because letters order by code point, and "#" gathers everything
        // that does not start with a letter and always comes last.
        QCOMPARE(logic.sectionLetters(), (QStringList{"A", "B", "Z", "\u00C9", "#"}));
        // The "#" section holds the empty name before "42". Joining "" and "42" with a space gives
        // " 42", hence the two spaces after the colon.
        QCOMPARE(describe(logic), QStringLiteral("A: Alice alice | B: bob | Z: Zed | \u00C9: \u00C9mile | #:  42"));
        // Display order end to end, and the rows: anchor, then header and users per section.
        QCOMPARE(logic.filteredCount(), 7);
        const auto& rows = logic.rows();
        // There is one Top anchor row, one header per section (5) and one row per user (7), so 13
        // rows in all.
        QCOMPARE(rows.size(), size_t(1 + 5 + 7));
        QCOMPARE(rows[0].kind, UserListLogic::RowKind::Top);
        QCOMPARE(rows[1].kind, UserListLogic::RowKind::Header);
        QCOMPARE(rows[2].kind, UserListLogic::RowKind::User);
        QCOMPARE(logic.users()[rows[2].index].name, QStringLiteral("Alice"));
        // Rows 0 to 10 are: Top, A, Alice, alice, B, bob, Z, Zed, É, Émile, then the "#" header at
        // row 10. A letter with no section gives -1.
        QCOMPARE(logic.headerRow(QStringLiteral("#")), 10);
        QCOMPARE(logic.headerRow(QStringLiteral("Q")), -1);
        // rowIndex takes a user id and returns that user's position among user rows, not among all
        // rows. Id 3 is "alice", the second user row, so the result is 1.
        QCOMPARE(logic.rowIndex(3), 1);  // "alice" is the second user row
        QCOMPARE(logic.rowIndex(7), 5);  // the empty name comes before "42"
        // An id that is not in the list falls back to 0 rather than -1.
        QCOMPARE(logic.rowIndex(999), 0);
    }

    void equalNamesKeepListOrder() {
        // Same lower-cased name: the list's order decides, whatever the case.
        UserListLogic logic;
        QList<User> users{makeUser(1, "ALICE"), makeUser(2, "alice"), makeUser(3, "Alice"), makeUser(4, "aLiCe")};
        logic.setUsers(users);
        QStringList ids;
        // displayUsers yields indexes into users(). Printing ids shows whether the sort kept the
        // original order for keys that compare equal.
        for (int i : logic.displayUsers())
            ids.append(QString::number(logic.users()[i].id));
        QCOMPARE(ids, (QStringList{"1", "2", "3", "4"}));
    }

    void composedAndDecomposedShareASection() {
        UserListLogic logic;
        // Ids are 1 for the decomposed form, 2 for Zoe, 3 for the composed form and 4 for Emma.
        logic.setUsers(fromNames({kEDecomposed, "Zoe", kEAcute, "Emma"}));
        // The decomposed "E" plus accent goes to the É section, not E, so its key is taken after
        // composition. Emma alone fills E.
        QCOMPARE(logic.sectionLetters(), (QStringList{"E", "Z", "\u00C9"}));
        QCOMPARE(logic.sections()[2].count, 2);
        // Canonically equal names compare equal: list order inside the section.
        QCOMPARE(describe(logic), QStringLiteral("E: Emma | Z: Zoe | \u00C9: ") + kEDecomposed + QLatin1Char(' ') + kEAcute);
    }

    // Each row pairs a name with its expected section key. A leading letter is upper-cased in its
    // own script; ß upper-cases to the two letters "SS"; CJK has no case and stays as it is.
    // Digits, spaces, punctuation, emoji, control characters and the empty name all map to "#".
    void sectionKeys_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("lower ascii") << "bob" << "B";
        QTest::newRow("sharp s") << "\u00DFeta" << "SS";
        QTest::newRow("greek") << "\u03B8\u03B5\u03B1" << "\u0398";
        QTest::newRow("cyrillic") << "\u0436\u0435\u043D\u044F" << "\u0416";
        QTest::newRow("o stroke") << "\u00F8ystein" << "\u00D8";
        QTest::newRow("cjk") << "\u65E5\u5411" << "\u65E5";
        QTest::newRow("decomposed e") << kEDecomposed << "\u00C9";
        QTest::newRow("digit") << "42 Club" << "#";
        QTest::newRow("leading blank") << " Anna" << "#";
        QTest::newRow("punctuation") << "'Quote" << "#";
        QTest::newRow("emoji") << "\U0001F431 Cat" << "#";
        QTest::newRow("empty") << "" << "#";
        QTest::newRow("crlf") << "\r\nX" << "#";
    }
    void sectionKeys() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(UserListLogic::sectionKey(name), key);
    }

    void sharpSSectionSortsAmongLetters() {
        UserListLogic logic;
        // "1st" goes to "#", and ß gives the key "SS".
        logic.setUsers(fromNames({"\u00DFeta", "Sam", "Tom", "1st", "Zed"}));
        // "SS" falls between "S" and "T": it shares the prefix S with "S" and is longer, and "S" <
        // "T". "#" still comes last.
        QCOMPARE(logic.sectionLetters(), (QStringList{"S", "SS", "T", "Z", "#"}));
    }

    void sortKeyIsCodePointOrder() {
        // Above the BMP (surrogates in UTF-16) sorts after U+FFxx, as code points do.
        QVERIFY(UserListLogic::sortKey(QStringLiteral("\uFF21")) < UserListLogic::sortKey(QStringLiteral("\U0001D400")));
        QVERIFY(UserListLogic::sectionKeyLess(QStringLiteral("\uFF21"), QStringLiteral("\U0001D400")));
        // Even a code point above the basic plane sorts before "#", and "#" is never less than a
        // letter.
        QVERIFY(UserListLogic::sectionKeyLess(QStringLiteral("\U0001D400"), QStringLiteral("#")));
        QVERIFY(!UserListLogic::sectionKeyLess(QStringLiteral("#"), QStringLiteral("A")));
        // Equal sort keys for the two forms of É are why they share a section and keep list order
        // inside it.
        QCOMPARE(UserListLogic::sortKey(kEAcute), UserListLogic::sortKey(kEDecomposed));
    }

    void searchScansNamesAndEmails_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("emails");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<int>>("found");
        // "ab" has the e-mail "cd@x" and "Zed" has "zed@x". Several rows below search for text
        // that would only appear if these four keys were run together.
        const QStringList two{QStringLiteral("ab"), QStringLiteral("Zed")};
        const QStringList twoMails{QStringLiteral("cd@x"), QStringLiteral("zed@x")};
        QTest::newRow("empty keeps all") << two << twoMails << QString() << QList<int>{0, 1};
        QTest::newRow("in a name, any case") << two << twoMails << QStringLiteral("ZE") << QList<int>{1};
        QTest::newRow("in an e-mail only") << two << twoMails << QStringLiteral("cd@") << QList<int>{0};
        // "bcd" appears only across the join "ab" + "cd@x", so names and e-mails must be matched
        // as separate keys.
        QTest::newRow("never across name and e-mail") << two << twoMails << QStringLiteral("bcd") << QList<int>{};
        // "xz" appears only across user 0's last key "cd@x" and user 1's keys, so a match may not
        // cross from one user to the next.
        QTest::newRow("never across two users") << two << twoMails << QStringLiteral("xz") << QList<int>{};
        // The match ends on the last character of both e-mails. This checks that the scan reaches
        // the end of each key.
        QTest::newRow("at the very end") << two << twoMails << QStringLiteral("d@x") << QList<int>{0, 1};
        // "ÉLO" case-folds to "élo". That matches "Élodie" but not "elodie": folding changes case
        // but does not strip accents. Both e-mails become generated addresses that hold no "élo".
        QTest::newRow("folded, accents kept") << QStringList{QStringLiteral("Élodie"), QStringLiteral("elodie")}
                                              << QStringList{QString(), QString()} << QStringLiteral("ÉLO")
                                              << QList<int>{0};
        // U+4E00's low byte is 0 (its high byte is 'N'): "Noor" must not match it.
        QTest::newRow("a code unit with a zero byte")
            << QStringList{QStringLiteral("一二"), QStringLiteral("Noor")} << QStringList{QString(), QString()}
            << QStringLiteral("一") << QList<int>{0};
        // The search is one surrogate pair, and it must match as a whole inside user 0's name.
        // "Rex" alone must not match.
        QTest::newRow("outside the basic plane") << QStringList{QStringLiteral("🐶 Rex"), QStringLiteral("Rex")}
                                                 << QStringList{QString(), QString()} << QStringLiteral("🐶")
                                                 << QList<int>{0};
        const QString nul(QChar(0));
        // User 1's name "a" and e-mail "b" would spell "a", NUL, "b" only if the two keys were
        // joined by a NUL. Just user 0, whose name holds the NUL itself, may match.
        QTest::newRow("a NUL typed") << QStringList{QStringLiteral("a") + nul + QStringLiteral("b"), QStringLiteral("a")}
                                     << QStringList{QString(), QStringLiteral("b")}
                                     << QStringLiteral("a") + nul + QStringLiteral("b") << QList<int>{0};
    }
    void searchScansNamesAndEmails() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, emails);
        QFETCH(QString, search);
        QFETCH(QList<int>, found);
        QList<User> users;
        for (qsizetype i = 0; i < names.size(); ++i)
            users.append(makeUser(i + 1, names[i], UserType::user, true, false, emails[i]));
        // matching returns one char per user, in list order, and a nonzero value means the user
        // matches. The loop turns this into the list of matching indexes.
        const std::vector<char> matching = UserIndex(users).matching(search);
        QList<int> got;
        for (size_t i = 0; i < matching.size(); ++i)
            if (matching[i])
                got.append(int(i));
        QCOMPARE(got, found);
    }

    // Against the plain rule (either key, folded, contains the folded text) on random lists.
    void searchAgreesWithFoldedContains() {
        // QChar(0xD83D) and QChar(0xDC36) are added as separate entries, so random strings may
        // hold unpaired surrogates as well as full pairs. ß folds to "ss", so matches can also
        // start inside a folded letter.
        const QString alphabet = QStringLiteral("aAbBßséÉ一N@. ") + QChar(0) + QChar(0xD83D) + QChar(0xDC36);
        // A fixed seed makes every run draw the same 300 lists, so a failing round and user number
        // can be reproduced.
        QRandomGenerator random(29);
        const auto text = [&](int maxLength) {
            QString t;
            // The length is drawn from 0 to maxLength inclusive, so empty names, e-mails and
            // searches all occur. An empty search must match every user.
            for (int n = int(random.bounded(maxLength + 1)); n > 0; --n)
                t.append(alphabet[int(random.bounded(int(alphabet.size())))]);
            return t;
        };
        for (int round = 0; round < 300; ++round) {
            QList<User> users;
            for (int i = 0; i < 12; ++i)
                users.append(makeUser(i + 1, text(8), UserType::user, true, false, text(6)));
            const UserIndex index(users);
            const QString search = text(3);
            const QString needle = search.toCaseFolded();
            const std::vector<char> matching = index.matching(search);
            for (qsizetype i = 0; i < users.size(); ++i) {
                // This is the reference rule: an empty search matches everyone; otherwise a user
                // matches when the folded name or the folded e-mail contains the folded search.
                const bool expected = search.isEmpty() || users[i].name.toCaseFolded().contains(needle) ||
                                      users[i].email.toCaseFolded().contains(needle);
                QVERIFY2(bool(matching[size_t(i)]) == expected,
                         qPrintable(QStringLiteral("round %1, user %2").arg(round).arg(i)));
            }
        }
    }

    void filterMatchesViewModel_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<UserType>("role");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("restricted");
        QTest::newRow("none") << "" << UserType::all << false << false;
        QTest::newRow("search name") << "AN" << UserType::all << false << false;
        QTest::newRow("search email") << "studio" << UserType::all << false << false;
        // "STRASSE" folds to "strasse", the same as the fold of user 4's "Straße". It only matches
        // if the name is compared in folded form.
        QTest::newRow("search folded") << "STRASSE" << UserType::all << false << false;
        QTest::newRow("role") << "" << UserType::artist << false << false;
        QTest::newRow("active") << "" << UserType::all << true << false;
        QTest::newRow("restricted") << "" << UserType::all << false << true;
        // Active and restricted are both on here, although the UI toggles keep them apart. The
        // logic must still agree with the view model when both are set directly.
        QTest::newRow("all four") << "a" << UserType::artist << true << true;
        QTest::newRow("nobody") << "zzzz" << UserType::all << false << false;
    }
    void filterMatchesViewModel() {
        QFETCH(QString, search);
        QFETCH(UserType, role);
        QFETCH(bool, active);
        QFETCH(bool, restricted);
        ViewModelFixture f;
        f.viewModel.setUsers({
            makeUser(1, "Anna", UserType::artist, true, true, "anna@studio.example"),
            makeUser(2, "bernd", UserType::user, false, false),
            makeUser(3, "Hannah", UserType::admin, true, false),
            makeUser(4, "Stra\u00DFe", UserType::artist, true, false),
            makeUser(5, "Zed", UserType::unknown, false, true, "zed@studio.example"),
            makeUser(6, "Dana", UserType::artist, false, true),
            makeUser(7, "", UserType::user, true, false),
        });
        f.viewModel.setSearchText(search);
        f.viewModel.setSelectedUserType(role);
        f.viewModel.setShowOnlyActive(active);
        f.viewModel.setShowOnlyRestricted(restricted);
        UserListLogic logic;
        // The first sync after the view model changed reports true; the second, with nothing
        // changed, reports false.
        QVERIFY(logic.sync(f.viewModel));
        QList<qint64> expected;
        // The view model's own filteredUsers is the reference. The logic must produce the same ids
        // in the same list order, not in display order.
        for (const User& u : f.viewModel.filteredUsers())
            expected.append(u.id);
        QList<qint64> actual;
        for (int i : logic.filteredInListOrder())
            actual.append(logic.users()[i].id);
        QCOMPARE(actual, expected);
        QCOMPARE(logic.filteredCount(), int(expected.size()));
        QVERIFY(!logic.sync(f.viewModel));  // nothing changed
    }

    void chipLabelsAndCounts() {
        QList<User> users;
        for (int i = 0; i < 57; ++i) {
            // With i from 0 to 56: ids 0 to 11 are artists (12), 12 to 49 are customers (38), 50
            // to 54 are unknown (5) and 55 to 56 are customers again (2). That makes 40 customers
            // and 57 in all.
            const UserType type = i < 12 ? UserType::artist : i < 50 ? UserType::user : i < 55 ? UserType::unknown : UserType::user;
            users.append(makeUser(i, QStringLiteral("U%1").arg(i), type));
        }
        UserListLogic logic;
        logic.setUsers(users);
        QCOMPARE(logic.userCount(UserType::artist), 12);
        QCOMPARE(logic.userCount(UserType::unknown), 5);
        QCOMPARE(logic.userCount(UserType::all), 57);
        // Only the selected chip counts; a zero count shows no number.
        QCOMPARE(logic.roleChipLabel(UserType::all), QStringLiteral("All 57"));
        // Artists are not selected, so the chip shows no number even though the count is 12. "All"
        // is selected by default, so it shows 57.
        QCOMPARE(logic.roleChipLabel(UserType::artist), QStringLiteral("Artists"));
        logic.setFilter({QString(), UserType::artist, false, false});
        QCOMPARE(logic.roleChipLabel(UserType::artist), QStringLiteral("Artists 12"));
        QCOMPARE(logic.roleChipLabel(UserType::all), QStringLiteral("All"));
        // There are no admins, so the selected admin chip's count is 0 and no number is shown. The
        // search "nobody" also leaves no filtered users.
        logic.setFilter({QStringLiteral("nobody"), UserType::admin, false, false});
        QCOMPARE(logic.roleChipLabel(UserType::admin), QStringLiteral("Admins"));
        QCOMPARE(logic.filteredCount(), 0);
        // Chip counts are of the whole list, whatever the search.
        logic.setFilter({QStringLiteral("nobody"), UserType::user, false, false});
        // The search still matches nobody, yet the chip shows all 40 customers, because chip
        // counts ignore the search.
        QCOMPARE(logic.roleChipLabel(UserType::user), QStringLiteral("Customers 40"));
        // The unknown type has no chip. The order is artist, customer, admin, then all.
        QCOMPARE(UserListLogic::roleChipTypes(),
                 (QList<UserType>{UserType::artist, UserType::user, UserType::admin, UserType::all}));
        UserListLogic empty;
        // An empty list gives "All" a count of 0, so no number is shown even though it is the
        // selected chip.
        QCOMPARE(empty.roleChipLabel(UserType::all), QStringLiteral("All"));
    }

    void statusToggles() {
        ViewModelFixture f;
        UserListViewModel& vm = f.viewModel;
        UserListLogic::toggleActiveFilter(vm);
        QVERIFY(vm.showOnlyActive() && !vm.showOnlyRestricted());
        // The two status filters never stay on together: switching one on turns the other off.
        UserListLogic::toggleRestrictedFilter(vm);  // turns Active off
        QVERIFY(!vm.showOnlyActive() && vm.showOnlyRestricted());
        UserListLogic::toggleRestrictedFilter(vm);  // off again: both off
        QVERIFY(!vm.showOnlyActive() && !vm.showOnlyRestricted());
        UserListLogic::toggleActiveFilter(vm);
        // A second toggle turns a filter off again.
        UserListLogic::toggleActiveFilter(vm);
        QVERIFY(!vm.showOnlyActive() && !vm.showOnlyRestricted());
        // Selecting the selected role again keeps it.
        UserListLogic::selectRole(vm, UserType::admin);
        // Picking the already selected role does not fall back to "all".
        UserListLogic::selectRole(vm, UserType::admin);
        QCOMPARE(vm.selectedUserType(), UserType::admin);
    }

    void clearFiltersKeepsTheRole() {
        ViewModelFixture f;
        UserListViewModel& vm = f.viewModel;
        vm.setSearchText(QStringLiteral("xyz"));
        vm.setSelectedUserType(UserType::artist);
        vm.setShowOnlyRestricted(true);
        // A search text alone, or a status toggle alone, is enough to offer "Clear filters". The
        // role is not counted.
        QVERIFY(UserListLogic::showsClearFilters(vm.searchText(), vm.showOnlyActive(), vm.showOnlyRestricted()));
        UserListLogic::clearFilters(vm);
        QCOMPARE(vm.searchText(), QString());
        QVERIFY(!vm.showOnlyActive() && !vm.showOnlyRestricted());
        // clearFilters resets the search and both toggles but keeps the role. So afterwards the
        // button is no longer offered even though artists stay selected.
        QCOMPARE(vm.selectedUserType(), UserType::artist);
        QVERIFY(!UserListLogic::showsClearFilters(vm.searchText(), vm.showOnlyActive(), vm.showOnlyRestricted()));
    }

    void scrubberIndexFromY_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        // With no letters there is nothing to hit, so the result is -1. Otherwise y is clamped, to
        // 0 above the strip and to count - 1 below it.
        QTest::newRow("no letters") << 30.0 << 0 << -1;
        QTest::newRow("far above") << -100.0 << 3 << 0;
        QTest::newRow("top") << 0.0 << 3 << 0;
        QTest::newRow("first cell") << 26.9 << 3 << 0;
        // The second letter begins at y 27, so 26.9 still hits the first. 46 begins the third, one
        // step of 19 later, which is the pitch the roomy case below expects.
        QTest::newRow("second from 27") << 27.0 << 3 << 1;
        QTest::newRow("30 -> B") << 30.0 << 3 << 1;
        QTest::newRow("46 -> C") << 46.0 << 3 << 2;
        QTest::newRow("far below") << 500.0 << 3 << 2;
        QTest::newRow("one letter") << 200.0 << 1 << 0;
        // A y of 1e300 must still clamp to the last index, 26, for 27 letters.
        QTest::newRow("huge") << 1e300 << 27 << 26;
    }
    void scrubberIndexFromY() {
        QFETCH(double, y);
        QFETCH(int, count);
        QFETCH(int, index);
        QCOMPARE(UserListLogic::scrubberIndex(y, count), index);
    }

    // However many letters and however short the list, the strip fits and its first and last letters
    // are drawn inside it and hit by a pointer at their centres.
    void scrubberFitsItsHeight_data() {
        QTest::addColumn<int>("letters");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("pitch");
        // A pitch of -1 means no exact pitch is expected; only the fit and hit checks run.
        QTest::newRow("room to spare") << 5 << 600.0 << 19.0;
        // This height is 16 + 26 × 19 + 18 = 528. It is just enough for 27 letters at pitch 19, so
        // the pitch must not shrink.
        QTest::newRow("exactly fits") << 27 << 16.0 + 26 * 19.0 + 18.0 << 19.0;
        QTest::newRow("27 letters at 900×700") << 27 << 430.0 << -1.0;
        QTest::newRow("27 letters, short list") << 27 << 200.0 << -1.0;
        QTest::newRow("one letter, tiny") << 1 << 20.0 << -1.0;
        QTest::newRow("two letters") << 2 << 40.0 << -1.0;
    }
    void scrubberFitsItsHeight() {
        QFETCH(int, letters);
        QFETCH(double, height);
        QFETCH(double, pitch);
        // scrubberPitch shrinks the letter spacing to fit the height, but never above
        // kScrubberPitch.
        const double p = UserListLogic::scrubberPitch(letters, height);
        if (pitch > 0)
            QCOMPARE(p, pitch);
        QVERIFY(p > 0 && p <= UserListLogic::kScrubberPitch);
        const double strip = UserListLogic::scrubberHeight(letters, p);
        // The strip must fit within the height. Overflow is tolerated only when the pitch came out
        // at 1.0. The 1e-9 allows for rounding in the sums.
        QVERIFY2(strip <= height + 1e-9 || p == 1.0, qPrintable(QString::number(strip)));
        const double cell = UserListLogic::scrubberCellHeight(p);
        const double firstCentre = UserListLogic::kScrubberPadding + cell / 2;
        // The k-th letter's cell starts at padding + k × pitch. Its centre is half a cell lower,
        // and the last cell must end inside the strip.
        const double lastCentre = UserListLogic::kScrubberPadding + (letters - 1) * p + cell / 2;
        QVERIFY(lastCentre + cell / 2 <= strip + 1e-9);
        // This uses the overload that takes the shrunk pitch, so hits are mapped with the same
        // spacing the strip was drawn with.
        QCOMPARE(UserListLogic::scrubberIndex(firstCentre, letters, p), 0);
        QCOMPARE(UserListLogic::scrubberIndex(lastCentre, letters, p), letters - 1);
        // Every letter is hit at its own centre.
        for (int k = 0; k < letters; ++k)
            QCOMPARE(UserListLogic::scrubberIndex(UserListLogic::kScrubberPadding + k * p + cell / 2, letters, p), k);
    }

    void scrubberPickSkipsTheHighlightedLetter() {
        const QStringList letters{"A", "B", "C"};
        // y 30 hits "B", as in the index rows above. With nothing highlighted, B is picked.
        QCOMPARE(UserListLogic::scrubberPick(30, letters, std::nullopt), std::optional<QString>("B"));
        // If B is already highlighted, nothing is picked, so holding the pointer on one letter
        // does not jump again.
        QCOMPARE(UserListLogic::scrubberPick(30, letters, QString("B")), std::optional<QString>());
        QCOMPARE(UserListLogic::scrubberPick(30, letters, QString("A")), std::optional<QString>("B"));
        // With no letters, nothing can be picked.
        QCOMPARE(UserListLogic::scrubberPick(30, {}, std::nullopt), std::optional<QString>());
    }

    void countTexts() {
        QCOMPARE(UserListLogic::userCountText(1), QStringLiteral("1 user"));
        QCOMPARE(UserListLogic::userCountText(2), QStringLiteral("2 users"));
        // Only 1 takes the singular; 0 is plural.
        QCOMPARE(UserListLogic::userCountText(0), QStringLiteral("0 users"));
    }

    void bodyStateAndEmptyTexts() {
        using S = UserListLogic::BodyState;
        // Loading with no rows shows placeholder rows. Loading with rows keeps the sections, so a
        // reload does not blank the list.
        QCOMPARE(UserListLogic::bodyState(true, 0, false, false), S::LoadingRows);
        QCOMPARE(UserListLogic::bodyState(true, 3, false, true), S::Sections);  // a reload keeps the list
        QCOMPARE(UserListLogic::bodyState(false, 0, false, false), S::Empty);
        QCOMPARE(UserListLogic::bodyState(false, 0, true, false), S::Error);  // failed, nothing ever loaded
        QCOMPARE(UserListLogic::bodyState(false, 0, true, true), S::Empty);   // failed, users filtered away
        // Any row count above zero shows the sections, even after a failure.
        QCOMPARE(UserListLogic::bodyState(false, 2, true, true), S::Sections);
        QCOMPARE(UserListLogic::emptyTitle(QString()), QStringLiteral("No users yet"));
        QCOMPARE(UserListLogic::emptySymbol(QString()), QStringLiteral("person.3"));
        // Only whether a search text is present picks the empty-state title and symbol.
        QCOMPARE(UserListLogic::emptyTitle(QStringLiteral("q")), QStringLiteral("No results"));
        QCOMPARE(UserListLogic::emptySymbol(QStringLiteral("q")), QStringLiteral("magnifyingglass"));
        QVERIFY(UserListLogic::showsClearFilters(QString(), true, false));
        QVERIFY(!UserListLogic::showsClearFilters(QString(), false, false));
    }

    void avatarAddresses_data() {
        QTest::addColumn<QString>("text");  // null: absent
        QTest::addColumn<bool>("fetched");
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("bare path") << "/uploads/a.png" << false;
        QTest::newRow("no scheme") << "img.example/a.png" << false;
        QTest::newRow("ftp") << "ftp://img.example/a.png" << false;
        QTest::newRow("upper-case scheme") << "HTTPS://img.example/a.png" << false;
        QTest::newRow("httpx") << "httpx://img.example/a.png" << false;
        QTest::newRow("no host") << "http:///a.png" << false;
        QTest::newRow("https") << "https://img.example/a.png" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/a.png" << true;
    }
    void avatarAddresses() {
        QFETCH(QString, text);
        QFETCH(bool, fetched);
        // A null data string stands for an absent address, passed as std::nullopt. An empty string
        // is a present but empty address.
        const auto url = UserListLogic::avatarAddress(text.isNull() ? std::nullopt : std::optional<QString>(text));
        QCOMPARE(url.has_value(), fetched);
        if (fetched)
            QCOMPARE(url->toString(), text);
    }

    void statusMarks_data() {
        QTest::addColumn<UserType>("type");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("active customer") << UserType::user << true << false << QStringList{"Active"};
        QTest::newRow("blocked restricted artist") << UserType::artist << false << true << QStringList{"Blocked", "Restricted"};
        // "Restricted" appears only for artists and admins. Customers, unknown users and "all"
        // never show it, whatever the flag.
        QTest::newRow("restricted customer") << UserType::user << true << true << QStringList{"Active"};
        QTest::newRow("restricted unknown") << UserType::unknown << false << true << QStringList{"Blocked"};
        QTest::newRow("restricted all") << UserType::all << true << true << QStringList{"Active"};
        QTest::newRow("admin") << UserType::admin << true << false << QStringList{"Active", "Admin"};
        // The marks come in a fixed order: Active or Blocked first, then Restricted, then Admin.
        QTest::newRow("restricted admin") << UserType::admin << true << true << QStringList{"Active", "Restricted", "Admin"};
    }
    void statusMarks() {
        QFETCH(UserType, type);
        QFETCH(bool, active);
        QFETCH(bool, restricted);
        QFETCH(QStringList, marks);
        QCOMPARE(UserListLogic::statusMarks(makeUser(1, "x", type, active, restricted)), marks);
    }

    void newListResortsAndKeepsTheFilter() {
        ViewModelFixture f;
        f.viewModel.setUsers(fromNames({"b", "a"}));
        // Every generated e-mail contains "mail", which has an "a", so this search matches every
        // user. The role filter alone decides who stays.
        f.viewModel.setSearchText(QStringLiteral("a"));  // also in "@mail.example"
        f.viewModel.setSelectedUserType(UserType::user);
        UserListLogic logic;
        logic.sync(f.viewModel);
        QCOMPARE(describe(logic), QStringLiteral("A: a | B: b"));
        QList<User> next = fromNames({"ca", "ab", "b"});
        // "b" becomes an artist, so the customer role filter drops it.
        next[2].type = UserType::artist;
        f.viewModel.setUsers(next);
        // A new list counts as a change. The logic re-sorts it: "ab" under A before "ca" under C.
        // The role filter set earlier is kept.
        QVERIFY(logic.sync(f.viewModel));
        QCOMPARE(describe(logic), QStringLiteral("A: ab | C: ca"));
        QCOMPARE(logic.filter().role, UserType::user);
    }

    void duplicateIdsShareTheFirstRowIndex() {
        UserListLogic logic;
        // Two users share id 5. In display order they are Abe, Bea, Cy.
        logic.setUsers({makeUser(5, "Bea"), makeUser(5, "Abe"), makeUser(6, "Cy")});
        const auto& rows = logic.rows();
        QList<int> ordinals;
        for (const auto& row : rows) {
            if (row.kind == UserListLogic::RowKind::User)
                ordinals.append(row.ordinal);
        }
        // A user row's ordinal is its position among user rows, but a repeated id takes the
        // ordinal of its first row. Bea therefore gets 0 like Abe, while Cy keeps its own
        // position, 2.
        QCOMPARE(ordinals, (QList<int>{0, 0, 2}));
        QCOMPARE(logic.rowIndex(5), 0);
        QCOMPARE(logic.rowIndex(6), 2);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestUserListLogic)
}  // namespace tst_userlistlogic

#include "tst_userlistlogic.moc"
