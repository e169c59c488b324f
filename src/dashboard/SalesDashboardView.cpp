#include "dashboard/SalesDashboardView.h"

#include "dashboard/AdaptiveGrid.h"
#include "dashboard/AdaptiveHStack.h"
#include "dashboard/AnimatedPODDivider.h"
#include "dashboard/ArtistPerformanceRow.h"
#include "dashboard/BackgroundView.h"
#include "dashboard/DashboardCard.h"
#include "dashboard/DashboardHeader.h"
#include "dashboard/DashboardLogic.h"
#include "dashboard/DashboardMotion.h"
#include "dashboard/DonutChartView.h"
#include "dashboard/ForecastCard.h"
#include "dashboard/GlassKPICard.h"
#include "dashboard/IndentedSeparator.h"
#include "dashboard/LoadingOverlay.h"
#include "dashboard/PODDashboardSection.h"
#include "dashboard/RevealVeil.h"
#include "dashboard/RevenueTrendChart.h"
#include "dashboard/TopCustomerRow.h"
#include "dashboard/WeeklyRevenueChart.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/KeyboardFocus.h"
#include "viewmodels/SalesDashboardViewModel.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quillmoor::dashboard {

namespace {

constexpr int kElementSpacing = 22;
constexpr double kRevealOffset = 18.0;

// Keeps the rows of a ranked card in step with its list. Rows are identified by position: a row
// whose position still exists takes the new element and keeps its state; rows past the new end
// go; new positions get new rows that reveal themselves (base delay + 0.06 s per position).
// Separators stand under every row but the last, `indent` from the rows' look (which stands `room`
// inside the rows) to its end.
template <typename Row, typename Item, typename Update>
void syncRankedRows(QVBoxLayout* layout, QList<Row*>& rows, const QList<Item>& items, int indent, int room, double baseDelay,
                    Update update) {
    const double largest = largestRevenue(items);
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (auto* separator = qobject_cast<IndentedSeparator*>(item->widget()))
            delete separator;
        delete item;
    }
    while (rows.size() > items.size())
        delete rows.takeLast();
    QWidget* owner = layout->parentWidget();
    for (qsizetype p = 0; p < items.size(); ++p) {
        if (p < rows.size()) {
            update(rows[p], items[p], largest);
        } else {
            auto* row = new Row(items[p], int(p) + 1, largest, owner);
            row->setReveal(baseDelay + 0.06 * double(p), kRevealOffset);
            rows.append(row);
        }
        layout->addWidget(rows[p]);
        rows[p]->show();
        if (p < items.size() - 1)
            layout->addWidget(new IndentedSeparator(room + indent, room, owner));
    }
}

// The page's scroll area draws nothing of its own (no frame, a transparent background, no scroll
// bars), yet Qt paints it beneath every small repaint of its translucent content (the header's
// pulsing dot, on every ambient tick): its paint events are skipped instead of opening a painter and
// asking the style to draw an empty frame.
class PageScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Paint && frameShape() == QFrame::NoFrame)
            return true;
        return QScrollArea::event(event);
    }
};

QWidget* rowList(QVBoxLayout*& layout) {
    auto* list = new QWidget;
    list->setAttribute(Qt::WA_TranslucentBackground);
    layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return list;
}

}  // namespace

SalesDashboardView::SalesDashboardView(QWidget* parent) : SalesDashboardView(new SalesDashboardViewModel, nullptr, parent) {}

SalesDashboardView::SalesDashboardView(SalesDashboardViewModel* viewModel, std::shared_ptr<const Clock> clock, QWidget* parent)
    : QWidget(parent), m_vm(viewModel ? viewModel : new SalesDashboardViewModel), m_clock(clock ? std::move(clock) : Clock::system()) {
    m_vm->setParent(nullptr);
    build();
    connectViewModel();
}

SalesDashboardView::~SalesDashboardView() {
    // The widgets observing the view model go first, then the view model (which cancels its loads).
    delete m_scroll;
    m_scroll = nullptr;
}

QWidget* SalesDashboardView::create(const ViewModelFactory& makeViewModel, std::shared_ptr<const Clock> clock, QWidget* parent) {
    SalesDashboardViewModel* vm = makeViewModel ? makeViewModel() : new SalesDashboardViewModel;
    return new SalesDashboardView(vm, std::move(clock), parent);
}

