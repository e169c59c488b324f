// The shell: the sign-in gate with its start and stop sequences, the window sizes for each state,
// the offline banner, the application delegate and the model container.
#include "AnimationTime.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "platform/ReachabilitySource.h"
#include "shell/AppDelegate.h"
#include "shell/AppWindow.h"
#include "shell/GlassyIconField.h"
#include "shell/LoginView.h"
#include "shell/ModelContainer.h"
#include "shell/NetworkMonitor.h"
#include "shell/NoInternetBanner.h"
#include "shell/QuillmoorApp.h"
#include "shell/RootView.h"
#include "shell/ShellServices.h"
#include "shell/StartFailure.h"
#include "shell/WindowConfiguration.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/WindowPlacement.h"
#include "shell/UserListRootView.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdlib>

namespace tst_rootview {

using namespace quillmoor;

namespace {

// A signed-in page of the test's own: one button that signs out locally, as the main window's log-out does.
class SignedInPage final : public QWidget {
public:
    SignedInPage(SessionManager& session, QWidget* parent) : QWidget(parent), logOut(new QPushButton(this)) {
        logOut->setText(QStringLiteral("Log Out"));
        QObject::connect(logOut, &QPushButton::clicked, this, [&session] {
            session.setToken(std::nullopt);
            session.setIsLoggedIn(false);
        });
    }
    QPushButton* logOut;
};

class RecordingServices final : public ShellServices {
public:
    QStringList calls;
    void setNotificationDelegate() override { calls << QStringLiteral("delegate"); }
    void requestNotificationPermission() override { calls << QStringLiteral("permission"); }
    void clearBadge() override { calls << QStringLiteral("badge"); }
    void registerForRemoteNotifications() override { calls << QStringLiteral("register"); }
    void unregisterDeviceToken() override { calls << QStringLiteral("unregister"); }
    void registerDeviceToken(const QByteArray& token) override { calls << QStringLiteral("token ") + QString::fromLatin1(token.toHex()); }
    void handleRegistrationError(const QString& description) override { calls << QStringLiteral("error ") + description; }
    void handleRemoteNotification(const QVariantMap& payload) override {
        lastPayload = payload;
        calls << QStringLiteral("payload");
    }
    void startPoller(Poller p) override { calls << QStringLiteral("start ") + pollerName(p); }
    void stopPoller(Poller p) override { calls << QStringLiteral("stop ") + pollerName(p); }
    void clearPollerSnapshots(Poller p) override { calls << QStringLiteral("clear ") + pollerName(p); }
    QVariantMap lastPayload;
};

// A signed-in page of one flat colour: what the window shows at a point tells which screen is there.
class RedPage final : public QWidget {
public:
    explicit RedPage(QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::red);
        setPalette(pal);
    }
};

struct AnimationsOn {
    AnimationsOn() { ui::Animations::setEnabled(true); }
    ~AnimationsOn() { ui::Animations::setEnabled(false); }
};

ServiceConfig unusedService() { return ServiceConfig{QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("k")}; }

void signIn(SessionManager& session) {
    session.setToken(QStringLiteral("t"));
    session.setIsLoggedIn(true);
}

void signOut(SessionManager& session) {
    // As the log-out does it: the view model writes the flag, then the screen writes it again.
    session.setToken(std::nullopt);
    session.setIsLoggedIn(false);
    session.setIsLoggedIn(false);
}

// Runs the program offscreen with `environment` added, and waits for it to end.
bool runProgram(const QString& program, QProcess& process, const QList<std::pair<QString, QString>>& environment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    process.setProcessEnvironment(env);
    process.start(program, {});
    return process.waitForFinished(20000);
}

}  // namespace

class TestRootView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    void sessionServicesStartAndStopInOrder() {
        SessionManager session(unusedService());
        FakeReachabilitySource reachability;
        NetworkMonitor network(reachability);
        RecordingServices services;
        QList<bool> resizes;
        RootView root(session, network, services);
        root.setConfigureWindow([&](bool loggedIn) { resizes << loggedIn; });
        root.resize(600, 800);
        root.show();
        QCOMPARE(services.calls, QStringList{QStringLiteral("badge")});  // signed out: the badge only
        QPointer<LoginView> firstLogin = root.loginView();
        QVERIFY(firstLogin);

