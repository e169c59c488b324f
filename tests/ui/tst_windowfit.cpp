// The application's window on screens of every size and scale: signed in, its whole frame lies on the
// screen's available area, its minimum the 900 × 600 points it asks for where the screen holds that
// and lowered to what fits where it does not (a 1600 × 1000 screen at 2× is 800 × 500 points), also
// as the window's screen changes under it; the Sales page scrolls there rather than being cut; and the
// sign-in screen, resized at 3×, never paints into an empty picture.
#include "AnimationTime.h"
#include "MainWindow.h"
#include "OffscreenScreen.h"
#include "SampleServiceFixture.h"
#include "ScreenServices.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "dashboard/DashboardCard.h"
#include "dashboard/PODDashboardSection.h"
#include "dashboard/SalesDashboardView.h"
#include "platform/ReachabilitySource.h"
#include "platform/SettingsStore.h"
#include "shell/NetworkMonitor.h"
#include "shell/RootView.h"
#include "shell/LoginView.h"
#include "shell/UserListRootView.h"
#include "shell/WindowConfiguration.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/FrameClock.h"
#include "ui/RemoteImage.h"
#include "users/UserListView.h"
#include "viewmodels/UserListViewModel.h"
#include "viewmodels/SalesDashboardViewModel.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>

namespace tst_windowfit {

using namespace quillmoor;

namespace {

const QSize kWanted(900, 600);

struct Screen {
    QSize points;
    double dpr;
};

QString describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The largest content whose frame fits on the window's screen.
QSize roomFor(QWidget& window) {
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    return window.screen()->availableGeometry().size() - frame;
}

// The window's whole frame on the screen's available area, and its minimum the wanted one bounded by
// that area.
bool fitsTheScreen(QWidget& window, QString& why) {
    const QRect available = window.screen()->availableGeometry();
    const QSize minimum = kWanted.boundedTo(roomFor(window));
    why = QStringLiteral("frame %1, minimum %2x%3 on %4 (minimum wanted %5x%6)")
              .arg(describe(window.frameGeometry()))
              .arg(window.minimumWidth())
              .arg(window.minimumHeight())
              .arg(describe(available))
              .arg(minimum.width())
              .arg(minimum.height());
    // Where the frame's sides are fractions of a point, the window may keep a point off each side.
    const bool minimumFits = window.minimumSize() == minimum ||
                             (minimum != kWanted && window.minimumWidth() <= minimum.width() &&
                              window.minimumHeight() <= minimum.height() &&
                              window.minimumWidth() >= std::min(kWanted.width(), minimum.width() - 2) &&
                              window.minimumHeight() >= std::min(kWanted.height(), minimum.height() - 2));
    return available.contains(window.frameGeometry()) && minimumFits;
}

}  // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }
    void cleanupTestCase() { test::setOffscreenScreen(QSize(800, 800), 1.0); }

    // Signed in on each screen, then moved to a large screen and back: the frame stays whole on the
    // screen and the minimum follows the screen each time.
    void theMainWindowKeepsItsFrameOnEveryScreen_data() {
        QTest::addColumn<QSize>("points");
        QTest::addColumn<double>("dpr");
        QTest::newRow("1600x1000 at 2x") << QSize(800, 500) << 2.0;
        QTest::newRow("1600x1000 at 3x") << QSize(533, 333) << 3.0;
        QTest::newRow("1366x768 at 1.3x") << QSize(1051, 591) << 1.3;
        QTest::newRow("1280x720 at 1.5x") << QSize(853, 480) << 1.5;
        QTest::newRow("1366x768 at 1x, the minimum whole") << QSize(1366, 768) << 1.0;
        QTest::newRow("1600x1000 at 1.3x, the minimum whole") << QSize(1231, 769) << 1.3;
    }
    void theMainWindowKeepsItsFrameOnEveryScreen() {
        QFETCH(QSize, points);
        QFETCH(double, dpr);
        test::setOffscreenScreen(points, dpr);
        QWidget window;
        applyWindowConfiguration(&window, true);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString why;
        QVERIFY2(fitsTheScreen(window, why), qPrintable(QStringLiteral("signed in: ") + why));

        // A large screen holds the whole minimum again; the screen shrinking back lowers it again.
        test::setOffscreenScreen(QSize(1600, 1000), 1.0);
        QTRY_VERIFY2(fitsTheScreen(window, why), qPrintable(QStringLiteral("on 1600x1000: ") + why));
        QCOMPARE(window.minimumSize(), kWanted);
        test::setOffscreenScreen(points, dpr);
        QTRY_VERIFY2(fitsTheScreen(window, why), qPrintable(QStringLiteral("back: ") + why));

        // Signed out the window is fixed, at the size that fits.
        applyWindowConfiguration(&window, false);
        QTRY_VERIFY(window.screen()->availableGeometry().contains(window.frameGeometry()));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        const QSize fixed = QSize(600, 800).boundedTo(roomFor(window));
        QVERIFY(window.minimumWidth() <= fixed.width() && window.minimumWidth() >= fixed.width() - 2);
        QVERIFY(window.minimumHeight() <= fixed.height() && window.minimumHeight() >= fixed.height() - 2);
    }