void SalesDashboardView::build() {
    setAttribute(Qt::WA_StyledBackground, false);
    m_background = new BackgroundView(this);

    m_scroll = new PageScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("salesDashboardScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The page scrolls without scroll indicators (wheel, touchpad and keys).
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAttribute(Qt::WA_TranslucentBackground);
    m_scroll->viewport()->setAutoFillBackground(false);
    ui::scrollToFocus(m_scroll);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea#salesDashboardScroll { background: transparent; }"));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("salesDashboardContent"));
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    // The gaps and insets are laid explicitly. The elements stand at the page's inset from its sides,
    // except the header, which pads itself by as much, and the two card grids, whose cards' glows
    // spread into the inset and the gaps beside them: those keep that room inside themselves.
    column->setSpacing(0);
    const auto gap = [column] { column->addSpacing(kElementSpacing); };
    const auto addInset = [column](QWidget* element) {
        auto* inset = new QVBoxLayout;
        inset->setContentsMargins(kPageInset, 0, kPageInset, 0);
        inset->addWidget(element);
        column->addLayout(inset);
    };

    // 1. Header.
    m_header = new DashboardHeader(m_clock, m_vm->isLoading(), content);
    column->addWidget(m_header);

    // 2. Headline figures.
    m_kpiGrid = new AdaptiveGrid(155, 260, 14, content);
    const struct {
        const char16_t* icon;
        const char16_t* title;
        const char16_t* prefix;
        const char16_t* trend;
        Color color;
        double delay;
    } kpis[] = {
        {u"\U0001F4B0", u"Revenue", u"$", u"+12%", Theme::green(), 0.1},
        {u"\U0001F9FE", u"Orders", u"", u"+8%", Theme::purple(), 0.18},
        {u"\U0001F6D2", u"Avg Order", u"$", u"+5%", Theme::amber(), 0.26},
        {u"\U0001F43E", u"Customers", u"", u"+4%", Theme::purple(), 0.34},
    };
    for (const auto& k : kpis) {
        GlassKPIData data;
        data.icon = QString::fromUtf16(k.icon);
        data.title = QString::fromUtf16(k.title);
        data.prefix = QString::fromUtf16(k.prefix);
        data.trend = QString::fromUtf16(k.trend);
        data.trendUp = true;
        data.color = k.color;
        data.delay = k.delay;
        auto* card = new GlassKPICard(data);
        m_kpiCards.append(card);
        m_kpiGrid->addWidget(card);
    }
    syncKpis();
    m_kpiGrid->setBleed(QMargins(kPageInset, kElementSpacing, kPageInset, kElementSpacing));
    column->addWidget(m_kpiGrid);

    // 3. Forecast.
    m_forecast = new ForecastCard(m_vm.get(), content);
    addInset(m_forecast);
    gap();

    // 4. Revenue trend.
    auto* trend = new RevenueTrendChart;
    trend->setFixedHeight(230);
    trend->setData(m_vm->monthlyRevenue());
    m_trendCard = new DashboardCard(QStringLiteral("Revenue Trend"), QStringLiteral("Last 6 months"), ui::toQColor(Theme::green()), 0.25,
                                    trend, content);
    addInset(m_trendCard);
    gap();

    // 5. Weekly revenue and revenue mix.
    m_revenueRow = new AdaptiveHStack(14, content);
    auto* weekly = new WeeklyRevenueChart;
    weekly->setFixedHeight(220);
    weekly->setData(m_vm->weeklyRevenue());
    m_weeklyCard = new DashboardCard(QStringLiteral("Weekly Revenue"), QStringLiteral("This week"), ui::toQColor(Theme::purple()), 0.32, weekly);
    auto* mix = new DonutChartView;
    mix->setMinimumHeight(220);  // taller when its legend stands below the ring (a narrow card)
    mix->setData(m_vm->revenueCategories());
    m_mixCard = new DashboardCard(QStringLiteral("Revenue Mix"), QStringLiteral("By category"), ui::toQColor(Theme::pink()), 0.36, mix);
    m_revenueRow->addWidget(m_weeklyCard);
    m_revenueRow->addWidget(m_mixCard);
    addInset(m_revenueRow);
    gap();

    // 6, 7. Ranked rows.
    m_customersCard = new DashboardCard(QStringLiteral("Top Customers"), QStringLiteral("By lifetime value"), ui::toQColor(Theme::amber()), 0.4,
                                        rowList(m_customerList), content);
    addInset(m_customersCard);
    gap();
    m_artistsCard = new DashboardCard(QStringLiteral("Artist Performance"), QStringLiteral("Top earners"), ui::toQColor(Theme::purple()), 0.46,
                                      rowList(m_artistList), content);
    m_artistsCard->setContentRoom(QMargins(ArtistPerformanceRow::kGlowRoom, 0, ArtistPerformanceRow::kGlowRoom, 0));
    addInset(m_artistsCard);
    gap();
    syncCustomers();
    syncArtists();

    // 8, 9. Print on demand.
    m_divider = new AnimatedPODDivider(content);
    addInset(m_divider);
    gap();
    m_pod = new PODDashboardSection(content);
    m_pod->setKpis(m_vm->podKPIs());
    m_pod->setTrendData(m_vm->podMonthlyTrend());
    m_pod->setStatusBuckets(m_vm->podStatusBuckets());
    m_pod->setRecentOrders(m_vm->podRecentOrders());
    m_pod->setLoading(m_vm->podIsLoading());
    m_pod->setError(m_vm->podError());
    m_pod->setSideRoom(kPageInset);
    column->addWidget(m_pod);

    // 10. Room at the end.
    gap();
    column->addSpacing(40);
    column->addStretch(1);

    m_scroll->setWidget(content);
    // The content's minimum width is the page's: it changes as cards fill and are laid out again.
    m_content = content;
    content->installEventFilter(this);
    // setWidget turns auto-fill on, which makes Qt take the content for opaque and scroll it by
    // copying pixels; the content paints nothing between its cards (the backdrop shows there), so
    // copied pixels would stay behind in those gaps. Off again, after setWidget.
    content->setAutoFillBackground(false);
    // The forecast card and the section hold entering cards: they fade in under veils of the
    // backdrop's colour (graphics effects do not nest) while rising 18 points.
    const QColor backdrop = ui::toQColor(Theme::background());
    RevealVeil::attach(m_forecast, 0.22, dashboardSpring(), backdrop, kRevealOffset);
    RevealVeil::attach(m_pod, 0.55, dashboardSpring(), backdrop, kRevealOffset);
}

void SalesDashboardView::connectViewModel() {
    SalesDashboardViewModel* vm = m_vm.get();
    connect(vm, &SalesDashboardViewModel::isLoadingChanged, this, &SalesDashboardView::syncLoading);
    connect(vm, &SalesDashboardViewModel::totalRevenueChanged, this, &SalesDashboardView::syncKpis);
    connect(vm, &SalesDashboardViewModel::totalOrdersChanged, this, &SalesDashboardView::syncKpis);
    connect(vm, &SalesDashboardViewModel::avgOrderValueChanged, this, &SalesDashboardView::syncKpis);
    connect(vm, &SalesDashboardViewModel::customersChanged, this, &SalesDashboardView::syncKpis);
    connect(vm, &SalesDashboardViewModel::monthlyRevenueChanged, this,
            [this] { static_cast<RevenueTrendChart*>(m_trendCard->content())->setData(m_vm->monthlyRevenue()); });
    connect(vm, &SalesDashboardViewModel::weeklyRevenueChanged, this,
            [this] { static_cast<WeeklyRevenueChart*>(m_weeklyCard->content())->setData(m_vm->weeklyRevenue()); });
    connect(vm, &SalesDashboardViewModel::revenueCategoriesChanged, this,
            [this] { static_cast<DonutChartView*>(m_mixCard->content())->setData(m_vm->revenueCategories()); });
    connect(vm, &SalesDashboardViewModel::topCustomersChanged, this, &SalesDashboardView::syncCustomers);
    connect(vm, &SalesDashboardViewModel::artistPerformancesChanged, this, &SalesDashboardView::syncArtists);
    connect(vm, &SalesDashboardViewModel::podKPIsChanged, this, [this] { m_pod->setKpis(m_vm->podKPIs()); });
    connect(vm, &SalesDashboardViewModel::podMonthlyTrendChanged, this, [this] { m_pod->setTrendData(m_vm->podMonthlyTrend()); });
    connect(vm, &SalesDashboardViewModel::podStatusBucketsChanged, this, [this] { m_pod->setStatusBuckets(m_vm->podStatusBuckets()); });
    connect(vm, &SalesDashboardViewModel::podRecentOrdersChanged, this, [this] { m_pod->setRecentOrders(m_vm->podRecentOrders()); });
    connect(vm, &SalesDashboardViewModel::podIsLoadingChanged, this, [this] { m_pod->setLoading(m_vm->podIsLoading()); });
    connect(vm, &SalesDashboardViewModel::podErrorChanged, this, [this] { m_pod->setError(m_vm->podError()); });
    // The page shows no message for a failed order load; the failure is logged once per load.
    connect(vm, &SalesDashboardViewModel::errorMessageChanged, this, [this] {
        if (!m_vm->errorMessage() || m_loggedFailure)
            return;
        m_loggedFailure = true;
        log::line(QStringLiteral("\u26A0\uFE0F [Sales Dashboard] Order figures failed to load: ") + *m_vm->errorMessage());
    });
}

LoadingOverlay* SalesDashboardView::loadingOverlay() const { return m_overlay.data(); }

QList<QWidget*> SalesDashboardView::elements() const {
    return {m_header, m_kpiGrid, m_forecast, m_trendCard, m_revenueRow, m_customersCard, m_artistsCard, m_divider, m_pod};
}

void SalesDashboardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;  // the window coming back from being minimised is not a new visit
    m_vm->loadDashboard();
    // The print-on-demand orders are fetched once the orders are in: the two replies (and their
    // decoding) are not held at once. The section shows itself loading from now on all the same.
    if (!m_vm->isLoading()) {
        m_vm->loadPODDashboard();
        return;
    }
    m_pod->setLoading(true);
    if (m_podLoadAfterOrders)
        return;
    m_podLoadAfterOrders = connect(m_vm.get(), &SalesDashboardViewModel::isLoadingChanged, this, [this] {
        if (m_vm->isLoading())
            return;
        disconnect(std::exchange(m_podLoadAfterOrders, {}));
        m_vm->loadPODDashboard();
    });
}

