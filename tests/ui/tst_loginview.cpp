// The sign-in screen driven through its widgets against the sample service: validation, refused and
// accepted sign-ins, focus movement on Return, no second request while signing in, the card width,
// the demo sheet with its banner, and the glass field. Saves pictures of the main states.
#include "AnimationTime.h"
#include "SampleServiceFixture.h"
#include "FocusWalk.h"
#include "ScreenServices.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/SessionManager.h"
#include "platform/ReachabilitySource.h"
#include "shell/GlassButton.h"
#include "shell/GlassyIconField.h"
#include "shell/LoginView.h"
#include "shell/NetworkMonitor.h"
#include "shell/RootView.h"
#include "ui/WindowPlacement.h"
#include "ui/Animations.h"
#include "ui/Colors.h"
#include "ui/DarkTheme.h"
#include "ui/KeyboardFocus.h"
#include "ui/Spinner.h"
#include "viewmodels/LoginViewModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace tst_loginview {

using namespace quillmoor;

namespace {

const QString kLogin = QStringLiteral("/api/login");

int loginRequests(test::SampleServiceFixture& fx) {
    int n = 0;
    for (const auto& r : fx->requests())
        n += r.path == kLogin ? 1 : 0;
    return n;
}

QString adminEmail(test::SampleServiceFixture& fx) {
    QString email;
    fx->withData([&](sample::Data& d) { email = d.adminEmail; });
    return email;
}

QString adminPassword(test::SampleServiceFixture& fx) {
    QString password;
    fx->withData([&](sample::Data& d) { password = d.adminPassword; });
    return password;
}

// Calls `onEvent` for every event of one type that the watched widget receives.
class EventRecorder final : public QObject {
public:
    EventRecorder(QEvent::Type type, std::function<void()> onEvent) : m_type(type), m_onEvent(std::move(onEvent)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == m_type)
            m_onEvent();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_onEvent;
};

// A sign-in screen on its own window, against a fresh sample service.
struct Screen {
    test::SampleServiceFixture fx;
    SessionManager session{fx.config()};
    LoginView view{session};

    Screen() {
        view.resize(600, 800);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    void type(GlassyIconField* field, const QString& text) {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
    }
    bool waitIdle() { return QTest::qWaitFor([&] { return !view.viewModel().isLoading(); }, 10000); }
};

// The sign-in screen as the program's window shows it (in the gate), at `size`, against a fresh sample
// service.
struct Window {
    test::SampleServiceFixture fx;
    SessionManager session{fx.config()};
    FakeReachabilitySource reachability;
    NetworkMonitor network{reachability};
    test::QuietServices shell;
    RootView gate{session, network, shell};
    LoginView* view = nullptr;

    explicit Window(QSize size) {
        gate.setConfigureWindow([](bool) {});
        gate.resize(size);
        gate.show();
        gate.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&gate));
        view = gate.loginView();
        QVERIFY(view);
    }
    // Whether the whole of `widget` shows: inside the scrolling column's view and inside the window.
    bool inView(const QWidget* widget) const {
        const auto* page = view->findChild<QScrollArea*>();
        const QRect at(widget->mapTo(&gate, QPoint(0, 0)), widget->size());
        return page && widget->isVisible() && gate.rect().contains(at) &&
               QRect(page->viewport()->mapTo(&gate, QPoint(0, 0)), page->viewport()->size()).contains(at);
    }
};

// Where the page stands when the user asks to sign in, and how they ask.
enum Page { asTyped, atItsEnd, passwordOnTop };
enum Ask { returnInPassword, clickSignIn, returnOnSignIn };

}  // namespace

class TestLoginView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    void startsEmpty() {
        Screen s;
        QVERIFY(s.view.emailField()->text().isEmpty());
        QVERIFY(s.view.passwordField()->text().isEmpty());
        QVERIFY(s.view.passwordField()->isSecure());
        QVERIFY(!s.view.messageLabel()->isVisible());
        QVERIFY(!s.view.emailField()->errorLabel()->isVisible());
        QVERIFY(!s.view.demoBanner()->isVisible());
        QCOMPARE(s.view.signInButton()->text(), QStringLiteral("Sign In"));
        QCOMPARE(s.view.demoButton()->text(), QStringLiteral("Explore Demo Mode"));
        QCOMPARE(s.view.signInButton()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(s.view.demoButton()->cursor().shape(), Qt::PointingHandCursor);
        // The password box holds the eye as well, yet both boxes are equally tall.
        QCOMPARE(s.view.emailField()->box()->height(), s.view.passwordField()->box()->height());
        test::saveScreenshot(&s.view, QStringLiteral("signin-empty"));
    }