    // The main window on a 1600 × 1000 screen at 2× with Sales open: the page's content lies within its
    // view (nothing cut at its right edge: every card, "Weekly Revenue" with its whole width), the
    // sidebar keeps at least its own minimum, and the page scrolls down to its last card.
    void theSalesPageScrollsRatherThanCuts() {
        test::setOffscreenScreen(QSize(800, 500), 2.0);
        test::SampleServiceFixture fx;
        const ServiceConfig config = fx.config();
        const ServiceConfig previous = ServiceConfig::shared();
        ServiceConfig::setShared(config);
        const auto back = qScopeGuard([&] { ServiceConfig::setShared(previous); });
        SessionManager session{config};
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
        MemorySettingsStore settings;
        ui::RemoteImageLoader images;
        std::unique_ptr<UserListRootView> root = test::mainWindow(session, config, settings, &images);
        applyWindowConfiguration(root.get(), true);
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
        QString why;
        QVERIFY2(fitsTheScreen(*root, why), qPrintable(why));

        root->showTool(AdminTool::sales);
        auto* page = qobject_cast<dashboard::SalesDashboardView*>(root->detailScreen());
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([&] { return !page->viewModel().isLoading() && !page->viewModel().podIsLoading(); }, 20000));
        test::step(3000);
        QCoreApplication::processEvents();

        QScrollArea* scroll = page->scrollArea();
        QWidget* content = scroll->widget();
        const QRect view = scroll->viewport()->rect();
        // The page itself within the window.
        const QRect pageRect(page->mapTo(root.get(), QPoint(0, 0)), page->size());
        QVERIFY2(root->rect().contains(pageRect), qPrintable(QStringLiteral("page %1 in window %2").arg(describe(pageRect), describe(root->rect()))));
        // Nothing of the content beyond the view's right edge, and every card at least as wide as it
        // asks to be.
        QVERIFY2(content->width() <= view.width(),
                 qPrintable(QStringLiteral("content %1 wide in a view %2 wide").arg(content->width()).arg(view.width())));
        for (auto* card : page->findChildren<dashboard::DashboardCard*>()) {
            const QRect r(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
            QVERIFY2(r.right() < view.width(), qPrintable(card->title()));
            QVERIFY2(card->width() >= card->minimumSizeHint().width(), qPrintable(card->title()));
        }
        QVERIFY(root->splitter()->sizes().first() >= root->sidebar()->minimumWidth());
        test::saveScreenshot(root.get(), QStringLiteral("windowfit-sales-800x500-top"));

        // Scrolled down by the wheel, the page's last card shows down to its end.
        QWidget* last = page->podSection();
        const auto lastShown = [&] {
            const QRect r(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
            return r.bottom() <= view.bottom() && r.left() >= 0 && r.right() < view.width();
        };
        for (int i = 0; i < 200 && !lastShown(); ++i) {
            const QPoint at = view.center();
            QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(scroll->viewport(), &wheel);
        }
        QVERIFY(lastShown());
        test::saveScreenshot(root.get(), QStringLiteral("windowfit-sales-800x500-end"));
    }

    // Signed in on a 1600 × 1000 screen at 3× (533 × 333 points), narrower than the split view can be:
    // the main window is laid out at its minimum and scrolls, the sidebar whole beside the detail
    // column, the detail column's far edge reached by scrolling.
    void theMainWindowScrollsWhereTheWindowIsSmallerThanIt() {
        test::SampleServiceFixture fx;
        const ServiceConfig config = fx.config();
        SessionManager session(config);
        MemorySettingsStore settings;
        FakeReachabilitySource reachability;
        NetworkMonitor network(reachability);
        test::QuietServices services;
        RootView gate(session, network, services);
        gate.setConfigureWindow([](bool) {});
        gate.setMainWindowFactory([&](SessionManager& s, QWidget* parent) -> QWidget* {
            UserListRootView* window = test::mainWindow(s, config, settings, nullptr).release();
            window->setParent(parent);
            return window;
        });
        gate.resize(531, 310);
        gate.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gate));
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
        auto* window = qobject_cast<UserListRootView*>(gate.currentScreen());
        QVERIFY(window);
        QVERIFY(QTest::qWaitFor([&] { return !window->viewModel().users().isEmpty(); }, 10000));
        QCoreApplication::processEvents();