QSize SalesDashboardView::minimumSizeHint() const {
    return {m_content ? m_content->minimumSizeHint().width() : 0, 0};
}

bool SalesDashboardView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutRequest && watched == m_content)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void SalesDashboardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRect r(QPoint(0, 0), event->size());
    m_background->setGeometry(r);
    m_scroll->setGeometry(r);
    if (m_overlay)
        m_overlay->setGeometry(r);
}

void SalesDashboardView::syncLoading() {
    const bool loading = m_vm->isLoading();
    m_header->setLoading(loading);
    if (loading) {
        m_loggedFailure = false;
        if (!m_overlay || m_overlay->isDismissing()) {
            m_overlay = new LoadingOverlay(this);
            m_overlay->setGeometry(rect());
            m_overlay->raise();
            m_overlay->show();
        }
    } else if (m_overlay && !m_overlay->isDismissing()) {
        m_overlay->dismiss();
    }
}

void SalesDashboardView::syncKpis() {
    if (m_kpiCards.size() != 4)
        return;
    m_kpiCards[0]->setRawValue(m_vm->totalRevenue());
    m_kpiCards[1]->setRawValue(double(m_vm->totalOrders()));
    m_kpiCards[2]->setRawValue(m_vm->avgOrderValue());
    m_kpiCards[3]->setRawValue(double(m_vm->customers()));
}

void SalesDashboardView::syncCustomers() {
    syncRankedRows(m_customerList, m_customerRows, m_vm->topCustomers(), 76, 0, 0.42,
                   [](TopCustomerRow* row, const TopCustomer& item, double largest) { row->setCustomer(item, largest); });
}

void SalesDashboardView::syncArtists() {
    syncRankedRows(m_artistList, m_artistRows, m_vm->artistPerformances(), 56, ArtistPerformanceRow::kGlowRoom, 0.48,
                   [](ArtistPerformanceRow* row, const ArtistPerformance& item, double largest) { row->setArtist(item, largest); });
}

void SalesDashboardView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = m_scroll->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Home: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case Qt::Key_End: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

}  // namespace quillmoor::dashboard

#include "moc_SalesDashboardView.cpp"
