// The user poller against the sample service: one notice for all new users, one notice per changed
// account by kind, silence for changes outside restriction, activity and role.

#include "api/APIError.h"
#include "polling/UserPollingService.h"
#include "TestMain.h"
#include "tst_pollharness.h"
#include "SampleUsers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace tst_pollusers {

using namespace quillmoor;
using test::PollHarness;

namespace {

// Log lines of this poller carry this tag. linesWith(kTag) keeps only those lines, so other
// services' output does not change the counts the tests compare.
const QString kTag = QStringLiteral("[User Polling]");

// One served account as the tests describe it. Role, activity and restriction are the fields the
// poller compares. Name and email are carried so the tests can show that changing them announces
// nothing. The defaults give an active, unrestricted account with role "user".
struct Account {
    qint64 id;
    QString name;
    QString role = QStringLiteral("user");
    bool active = true;
    bool restricted = false;
    QString email = QStringLiteral("someone@mail.example");
};

// Builds the JSON user list the sample service serves. Each entry starts as a copy of the first
// sample user, so every other key the decoder reads is present. Then the id, name, role, flags and
// email are overwritten from the Account.
QJsonArray accounts(const QList<Account>& list) {
    // Static, so it is built once for the whole run. The fixed timestamp makes every test start
    // its entries from the same model object.
    static const QJsonObject model =
        sample::makeSampleUsers(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)).first().toObject();
    QJsonArray result;
    for (const Account& a : list) {
        QJsonObject user = model;
        user.insert(QStringLiteral("ID"), a.id);
        user.insert(QStringLiteral("Name"), a.name);
        user.insert(QStringLiteral("RoleType"), a.role);
        // Both flags are written as the integers 1 or 0, not as JSON booleans.
        user.insert(QStringLiteral("isactive"), a.active ? 1 : 0);
        user.insert(QStringLiteral("isrestricted"), a.restricted ? 1 : 0);
        user.insert(QStringLiteral("email"), a.email);
        result.append(user);
    }
    return result;
}

// The three accounts that init() seeds the poller with, with ids 1, 2 and 3. Account 2 keeps the
// default role "user". Tests copy this list and change single entries to cause exactly the changes
// they expect.
const QList<Account> kBase = {{1, QStringLiteral("Mara Quill"), QStringLiteral("artist")},
                              {2, QStringLiteral("Tobin Reyes")},
                              {3, QStringLiteral("Ines Vale"), QStringLiteral("admin")}};

}  // namespace

}  // namespace tst_pollusers
// Needed so that Account can be a QTest data column in changeKinds_data. The macro must stand
// outside any namespace, so the namespace is closed around it and then reopened.
Q_DECLARE_METATYPE(tst_pollusers::Account)
namespace tst_pollusers {

// Each test function gets a fresh harness and a fresh poller from init(), and both are dropped in
// cleanup().
class PollUsersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PollHarness> h;
    // Built from h->services(), so it must not outlive the harness.
    std::unique_ptr<UserPollingService> poller;

    // Replaces the users the sample service holds. The poller sees the new list only on its next
    // fetch.
    void setAccounts(const QList<Account>& list) {
        const QJsonArray array = accounts(list);
        h->data([&](sample::Data& d) { d.users = array; });
    }
    // Notice identifiers end in the harness clock's whole seconds since the epoch. The tests
    // rebuild the expected identifier from this value.
    QString secondsNow() const { return QString::number(h->clock->now().toSecsSinceEpoch()); }

private Q_SLOTS:
    // Fixes the locale so the literal texts compared below do not vary with the machine running
    // the tests.
    void initTestCase() { test::useEnglishUSLocale(); }
    // Every test starts from a poller that has already seeded kBase. The first fetch only records
    // the three accounts: it logs a start line and a seed line, delivers no notice and posts no
    // notification. reset() then clears what the harness recorded, so each test sees only its own
    // polls.
    void init() {
        h = std::make_unique<PollHarness>();
        setAccounts(kBase);
        poller = std::make_unique<UserPollingService>(h->services());
        QVERIFY(test::startAndWait(*poller));
        // The start line shows the poll interval of 120 seconds, and the seed line shows the count
        // of accounts recorded.
        QCOMPARE(h->linesWith(kTag), (QStringList{QStringLiteral("🔄 [User Polling] Started (interval: 120s)"),
                                                  QStringLiteral("🌱 [User Polling] Seeded 3 users.")}));
        QVERIFY(h->delivered().isEmpty());
        QVERIFY(h->posted.isEmpty());
        // The seeding fetch went to /api/user.
        QCOMPARE(h->fx->requests().first().path, QStringLiteral("/api/user"));
        h->reset();
    }
    void cleanup() {
        // The poller is dropped before the harness whose services it was built with.
        poller.reset();
        h.reset();
    }