        // Laid out at least at its minimum: the sidebar at its own minimum or more, the detail column
        // beside it, not over it.
        QVERIFY2(window->width() >= window->minimumSizeHint().width(),
                 qPrintable(QStringLiteral("%1 wide, at least %2").arg(window->width()).arg(window->minimumSizeHint().width())));
        QVERIFY(window->height() >= window->minimumSizeHint().height());
        QSplitter* split = window->splitter();
        QVERIFY(split->sizes().first() >= window->sidebar()->minimumWidth());
        QWidget* detail = split->widget(1);
        QVERIFY(detail->geometry().left() > window->sidebar()->geometry().right());
        QVERIFY(split->geometry().right() < window->width());
        QVERIFY(detail->geometry().right() <= split->width() - 1);

        // The window scrolls to the detail column's far edge.
        QScrollArea* scroll = nullptr;
        for (QWidget* w = window->parentWidget(); w && !scroll; w = w->parentWidget())
            scroll = qobject_cast<QScrollArea*>(w);
        QVERIFY(scroll);
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const QRect shown(detail->mapTo(scroll->viewport(), QPoint(0, 0)), detail->size());
        QCOMPARE(shown.right(), scroll->viewport()->width() - 1);
        test::saveScreenshot(&gate, QStringLiteral("windowfit-main-531x310-scrolled"));
    }

    // The sign-in screen at 3× resized through many sizes, as a window manager resizes it, its frames
    // moving: no picture it paints into is ever empty.
    void theSignInScreenPaintsIntoNoEmptyPictureAtThreeTimes() {
        test::setOffscreenScreen(QSize(1600, 1000), 1.0);
        test::setScaleFactor(3.0);
        const auto back = qScopeGuard([] { test::setScaleFactor(1.0); });
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter::begin")));
        ui::Animations::setEnabled(true);
        const auto off = qScopeGuard([] { ui::Animations::setEnabled(false); });
        test::SampleServiceFixture fx;
        SessionManager session{fx.config()};
        LoginView view{session};
        view.resize(600, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        test::step(2500);
        for (int w = 600, h = 800; w > 1; w -= 13, h -= 19) {
            view.resize(w, std::max(h, 1));
            test::step(ui::FrameClock::kFrameMs * 2);
        }
        for (int w = 1, h = 1; w <= 600; w += 11, h += 17) {
            view.resize(w, std::min(h, 800));
            test::step(ui::FrameClock::kFrameMs * 2);
        }
        QVERIFY(view.isVisible());
    }
};

QUILLMOOR_TEST_MAIN(TestWindowFit)
}  // namespace tst_windowfit

#include "tst_windowfit.moc"
