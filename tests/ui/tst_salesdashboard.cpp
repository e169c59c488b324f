// The sales dashboard page in the main window against the sample service: choosing "Sales" builds a
// page that starts both loads, covers itself while the order figures load, shows the view model's
// figures once loaded, is rebuilt on every visit, survives being closed mid-load, and logs (but does
// not show) a failed order load. Screenshots of the whole page wide and narrow, with the overlay and
// over an empty service; the time from choosing the tool to the first painted page with 10,000 orders.
#include "AnimationTime.h"
#include "CoroSupport.h"
#include "FocusWalk.h"
#include "MainWindow.h"
#include "SampleServiceFixture.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/PrintondemandAPIService.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "api/UserAPIService.h"
#include "dashboard/AdaptiveGrid.h"
#include "dashboard/AdaptiveHStack.h"
#include "dashboard/DonutChartView.h"
#include "dashboard/ArtistPerformanceRow.h"
#include "dashboard/BackgroundView.h"
#include "dashboard/DashboardCard.h"
#include "dashboard/DashboardHeader.h"
#include "dashboard/ForecastCard.h"
#include "dashboard/GlassKPICard.h"
#include "dashboard/LoadingOverlay.h"
#include "dashboard/PODDashboardSection.h"
#include "dashboard/PODKPICard.h"
#include "dashboard/PODRecentOrderRow.h"
#include "dashboard/PulseDot.h"
#include "dashboard/RevealVeil.h"
#include "dashboard/SalesDashboardView.h"
#include "dashboard/TopCustomerRow.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/RemoteImage.h"
#include "users/ToolGridChip.h"
#include "shell/UserListRootView.h"
#include "users/UserListView.h"
#include "viewmodels/SalesDashboardViewModel.h"
#include "viewmodels/UserDetailViewModel.h"
#include "viewmodels/UserListViewModel.h"
#include "viewmodels/charts/ChartLabels.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPaintEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

#include <ctime>

namespace tst_salesdashboard {

using namespace quillmoor;
using dashboard::SalesDashboardView;

namespace {

const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-03-15T18:30:00Z"), Qt::ISODate);
const QString kOrders = QStringLiteral("/api/orders");
const QString kPod = QStringLiteral("/api/printondemand");
// The headline figures' count-up, in animation time.
constexpr int kCountUpMs = SalesDashboardViewModel::kCountUpSteps * SalesDashboardViewModel::kCountUpStepMs;

QJsonObject wireOrder(int id, int userID, const QString& status, double price, const QString& start, int artist) {
    const QJsonObject item{{"name", "Portrait"},   {"urls", QJsonObject{}}, {"price", price},  {"petname", "Rex"},
                           {"user_ID", userID},    {"art_style", "Watercolor"}, {"pet_quantity", 1}, {"additional_fee", 0},
                           {"background_style", "Solid Color"}, {"artist_additional_notes", ""}, {"background_additional_notes", ""}};
    return QJsonObject{{"ID", id},           {"Order_ID", QStringLiteral("QM-%1").arg(id)}, {"items", QJsonArray{item}},
                       {"User_ID", userID},  {"Artist_ID", artist}, {"Status", status}, {"start_date", start}};
}

// `count` orders spread over the last year, 40 customers, 6 artists.
QJsonArray manyOrders(int count) {
    QJsonArray orders;
    const QStringList statuses{"Completed", "Active", "Ongoing", "Pending"};
    for (int i = 0; i < count; ++i) {
        const QString start = kNow.addSecs(-qint64(i % 365) * 86400 - (i % 24) * 3600).toString(Qt::ISODate);
        orders.append(wireOrder(i + 1, 1 + i % 40, statuses[i % 4], 40 + (i * 37) % 300, start, 1 + i % 6));
    }
    return orders;
}

sample::Fault delayed(int ms) {
    sample::Fault fault;
    fault.delayMs = ms;
    return fault;
}

sample::Fault failing(int status) {
    sample::Fault fault;
    fault.status = status;
    return fault;
}

struct Page {
    test::SampleServiceFixture fx;
    ServiceConfig config = fx.config();
    SessionManager session{config};
    MemorySettingsStore settings;
    ui::RemoteImageLoader images;
    std::unique_ptr<PrintondemandAPIService> pod = std::make_unique<PrintondemandAPIService>(config);
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(kNow);
    std::unique_ptr<UserListRootView> root;

