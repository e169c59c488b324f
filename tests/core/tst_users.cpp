// The user list call and the users list view model: the request, the replies and their errors,
// one fetch at a time and the refetch that follows a running one, the filters, and the local sign-out.
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/APIError.h"
#include "api/SessionManager.h"
#include "api/TransportError.h"
#include "api/UserAPIService.h"
#include "platform/SettingsStore.h"
#include "viewmodels/UserListViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace tst_users {

using namespace quillmoor;

namespace {

using Text = std::optional<QString>;

// What a fetch ended with: the users, or the failure's user-facing text.
struct Outcome {
    // users is set only on success; otherwise failure holds description(), and transport tells a
    // TransportError apart from an APIError.
    std::optional<QList<User>> users;
    QString failure;
    bool transport = false;
};

// (QCoro::waitFor never returns when the awaited task throws: catch inside a coroutine.)
QCoro::Task<Outcome> fetchTask(const UserAPIService& service) {
    // Both error kinds are folded into one Outcome so the tests can check either the same way;
    // transport is set only in the TransportError branch.
    Outcome outcome;
    try {
        outcome.users = co_await service.fetchUsers();
    } catch (const APIError& e) {
        outcome.failure = e.description();
    } catch (const TransportError& e) {
        outcome.failure = e.description();
        outcome.transport = true;
    }
    co_return outcome;
}

// Blocks in a nested event loop until the fetch task ends.
Outcome fetch(const UserAPIService& service) { return QCoro::waitFor(fetchTask(service)); }

// Sets only the required fields and the two flags; everything optional stays default, so the
// filter tests depend only on name, e-mail, type and flags.
User makeUser(qint64 id, const char* name, const char* email, UserType type, bool active, bool restricted) {
    User user;
    user.id = id;
    user.name = QString::fromUtf8(name);
    user.email = QString::fromUtf8(email);
    user.type = type;
    user.isActive = active;
    user.isRestricted = restricted;
    return user;
}

// Keeps list order, so comparing against expected ids also checks order.
QList<qint64> idsOf(const QList<User>& users) {
    QList<qint64> ids;
    for (const User& u : users)
        ids.append(u.id);
    return ids;
}

// A sample service with a session signed in, settings holding a stale "authToken", and a users
// list view model against them.
struct UsersScreen {
    // Members initialise in declaration order: session reads service.config(), so service must
    // come first. model is declared last, so it is destroyed before the session and settings it
    // refers to.
    test::SampleServiceFixture service;
    SessionManager session{service.config()};
    MemorySettingsStore settings;
    // Held in a unique_ptr so a test can build it after setting faults, and destroy it early.
    std::unique_ptr<UserListViewModel> model;

    UsersScreen() {
        // A signed-in session with a token, giving logout something to clear.
        session.setToken(QStringLiteral("tok"));
        session.setIsLoggedIn(true);
        // The stale "authToken" lets the logout test check that the setting gets removed.
        settings.setValue(QStringLiteral("authToken"), QStringLiteral("stale"));
    }
    UserListViewModel& make() {
        model = std::make_unique<UserListViewModel>(UserAPIService(service.config()), session, settings);
        return *model;
    }
    // Builds the view model and lets its first fetch finish.
    UserListViewModel& loaded() {
        make();
        // Waits up to 5 s for a non-empty list that is no longer loading. qFatal stops the whole
        // run, since no later check can work without the first load.
        if (!QTest::qWaitFor([&] { return !model->users().isEmpty() && !model->isLoading(); }, 5000))
            qFatal("the first fetch did not finish");
        return *model;
    }
    // Delays replies on /api/user so that a fetch stays in flight long enough to issue another
    // beside it.
    void slowDown(int ms) {
        sample::Fault slow;
        slow.delayMs = ms;
        service->setFault(QStringLiteral("/api/user"), slow);
    }
    qsizetype sampleUserCount() {
        qsizetype n = 0;
        // Counted through withData, so the count matches what the service sends.
        service->withData([&](sample::Data& d) { n = d.users.size(); });
        return n;
    }
};

}  // namespace

