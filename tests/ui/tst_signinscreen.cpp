// The sign-in screen's motion and its window: the backdrop and the emblem move on every frame (a
// little over thirty a second on the animation clock) and not at all while the window is minimised
// or hidden; a frame composed straight into the window shows what painting the widgets shows, also
// after the form has changed; every pixel of the backdrop is drawn out to the window's edges,
// whatever its size; and a window lower than the form shows a scroll bar that reaches the last
// button. (How much of a core the moving screen takes, and that a covered window draws nothing, is
// measured in the real window: bench/realwindow.sh signin.)
#include "AnimationTime.h"
#include "SampleServiceFixture.h"
#include "OffscreenScreen.h"
#include "ScreenServices.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "api/SessionManager.h"
#include "shell/AnimatedLogo.h"
#include "shell/GlassyIconField.h"
#include "shell/LoginView.h"
#include "shell/NetworkMonitor.h"
#include "shell/NoInternetBanner.h"
#include "shell/RootView.h"
#include "shell/SignInBackdrop.h"
#include "shell/SignInMotion.h"
#include "ui/Animations.h"
#include "ui/FrameClock.h"
#include "platform/ReachabilitySource.h"

#include <malloc.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace tst_signinscreen {

using namespace quillmoor;

namespace {

// The caret left steady while it lives. A blinking caret repaints on the wall clock: a blink between a
// composed frame and the same frame painted again would take the field's picture anew in one of them.
struct SteadyCaret {
    const int flashTime = QApplication::cursorFlashTime();
    SteadyCaret() { QApplication::setCursorFlashTime(0); }
    ~SteadyCaret() { QApplication::setCursorFlashTime(flashTime); }
};

// A sign-in screen on its own window with animations on, entered and at rest, at `size` points.
struct MovingScreen {
    SteadyCaret caret;
    test::SampleServiceFixture fx;
    SessionManager session{fx.config()};
    LoginView view{session};
    SignInMotion* motion = nullptr;

    explicit MovingScreen(QSize size = QSize(600, 800)) {
        ui::Animations::setEnabled(true);
        view.resize(size);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        motion = view.findChild<SignInMotion*>();
        QVERIFY(motion);
        // The entrances, and the blurred streaks made after the first frame.
        test::step(2500);
    }
    ~MovingScreen() { ui::Animations::setEnabled(false); }

    int frames() const { return motion->directFrames() + motion->widgetFrames(); }
    // What the window shows (its backing store), not a fresh render of the widgets.
    QImage shown() const {
        return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// Whether `a` and `b` differ anywhere within `area`.
bool differ(const QImage& a, const QImage& b, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

// The largest difference of one channel between `a` and `b`, and how many pixels differ at all.
std::pair<int, int> difference(const QImage& a, const QImage& b) {
    int worst = 0, count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            worst = std::max(worst, d);
            count += d > 0 ? 1 : 0;
        }
    }
    return {worst, count};
}

// Memory handed out from now on, until this goes, filled with one byte (not left as whatever was
// there before): a picture that is shown where nothing was written into it shows that byte.
struct PoisonedAllocations {
    PoisonedAllocations() { mallopt(M_PERTURB, 0x5a); }
    ~PoisonedAllocations() { mallopt(M_PERTURB, 0); }
};

// The pixels of `image` in `area` that differ from the pixel `step` away (towards the inside of the
// picture) by more than `most` in a channel.
int unlikeTheirNeighbours(const QImage& image, const QRect& area, QPoint step, int most) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y), q = image.pixel(x + step.x(), y + step.y());
            count += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > most;
        }
    }
    return count;
}

}  // namespace

class TestSignInScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::Animations::setEnabled(false); }

    // One second of the resting screen is over thirty frames, one a tick of the kit's frame clock:
    // on each, the backdrop's layers (streaks, glows, fog) and the emblem's ring and glow move on by
    // the tick's time, and both the emblem and the backdrop beside the form change on screen (the
    // layers are faint and slow: a frame moves them by less than a colour step, which the dithered
    // mix spreads over the frames instead of leaving most frames unchanged).
    void backdropAndEmblemMoveOnEveryFrame() {
        MovingScreen s;
        auto* backdrop = s.view.findChild<SignInBackdrop*>();
        QVERIFY(backdrop);
        const QRect emblem(s.view.logo()->mapTo(&s.view, QPoint(0, 0)), s.view.logo()->size());
        const QRect side(0, 0, s.view.formCard()->mapTo(&s.view, QPoint(0, 0)).x() - 10, s.view.height());
        QVERIFY(side.width() > 40);
        const int before = s.frames();
        QImage last = s.shown();
        int emblemMoved = 0, backdropMoved = 0;
        const int ticks = 1000 / ui::FrameClock::kFrameMs;
        const double tick = ui::FrameClock::kFrameMs / 1000.0;
        for (int i = 0; i < ticks; ++i) {
            const double layers = backdrop->layerTime();
            const double turn = s.view.logo()->turnTime();
            const int frames = s.frames();
            test::step(ui::FrameClock::kFrameMs);
            QCOMPARE(s.frames(), frames + 1);
            QVERIFY(qAbs(backdrop->layerTime() - layers - tick) < 1e-6);
            QVERIFY(qAbs(s.view.logo()->turnTime() - turn - tick) < 1e-6);
            const QImage now = s.shown();
            emblemMoved += differ(last, now, emblem) ? 1 : 0;
            backdropMoved += differ(last, now, side) ? 1 : 0;
            last = now;
        }
        QVERIFY2(s.frames() - before >= 30, qPrintable(QString::number(s.frames() - before)));
        QCOMPARE(emblemMoved, ticks);
        QCOMPARE(backdropMoved, ticks);
        // At rest nothing but the backdrop and the emblem changes: the frames are composed straight
        // into the window.
        QVERIFY(s.motion->directFrames() - before > ticks / 2);
        test::saveScreenshot(&s.view, QStringLiteral("signin-moving"));
    }

    // Minimised or hidden, the screen takes no frame ticks at all (the clock stops); shown again,
    // it moves on.
    void noFramesWhileMinimisedOrHidden() {
        MovingScreen s;
        QVERIFY(s.motion->isRunning());
        s.view.showMinimized();
        test::step(100);
        const int minimised = s.frames();
        test::step(2000);
        QCOMPARE(s.frames(), minimised);
        QVERIFY(!s.motion->isRunning());

        s.view.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        test::step(500);
        QVERIFY(s.motion->isRunning());
        QVERIFY(s.frames() >= minimised + 10);

        s.view.hide();
        test::step(100);
        const int hidden = s.frames();
        test::step(2000);
        QCOMPARE(s.frames(), hidden);
        s.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        test::step(500);
        QVERIFY(s.frames() >= hidden + 10);
    }

    // A frame composed straight into the window row by row by hand is the picture a painter gives of
    // the same frame, at rest and after the form has changed (text typed, the caret moved), at one
    // and at two device pixels a point: they differ at most by a rounding step.
    void aComposedFrameShowsWhatPaintingTheWidgetsShows_data() {
        QTest::addColumn<double>("dpr");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void aComposedFrameShowsWhatPaintingTheWidgetsShows() {
        QFETCH(double, dpr);
        test::setScaleFactor(dpr);
        const auto back = qScopeGuard([] { test::setScaleFactor(1.0); });
        MovingScreen s;
        QCOMPARE(s.view.devicePixelRatioF(), dpr);
        // The logo breathes on the wall clock: held at the size it settles at once signed in, so both
        // pictures show it at one size.
        s.view.logo()->setSuccess(true);
        const auto compare = [&](const char* when) {
            const int composed = s.motion->composedFrames();
            test::step(ui::FrameClock::kFrameMs);
            QVERIFY2(s.motion->composedFrames() > composed, when);
            const QImage frame = test::windowPicture(&s.view);
            QCOMPARE(frame.size(), s.view.size() * dpr);
            // The same frame painted with a painter from the same pictures: the backdrop, then the
            // emblem, then the form.
            s.motion->setComposingByHand(false);
            QVERIFY(s.motion->paintAgain());
            s.motion->setComposingByHand(true);
            const QImage painted = test::windowPicture(&s.view);
            const auto [worst, count] = difference(frame, painted);
            QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1: %2 pixels differ, by up to %3").arg(when).arg(count).arg(worst)));
        };
        compare("at rest");
        s.view.emailField()->lineEdit()->setFocus();
        QTest::keyClicks(s.view.emailField()->lineEdit(), QStringLiteral("admin@quillmoor.test"));
        test::step(0);
        compare("after typing");
        if (dpr == 1.0)
            test::saveScreenshot(&s.view, QStringLiteral("signin-composed-after-typing"));
    }

    // Whatever the window's size, every pixel it shows of the backdrop is drawn: along the bottom and
    // the right edge, where the window ends part of the way through a pixel of the backdrop's
    // quarter-resolution layers, the backdrop goes on as it does beside them (no band of pixels that
    // nobody wrote, random in a real window). The sign-in window at 2× on a 1600 × 1000 screen under
    // a window manager is 600 × 489 points; frames are composed by hand at 1× and 2×, painted with a
    // painter at 1.3×. Where the form is taller than the window, the scroll bar takes the right edge.
    void everyPixelOfTheBackdropIsDrawnToTheWindowsEdges_data() {
        QTest::addColumn<double>("dpr");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("2x, 600 x 489") << 2.0 << QSize(600, 489) << true;
        QTest::newRow("1x, 597 x 801") << 1.0 << QSize(597, 801) << false;
        QTest::newRow("1.3x, 597 x 749") << 1.3 << QSize(597, 749) << true;
    }
    void everyPixelOfTheBackdropIsDrawnToTheWindowsEdges() {
        QFETCH(double, dpr);
        QFETCH(QSize, size);
        QFETCH(bool, scrolls);
        test::setScaleFactor(dpr);
        const auto back = qScopeGuard([] { test::setScaleFactor(1.0); });
        PoisonedAllocations poisoned;
        MovingScreen s(size);
        test::step(ui::FrameClock::kFrameMs);
        const QImage shown = test::windowPicture(&s.view);
        shown.save(test::screenshotPath(QStringLiteral("signin-edges-%1").arg(QString::fromLatin1(QTest::currentDataTag()).section(',', 0, 0))));
        QCOMPARE(shown.size(), QSize(std::lround(size.width() * dpr), std::lround(size.height() * dpr)));
        QCOMPARE(s.view.findChild<QScrollArea*>()->verticalScrollBar()->isVisible(), scrolls);
        // Pure backdrop: beside the card and its shadow, and above them.
        const QRect card(s.view.formCard()->mapTo(&s.view, QPoint(0, 0)), s.view.formCard()->size());
        const auto device = [&](int points) { return int(std::floor(points * dpr)); };
        constexpr int kEdge = 12;  // device pixels along each edge, each against the pixel 16 further in
        const QRect bottom(QPoint(0, shown.height() - kEdge), QPoint(device(card.left() - 20), shown.height() - 1));
        QVERIFY(bottom.width() > 40);
        const int below = unlikeTheirNeighbours(shown, bottom, {0, -16}, 8);
        QVERIFY2(below == 0, qPrintable(QStringLiteral("%1 pixels along the bottom edge").arg(below)));
        if (!scrolls) {
            const QRect right(QPoint(shown.width() - kEdge, 0), QPoint(shown.width() - 1, device(card.top() - 20)));
            QVERIFY(right.height() > 100);
            const int beside = unlikeTheirNeighbours(shown, right, {-16, 0}, 8);
            QVERIFY2(beside == 0, qPrintable(QStringLiteral("%1 pixels along the right edge").arg(beside)));
        }
    }

    // With the network down, the offline banner lies over the top of the sign-in screen: the frames
    // are still composed straight into the window by hand, the banner in them as a painter shows it,
    // and its sliding out is followed.
    void theOfflineBannerIsComposedIntoTheFrames() {
        test::SampleServiceFixture fx;
        SessionManager session{fx.config()};
        SteadyCaret caret;
        FakeReachabilitySource reachability(false);
        NetworkMonitor network(reachability);
        test::QuietServices services;
        ui::Animations::setEnabled(true);
        const auto off = qScopeGuard([] { ui::Animations::setEnabled(false); });
        RootView root(session, network, services);
        root.setConfigureWindow([](bool) {});
        root.resize(600, 800);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        test::step(2500);
        auto* banner = root.findChild<NoInternetBanner*>();
        QVERIFY(root.isBannerShown() && banner && banner->isVisible());
        auto* motion = root.findChild<SignInMotion*>();
        QVERIFY(motion);
        root.findChild<AnimatedLogoWithGradient*>()->setSuccess(true);  // one size in both pictures
        const auto compare = [&](const char* when) {
            const int direct = motion->composedFrames();
            test::step(ui::FrameClock::kFrameMs);
            QVERIFY2(motion->composedFrames() > direct, when);
            const QImage composed = test::windowPicture(&root);
            motion->setComposingByHand(false);
            QVERIFY(motion->paintAgain());
            motion->setComposingByHand(true);
            const QImage painted = test::windowPicture(&root);
            const auto [worst, count] = difference(composed, painted);
            QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1: %2 pixels differ, by up to %3").arg(when).arg(count).arg(worst)));
        };
        const int before = motion->directFrames();
        test::step(1000);
        QVERIFY2(motion->directFrames() - before >= 30, qPrintable(QString::number(motion->directFrames() - before)));
        compare("banner shown");
        test::saveScreenshot(&root, QStringLiteral("signin-offline-banner"));

        reachability.report(true);
        test::step(1000);
        QVERIFY(!banner->isVisible());
        compare("banner gone");
    }

    // A window lower than the form (the sign-in window on a small or scaled screen) shows a scroll
    // bar, and scrolling it down brings "Explore Demo Mode" into view; a window the form fits shows
    // none.
    void aWindowLowerThanTheFormShowsAScrollBar() {
        test::SampleServiceFixture fx;
        SessionManager session{fx.config()};
        LoginView view{session};
        view.resize(600, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* area = view.findChild<QScrollArea*>();
        QVERIFY(area);
        test::step(0);
        QVERIFY(!area->verticalScrollBar()->isVisible());

        view.resize(600, 471);
        test::step(0);
        QScrollBar* bar = area->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->maximum() > 0);
        // The column keeps to the viewport beside the bar: nothing reaches under it.
        QCOMPARE(area->widget()->width(), area->viewport()->width());
        test::saveScreenshot(&view, QStringLiteral("signin-low-window-top"));
        bar->setValue(bar->maximum());
        test::step(0);
        const QRect demo(view.demoButton()->mapTo(area->viewport(), QPoint(0, 0)), view.demoButton()->size());
        QVERIFY(area->viewport()->rect().contains(demo));
        test::saveScreenshot(&view, QStringLiteral("signin-low-window-scrolled"));
    }
};

QUILLMOOR_TEST_MAIN(TestSignInScreen)
}  // namespace tst_signinscreen

#include "tst_signinscreen.moc"