    explicit Page(std::function<void(sample::Data&)> prepare = {}, bool sampleData = true)
        : fx([&] {
              sample::SampleService::Options options;
              options.now = kNow;
              options.withSampleData = sampleData;
              return options;
          }()) {
        if (prepare)
            fx->withData(prepare);
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
        root = test::mainWindow(session, config, settings, &images);
        root->setToolScreen(AdminTool::sales, [this](UserListRootView&, QWidget* parent) {
            return dashboard::SalesDashboardView::create([this] { return new SalesDashboardViewModel(config, pod.get(), clock); },
                                                         clock, parent);
        });
        root->resize(1280, 860);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    }
    void clickTool(const QString& label) {
        for (auto* tile : root->sidebar()->toolTiles()) {
            if (tile->label() == label) {
                QTest::mouseClick(tile, Qt::LeftButton);
                return;
            }
        }
        QFAIL("no such tile");
    }
    SalesDashboardView* dashboard() const { return qobject_cast<SalesDashboardView*>(root->detailScreen()); }
    // The Sales page in the window `windowWidth` points wide, loaded and uncovered (null if it was not).
    SalesDashboardView* openSales(int windowWidth) {
        root->resize(windowWidth, 700);
        clickTool(QStringLiteral("Sales"));
        SalesDashboardView* page = waitLoaded() ? dashboard() : nullptr;
        return page && QTest::qWaitFor([&] { return !page->loadingOverlay(); }, 10000) ? page : nullptr;
    }
    int requestsTo(const QString& path) {
        int n = 0;
        for (const auto& r : fx->requests())
            n += r.path == path ? 1 : 0;
        return n;
    }
    // Both loads have answered and the headline figures have begun to count up (their first step
    // comes 40 ms into the count-up, in animation time).
    bool waitLoaded() {
        SalesDashboardView* page = dashboard();
        return page &&
               QTest::qWaitFor([&] { return !page->viewModel().isLoading() && !page->viewModel().podIsLoading(); }, 15000) &&
               test::stepUntil([&] { return page->viewModel().totalOrders() > 0; }, kCountUpMs);
    }
};

// Shows the whole scroll content: the page grows to the content's height, then is grabbed.
QString screenshotWholePage(SalesDashboardView* page, int width, const QString& name) {
    QWidget* host = page->window();
    QWidget* content = page->scrollArea()->widget();
    const int height = content->heightForWidth(width) > 0 ? content->heightForWidth(width) : content->sizeHint().height();
    page->setParent(nullptr);
    page->resize(width, std::max(height, 400));
    page->show();  // shown anew: the page loads again
    const bool settled = QTest::qWaitFor([&] {
        return !page->viewModel().isLoading() && !page->viewModel().podIsLoading() && !page->loadingOverlay();
    }, 10000);
    if (!settled)
        qWarning("the page did not finish loading before its screenshot");
    test::step(kCountUpMs);
    const QString path = test::saveScreenshot(page, name);
    Q_UNUSED(host);
    return path;
}

// The two cards of a row stand side by side, top-aligned, 14 apart.
bool sideBySide(QWidget* row) {
    const QList<QWidget*> cards = row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QList<QWidget*> shown;
    for (QWidget* card : cards)
        if (card->isVisible())
            shown.append(card);
    return shown.size() == 2 && shown[0]->y() == shown[1]->y() && shown[1]->x() - shown[0]->geometry().right() - 1 == 14;
}

// What the window shows: its backing store (the offscreen screen grabs it), not a fresh render.
QImage shownByWindow(QWidget* window) {
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels of `area` where what the window shows differs from a fresh render of the window.
int stalePixels(QWidget* window, const QRect& area) {
    const QImage shown = shownByWindow(window);
    const QImage fresh = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int stale = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = shown.pixel(x, y), b = fresh.pixel(x, y);
            stale += (std::abs(qRed(a) - qRed(b)) > 12 || std::abs(qGreen(a) - qGreen(b)) > 12 || std::abs(qBlue(a) - qBlue(b)) > 12) ? 1 : 0;
        }
    }
    return stale;
}

// A turn of the mouse wheel over `widget` (negative: down the page).
void turnWheel(QWidget* widget, int delta) {
    const QPoint at = widget->rect().center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// The bottom of the page's last card (the print-on-demand section's "Recent POD Orders"), in the
// scroll content's coordinates.
int lastCardBottom(SalesDashboardView* page) {
    QWidget* last = page->podSection()->recentCard();
    return last->mapTo(page->scrollArea()->widget(), QPoint(0, last->height())).y();
}

// The area of the window repainted while installed, and which widgets painted.
class PaintLog final : public QObject {
public:
    QRegion area;
    QSet<QWidget*> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            painted.insert(widget);
            area += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(widget->window(), QPoint(0, 0)));
        }
        return false;
    }
};