    void validationStopsAtTheFirstFailure_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("empty form") << QString() << QString() << QStringLiteral("Email is required") << QString();
        QTest::newRow("no at sign") << QStringLiteral("admin.quillmoor.example") << QStringLiteral("secret")
                                    << QStringLiteral("Enter a valid email") << QString();
        QTest::newRow("empty password") << QStringLiteral("admin@quillmoor.example") << QString() << QString()
                                        << QStringLiteral("Password cannot be empty");
    }
    void validationStopsAtTheFirstFailure() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        Screen s;
        s.type(s.view.emailField(), email);
        s.type(s.view.passwordField(), password);
        QTest::mouseClick(s.view.signInButton(), Qt::LeftButton);
        // As soon as the layouts run, the card has grown for the error line: nothing in it is squeezed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(s.view.signInButton()->height(), 56);
        QVERIFY(s.waitIdle());
        QCOMPARE(s.view.emailField()->errorLabel()->isVisible(), !emailError.isEmpty());
        QCOMPARE(s.view.emailField()->errorLabel()->text(), emailError);
        QCOMPARE(s.view.passwordField()->errorLabel()->isVisible(), !passwordError.isEmpty());
        QCOMPARE(s.view.passwordField()->errorLabel()->text(), passwordError);
        QVERIFY(!s.view.messageLabel()->isVisible());
        test::step(0);
        QCOMPARE(loginRequests(s.fx), 0);
        test::saveScreenshot(&s.view, QStringLiteral("signin-validation-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    void refusedCredentialsShowTheRedLine() {
        Screen s;
        s.type(s.view.emailField(), adminEmail(s.fx));
        s.type(s.view.passwordField(), QStringLiteral("not-the-password"));
        QTest::mouseClick(s.view.signInButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(s.view.messageLabel()->isVisible(), 10000);
        QCOMPARE(s.view.messageLabel()->text(), QStringLiteral("❌ Invalid email or password"));
        QCOMPARE(s.view.messageLabel()->palette().color(QPalette::WindowText), ui::SystemColor::red());
        QVERIFY(!s.session.isLoggedIn());
        QCOMPARE(loginRequests(s.fx), 1);
        QVERIFY(!s.view.signInButton()->isLoading());
        test::saveScreenshot(&s.view, QStringLiteral("signin-refused"));
    }

    void theResultLineFadesIn() {
        Screen s;
        double opacityWhenShown = -1;
        EventRecorder recorder(QEvent::Show, [&] {
            const auto* fade = qobject_cast<QGraphicsOpacityEffect*>(s.view.messageLabel()->graphicsEffect());
            opacityWhenShown = fade ? fade->opacity() : 1.0;
        });
        s.view.messageLabel()->installEventFilter(&recorder);
        ui::Animations::setEnabled(true);
        const auto animationsOff = qScopeGuard([] { ui::Animations::setEnabled(false); });
        s.type(s.view.emailField(), adminEmail(s.fx));
        s.type(s.view.passwordField(), QStringLiteral("not-the-password"));
        QTest::mouseClick(s.view.signInButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(s.view.messageLabel()->isVisible(), 10000);
        QCOMPARE(opacityWhenShown, 0.0);
        QVERIFY(test::stepUntil([&] { return !s.view.messageLabel()->graphicsEffect(); }));  // opaque, drawn directly again
    }

    void acceptedCredentialsSignInWithTheGreenLine() {
        Screen s;
        s.type(s.view.emailField(), adminEmail(s.fx));
        s.type(s.view.passwordField(), adminPassword(s.fx));
        // Return in the password field signs in.
        QTest::keyClick(s.view.passwordField()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(s.session.isLoggedIn(), 10000);
        QVERIFY(s.waitIdle());
        QCOMPARE(s.view.messageLabel()->text(), QStringLiteral("✅ Login successful!"));
        QCOMPARE(s.view.messageLabel()->palette().color(QPalette::WindowText), ui::SystemColor::green());
        QVERIFY(!s.view.focusedField());
    }

    // In a window lower than the column (the sign-in window on a 1600 × 1000 screen at 2× and 3×, on a
    // 1366 × 768 one at 1.3× and 2×, on a 1024 × 600 one at 2×), a sign-in's outcome comes into view.
    // Return in the password field leaves "Sign In" and the result line below the fold: "Sign In" with
    // its spinner comes into view while the service holds the answer, then the refusal; typed again,
    // the password takes the keys and comes into view. A form that does not validate leaves a message
    // under a field, which comes into view with its field: the password's below the fold after Return;
    // the e-mail's above it once the page was scrolled down (to its end, or until the password field
    // tops it), after "Sign In" clicked or Return; and in a window lower still, after Return on "Sign
    // In", which keeps the focus. (At 1.3×, and for the e-mail's at 1600 × 1000 at 2×, the field and
    // its message lie in view wherever the page stands.)
    void aSignInsOutcomeComesIntoView_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("page");              // where the page stands when the user asks
        QTest::addColumn<int>("ask");
        QTest::addColumn<QString>("fieldMessage");  // empty: the form is sent and refused
        const QString admin = QStringLiteral("admin@quillmoor.example");
        const QString wrong = QStringLiteral("not-the-password");
        const QSize large2x(600, 470), medium13x(600, 560), medium2x(600, 354), large3x(531, 322), small2x(510, 289);
        QTest::newRow("1600x1000 at 2x") << large2x << admin << wrong << int(asTyped) << int(returnInPassword) << QString();
        QTest::newRow("1366x768 at 1.3x") << medium13x << admin << wrong << int(asTyped) << int(returnInPassword) << QString();
        QTest::newRow("1366x768 at 2x") << medium2x << admin << wrong << int(asTyped) << int(returnInPassword) << QString();
        QTest::newRow("1600x1000 at 3x") << large3x << admin << wrong << int(asTyped) << int(returnInPassword) << QString();
        QTest::newRow("1024x600 at 2x") << small2x << admin << wrong << int(asTyped) << int(returnInPassword) << QString();
        const std::pair<const char*, QSize> low[] = {
            {"1600x1000 at 2x", large2x}, {"1366x768 at 2x", medium2x}, {"1600x1000 at 3x", large3x}, {"1024x600 at 2x", small2x}};
        for (const auto& [tag, size] : low)
            QTest::addRow("%s, empty password", tag) << size << admin << QString() << int(asTyped)
                                                     << int(returnInPassword) << QStringLiteral("Password cannot be empty");
        for (const auto& [tag, size] : low) {
            if (size == large2x)
                continue;
            QTest::addRow("%s, empty email", tag) << size << QString() << wrong << int(atItsEnd) << int(clickSignIn)
                                                  << QStringLiteral("Email is required");
            QTest::addRow("%s, no at sign", tag) << size << QStringLiteral("admin.quillmoor.example") << wrong
                                                 << int(passwordOnTop) << int(returnInPassword)
                                                 << QStringLiteral("Enter a valid email");
        }
        QTest::newRow("320x200, Return on Sign In, empty email") << QSize(320, 200) << QString() << wrong << int(asTyped)
                                                                   << int(returnOnSignIn) << QStringLiteral("Email is required");
    }
    void aSignInsOutcomeComesIntoView() {
        QFETCH(QSize, size);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, page);
        QFETCH(int, ask);
        QFETCH(QString, fieldMessage);
        Window w(size);
        LoginView* view = w.view;
        QVERIFY(view);
        sample::Fault held;
        held.held = true;
        w.fx->setFault(kLogin, held);
        QLineEdit* passwordEdit = view->passwordField()->lineEdit();
        view->emailField()->lineEdit()->setFocus();
        QTest::keyClicks(view->emailField()->lineEdit(), email);
        passwordEdit->setFocus();
        QTest::keyClicks(passwordEdit, password);
        test::step(0);
        QVERIFY(w.inView(passwordEdit));
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).remove(u' ').replace(u',', u'-');

        if (!fieldMessage.isEmpty()) {
            // The user scrolls the page (the wheel), then asks.
            auto* scroll = view->findChild<QScrollArea*>();
            if (page == atItsEnd)
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            else if (page == passwordOnTop)
                scroll->verticalScrollBar()->setValue(view->passwordField()->mapTo(scroll->widget(), QPoint(0, 0)).y());
            if (ask == returnOnSignIn)
                view->signInButton()->setFocus(Qt::TabFocusReason);  // Tab brings it into view
            test::step(0);
            if (ask == clickSignIn) {
                QVERIFY(w.inView(view->signInButton()));
                QTest::mouseClick(view->signInButton(), Qt::LeftButton);
            } else if (ask == returnOnSignIn) {
                QVERIFY(w.inView(view->signInButton()));
                QTest::keyClick(view->signInButton(), Qt::Key_Return);
                QVERIFY(view->signInButton()->hasFocus());
            } else {
                QVERIFY(w.inView(passwordEdit));
                QTest::keyClick(passwordEdit, Qt::Key_Return);
            }
            test::step(0);
            QVERIFY(!view->viewModel().isLoading());
            GlassyIconField* field = view->emailField()->error() ? view->emailField() : view->passwordField();
            QCOMPARE(field->errorLabel()->text(), fieldMessage);
            QVERIFY(w.inView(field->errorLabel()));
            QVERIFY(w.inView(field));  // with its field: both fit at every size here
            QVERIFY(!view->focusedField());
            QCOMPARE(loginRequests(w.fx), 0);
            test::saveScreenshot(&w.gate, QStringLiteral("signin-low-") + tag);
            return;
        }

        QTest::keyClick(passwordEdit, Qt::Key_Return);
        QVERIFY(view->viewModel().isLoading());
        QVERIFY(w.fx->waitForRequests(1));
        test::step(0);
        QVERIFY(view->signInButton()->spinner()->isVisible());
        QVERIFY(w.inView(view->signInButton()));
        test::saveScreenshot(&w.gate, QStringLiteral("signin-low-held-") + tag);

        w.fx->releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return !view->viewModel().isLoading(); }, 10000));
        test::step(0);
        QCOMPARE(view->messageLabel()->text(), QStringLiteral("❌ Invalid email or password"));
        QVERIFY(w.inView(view->messageLabel()));
        QVERIFY(!view->focusedField());
        test::saveScreenshot(&w.gate, QStringLiteral("signin-low-refused-") + tag);

        QTest::mouseClick(passwordEdit, Qt::LeftButton);
        QTest::keyClick(passwordEdit, Qt::Key_End);
        QTest::keyClick(passwordEdit, Qt::Key_X);
        test::step(0);
        QCOMPARE(view->passwordField()->text(), QStringLiteral("not-the-passwordx"));
        QVERIFY(w.inView(passwordEdit));
    }

    void messageColourFollowsTheWordSuccessful() {
        QVERIFY(isSuccessMessage(QStringLiteral("✅ Login successful!")));
        QVERIFY(isSuccessMessage(QStringLiteral("unsuccessful")));  // a plain substring test
        QVERIFY(!isSuccessMessage(QStringLiteral("Successful")));    // case-sensitive
        QVERIFY(!isSuccessMessage(QStringLiteral("❌ Invalid email or password")));
    }

    void returnInTheEmailFieldOnlyMovesFocus() {
        Screen s;
        s.type(s.view.passwordField(), adminPassword(s.fx));
        s.type(s.view.emailField(), adminEmail(s.fx));
        QCOMPARE(s.view.focusedField(), LoginView::Field::Email);
        QTest::keyClick(s.view.emailField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(s.view.focusedField(), LoginView::Field::Password);
        test::step(0);
        QVERIFY(!s.view.viewModel().isLoading());
        QCOMPARE(loginRequests(s.fx), 0);
        QVERIFY(!s.session.isLoggedIn());
    }

    void aSecondClickWhileSigningInSendsNothing() {
        Screen s;
        sample::Fault slow;
        slow.delayMs = 600;
        s.fx->setFault(kLogin, slow);
        s.type(s.view.emailField(), adminEmail(s.fx));
        s.type(s.view.passwordField(), QStringLiteral("wrong"));
        QTest::mouseClick(s.view.signInButton(), Qt::LeftButton);
        QVERIFY(s.view.viewModel().isLoading());
        QVERIFY(s.view.signInButton()->isLoading());
        QVERIFY(!ui::looksEnabled(s.view.signInButton()));
        QVERIFY(s.view.signInButton()->spinner()->isVisible());
        QTest::mouseClick(s.view.signInButton(), Qt::LeftButton);
        s.view.startSignIn();  // Return in the password field while the first one runs
        QVERIFY(s.waitIdle());
        QCOMPARE(loginRequests(s.fx), 1);
        QVERIFY(ui::looksEnabled(s.view.signInButton()));
        QVERIFY(!s.view.signInButton()->spinner()->isVisible());
    }

    void cardWidthFollowsTheWindow_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("card");
        QTest::newRow("600 wide") << QSizeF(600, 800) << 600.0 << 800.0 << 460.0;
        QTest::newRow("500 wide") << QSizeF(500, 700) << 500.0 << 700.0 << 450.0;
        QTest::newRow("zero size") << QSizeF(0, 0) << 480.0 << 680.0 << 432.0;
    }
    void cardWidthFollowsTheWindow() {
        QFETCH(QSizeF, size);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, card);
        const LoginMetrics m = loginMetrics(size);
        QCOMPARE(m.width, width);
        QCOMPARE(m.height, height);
        QCOMPARE(m.cardWidth, card);
    }

    void theCardIsLaidOutAtThatWidth() {
        Screen s;
        QCOMPARE(s.view.formCard()->width(), 460);
        s.view.resize(500, 800);
        QTRY_COMPARE(s.view.formCard()->width(), 450);
        const QRect card = s.view.formCard()->geometry();
        QCOMPARE(card.left(), s.view.width() - 1 - card.right());  // centred
    }

    void demoModeOpensTheSheetAndTheBanner() {
        Screen s;
        QTest::mouseClick(s.view.demoButton(), Qt::LeftButton);
        QVERIFY(s.view.isDemoMode());
        QVERIFY(s.view.demoBanner()->isVisible());
        QVERIFY(s.view.demoBanner()->geometry().top() >= 0);
        const auto labels = s.view.demoBanner()->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == QStringLiteral("You are in Demo Mode"); }));
        QDialog* sheet = s.view.demoSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // At least 480 × 680 where the screen has room (the offscreen screen is 800 × 600), and right
        // over the sign-in window.
        const QSize room = ui::largestContentSize(ui::availableArea(sheet), ui::frameMargins(sheet));
        QVERIFY(sheet->minimumWidth() >= std::min(480, room.width()) && sheet->minimumHeight() >= std::min(680, room.height()));
        QCOMPARE(sheet->geometry().topLeft(), s.view.window()->geometry().topLeft());
        test::saveScreenshot(&s.view, QStringLiteral("signin-demo-banner"));
        sheet->reject();  // the sheet's close control
        QTRY_VERIFY(!s.view.isDemoMode());
        QVERIFY(!s.view.demoBanner()->isVisible());
    }

    void theDemoBannerFadesWhileItSlides() {
        Screen s;
        QWidget* banner = s.view.demoBanner();
        // Each position the banner takes, with the opacity it is drawn at there.
        QList<QPair<int, double>> steps;
        EventRecorder recorder(QEvent::Move, [&] {
            const auto* fade = qobject_cast<QGraphicsOpacityEffect*>(banner->graphicsEffect());
            steps.append({banner->y(), fade ? fade->opacity() : 1.0});
        });
        banner->installEventFilter(&recorder);
        ui::Animations::setEnabled(true);
        const auto animationsOff = qScopeGuard([] { ui::Animations::setEnabled(false); });
        s.view.setDemoMode(true);
        QVERIFY(test::stepUntil([&] { return banner->isVisible() && banner->y() == 16 && !banner->graphicsEffect(); }));
        s.view.setDemoMode(false);
        QVERIFY(test::stepUntil([&] { return !banner->isVisible(); }));
        QVERIFY(!steps.isEmpty());
        for (const auto& [y, opacity] : std::as_const(steps)) {
            if (y < 16)  // above its place, so sliding: not fully opaque
                QVERIFY2(opacity < 1.0, qPrintable(QStringLiteral("y %1 opacity %2").arg(y).arg(opacity)));
        }
    }

    void passwordEyeAsksTheCallerToUnmask() {
        Screen s;
        s.type(s.view.passwordField(), QStringLiteral("secret"));
        GlassyIconField* field = s.view.passwordField();
        QVERIFY(field->isSecure());
        QVERIFY(field->eyeButton()->isVisible());
        QTest::mouseClick(field->eyeButton(), Qt::LeftButton);
        QVERIFY(s.view.viewModel().isPasswordVisible());
        QVERIFY(!field->isSecure());
        QVERIFY(field->isPasswordVisible());
        QVERIFY(field->iconAnimation());
        QCOMPARE(field->text(), QStringLiteral("secret"));
        QTest::mouseClick(field->eyeButton(), Qt::LeftButton);
        QVERIFY(field->isSecure());
        QVERIFY(!field->iconAnimation());
        QVERIFY(!s.view.emailField()->eyeButton()->isVisible());  // no toggle, no eye
    }

    // Tab runs e-mail, password, its eye, "Sign In", "Explore Demo Mode" and back; each stop shows
    // where it is (the scrolling column is none). The eye and "Sign In" work from the keyboard, and
    // "Sign In" keeps the focus while it signs in.
    void tabWalkAndKeys() {
        Screen s;
        QVERIFY(QTest::qWaitForWindowActive(&s.view));
        const test::FocusWalk walk = test::walkTabChain(s.view.emailField()->lineEdit());
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults()));
        const QList<QWidget*> expected{s.view.emailField()->lineEdit(), s.view.passwordField()->lineEdit(),
                                       s.view.passwordField()->eyeButton(), s.view.signInButton(), s.view.demoButton()};
        QCOMPARE(walk.stops.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(walk.stops[i].widget.data(), expected[i]);
        QVERIFY2(test::readingOrderFault(walk.stops).isEmpty(), qPrintable(test::readingOrderFault(walk.stops)));

        s.type(s.view.emailField(), adminEmail(s.fx));
        s.type(s.view.passwordField(), QStringLiteral("wrong"));
        QAbstractButton* eye = s.view.passwordField()->eyeButton();
        test::giveTabFocus(eye);
        QTest::keyClick(eye, Qt::Key_Space);
        QVERIFY(s.view.viewModel().isPasswordVisible());
        test::saveScreenshot(&s.view, QStringLiteral("login-eye-focused"));

        sample::Fault slow;
        slow.delayMs = 300;
        s.fx->setFault(kLogin, slow);
        test::giveTabFocus(s.view.signInButton());
        QTest::keyClick(s.view.signInButton(), Qt::Key_Space);
        QVERIFY(s.view.viewModel().isLoading());
        QCOMPARE(QApplication::focusWidget(), s.view.signInButton());
        QVERIFY(s.waitIdle());
        QCOMPARE(QApplication::focusWidget(), s.view.signInButton());
        QVERIFY(test::stopFault(s.view.signInButton()).isEmpty());
        QCOMPARE(loginRequests(s.fx), 1);
    }

    void anErrorLineShowsEvenWhenEmpty() {
        GlassyIconField field(QStringLiteral("envelope.fill"), QStringLiteral("Email"));
        field.show();
        QVERIFY(!field.errorLabel()->isVisible());
        field.setError(QString());
        QVERIFY(field.errorLabel()->isVisible());
        QVERIFY(field.errorLabel()->height() > 0);
        field.setError(std::nullopt);
        QVERIFY(!field.errorLabel()->isVisible());
    }

    void aClickOnTheBackgroundEndsEditing_data() {
        QTest::addColumn<bool>("onCard");
        QTest::newRow("beside the card") << false;
        QTest::newRow("on the card's padding") << true;
    }
    void aClickOnTheBackgroundEndsEditing() {
        QFETCH(bool, onCard);
        Screen s;
        s.type(s.view.emailField(), QStringLiteral("a@b"));
        QVERIFY(s.view.focusedField());
        QWidget* card = s.view.formCard();
        if (onCard)  // in the left padding, halfway down
            QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, card->height() / 2));
        else
            QTest::mouseClick(card->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!s.view.focusedField());
    }
};

QUILLMOOR_TEST_MAIN(TestLoginView)
}  // namespace tst_loginview

#include "tst_loginview.moc"