class TestUsers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    // One plain GET of /api/user with JSON Accept and Content-Type headers, the proxy key from the
    // config, no Authorization header and no body. The reply must then include artists, users and
    // admins, and every user the service holds.
    void requestIsExactAndEveryRoleArrives() {
        test::SampleServiceFixture fx;
        const Outcome outcome = fetch(UserAPIService(fx.config()));
        QVERIFY2(outcome.users.has_value(), qPrintable(outcome.failure));

        const auto requests = fx->requests();
        QCOMPARE(requests.size(), 1);
        const sample::Request& r = requests.first();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.rawPath, QByteArray("/api/user"));
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("X-Proxy-Key"), fx.config().proxyKey.toUtf8());
        QVERIFY(!r.hasHeader("Authorization"));
        QVERIFY(r.body.isEmpty());

        QSet<UserType> roles;
        for (const User& u : *outcome.users)
            roles.insert(u.type);
        QVERIFY(roles.contains(UserType::artist) && roles.contains(UserType::user) && roles.contains(UserType::admin));
        qsizetype sent = 0;
        fx->withData([&](sample::Data& d) { sent = d.users.size(); });
        QCOMPARE(outcome.users->size(), sent);
    }

    // Any status up to 299 counts as success, but a 204 with an empty body then fails to decode. A
    // non-2xx status gives "Server error (N)" and prints no raw line. Decoding failures print "Raw
    // JSON: " followed by the body, except for a body that is not UTF-8. A null rawJsonLine means
    // "no line", while "Raw JSON: " alone means a line with an empty body.
    void replies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");        // -1: fails
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("rawJsonLine");  // null: no "Raw JSON: " line
        // A user with only the required keys and the two flags: the optional keys may all be
        // missing.
        const QByteArray one = R"({"Users":[{"ID":7,"Name":"A","RoleType":"user","email":"a@x","phone":"1","isactive":1,"isrestricted":0}]})";
        QTest::newRow("empty list") << 200 << QByteArray(R"({"Users":[]})") << 0 << QString() << QString();
        QTest::newRow("299 counts as success") << 299 << one << 1 << QString() << QString();
        QTest::newRow("204 empty body") << 204 << QByteArray() << -1 << "Failed to decode response" << "Raw JSON: ";
        QTest::newRow("401") << 401 << QByteArray(R"({"error":"no"})") << -1 << "Server error (401)" << QString();
        QTest::newRow("500") << 500 << QByteArray("down") << -1 << "Server error (500)" << QString();
        // Invalid UTF-8 fails as a decode error, yet no raw line is printed for it.
        QTest::newRow("not UTF-8") << 200 << QByteArray("\xff\xfe{") << -1 << "Failed to decode response" << QString();
        QTest::newRow("one bad user") << 200 << QByteArray(R"({"Users":[{"ID":1}]})") << -1 << "Failed to decode response"
                                      << R"(Raw JSON: {"Users":[{"ID":1}]})";
        QTest::newRow("no envelope") << 200 << QByteArray("[]") << -1 << "Failed to decode response" << "Raw JSON: []";
    }
    void replies() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        QFETCH(QString, failure);
        QFETCH(QString, rawJsonLine);
        test::SampleServiceFixture fx;
        sample::Fault fault;
        fault.status = status;
        fault.body = body;
        // Every request on /api/user now answers with this status and body.
        fx->setFault(QStringLiteral("/api/user"), fault);

        Outcome outcome;
        QStringList lines;
        {
            // The capture ends at the closing brace, so only what the fetch itself printed is
            // examined.
            test::StdoutCapture capture;
            outcome = fetch(UserAPIService(fx.config()));
            lines = capture.text().split(u'\n');
        }
        if (count >= 0) {
            QVERIFY2(outcome.users.has_value(), qPrintable(outcome.failure));
            QCOMPARE(outcome.users->size(), count);
        } else {
            QVERIFY(!outcome.users.has_value());
            QCOMPARE(outcome.failure, failure);
            // Bad statuses and bad bodies are APIErrors, never TransportErrors.
            QVERIFY(!outcome.transport);
        }
        // A null expectation means no raw line at all; otherwise exactly that one line, with
        // nothing else matching.
        const auto rawLines = lines.filter(QStringLiteral("Raw JSON:"));
        if (rawJsonLine.isNull())
            QCOMPARE(rawLines.size(), 0);
        else
            QCOMPARE(rawLines, QStringList{rawJsonLine});
    }

    void addressesAndTransportFailures() {
        test::SampleServiceFixture fx;
        // Not an address we may fetch: nothing is sent.
        QCOMPARE(fetch(UserAPIService(QStringLiteral("ftp://127.0.0.1"), fx.config())).failure,
                 QStringLiteral("Invalid URL"));
        // The ftp address is rejected before any request is made.
        QCOMPARE(fx->requests().size(), 0);

        // A site root with a trailing slash: the address holds "//api", sent as one slash.
        const Outcome slashed = fetch(UserAPIService(fx.config().siteRootText() + QStringLiteral("/"), fx.config()));
        QVERIFY2(slashed.users.has_value(), qPrintable(slashed.failure));
        // requests().last() is the request just sent for the slashed root.
        QCOMPARE(fx->requests().last().rawPath, QByteArray("/api/user"));
        fx->clearRequests();

        // A dropped connection surfaces as a TransportError with its own non-empty text, not as an
        // APIError.
        sample::Fault drop;
        drop.dropConnection = true;
        fx->setFault(QStringLiteral("/api/user"), drop);
        const Outcome dropped = fetch(UserAPIService(fx.config()));
        QVERIFY(dropped.transport);
        QVERIFY(!dropped.failure.isEmpty());
    }

    // Called twice while the first runs — and with the fetch of the construction still due —
    // only one request goes out, and the second call touches nothing.
    void oneFetchAtATime() {
        UsersScreen screen;
        // 300 ms keeps the first fetch in flight while the second call is made.
        screen.slowDown(300);
        UserListViewModel& model = screen.make();
        // The task is held without being awaited, so it stays in flight.
        auto first = model.fetchUsers();
        // isLoading turns true as soon as fetchUsers is called, before anything is awaited.
        QCOMPARE(model.isLoading(), true);
        // The spies start after the first call, so they count only what the second call does; zero
        // signals on both means it returned without touching any state.
        QSignalSpy loading(&model, &UserListViewModel::isLoadingChanged);
        QSignalSpy errors(&model, &UserListViewModel::errorMessageChanged);
        QCoro::waitFor(model.fetchUsers());
        QCOMPARE(loading.size(), 0);
        QCOMPARE(errors.size(), 0);
        QCoro::waitFor(std::move(first));
        QCoreApplication::processEvents();  // the fetch scheduled at construction has run (and found one in flight)
        // Three fetches were asked for (construction, first and second), yet only one request went
        // out.
        QCOMPARE(screen.service->requests().size(), 1);
        QCOMPARE(model.users().size(), screen.sampleUserCount());
        QCOMPARE(model.isLoading(), false);
        QCOMPARE(model.errorMessage(), Text());
    }

    void constructionFetchAndEarlyRefreshSendOneRequest() {
        UsersScreen screen;
        screen.slowDown(200);
        UserListViewModel& model = screen.make();
        // Construction only schedules the fetch; QTRY then spins the event loop until it starts.
        QCOMPARE(model.isLoading(), false);  // construction does not wait
        QTRY_COMPARE(model.isLoading(), true);
        // A refresh pressed while that fetch runs returns without sending; QTRY then waits for the
        // running fetch to finish.
        QCoro::waitFor(model.fetchUsers());  // refresh pressed before the first fetch ends
        QTRY_COMPARE(model.isLoading(), false);
        QCOMPARE(screen.service->requests().size(), 1);
        QCOMPARE(model.users().size(), screen.sampleUserCount());
    }

    // A refetch asked for while a read runs (an account changed since that read began) is not lost: it
    // reads once more when the running read ends, never beside it, and however many are asked for
    // meanwhile one read follows. One loading period; the list ends showing both changes, also when the
    // running read fails (its error is not shown: the read that follows decides).
    void aRefetchAskedForWhileAReadRunsFollowsIt_data() {
        // Run once with the held read succeeding and once with it answering 500.
        QTest::addColumn<bool>("runningReadFails");
        QTest::newRow("two changes while a read is held") << false;
        QTest::newRow("the held read fails") << true;
    }
    void aRefetchAskedForWhileAReadRunsFollowsIt() {
        QFETCH(bool, runningReadFails);
        UsersScreen screen;
        // Loads first, so the list holds at least the two users read below.
        UserListViewModel& model = screen.loaded();
        const QUuid trigger = model.refreshTrigger();
        const qint64 first = model.users().at(0).id;
        const qint64 second = model.users().at(1).id;
        const bool firstActive = model.users().at(0).isActive;
        const bool secondRestricted = model.users().at(1).isRestricted;
        // times = 1 holds only the next request until releaseHeld; with status 500 set, that held
        // read fails once released, and the read after it is served normally.
        sample::Fault held;
        held.held = true;
        held.times = 1;
        if (runningReadFails)
            held.status = 500;
        screen.service->setFault(QStringLiteral("/api/user"), held);
        // Cleared so the request count below covers only this scenario.
        screen.service->clearRequests();
        QSignalSpy loading(&model, &UserListViewModel::isLoadingChanged);
        QSignalSpy errors(&model, &UserListViewModel::errorMessageChanged);

        // The service changes an account, and the screen asks for a refetch.
        const auto change = [&](int index, const QString& key) {
            screen.service->withData([&](sample::Data& d) {
                QJsonObject user = d.users.at(index).toObject();
                // toInt() gives 1 for a set flag, which becomes 0; anything else becomes 1.
                user.insert(key, user.value(key).toInt() ? 0 : 1);
                d.users.replace(index, user);
            });
            model.refetchUsers();
        };
        model.refetchUsers();  // after an earlier change: this read is held
        // Waits until the service holds the request, so both changes come after it.
        QVERIFY(screen.service->waitForRequests(1));
        change(0, QStringLiteral("isactive"));
        change(1, QStringLiteral("isrestricted"));
        QCOMPARE(model.isLoading(), true);
        screen.service->releaseHeld();
        // Up to 10 s for the held read and the single read that follows it.
        QVERIFY(QTest::qWaitFor([&] { return !model.isLoading(); }, 10000));

        // Two requests: the held read, plus one read that serves both refetch calls.
        QCOMPARE(screen.service->requests().size(), 2);
        QCOMPARE(model.users().at(0).id, first);
        QCOMPARE(model.users().at(0).isActive, !firstActive);
        QCOMPARE(model.users().at(1).id, second);
        QCOMPARE(model.users().at(1).isRestricted, !secondRestricted);
        // A new trigger value shows that the list was replaced.
        QVERIFY(model.refreshTrigger() != trigger);
        // Two signals mean loading stayed up across both reads, with no drop in between.
        QCOMPARE(loading.size(), 2);  // raised once, lowered once
        QCOMPARE(model.errorMessage(), Text());
        QCOMPARE(errors.size(), 1);  // cleared as the first read began, never set
    }

    void failedRefreshKeepsTheListAndTheTrigger() {
        UsersScreen screen;
        UserListViewModel& model = screen.loaded();
        const QList<User> before = model.users();
        const QUuid trigger = model.refreshTrigger();

        sample::Fault fault;
        fault.status = 500;
        screen.service->setFault(QStringLiteral("/api/user"), fault);
        QString printed;
        {
            test::StdoutCapture capture;
            QCoro::waitFor(model.fetchUsers());
            printed = capture.text();
        }
        // The list and the trigger are kept; only the message changes.
        QCOMPARE(model.errorMessage(), Text(QStringLiteral("Server error (500)")));
        QCOMPARE(model.users(), before);
        QCOMPARE(model.refreshTrigger(), trigger);
        QCOMPARE(model.isLoading(), false);
        // The printed line uses the error's case form "serverError(500)", not its description
        // text.
        QVERIFY2(printed.contains(QStringLiteral("❌ Failed to fetch users: serverError(500)\n")), qPrintable(printed));

        // The same list again still replaces the trigger; the next fetch clears the message.
        screen.service->clearFaults();
        // Started after the failure, so its single signal is the message being cleared.
        QSignalSpy errors(&model, &UserListViewModel::errorMessageChanged);
        {
            test::StdoutCapture capture;
            QCoro::waitFor(model.fetchUsers());
            printed = capture.text();
        }
        QCOMPARE(model.users(), before);
        // The trigger is replaced even when the list comes back unchanged.
        QVERIFY(model.refreshTrigger() != trigger);
        QCOMPARE(model.errorMessage(), Text());
        QCOMPARE(errors.size(), 1);
        // The success line carries the number of users fetched.
        QVERIFY(printed.contains(QStringLiteral("✅ Fetched %1 users.").arg(before.size())));
    }

    void transportFailureShowsItsOwnText() {
        UsersScreen screen;
        UserListViewModel& model = screen.loaded();
        sample::Fault drop;
        drop.dropConnection = true;
        screen.service->setFault(QStringLiteral("/api/user"), drop);
        QCoro::waitFor(model.fetchUsers());
        QVERIFY(model.errorMessage().has_value());
        QVERIFY(!model.errorMessage()->isEmpty());
        // A transport failure keeps the list already loaded.
        QCOMPARE(model.users().size(), screen.sampleUserCount());
    }

    // Search matches names and e-mails case-insensitively and is not trimmed. UserType::all means
    // no role filter, while unknown filters like any other role. The two flag filters combine with
    // AND, and the ids list the expected matches in list order.
    void filteredUsers_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<UserType>("role");
        QTest::addColumn<bool>("onlyActive");
        QTest::addColumn<bool>("onlyRestricted");
        QTest::addColumn<QList<qint64>>("ids");
        const auto all = UserType::all;
        QTest::newRow("no filter") << "" << all << false << false << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("capitals find lower case") << "AMARA" << all << false << false << QList<qint64>{8};
        QTest::newRow("e-mail") << "QUILLMOOR.example" << all << false << false << QList<qint64>{5};
        // A single space matches every name containing one; only id 9's single-word name, whose
        // e-mail has no space either, is left out.
        QTest::newRow("single space") << " " << all << false << false << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8};
        // The trailing space is kept, and id 4's name ends with that word, so nothing matches.
        QTest::newRow("not trimmed") << "Pike " << all << false << false << QList<qint64>{};
        // Capitals carrying an accent still find id 7's lower-case name.
        QTest::newRow("Greek in capitals") << "ΗΛΈΚΤΡΑ" << all << false << false << QList<qint64>{7};
        QTest::newRow("artists") << "" << UserType::artist << false << false << QList<qint64>{2, 3, 4};
        QTest::newRow("restricted artists") << "" << UserType::artist << false << true << QList<qint64>{2, 3};
        QTest::newRow("active and restricted") << "" << all << true << true << QList<qint64>{2};
        QTest::newRow("active") << "" << all << true << false << QList<qint64>{1, 2, 4, 5, 6, 7, 9};
        QTest::newRow("unknown role") << "" << UserType::unknown << false << false << QList<qint64>{6};
        // Every e-mail contains an 'a' ("mail" or "example"), so "a" matches all users and the
        // role alone narrows the list to 1, 7, 8 and 9.
        QTest::newRow("search and role") << "a" << UserType::user << false << false << QList<qint64>{1, 7, 8, 9};
    }
    void filteredUsers() {
        QFETCH(QString, search);
        QFETCH(UserType, role);
        QFETCH(bool, onlyActive);
        QFETCH(bool, onlyRestricted);
        QFETCH(QList<qint64>, ids);
        // No service behind it: the first fetch fails at once, and the list is set by hand.
        MemorySettingsStore settings;
        // With an ftp address the first fetch fails at once as an invalid URL, without any
        // network.
        SessionManager session(ServiceConfig{QUrl(QStringLiteral("ftp://127.0.0.1")), QString()});
        UserListViewModel model(UserAPIService(QStringLiteral("ftp://127.0.0.1"), ServiceConfig()), session, settings);
        model.setUsers({
            makeUser(1, "Amelia Thornbury", "amelia.thornbury@mail.example", UserType::user, true, false),
            makeUser(2, "Bram Oakhurst", "bram@mail.example", UserType::artist, true, true),
            makeUser(3, "Celeste Arden", "celeste@mail.example", UserType::artist, false, true),
            makeUser(4, "Dorian Pike", "dorian@mail.example", UserType::artist, true, false),
            makeUser(5, "Morgan Ashdown", "admin@quillmoor.example", UserType::admin, true, false),
            makeUser(6, "Mystery Person", "who@mail.example", UserType::unknown, true, false),
            makeUser(7, "Ηλέκτρα Βασιλείου", "elektra@mail.example", UserType::user, true, false),
            makeUser(8, "amara lowe", "amara@mail.example", UserType::user, false, false),
            makeUser(9, "Quinn", "quinn@mail.example", UserType::user, true, false),
        });
        model.setSearchText(search);
        model.setSelectedUserType(role);
        model.setShowOnlyActive(onlyActive);
        model.setShowOnlyRestricted(onlyRestricted);
        // filteredUsers is recomputed from all four settings together.
        QCOMPARE(idsOf(model.filteredUsers()), ids);
    }

    // Each setter emits on every call, even when the value stays the same: the same null search
    // twice gives two signals, and setting all gives one.
    void propertiesNotifyOnEveryAssignment() {
        MemorySettingsStore settings;
        SessionManager session(ServiceConfig{QUrl(QStringLiteral("ftp://127.0.0.1")), QString()});
        UserListViewModel model(UserAPIService(QStringLiteral("ftp://127.0.0.1"), ServiceConfig()), session, settings);
        QSignalSpy search(&model, &UserListViewModel::searchTextChanged);
        QSignalSpy role(&model, &UserListViewModel::selectedUserTypeChanged);
        model.setSearchText(QString());
        model.setSearchText(QString());
        model.setSelectedUserType(UserType::all);
        QCOMPARE(search.size(), 2);
        QCOMPARE(role.size(), 1);
    }

    // Two sign-outs in the same pass: the session is cleared once and one line is written; the
    // list and its filters stay; nothing is sent.
    void logoutIsLocalAndRunsOnce() {
        UsersScreen screen;
        UserListViewModel& model = screen.loaded();
        model.setSearchText(QStringLiteral("a"));
        screen.service->clearRequests();
        QSignalSpy loggedIn(&screen.session, &SessionManager::isLoggedInChanged);
        QSignalSpy tokens(&screen.session, &SessionManager::tokenChanged);
        QStringList order;
        connect(&screen.session, &SessionManager::tokenChanged, this, [&] { order << QStringLiteral("token"); });
        connect(&screen.session, &SessionManager::isLoggedInChanged, this, [&] { order << QStringLiteral("isLoggedIn"); });

        QString printed;
        {
            test::StdoutCapture capture;
            // The second call in the same pass changes nothing further. The session and the
            // setting are cleared at once, while isLoggingOut stays true until the next event-loop
            // pass writes the success line.
            model.logout();
            model.logout();
            QCOMPARE(model.isLoggingOut(), true);
            QCOMPARE(screen.session.isLoggedIn(), false);
            QCOMPARE(screen.session.token(), Text());
            QVERIFY(!screen.settings.contains(QStringLiteral("authToken")));
            QVERIFY(!capture.text().contains(QStringLiteral("Logout success")));  // not before the next pass
            // QTRY spins the event loop so the deferred step can run.
            QTRY_COMPARE(model.isLoggingOut(), false);
            printed = capture.text();
        }
        // The token is cleared before isLoggedIn reports the change.
        QCOMPARE(order, (QStringList{"token", "isLoggedIn"}));
        QCOMPARE(loggedIn.size(), 1);
        QCOMPARE(tokens.size(), 1);
        QCOMPARE(printed.count(QStringLiteral("✅ Logout success.")), 1);
        QCOMPARE(model.searchText(), QStringLiteral("a"));
        QCOMPARE(model.users().size(), screen.sampleUserCount());
        // Logout sends nothing to the service.
        QCOMPARE(screen.service->requests().size(), 0);

        // The screen then writes false again: no second change reaches the observers.
        screen.session.setIsLoggedIn(false);
        QCOMPARE(loggedIn.size(), 1);
    }

    void logoutLineIsWrittenEvenWhenTheListIsGone() {
        UsersScreen screen;
        screen.make();
        QString printed;
        {
            test::StdoutCapture capture;
            screen.model->logout();
            // The model is destroyed straight after logout; the deferred line must still appear.
            screen.model.reset();
            QTRY_VERIFY(capture.text().contains(QStringLiteral("✅ Logout success.")));
            // One more pass, so a second write would show up in the count below.
            QCoreApplication::processEvents();
            printed = capture.text();
        }
        QCOMPARE(printed.count(QStringLiteral("✅ Logout success.")), 1);
    }

    // These texts are the ones the failure checks above compare against.
    void errorTexts() {
        QCOMPARE(APIError::serverError(401).description(), QStringLiteral("Server error (401)"));
        QCOMPARE(APIError::invalidURL().description(), QStringLiteral("Invalid URL"));
        QCOMPARE(APIError::decodingError().description(), QStringLiteral("Failed to decode response"));
        QCOMPARE(APIError::timeout().description(), QStringLiteral("Request timed out"));
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestUsers)
}  // namespace tst_users

#include "tst_users.moc"