// `rect` of `widget` in its window's coordinates.
QRect inWindow(const QWidget* widget, const QRect& rect) { return QRect(widget->mapTo(widget->window(), rect.topLeft()), rect.size()); }

}  // namespace

class TestSalesDashboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    void choosingSalesStartsBothLoadsAndShowsTheFigures() {
        Page w;
        w.clickTool(QStringLiteral("Sales"));
        SalesDashboardView* page = w.dashboard();
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([&] { return w.requestsTo(kOrders) == 1 && w.requestsTo(kPod) == 1; }, 10000));
        QVERIFY(w.waitLoaded());
        SalesDashboardViewModel& vm = page->viewModel();
        // The count-up of the headline figures ends after 1.6 s.
        test::step(kCountUpMs);
        const QList<dashboard::GlassKPICard*> cards = page->kpiCards();
        QCOMPARE(cards.size(), 4);
        QCOMPARE(cards[0]->data().title, QStringLiteral("Revenue"));
        QCOMPARE(cards[0]->data().rawValue, vm.totalRevenue());
        QCOMPARE(cards[1]->data().rawValue, double(vm.totalOrders()));
        QCOMPARE(cards[2]->data().rawValue, vm.avgOrderValue());
        QCOMPARE(cards[3]->data().rawValue, double(vm.customers()));
        QCOMPARE(cards[0]->figureText(), charts::formattedKPIValue(vm.totalRevenue()));
        QVERIFY(vm.totalRevenue() > 0);
        // Ranked rows follow the lists, identified by position.
        QCOMPARE(page->customerRows().size(), vm.topCustomers().size());
        QVERIFY(!page->customerRows().isEmpty());
        QCOMPARE(page->customerRows()[0]->rank(), 1);
        QCOMPARE(page->customerRows()[0]->barFraction(), 1.0);
        QCOMPARE(page->customerRows()[0]->amountText(), QLatin1Char('$') + charts::compactAmount(vm.topCustomers()[0].revenue()));
        QCOMPARE(page->artistRows().size(), vm.artistPerformances().size());
        // The print-on-demand section shows the view model's figures.
        dashboard::PODDashboardSection* pod = page->podSection();
        QVERIFY(!pod->isLoading());
        const QList<QWidget*> podCards = pod->kpiGrid()->cells();
        QCOMPARE(podCards.size(), 4);
        QCOMPARE(static_cast<dashboard::PODKPICard*>(podCards[0])->valueText(), QString::number(vm.podKPIs().totalOrders));
        QCOMPARE(static_cast<dashboard::PODKPICard*>(podCards[1])->valueText(), QString::number(vm.podKPIs().delivered));
        QVERIFY(!pod->errorBanner()->isVisible());
        // The page's elements stand in their order.
        const QList<QWidget*> elements = page->elements();
        for (int i = 1; i < elements.size(); ++i)
            QVERIFY2(elements[i]->geometry().top() > elements[i - 1]->geometry().bottom(), qPrintable(QString::number(i)));
        // The headline cards' glows spread into the gap below them, inside their grid, and the
        // forecast card keeps its 22-point distance from the cards.
        int cardsBottom = 0;
        for (dashboard::GlassKPICard* card : cards)
            cardsBottom = std::max(cardsBottom, card->geometry().bottom() + 1);
        QCOMPARE(page->kpiGrid()->height() - cardsBottom, 22);
        QCOMPARE(page->forecastCard()->geometry().top() - page->kpiGrid()->geometry().bottom() - 1, 0);
        QVERIFY(!page->loadingOverlay());
        // Both card grids take as many columns as fit: seven at 1200 points and at 1240 (eight need
        // 1338), the four cards in the first four.
        for (dashboard::AdaptiveGrid* grid : {page->kpiGrid(), pod->kpiGrid()}) {
            QCOMPARE(grid->columnsAt(1200), 7);
            QCOMPARE(grid->columnsAt(1240), 7);
            QCOMPARE(grid->columnsAt(1338), 8);
        }
    }

    // Tab walks the Sales page: the forecast picker, then the Revenue Mix legend (one stop, its ring
    // around the focused row); the arrows move the ring between the rows and Space or Return selects as
    // a click does. While a control has the focus, figures that arrive and a narrower or wider page do
    // not move the view back to it.
    void theKeyboardReachesTheRevenueMixAndThePageStaysPut() {
        Page w;
        sample::Fault held;
        held.held = true;
        held.times = 1;
        w.fx->setFault(kPod, held);
        w.clickTool(QStringLiteral("Sales"));
        SalesDashboardView* page = w.dashboard();
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([&] { return !page->viewModel().isLoading() && w.requestsTo(kPod) == 1; }, 15000));
        QVERIFY(test::stepUntil([&] { return !page->loadingOverlay(); }, kCountUpMs));
        w.root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.root.get()));

        QWidget* picker = page->forecastCard()->picker();
        test::giveTabFocus(picker);
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 700);
        bar->setValue(700);  // the wheel took the page on; the picker lies above the view now
        w.fx->releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return !page->viewModel().podIsLoading(); }, 15000));
        test::step(kCountUpMs);
        QCOMPARE(bar->value(), 700);
        QTest::keyClick(w.root.get(), Qt::Key_F9);  // the sidebar hides: the page widens
        test::step(0);
        QVERIFY(!w.root->sidebar()->isVisible());
        QVERIFY(picker->hasFocus());
        QVERIFY2(std::abs(bar->value() - 700) < 200, qPrintable(QString::number(bar->value())));
        QTest::keyClick(w.root.get(), Qt::Key_F9);
        test::step(0);

        auto* donut = page->revenueRow()->findChild<dashboard::DonutChartView*>();
        QVERIFY(donut);
        const QList<RevenueCategory> categories = donut->data();
        QVERIFY(categories.size() >= 2);
        const test::FocusWalk walk = test::walkTabChain(picker);
        const QString names = walk.names().join(u'\n');
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults() + QStringLiteral("\n--\n") + names));
        QList<test::FocusStop> onPage;
        for (const test::FocusStop& stop : walk.stops)
            if (page->isAncestorOf(stop.widget))
                onPage.append(stop);
        QVERIFY2(test::readingOrderFault(onPage).isEmpty(), qPrintable(test::readingOrderFault(onPage) + u'\n' + names));
        const qsizetype mix = walk.indexIn(donut);
        QVERIFY2(mix > 0, qPrintable(names));
        QCOMPARE(walk.stops.at(mix).part, categories.first().label());

        test::giveTabFocus(donut);
        const auto ringed = [&] { return test::drawnRing(donut).part; };
        QCOMPARE(ringed(), categories.first().label());
        QTest::keyClick(donut, Qt::Key_Down);
        QCOMPARE(ringed(), categories.at(1).label());
        QTest::keyClick(donut, Qt::Key_Space);
        QCOMPARE(donut->selectedIndex(), std::optional<int>(1));
        QCOMPARE(donut->centreCaption(), categories.at(1).label());
        QTest::keyClick(donut, Qt::Key_Return);
        QCOMPARE(donut->selectedIndex(), std::nullopt);
        QTest::keyClick(donut, Qt::Key_End);
        QCOMPARE(ringed(), categories.last().label());
        QTest::keyClick(donut, Qt::Key_Up);
        QCOMPARE(ringed(), categories.at(categories.size() - 2).label());
        QVERIFY2(test::stopFault(donut).isEmpty(), qPrintable(test::stopFault(donut)));
        test::saveScreenshot(w.root.get(), QStringLiteral("sales-revenue-mix-keyboard"));
    }

    void overlayCoversThePageWhileTheOrdersLoad() {
        Page w;
        w.fx->setFault(kOrders, delayed(700));
        w.clickTool(QStringLiteral("Sales"));
        SalesDashboardView* page = w.dashboard();
        QVERIFY(page);
        QVERIFY(page->viewModel().isLoading());
        QVERIFY(page->loadingOverlay());
        QVERIFY(page->loadingOverlay()->isVisible());
        QCOMPARE(page->loadingOverlay()->geometry(), page->rect());
        QVERIFY(page->header()->isLoading());
        test::saveScreenshot(page, QStringLiteral("salesdashboard-overlay"));
        QVERIFY(QTest::qWaitFor([&] { return !page->viewModel().isLoading(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return !page->loadingOverlay(); }, 10000));
        QVERIFY(!page->header()->isLoading());
    }

    void leavingAndComingBackBuildsANewPage() {
        Page w;
        w.clickTool(QStringLiteral("Sales"));
        QPointer<SalesDashboardView> first = w.dashboard();
        QVERIFY(first);
        QPointer<SalesDashboardViewModel> firstVm = &first->viewModel();
        QVERIFY(w.waitLoaded());
        w.clickTool(QStringLiteral("Orders"));
        QVERIFY(QTest::qWaitFor([&] { return first.isNull() && firstVm.isNull(); }, 10000));
        w.clickTool(QStringLiteral("Sales"));
        SalesDashboardView* second = w.dashboard();
        QVERIFY(second);
        QVERIFY(QTest::qWaitFor([&] { return w.requestsTo(kOrders) == 2 && w.requestsTo(kPod) == 2; }, 10000));
        QVERIFY(w.waitLoaded());
    }

    void closingMidLoadOrMidCountUpTouchesNothingFreed() {
        Page w;
        w.fx->setFault(kOrders, delayed(400));
        w.clickTool(QStringLiteral("Sales"));
        QPointer<SalesDashboardView> page = w.dashboard();
        QVERIFY(page && page->viewModel().isLoading());
        w.clickTool(QStringLiteral("Items"));
        QVERIFY(QTest::qWaitFor([&] { return page.isNull(); }, 10000));
        // The order request went with its view model, and the print-on-demand orders, asked for once
        // the orders are in, never were.
        QCOMPARE(w.requestsTo(kPod), 0);

        // The print-on-demand reply arrives after the page has gone, and its task must not touch the
        // freed view model.
        w.fx->clearFaults();
        w.fx->setFault(kPod, delayed(400));
        w.clickTool(QStringLiteral("Sales"));
        page = w.dashboard();
        QVERIFY(QTest::qWaitFor([&] { return w.requestsTo(kPod) == 1; }, 10000));
        test::LogLines log;
        w.clickTool(QStringLiteral("Items"));
        QVERIFY(QTest::qWaitFor([&] { return page.isNull(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return log.find(QStringLiteral("✅ [POD] GET")) >= 0; }, 10000));
        // During the count-up.
        w.fx->clearFaults();
        w.clickTool(QStringLiteral("Sales"));
        page = w.dashboard();
        QVERIFY(QTest::qWaitFor([&] { return page && !page->viewModel().isLoading(); }, 10000));
        test::step(400);
        QVERIFY(page->viewModel().totalOrders() > 0);
        w.clickTool(QStringLiteral("Orders"));
        test::step(kCountUpMs);  // past the rest of the count-up
        QVERIFY(page.isNull());
    }

    void aFailedOrderLoadShowsNoMessageAndIsLoggedOnce() {
        Page w;
        w.fx->setFault(kOrders, failing(500));
        test::StdoutCapture out;
        w.clickTool(QStringLiteral("Sales"));
        SalesDashboardView* page = w.dashboard();
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([&] { return page->viewModel().errorMessage().has_value(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return !page->loadingOverlay(); }, 10000));
        QCOMPARE(page->kpiCards()[0]->data().rawValue, 0.0);
        QVERIFY(page->customerRows().isEmpty());
        int logged = 0;
        for (const QString& line : out.lines())
            logged += line.contains(QStringLiteral("[Sales Dashboard]")) ? 1 : 0;
        QCOMPARE(logged, 1);
    }

    void podFailureShowsTheSectionsBanner() {
        Page w;
        w.fx->setFault(kPod, failing(500));
        w.clickTool(QStringLiteral("Sales"));
        SalesDashboardView* page = w.dashboard();
        QVERIFY(QTest::qWaitFor([&] { return page->viewModel().podError().has_value(); }, 10000));
        QVERIFY(page->podSection()->errorBanner()->isVisible());
    }

    void screenshotsWideNarrowAndEmpty() {
        {
            Page w;
            w.clickTool(QStringLiteral("Sales"));
            QVERIFY(w.waitLoaded());
            test::step(kCountUpMs);
            SalesDashboardView* page = w.dashboard();
            test::saveScreenshot(w.root.get(), QStringLiteral("salesdashboard-window"));
            screenshotWholePage(page, 1100, QStringLiteral("salesdashboard-wide"));
            QVERIFY(sideBySide(page->revenueRow()));
            // Weekly Revenue and Revenue Mix stay side by side at every width.
            screenshotWholePage(page, 520, QStringLiteral("salesdashboard-narrow"));
            QVERIFY(sideBySide(page->revenueRow()));
            delete page;
        }
        {
            Page w({}, false);
            w.clickTool(QStringLiteral("Sales"));
            SalesDashboardView* page = w.dashboard();
            QVERIFY(QTest::qWaitFor([&] { return !page->viewModel().isLoading() && !page->viewModel().podIsLoading(); }, 10000));
            QVERIFY(QTest::qWaitFor([&] { return !page->loadingOverlay(); }, 10000));
            QVERIFY(page->customerRows().isEmpty());
            QVERIFY(page->artistRows().isEmpty());
            screenshotWholePage(page, 1000, QStringLiteral("salesdashboard-empty"));
            delete page;
        }
    }

    // Scrolling by the wheel: what the window shows matches a fresh render after every step, down the
    // page and back (no stale copies of cards, bars or texts left in the gaps between cards).
    void wheelScrollingLeavesNothingBehind_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("wide") << QSize(1600, 900);
    }
    void wheelScrollingLeavesNothingBehind() {
        QFETCH(QSize, window);
        Page w;
        w.root->resize(window);
        w.clickTool(QStringLiteral("Sales"));
        QVERIFY(w.waitLoaded());
        SalesDashboardView* page = w.dashboard();
        QVERIFY(QTest::qWaitFor([&] { return !page->loadingOverlay(); }, 10000));
        test::step(kCountUpMs);  // the headline figures' count-up, over
        const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
        shownByWindow(w.root.get()).save(test::screenshotPath(QStringLiteral("salesdashboard-%1-settled").arg(size)));
        QScrollArea* scroll = page->scrollArea();
        QWidget* viewport = scroll->viewport();
        const QRect area(viewport->mapTo(w.root.get(), QPoint(0, 0)), viewport->size());
        QVERIFY(!scroll->verticalScrollBar()->isVisible());  // no scroll indicator
        const int pageEnd = scroll->verticalScrollBar()->maximum();
        QVERIFY(pageEnd > 0);
        for (int step = 0; step < 8; ++step) {
            turnWheel(viewport, -120);
            test::step(20);
            QCOMPARE(stalePixels(w.root.get(), area), 0);
            if (step == 3)
                shownByWindow(w.root.get()).save(test::screenshotPath(QStringLiteral("salesdashboard-%1-midscroll").arg(size)));
        }
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
        for (int step = 0; step < 4; ++step) {
            turnWheel(viewport, 120);
            test::step(20);
            QCOMPARE(stalePixels(w.root.get(), area), 0);
        }
    }

    // The page ends 62 points below its last card (22 between blocks and 40 of room), whatever its
    // width; the scroll range stops there.
    void pageEndsBelowItsLastCard_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("narrow page") << 960;
        QTest::newRow("wide page") << 1600;
    }
    void pageEndsBelowItsLastCard() {
        QFETCH(int, windowWidth);
        Page w;
        SalesDashboardView* page = w.openSales(windowWidth);
        QVERIFY(page);
        test::step(0);
        QWidget* content = page->scrollArea()->widget();
        QCOMPARE(content->height() - lastCardBottom(page), 62);
        QCOMPARE(page->scrollArea()->verticalScrollBar()->maximum(), content->height() - page->scrollArea()->viewport()->height());
        // Scrolled to the end, the last card stands 62 above the page's bottom edge.
        page->scrollArea()->verticalScrollBar()->setValue(page->scrollArea()->verticalScrollBar()->maximum());
        QWidget* last = page->podSection()->recentCard();
        QCOMPARE(page->height() - (last->mapTo(page, QPoint(0, last->height())).y()), 62);
    }

    // The header's greeting, title and "Live" badge stand as far from the page's sides as the cards
    // do, at every width: what the header paints begins where the cards begin and ends where they end.
    void theHeaderStandsAtTheCardsInset_data() { pageEndsBelowItsLastCard_data(); }
    void theHeaderStandsAtTheCardsInset() {
        QFETCH(int, windowWidth);
        Page w;
        SalesDashboardView* page = w.openSales(windowWidth);
        QVERIFY(page);
        test::step(kCountUpMs);
        QWidget* content = page->scrollArea()->widget();
        // The columns where the header paints (alpha above an eighth), in the content's coordinates.
        const QImage header = page->header()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const double dpr = header.devicePixelRatio();
        int left = header.width(), right = -1;
        for (int y = 0; y < header.height(); ++y)
            for (int x = 0; x < header.width(); ++x)
                if (qAlpha(header.pixel(x, y)) > 32) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY(right >= 0);
        const int headerX = page->header()->mapTo(content, QPoint(0, 0)).x();
        const double paintedLeft = headerX + left / dpr, paintedRight = headerX + (right + 1) / dpr;
        const QWidget* card = page->revenueTrendCard();
        const QRect cardRect(card->mapTo(content, QPoint(0, 0)), card->size());
        const QString seen = QStringLiteral("header paints from %1 to %2; the cards stand from %3 to %4 of %5")
                                 .arg(paintedLeft)
                                 .arg(paintedRight)
                                 .arg(cardRect.left())
                                 .arg(cardRect.right() + 1)
                                 .arg(content->width());
        test::saveScreenshot(content, QStringLiteral("salesdashboard-header-%1").arg(windowWidth));
        QCOMPARE(cardRect.left(), content->width() - cardRect.right() - 1);
        // The greeting's first letter begins within its side bearing of the inset; the badge's capsule
        // ends at it.
        QVERIFY2(paintedLeft >= cardRect.left() && paintedLeft <= cardRect.left() + 3, qPrintable(seen));
        QVERIFY2(std::abs(paintedRight - (cardRect.right() + 1)) <= 1, qPrintable(seen));
    }

    void entrancesRunOnceAndLeaveNoEffectsBehind() {
        ui::Animations::setEnabled(true);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Painter not active|one painter at a time")));
        {
            Page w;
            w.clickTool(QStringLiteral("Sales"));
            SalesDashboardView* page = w.dashboard();
            QVERIFY(page);
            // The forecast card rises 18 points into its place (right under the headline grid) as
            // its veil clears, and rests there.
            QWidget* forecast = page->forecastCard();
            const auto forecastVeil = [&]() -> dashboard::RevealVeil* {
                for (auto* veil : forecast->parentWidget()->findChildren<dashboard::RevealVeil*>(QString(), Qt::FindDirectChildrenOnly))
                    if (veil->element() == forecast)
                        return veil;
                return nullptr;
            };
            const auto place = [&] { return page->kpiGrid()->geometry().bottom() + 1; };
            test::step(220 + 40);  // its reveal starts 0.22 s after the page is shown
            dashboard::RevealVeil* veil = forecastVeil();
            QVERIFY(veil);
            QVERIFY2(veil->shift() > 1.0 && veil->shift() < 17.0 && veil->progress() > 0.0 && veil->progress() < 1.0,
                     qPrintable(QStringLiteral("%1 %2").arg(veil->shift()).arg(veil->progress())));
            QCOMPARE(forecast->y(), place() + int(std::lround(veil->shift())));
            test::step(400);
            test::saveScreenshot(page, QStringLiteral("salesdashboard-entering"));
            QVERIFY(w.waitLoaded());
            // Every entrance settles: no card keeps a graphics effect, no veil stays.
            QVERIFY(test::stepUntil([&] {
                for (QWidget* child : page->findChildren<QWidget*>())
                    if (child->graphicsEffect() || QByteArray(child->metaObject()->className()).endsWith("RevealVeil"))
                        return false;
                return true;
            }, 6000));
            test::saveScreenshot(page, QStringLiteral("salesdashboard-settled"));
            QCOMPARE(forecast->y(), place());
        }
        ui::Animations::setEnabled(false);
    }

    // The print-on-demand section lies below the fold while its figures arrive; scrolled to seconds
    // later, its first painted frame shows them: no picture of the placeholders (made when the figures
    // came, fading out only once painted) lies over the cards and charts, and the first frame is what
    // the section shows from then on.
    void aSectionFirstPaintedAfterItsDataShowsItAtOnce() {
        ui::Animations::setEnabled(true);
        {
            Page w;
            w.clickTool(QStringLiteral("Sales"));
            QVERIFY(w.waitLoaded());
            SalesDashboardView* page = w.dashboard();
            dashboard::PODDashboardSection* pod = page->podSection();
            QVERIFY(pod->visibleRegion().isEmpty());  // never on screen so far
            test::step(6000);
            page->scrollArea()->verticalScrollBar()->setValue(pod->mapTo(page->scrollArea()->widget(), QPoint(0, 0)).y() - 40);
            test::step(0);  // the first frame with the section on screen
            QVERIFY(!pod->kpiGrid()->visibleRegion().isEmpty());
            for (dashboard::FadingPicture* picture : pod->findChildren<dashboard::FadingPicture*>())
                QVERIFY2(picture->visibleRegion().isEmpty(), "a placeholder's picture over the section");
            // The cards and charts (not the room the card grid keeps around its cards, into which the
            // header's breathing glow spreads).
            dashboard::AdaptiveGrid* grid = pod->kpiGrid();
            const QRect figures = inWindow(grid, grid->rect().marginsRemoved(grid->bleed())) | inWindow(pod->chartRow(), pod->chartRow()->rect());
            const QImage first = shownByWindow(w.root.get()).copy(figures);
            test::saveScreenshot(w.root.get(), QStringLiteral("salesdashboard-pod-first-frame"));
            test::step(1500);
            const QImage later = shownByWindow(w.root.get()).copy(figures);
            QVERIFY2(first == later, "the section's first frame is not what it shows afterwards");
        }
        ui::Animations::setEnabled(false);
    }

    // Settled, the page's never-ending motion repaints only its own small rectangles on each ambient
    // tick, and only where it is on screen: at the top, the header's live dot and the headline cards'
    // dots; scrolled down to the print-on-demand section, its header's glow and live dot and its order
    // rows' rings, while the dots scrolled out of view paint nothing.
    void ambientTicksRepaintOnlyWhatMovesOnScreen() {
        ui::Animations::setEnabled(true);
        {
            Page w;
            w.clickTool(QStringLiteral("Sales"));
            QVERIFY(w.waitLoaded());
            SalesDashboardView* page = w.dashboard();
            QVERIFY(test::stepUntil([&] {
                for (QWidget* child : page->findChildren<QWidget*>())
                    if (child->graphicsEffect() || QByteArray(child->metaObject()->className()).endsWith("RevealVeil"))
                        return false;
                return !page->loadingOverlay();
            }, 8000));
            test::step(kCountUpMs);
            auto* backdrop = page->findChild<dashboard::BackgroundView*>();
            QVERIFY(backdrop);
            // Three ambient ticks, without a drift step of the backdrop among them (a step, every few
            // seconds, repaints the whole page): they are taken again after one.
            const auto ticks = [&](QRegion allowed) {
                PaintLog log;
                for (int attempt = 0; attempt < 3; ++attempt) {
                    log.area = QRegion();
                    log.painted.clear();
                    const double phase = backdrop->phase();
                    qApp->installEventFilter(&log);
                    test::step(200);
                    qApp->removeEventFilter(&log);
                    if (backdrop->phase() == phase)
                        break;
                }
                const QRegion outside = log.area - allowed;
                if (!outside.isEmpty())
                    qWarning() << "repainted outside the motion:" << outside.boundingRect() << "of" << log.area.boundingRect();
                return std::make_pair(log.painted, outside.isEmpty() && !log.area.isEmpty());
            };

            QRegion top = inWindow(page->header(), page->header()->pulseArea());
            for (dashboard::GlassKPICard* card : page->kpiCards())
                top += inWindow(card->pulseDot(), card->pulseDot()->rect());
            const auto [atTop, onlyTop] = ticks(top);
            QVERIFY(onlyTop);
            QVERIFY(atTop.contains(page->header()));
            QVERIFY(atTop.contains(page->kpiCards()[0]->pulseDot()));

            dashboard::PODDashboardSection* pod = page->podSection();
            page->scrollArea()->verticalScrollBar()->setValue(pod->mapTo(page->scrollArea()->widget(), QPoint(0, 0)).y() - 40);
            // The section's figures came while it lay below the fold: no placeholder's picture is left
            // to fade out over them now (aSectionFirstPaintedAfterItsDataShowsItAtOnce).
            test::step(20);
            QVERIFY(pod->findChildren<dashboard::FadingPicture*>().isEmpty());
            QRegion below = inWindow(pod->header(), pod->header()->rect());
            QVERIFY(pod->headerGlow());
            below += inWindow(pod->headerGlow(), pod->headerGlow()->rect());
            for (dashboard::PODRecentOrderRow* row : pod->findChildren<dashboard::PODRecentOrderRow*>())
                below += inWindow(row, row->pulseArea());
            const auto [atPod, onlyPod] = ticks(below);
            QVERIFY(onlyPod);
            QVERIFY(atPod.contains(pod->headerGlow()));
            QVERIFY(!atPod.contains(page->header()));
            QVERIFY(!atPod.contains(page->kpiCards()[0]->pulseDot()));
        }
        ui::Animations::setEnabled(false);
    }

    // 10,000 orders: the page shows at once, loading, and fills with all of them (how quickly is
    // bench_listopen's Sales).
    void tenThousandOrdersFillThePage() {
        Page w([](sample::Data& d) { d.orders = manyOrders(10000); }, false);
        w.clickTool(QStringLiteral("Sales"));
        SalesDashboardView* page = w.dashboard();
        QVERIFY(page);
        QVERIFY(page->viewModel().isLoading());
        page->grab();  // the first frame, overlay included
        QVERIFY(QTest::qWaitFor([&] { return !page->viewModel().isLoading(); }, 30000));
        page->grab();
        QVERIFY2(!page->viewModel().errorMessage(), qPrintable(page->viewModel().errorMessage().value_or(QString())));
        test::step(kCountUpMs);
        QCOMPARE(page->viewModel().totalOrders(), qint64(10000));
    }
};

QUILLMOOR_TEST_MAIN(TestSalesDashboard)
}  // namespace tst_salesdashboard

#include "tst_salesdashboard.moc"