    // One new user gets a title for one user and a body naming the role. Several new users get a
    // counted title and a list of names. At most three names are listed, then "and N more": for
    // five users the body is "A, B, C and 2 more."
    void newUsers_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("one") << QStringList{"Ana"} << QStringLiteral("✅ New user registered 👤")
                             << QStringLiteral("Ana joined as artist.");
        QTest::newRow("two") << QStringList{"A", "B"} << QStringLiteral("✅ 2 new users registered 👤")
                             << QStringLiteral("A, B.");
        QTest::newRow("three") << QStringList{"A", "B", "C"} << QStringLiteral("✅ 3 new users registered 👤")
                               << QStringLiteral("A, B, C.");
        QTest::newRow("five") << QStringList{"A", "B", "C", "D", "E"} << QStringLiteral("✅ 5 new users registered 👤")
                              << QStringLiteral("A, B, C and 2 more.");
        // A served name is isolated in the body (the desktop lays it out with the bidi algorithm): an
        // override is dropped and an isolate it opens is closed, so it reorders none of the text after it.
        QTest::newRow("override in a name") << QStringList{QStringLiteral("\u202ERTL")}
                                            << QStringLiteral("✅ New user registered 👤")
                                            << QStringLiteral("\u2068RTL\u2069 joined as artist.");
        // This name opens an isolate and never closes it. The expected body closes that isolate
        // and then the wrapper, so two closing marks follow "A", and the second name is wrapped on
        // its own.
        QTest::newRow("isolate left open in a name")
            << QStringList{QStringLiteral("\u2067A"), QStringLiteral("\u05D3\u05E0\u05D4")}
            << QStringLiteral("✅ 2 new users registered 👤")
            << QStringLiteral("\u2068\u2067A\u2069\u2069, \u2068\u05D3\u05E0\u05D4\u2069.");
    }
    // Appends the given names as new artists to the base list. One poll must then yield exactly
    // one notice, however many users were added.
    void newUsers() {
        QFETCH(QStringList, names);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QList<Account> list = kBase;
        for (qsizetype i = 0; i < names.size(); ++i)
            list.append({100 + i, names[i], QStringLiteral("artist")});
        setAccounts(list);
        QVERIFY(test::pollOnce(*poller));

        // The summary counts only the additions: nothing was removed and nothing was updated.
        QCOMPARE(h->linesWith(kTag), QStringList{QStringLiteral("🔄 [User Polling] Changes — new: %1, removed: 0, updated: 0")
                                                     .arg(names.size())});
        QCOMPARE(h->delivered().size(), 1);
        const Notice notice = h->delivered().first();
        QCOMPARE(notice.title, title);
        QCOMPARE(notice.body, body);
        // New-user notices are identified by the kind and the poll's second, not by any user id.
        QCOMPARE(notice.identifier, QStringLiteral("users-new-") + secondsNow());
        QVERIFY(notice.success);

        // The notification follows the notice and lists the new identifiers.
        QCOMPARE(h->posted.size(), 1);
        QCOMPARE(h->posted.first().name, QStringLiteral("polling.users.didUpdate"));
        // noticesBefore is 1: the notification was posted when the notice had already been
        // delivered.
        QCOMPARE(h->posted.first().noticesBefore, 1);
        QCOMPARE(h->posted.first().userInfo.value(QStringLiteral("newUserIDs")).toStringList().size(), names.size());
        // The notification carries the whole current list, base plus new accounts, not only the
        // new ones.
        QCOMPARE(h->posted.first().userInfo.value(QStringLiteral("users")).value<QList<User>>().size(),
                 kBase.size() + names.size());
    }

    // Each row replaces account 1. When restriction and deactivation happen together, only the
    // restriction is announced. A role change announces the new name, followed by the old and new
    // role.
    void changeKinds_data() {
        QTest::addColumn<Account>("changed");  // replaces account 1 (an active, unrestricted artist)
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("success");
        const QString name = QStringLiteral("Mara Quill");
        const QString artist = QStringLiteral("artist");
        // Positional fields: active is false and restricted is true.
        QTest::newRow("restricted and deactivated: restriction only")
            << Account{1, name, artist, false, true} << QStringLiteral("❌ User restricted 🚫")
            << QStringLiteral("Mara Quill has been restricted.") << false;
        QTest::newRow("deactivated") << Account{1, name, artist, false, false} << QStringLiteral("❌ User deactivated")
                                     << QStringLiteral("Mara Quill's account is now inactive.") << false;
        // A rename alone is silent (see otherFieldsAndRemovalsAnnounceNothing), but together with
        // a role change the body uses the new name.
        QTest::newRow("role changed, renamed too")
            << Account{1, QStringLiteral("Mara Q."), QStringLiteral("user")} << QStringLiteral("✅ Role changed")
            << QStringLiteral("Mara Q.: artist → user") << true;
    }
    // One changed account yields exactly one notice. Its identifier is "user-change-", the account
    // id and the poll's second.
    void changeKinds() {
        QFETCH(Account, changed);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(bool, success);
        QList<Account> list = kBase;
        list[0] = changed;
        setAccounts(list);
        QVERIFY(test::pollOnce(*poller));

        QCOMPARE(h->delivered().size(), 1);
        const Notice notice = h->delivered().first();
        QCOMPARE(notice.title, title);
        QCOMPARE(notice.body, body);
        QCOMPARE(notice.success, success);
        QCOMPARE(notice.identifier, QStringLiteral("user-change-1-") + secondsNow());
        // A failure notice raises the badge counter by one.
        QCOMPARE(h->notices.failureCount(), success ? 0 : 1);
        // Only failure notices carry a badge, here the count 1. Success notices carry none.
        QCOMPARE(notice.badge, success ? std::nullopt : std::optional<qint64>(1));

        QCOMPARE(h->posted.size(), 1);
        QCOMPARE(h->posted.first().noticesBefore, 1);  // posted after the notice
        QCOMPARE(h->posted.first().userInfo.value(QStringLiteral("changedUserIDs")).toStringList(), QStringList{"1"});
    }

    // The first poll records account 1 as restricted and account 2 as inactive. Its notices are
    // discarded by reset(). Restoring kBase then yields the reverse notices, in list order.
    void liftedAndActivated() {
        // Start from a restricted artist and a blocked customer, then undo both.
        QList<Account> list = kBase;
        list[0].restricted = true;
        list[1].active = false;
        setAccounts(list);
        QVERIFY(test::pollOnce(*poller));
        h->reset();
        setAccounts(kBase);
        QVERIFY(test::pollOnce(*poller));
        QCOMPARE(h->titles(), (QStringList{QStringLiteral("✅ User unrestricted ✅"), QStringLiteral("✅ User activated ✅")}));
        QCOMPARE(h->bodies(), (QStringList{QStringLiteral("Mara Quill's restriction has been lifted."),
                                           QStringLiteral("Tobin Reyes's account is now active.")}));
        // Two notices in the same second still differ by the account's identifier.
        QCOMPARE(h->delivered()[0].identifier, QStringLiteral("user-change-1-") + secondsNow());
        QCOMPARE(h->delivered()[1].identifier, QStringLiteral("user-change-2-") + secondsNow());
    }

    // Name and email are not part of the compared state. Changing them produces no log line, no
    // notification and no notice.
    void otherFieldsAndRemovalsAnnounceNothing() {
        QList<Account> list = kBase;
        list[1].name = QStringLiteral("Tobin R. Reyes");
        list[1].email = QStringLiteral("tobin@mail.example");
        setAccounts(list);
        QVERIFY(test::pollOnce(*poller));
        QVERIFY(h->lines.filter(kTag).isEmpty());
        QVERIFY(h->posted.isEmpty());
        QVERIFY(h->delivered().isEmpty());
        // The state kept of the account is all the next poll compares with.
        QCOMPARE(poller->snapshot().states.value(QStringLiteral("2")), QStringLiteral("false-true-user"));

        // Dropping account 3 is logged and posted with its id under removedUserIDs, but removal
        // delivers no notice.
        list.removeAt(2);
        setAccounts(list);
        QVERIFY(test::pollOnce(*poller));
        QCOMPARE(h->linesWith(kTag), QStringList{QStringLiteral("🔄 [User Polling] Changes — new: 0, removed: 1, updated: 0")});
        QVERIFY(h->delivered().isEmpty());
        QCOMPARE(h->posted.size(), 1);
        QCOMPARE(h->posted.first().userInfo.value(QStringLiteral("removedUserIDs")).toStringList(), QStringList{"3"});
    }

    // A single 502 on the list fetch. The poll still completes. It logs the failure, posts
    // didError carrying the APIError, and keeps the three seeded accounts for the next comparison.
    void failure() {
        sample::Fault fault;
        fault.status = 502;
        // times = 1 limits the fault to this one fetch.
        fault.times = 1;
        h->fx->setFault(QStringLiteral("/api/user"), fault);
        QVERIFY(test::pollOnce(*poller));
        QCOMPARE(h->linesWith(kTag), QStringList{QStringLiteral("⚠️ [User Polling] Fetch failed: Server error (502)")});
        QCOMPARE(h->posted.size(), 1);
        QCOMPARE(h->posted.first().name, QStringLiteral("polling.users.didError"));
        const auto error = test::held<APIError>(h->posted.first().userInfo.value(QStringLiteral("error")));
        QVERIFY(error);
        QCOMPARE(*error, APIError::serverError(502));
        QCOMPARE(poller->snapshot().size(), 3);
    }

    // Sign-out while a fetch is under way: the request is aborted and nothing of it is applied or
    // reported, so the emptied snapshot is not compared with it.
    void stopDuringFetch() {
        // Account 7 is added, so a fetch that completed and got applied would have reported a new
        // user. Its absence below shows that nothing of the aborted fetch was used.
        QList<Account> list = kBase;
        list.append({7, QStringLiteral("Late Arrival")});
        setAccounts(list);
        sample::Fault silent;  // never answers: only the abort can end the poll
        silent.noAnswer = true;
        h->fx->setFault(QStringLiteral("/api/user"), silent);
        // The spy is made before tick(), so a pollFinished emitted during stop() is not missed.
        QSignalSpy finished(poller.get(), &ChangePoller::pollFinished);
        poller->tick();
        // Waits until the fetch has reached the sample service, so stop() meets a request in
        // flight.
        QVERIFY(h->fx->waitForRequests(2));
        poller->stop();
        poller->clearSnapshots();
        // pollFinished may already have fired synchronously inside stop(). Otherwise the test
        // waits up to ten seconds for it.
        QVERIFY(!finished.isEmpty() || finished.wait(10000));  // aborted
        // Runs queued events, so any delivery or posting still queued from the aborted poll would
        // show up in the checks below.
        QCoreApplication::processEvents();
        QVERIFY(h->delivered().isEmpty());
        QVERIFY(h->posted.isEmpty());
        QCOMPARE(h->linesWith(kTag), (QStringList{QStringLiteral("⏹️ [User Polling] Stopped."),
                                                  QStringLiteral("🗑️ [User Polling] Snapshots cleared.")}));
        QCOMPARE(poller->snapshot().size(), 0);
    }

    void stopAndClear() {
        // Stop then clear, in this order. The log must show exactly these two lines, and the
        // snapshot must be empty afterwards.
        poller->stop();
        poller->clearSnapshots();
        QCOMPARE(h->linesWith(kTag), (QStringList{QStringLiteral("⏹️ [User Polling] Stopped."),
                                                  QStringLiteral("🗑️ [User Polling] Snapshots cleared.")}));
        QCOMPARE(poller->snapshot().size(), 0);
    }

    // A change notice reads the previous poll's account from its state text alone.
    void stateTexts_data() {
        // The state text is "restricted-active-role": two flags written as "true" or "false", then
        // the role's raw value.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("role");
        QTest::newRow("restricted artist") << "true-false-artist" << true << true << false << "artist";
        QTest::newRow("active admin") << "false-true-admin" << true << false << true << "admin";
        // "unknown" is accepted as a role raw value.
        QTest::newRow("unknown role") << "false-false-unknown" << true << false << false << "unknown";
        // The role must match a raw value exactly, so a capitalised "Artist" makes the whole text
        // invalid.
        QTest::newRow("role not a raw value") << "false-true-Artist" << false << false << false << "";
        QTest::newRow("flag not a flag") << "yes-true-user" << false << false << false << "";
        // Fewer than three parts is rejected, as is an empty text.
        QTest::newRow("too short") << "true-user" << false << false << false << "";
        QTest::newRow("empty") << "" << false << false << false << "";
    }
    void stateTexts() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // Invalid texts give no state at all, so the flag and role columns of those rows are never
        // fetched.
        const std::optional<UserPollingState> state = UserPollingState::fromText(text);
        QCOMPARE(state.has_value(), valid);
        if (!state)
            return;
        QFETCH(bool, restricted);
        QFETCH(bool, active);
        QFETCH(QString, role);
        QCOMPARE(state->isRestricted, restricted);
        QCOMPARE(state->isActive, active);
        QCOMPARE(rawValue(state->type), role);
        // And back: the text of an account in that state.
        User user;
        user.isRestricted = restricted;
        user.isActive = active;
        user.type = state->type;
        // For every valid row, stateText must rebuild exactly the text that was parsed, so parsing
        // and formatting stay inverse.
        QCOMPARE(UserPollingService::stateText(user), text);
    }

    // A body that does not decode fails the poll as the list's fetch fails, and leaves the snapshot.
    void undecodableBody() {
        sample::Fault fault;
        // The one user's ID is a string, and that makes the decode fail.
        fault.body = QByteArrayLiteral("{\"Users\": [{\"ID\": \"one\"}]}");
        fault.times = 1;
        h->fx->setFault(QStringLiteral("/api/user"), fault);
        QVERIFY(test::pollOnce(*poller));
        QCOMPARE(h->linesWith(kTag),
                 QStringList{QStringLiteral("⚠️ [User Polling] Fetch failed: ") + APIError::decodingError().description()});
        // The undecodable body is logged verbatim after "Raw JSON: ".
        QVERIFY(h->lines.contains(QStringLiteral("Raw JSON: {\"Users\": [{\"ID\": \"one\"}]}")));
        QCOMPARE(h->posted.size(), 1);
        QCOMPARE(h->posted.first().name, QStringLiteral("polling.users.didError"));
        QCOMPARE(test::held<APIError>(h->posted.first().userInfo.value(QStringLiteral("error"))),
                 std::optional<APIError>(APIError::decodingError()));
        // The failed decode leaves the three seeded accounts in place.
        QCOMPARE(poller->snapshot().size(), 3);
    }
};

// Runs the tests without a GUI application.
QUILLMOOR_GUILESS_TEST_MAIN(PollUsersTest)
}  // namespace tst_pollusers

#include "tst_pollusers.moc"