        services.calls.clear();
        signIn(session);
        QCOMPARE(services.calls, (QStringList{"delegate", "permission", "start orders", "start printondemand",
                                              "start users", "start items"}));
        QTRY_COMPARE(services.calls.size(), 7);
        QCOMPARE(services.calls.last(), QStringLiteral("register"));  // on the next turn
        QVERIFY(qobject_cast<UserListRootView*>(root.currentScreen()));
        QVERIFY(!root.loginView());

        services.calls.clear();
        signOut(session);
        QCOMPARE(services.calls,
                 (QStringList{"unregister", "stop orders", "clear orders", "stop printondemand", "clear printondemand",
                              "stop users", "clear users", "stop items", "clear items"}));
        QVERIFY(root.loginView());
        QVERIFY(!firstLogin);  // the first screen (and its view model) is gone: this one is new
        QVERIFY(resizes.isEmpty());  // 0.15 s later
        test::step(150);
        QCOMPARE(resizes, (QList<bool>{true, false}));
        test::step(250);
        QCOMPARE(resizes.size(), 2);  // the sign-out ran once
    }

    void aViewFirstShownWhileSignedInStartsTheSession() {
        // A further window opened while signed in: its first showing clears the badge and runs the
        // start-up sequence; it does not size the window (only a sign-in change does).
        SessionManager session(unusedService());
        signIn(session);
        FakeReachabilitySource reachability;
        NetworkMonitor network(reachability);
        RecordingServices services;
        QList<bool> resizes;
        RootView root(session, network, services);
        root.setConfigureWindow([&](bool loggedIn) { resizes << loggedIn; });
        QVERIFY(services.calls.isEmpty());
        root.show();
        QCOMPARE(services.calls, (QStringList{"badge", "delegate", "permission", "start orders", "start printondemand",
                                              "start users", "start items"}));
        QTRY_COMPARE(services.calls.size(), 8);
        QCOMPARE(services.calls.last(), QStringLiteral("register"));
        QVERIFY(!root.loginView());
        test::step(200);
        QVERIFY(resizes.isEmpty());
    }

    void signingOutFromTheSignedInPageReturnsToSignIn() {
        SessionManager session(unusedService());
        FakeReachabilitySource reachability;
        NetworkMonitor network(reachability);
        RecordingServices services;
        RootView root(session, network, services);
        root.setConfigureWindow([](bool) {});
        SignedInPage* page = nullptr;
        root.setMainWindowFactory([&page](SessionManager& s, QWidget* p) -> QWidget* { return page = new SignedInPage(s, p); });
        root.show();
        signIn(session);
        QVERIFY(page);
        QCOMPARE(root.currentScreen(), page);
        QTest::mouseClick(page->logOut, Qt::LeftButton);
        QVERIFY(!session.isLoggedIn());
        QVERIFY(root.loginView());
        QVERIFY(root.loginView()->emailField());
    }

    void theGateCrossFadesBothWays_data() {
        QTest::addColumn<bool>("signingIn");
        QTest::newRow("signing in") << true;
        QTest::newRow("signing out") << false;
    }

    void theGateCrossFadesBothWays() {
        // Both changes fade the old screen out over the new one in 0.35 s; neither swaps at once.
        QFETCH(bool, signingIn);
        AnimationsOn animations;
        SessionManager session(unusedService());
        FakeReachabilitySource reachability;
        NetworkMonitor network(reachability);
        RecordingServices services;
        RootView root(session, network, services);
        root.setConfigureWindow([](bool) {});
        root.setMainWindowFactory([](SessionManager&, QWidget* p) -> QWidget* { return new RedPage(p); });
        root.resize(600, 800);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        if (!signingIn)
            signIn(session);
        test::step(1000);
        // A corner of the window: the backdrop (near black) on the sign-in screen, red on the page.
        const QPoint corner(6, 794);
        const auto redAtCorner = [&] { return root.grab().toImage().pixelColor(corner).red(); };
        const int before = redAtCorner();
        QCOMPARE(before > 200, !signingIn);

        signingIn ? signIn(session) : signOut(session);
        test::step(0);
        QVERIFY(root.findChild<QWidget*>(QStringLiteral("gateCrossFade")));
        QVERIFY(std::abs(redAtCorner() - before) <= 2);  // the old screen still covers the new one
        test::step(175);
        const int halfway = redAtCorner();
        QVERIFY2(halfway > 60 && halfway < 200, qPrintable(QString::number(halfway)));
        test::saveScreenshot(&root, signingIn ? QStringLiteral("gate-fade-signing-in") : QStringLiteral("gate-fade-signing-out"));
        test::step(200);
        QTRY_VERIFY(!root.findChild<QWidget*>(QStringLiteral("gateCrossFade")));
        QCOMPARE(redAtCorner() > 200, signingIn);
    }

    // The Quit key (Ctrl+Q) closes the window as its close button does (the application then ends):
    // from a text field of the sign-in screen and from the demo sheet over it.
    void quitKeyClosesTheWindow_data() {
        QTest::addColumn<bool>("fromSheet");
        QTest::newRow("sign-in screen") << false;
        QTest::newRow("sheet") << true;
    }
    void quitKeyClosesTheWindow() {
        QFETCH(bool, fromSheet);
        SessionManager session(unusedService());
        FakeReachabilitySource reachability;
        NetworkMonitor network(reachability);
        RecordingServices services;
        AppWindow window(session, network, services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        LoginView* login = window.rootView()->loginView();
        QVERIFY(login);
        QWidget* target = login->emailField()->lineEdit();
        target->setFocus(Qt::TabFocusReason);
        if (fromSheet) {
            QTest::keyClick(login->demoButton(), Qt::Key_Space);
            QTRY_VERIFY(login->demoSheet() && login->demoSheet()->isVisible());
            login->demoSheet()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(login->demoSheet()));
            target = login->demoSheet();
        }
        QTest::keyClick(target->window()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!window.isVisible());
    }

    // The sign-in window is shown once, already at its size and fixed at it: not shown first at
    // another size and sized on the next turn, nor made larger after it shows. A window that grows
    // once the window manager has framed it shows the window manager's pixels in the rows it gains
    // until it paints them (under X11, white rows below the sign-in screen; bench/realwindow.sh
    // signin-edges).
    void theSignInWindowIsShownAtItsSizeAndStaysSo() {
        SessionManager session(unusedService());
        FakeReachabilitySource reachability;
        NetworkMonitor network(reachability);
        RecordingServices services;
        AppWindow window(session, network, services);
        struct Watch final : QObject {
            QWidget* window = nullptr;
            bool shown = false;
            QSize sizeAtShow, minimumAtShow, maximumAtShow;
            QList<QSize> resizedAfterShow;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (watched != window)
                    return false;
                if (event->type() == QEvent::Show && !shown) {
                    shown = true;
                    sizeAtShow = window->size();
                    minimumAtShow = window->minimumSize();
                    maximumAtShow = window->maximumSize();
                } else if (event->type() == QEvent::Resize && shown) {
                    resizedAfterShow.append(static_cast<QResizeEvent*>(event)->size());
                }
                return false;
            }
        } watch;
        watch.window = &window;
        window.installEventFilter(&watch);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Past the turn on which the window used to be sized, and its screen keeper's first look.
        QTest::qWait(100);
        const QSize room = ui::largestContentSize(ui::availableArea(&window), ui::frameMargins(&window));
        const QSize signedOut = QSize(600, 800).boundedTo(room);
        QCOMPARE(watch.sizeAtShow, signedOut);
        QCOMPARE(watch.minimumAtShow, signedOut);
        QCOMPARE(watch.maximumAtShow, signedOut);
        QCOMPARE(watch.resizedAfterShow, QList<QSize>());
        QCOMPARE(window.size(), signedOut);
    }

    void windowSizesFollowTheSignInState() {
        SessionManager session(unusedService());
        FakeReachabilitySource reachability;
        NetworkMonitor network(reachability);
        RecordingServices services;
        AppWindow window(session, network, services);
        QCOMPARE(appWindows().value(0), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The sizes of each state, as far as the screen allows (the offscreen screen is 800 × 600).
        const QSize room = ui::largestContentSize(ui::availableArea(&window), ui::frameMargins(&window));
        const QSize signedOut = QSize(600, 800).boundedTo(room);
        const QSize signedIn = QSize(900, 700).boundedTo(room);
        QTRY_COMPARE(window.size(), signedOut);
        QCOMPARE(window.minimumSize(), signedOut);
        QCOMPARE(window.maximumSize(), signedOut);

        // The change waits 0.15 s on the animation clock: not at once, not 1 ms early, then at once.
        signIn(session);
        QCOMPARE(window.size(), signedOut);
        test::step(149);
        QCOMPARE(window.size(), signedOut);
        test::step(1);
        QTRY_COMPARE(window.size(), signedIn);
        QCOMPARE(window.minimumSize(), QSize(900, 600).boundedTo(room));
        QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

        signOut(session);
        QCOMPARE(window.size(), signedIn);
        test::step(150);
        QTRY_COMPARE(window.size(), signedOut);
        QCOMPARE(window.minimumSize(), signedOut);
        QCOMPARE(window.maximumSize(), signedOut);
    }

    void aWindowKeepsItsFrameOnTheScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("placed");  // content geometry
        const QMargins titleBar(1, 24, 1, 1);
        // A screen of 1600 × 1000 at scale factor 2 is 800 × 500 points.
        QTest::newRow("sign-in window on a small screen") << QRect(0, 0, 800, 500) << titleBar << QSize(600, 800)
                                                          << QRect(100, 24, 600, 475);
        QTest::newRow("main window on a small screen") << QRect(0, 0, 800, 500) << titleBar << QSize(900, 700)
                                                       << QRect(1, 24, 798, 475);
        QTest::newRow("fits: centred with its frame") << QRect(0, 0, 1600, 1000) << titleBar << QSize(600, 800)
                                                      << QRect(500, 111, 600, 800);
        QTest::newRow("exactly fits") << QRect(0, 0, 602, 825) << titleBar << QSize(600, 800) << QRect(1, 24, 600, 800);
        QTest::newRow("panel at the top, second screen") << QRect(1920, 32, 1280, 768) << titleBar << QSize(900, 700)
                                                         << QRect(2110, 77, 900, 700);
        QTest::newRow("panel at the top, too tall") << QRect(1920, 32, 1280, 600) << titleBar << QSize(900, 700)
                                                    << QRect(2110, 56, 900, 575);
        QTest::newRow("no frame yet known") << QRect(0, 0, 800, 500) << QMargins() << QSize(600, 800)
                                            << QRect(100, 0, 600, 500);
    }

    void aWindowKeepsItsFrameOnTheScreen() {
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QSize, size);
        QFETCH(QRect, placed);
        const QRect content = ui::centredOnScreen(available, frame, size);
        QCOMPARE(content, placed);
        // The whole frame, title bar included, lies on the available area.
        QVERIFY(available.contains(content.marginsAdded(frame)));
        // Moving a window that hangs off the screen brings its title bar back.
        const QRect moved = ui::keepFrameOnScreen(available, frame, QRect(available.topLeft() - QPoint(300, 300), size));
        QVERIFY(available.contains(moved.marginsAdded(frame)));
        QCOMPARE(moved.top(), available.top() + frame.top());
    }

    void aMinimumThatCannotFitGivesWayToTheScreen() {
        // A resizable window: its minimum is lowered to what fits, its open maximum stays.
        QWidget resizable;
        resizable.setMinimumSize(900, 600);
        ui::placeWindow(&resizable, QRect(1, 24, 798, 475));
        QCOMPARE(resizable.minimumSize(), QSize(798, 475));
        QCOMPARE(resizable.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QCOMPARE(resizable.geometry(), QRect(1, 24, 798, 475));
        // A window of fixed size stays fixed, at the size that fits.
        QWidget fixed;
        fixed.setFixedSize(600, 800);
        ui::placeWindow(&fixed, QRect(100, 24, 600, 475));
        QCOMPARE(fixed.minimumSize(), QSize(600, 475));
        QCOMPARE(fixed.maximumSize(), QSize(600, 475));
        QCOMPARE(fixed.size(), QSize(600, 475));
    }

    void onlyTheFirstWindowIsSized() {
        QWidget first, second;
        registerAppWindow(&first);
        registerAppWindow(&second);
        first.resize(300, 300);
        second.resize(300, 300);
        configureWindow(true);
        QTRY_COMPARE(first.size(), QSize(900, 700).boundedTo(ui::largestContentSize(ui::availableArea(&first), ui::frameMargins(&first))));
        QCOMPARE(second.size(), QSize(300, 300));
        unregisterAppWindow(&first);
        unregisterAppWindow(&second);
        configureWindow(false);  // no window: nothing happens
        test::step(0);
    }

    void offlineBannerFollowsTheReachabilitySource() {
        SessionManager session(unusedService());
        FakeReachabilitySource reachability(true);
        NetworkMonitor network(reachability);
        RecordingServices services;
        RootView root(session, network, services);
        root.resize(600, 800);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QVERIFY(!root.isBannerShown());
        QVERIFY(!root.banner()->isVisible());

        reachability.report(false);
        QVERIFY(!root.isBannerShown());  // published one turn later
        QTRY_VERIFY(root.isBannerShown());
        QVERIFY(root.banner()->isVisible());
        QCOMPARE(root.banner()->geometry().top(), 0);
        QCOMPARE(root.banner()->width(), root.width());
        QCOMPARE(NoInternetBanner::text(), QStringLiteral("No internet connection"));
        test::saveScreenshot(&root, QStringLiteral("offline-banner"));

        // Over the signed-in page as well, and network changes start or stop nothing.
        services.calls.clear();
        signIn(session);
        QVERIFY(root.banner()->isVisible());
        QCOMPARE(root.banner()->parentWidget(), &root);
        QTRY_COMPARE(services.calls.size(), 7);
        const int callsAfterSignIn = services.calls.size();
        reachability.report(true);
        QTRY_VERIFY(!root.isBannerShown());
        QVERIFY(!root.banner()->isVisible());
        test::step(0);
        QCOMPARE(services.calls.size(), callsAfterSignIn);
    }

    void everyReachabilityUpdateNotifies() {
        FakeReachabilitySource reachability(true);
        NetworkMonitor network(reachability);
        QSignalSpy spy(&network, &NetworkMonitor::isConnectedChanged);
        QTRY_COMPARE(spy.size(), 1);  // the first report
        QVERIFY(network.isConnected());
        reachability.report(false);
        reachability.report(false);
        QTRY_COMPARE(spy.size(), 3);
        QVERIFY(!network.isConnected());
        QCOMPARE(spy.at(1).at(0).toBool(), false);
        QCOMPARE(spy.at(2).at(0).toBool(), false);
    }

    void delegateForwardsEachCallback() {
        RecordingServices services;
        AppDelegate delegate(services);
        delegate.applicationDidFinishLaunching();
        QCOMPARE(services.calls, (QStringList{"delegate", "permission"}));  // no registration at launch
        services.calls.clear();
        delegate.applicationDidBecomeActive();
        delegate.didRegisterForRemoteNotifications(QByteArray::fromHex("0aff00"));
        delegate.didFailToRegisterForRemoteNotifications(QStringLiteral("no push here"));
        QCOMPARE(services.calls, (QStringList{"badge", "token 0aff00", "error no push here"}));

        delegate.didReceiveRemoteNotification({});
        QVERIFY(services.lastPayload.isEmpty());
        const QVariantMap payload{{QStringLiteral("event"), QStringLiteral("new_order")},
                                  {QStringLiteral("orderID"), 42},
                                  {QStringLiteral("extra"), QVariantList{1, 2}}};
        delegate.didReceiveRemoteNotification(payload);
        QCOMPARE(services.lastPayload, payload);
    }

    void modelContainerCreatesItsFolderAndStore() {
        QTemporaryDir temp;
        const QString folder = temp.filePath(QStringLiteral("support/Quillmoor Admin"));
        QString error;
        {
            auto container = ModelContainer::open(folder, &error);
            QVERIFY2(container, qPrintable(error));
            QCOMPARE(container->storePath(), folder + QStringLiteral("/default.store"));
            QVERIFY(QFileInfo::exists(container->storePath()));
            const QSqlRecord item = QSqlDatabase::database(container->connectionName()).record(QStringLiteral("Item"));
            QCOMPARE(item.count(), 1);
            QCOMPARE(item.fieldName(0), QStringLiteral("timestamp"));
        }
        auto again = ModelContainer::open(folder, &error);  // a second launch reuses both
        QVERIFY(again);
    }

    // The store is made before any window: when it cannot be (its folder cannot be created), the
    // program stops without ever showing a window, and the dialog that says why is titled with the
    // cause and names the folder.
    void noWindowWhenTheStoreCannotBeMade() {
        QTemporaryDir temp;
        QFile blocker(temp.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
        const auto restore = qScopeGuard([&] {
            if (dataHome.isNull())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", dataHome);
        });
        QString error;
        QVERIFY(!ModelContainer::open(ModelContainer::sharedFolder(), &error));

        // Every window shown on the way, and every window the platform is asked to expose.
        struct Shown final : QObject {
            int windows = 0;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if ((event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) ||
                    (event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched)))
                    ++windows;
                return false;
            }
        } shown;
        qApp->installEventFilter(&shown);
        int code = 0;
        {
            QuillmoorApp app(*qobject_cast<QApplication*>(qApp));
            code = app.exec();
            QVERIFY(!app.window());
        }
        qApp->removeEventFilter(&shown);
        QCOMPARE(code, 1);
        QCOMPARE(shown.windows, 0);

        // The dialog of a desktop session (offscreen there is no one to answer it: only the line on
        // standard error, theProgramEndsWhenTheStoreCannotBeMade).
        const StartFailure failure = storeNotCreated(ModelContainer::sharedFolder(), error);
        QCOMPARE(failure.title, QStringLiteral("Local Store Not Created"));
        QCOMPARE(failure.errorLine, QStringLiteral("Could not create ModelContainer: ") + error);
        const auto box = startFailureBox(failure);
        QCOMPARE(box->windowTitle(), failure.title);
        QCOMPARE(box->text(), error);
        QVERIFY(box->informativeText().contains(ModelContainer::sharedFolder()));
        box->show();
        test::saveScreenshot(box.get(), QStringLiteral("start-failure-store"));
        box->close();
    }

    void theProgramEndsWhenTheStoreCannotBeMade() {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quillmoor-admin");
        if (!QFileInfo::exists(program))
            QSKIP("quillmoor-admin is not built");
        QTemporaryDir temp;
        QFile blocker(temp.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QProcess process;
        QVERIFY(runProgram(program, process,
                           {{QStringLiteral("XDG_CONFIG_HOME"), temp.path()},
                            {QStringLiteral("XDG_DATA_HOME"), blocker.fileName()},
                            {QStringLiteral("QUILLMOOR_SITE_ROOT"), QStringLiteral("http://127.0.0.1:9")}}));
        QVERIFY(process.exitCode() != 0);
        QVERIFY2(process.readAllStandardError().contains("Could not create ModelContainer: "), "no fatal message");
    }

    // The settings file may hold the proxy key: after a start, it and its folder are the owner's only,
    // whether the start created them or found them readable by others.
    void settingsFileAndFolderAreOwnerOnlyAfterStart_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("first start") << false;
        QTest::newRow("loose file from before") << true;
    }
    void settingsFileAndFolderAreOwnerOnlyAfterStart() {
        QFETCH(bool, existing);
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quillmoor-admin");
        if (!QFileInfo::exists(program))
            QSKIP("quillmoor-admin is not built");
        QTemporaryDir config;
        const QString folder = config.filePath(QStringLiteral("Quillmoor"));
        const QString file = folder + QStringLiteral("/Quillmoor Admin.conf");
        // The owner, group and other bits (the "user" bits only mirror the owner's for us).
        const QFileDevice::Permissions kOwnerGroupOther(0x7077);
        const auto loose = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (existing) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, loose | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[service]\nproxyKey=from-settings\n");
            f.close();
            QVERIFY(QFile::setPermissions(file, loose));
        }
        // An address the program refuses: it reads its settings and ends at once.
        QProcess process;
        QVERIFY(runProgram(program, process,
                           {{QStringLiteral("XDG_CONFIG_HOME"), config.path()},
                            {QStringLiteral("QUILLMOOR_SITE_ROOT"), QStringLiteral("ftp://127.0.0.1")}}));
        QCOMPARE(QFileInfo(folder).permissions() & kOwnerGroupOther,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(QFileInfo(file).permissions() & kOwnerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (existing) {  // tightened, not replaced
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll().contains("from-settings"));
        }
    }
};

QUILLMOOR_TEST_MAIN(TestRootView)
}  // namespace tst_rootview

#include "tst_rootview.moc"
