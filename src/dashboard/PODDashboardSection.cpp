#include "dashboard/PODDashboardSection.h"

#include "dashboard/AdaptiveGrid.h"
#include "dashboard/AdaptiveHStack.h"
#include "dashboard/DashboardCard.h"
#include "dashboard/DashboardLogic.h"
#include "dashboard/DashboardMotion.h"
#include "dashboard/IndentedSeparator.h"
#include "dashboard/LoadingSkeletons.h"
#include "dashboard/PODKPICard.h"
#include "dashboard/PODRecentOrderRow.h"
#include "dashboard/PODStatusDonut.h"
#include "dashboard/PODTrendChart.h"
#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/FrameClock.h"
#include "ui/Reveal.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "ui/charts/ChartTimeline.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace quillmoor::dashboard {

namespace {

constexpr int kGap = 14;
constexpr int kChartHeight = 220;

QColor violet() { return ui::toQColor(Color::fromHex(u"#A78BFA")); }

// The section's header: the glowing box tile, the titles, and at the right a spinner (loading) or
// the live dot. It fades in and rises 8 points 0.04 s after it is first shown.
class SectionHeader final : public QWidget {
public:
    explicit SectionHeader(QWidget* parent) : QWidget(parent), m_timeline(new ui::charts::ChartTimeline(this)) {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedHeight(36);
        m_spinner = new ui::Spinner(this, 17, violet());
        m_spinner->hide();
        connect(m_timeline, &ui::charts::ChartTimeline::changed, this, [this] { applyEntrance(); });
        if (ui::Animations::enabled()) {
            m_effect = new ui::RevealEffect(this);
            setGraphicsEffect(m_effect);
            m_effect->setState(0.0, 8.0, 1.0);
        }
    }

    void setLoading(bool loading) {
        m_loading = loading;
        m_spinner->setVisible(loading);
        if (!loading)
            m_liveSince = ui::FrameClock::shared().now();  // a new dot: its pulse starts again
        update();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (m_timeline->isStarted())
            return;
        m_timeline->start(0.04 + ui::charts::ChartTimeline::springLength({0.5, 0.8}));
        if (ui::Animations::enabled()) {
            m_pulseSince = ui::FrameClock::shared().now() + 0.5;
            m_liveSince = ui::FrameClock::shared().now();
            m_ambient = true;
            repaintOnAmbientTicks(this);
        }
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const QSize s = m_spinner->sizeHint();
        m_spinner->move(width() - s.width() - 2, (height() - s.height()) / 2);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor purple = violet();
        const QRectF tile(0, (height() - 32) / 2.0, 32, 32);
        // Glow behind the tile: breathes between 0.08 and 0.22 opacity, blur 2 and 6, scale 1 and 1.3.
        double pulse = 0.0;
        const double since = ui::FrameClock::shared().now() - m_pulseSince;
        if (m_ambient && since > 0.0)
            pulse = ui::easeInOutValue(ui::autoreverse(since, 1.8));
        const double scale = mix(1.0, 1.3, pulse);
        const QRectF glow(tile.center() - QPointF(16 * scale, 16 * scale), QSizeF(32 * scale, 32 * scale));
        ui::paintShadow(p, glow, 8 * scale, ui::ShadowSpec{ui::withOpacity(purple, mix(0.08, 0.22, pulse)), mix(2.0, 6.0, pulse), QPointF()});
        p.fillPath(ui::roundedRectPath(tile, 8), ui::withOpacity(purple, 0.12));
        ui::Symbols::paint(p, tile, u"shippingbox.fill", purple, 14);

        const QFont title = ui::Fonts::font(16, QFont::Bold), subtitle = ui::Fonts::font(12);
        const QFontMetricsF tm(title), sm(subtitle);
        const double left = tile.right() + 10;
        const double width = std::max(0.0, this->width() - left - 30);
        double y = (height() - (tm.height() + 2 + sm.height())) / 2;
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRectF(left, y, width, tm.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Print on Demand"));
        y += tm.height() + 2;
        p.setFont(subtitle);
        p.setPen(ui::toQColor(Theme::textSecondary()));
        p.drawText(QRectF(left, y, width, sm.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Fulfillment analytics"));

        if (!m_loading) {
            // The live dot: 7 points, its halo swelling to 2.2× while fading, every 1.4 s.
            const QPointF c(this->width() - 2 - 8.5, height() / 2.0);
            double haloScale = 1.0, haloOpacity = 0.35;
            const double live = ui::FrameClock::shared().now() - m_liveSince;
            if (m_ambient && live > 0.0) {
                const double t = ui::easeOut().valueForProgress(std::fmod(live, 1.4) / 1.4);
                haloScale = mix(1.0, 2.2, t);
                haloOpacity = mix(0.35, 0.0, t);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withOpacity(purple, haloOpacity));
            p.drawEllipse(c, 3.5 * haloScale, 3.5 * haloScale);
            p.setBrush(purple);
            p.drawEllipse(c, 3.5, 3.5);
        }
    }

private:
    void applyEntrance() {
        if (!m_effect)
            return;
        if (!m_timeline->isRunning()) {
            setGraphicsEffect(nullptr);
            m_effect = nullptr;
            return;
        }
        const double a = m_timeline->spring(0.04, {0.5, 0.8});
        m_effect->setState(a, 8.0 * (1.0 - a), 1.0);
    }

    ui::charts::ChartTimeline* m_timeline;
    ui::RevealEffect* m_effect = nullptr;
    ui::Spinner* m_spinner;
    bool m_loading = false;
    bool m_ambient = false;
    double m_pulseSince = 0.0;
    double m_liveSince = 0.0;
};

// The failure text on a faint red band.
class ErrorBanner final : public QWidget {
public:
    explicit ErrorBanner(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setText(const QString& text) {
        m_text = text;
        updateGeometry();
        update();
    }
    const QString& text() const { return m_text; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::ceil(textRect(width).height())) + 16; }
    QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor red = ui::toQColor(Theme::red());
        p.fillPath(ui::roundedRectPath(QRectF(rect()), 10), ui::withOpacity(red, 0.1));
        const double icon = ui::Symbols::glyphPixelSize(13);
        ui::Symbols::paint(p, QRectF(16, (height() - icon) / 2.0, icon, icon), u"exclamationmark.circle.fill", red, 13);
        p.setFont(ui::Fonts::font(12));
        p.setPen(red);
        const QRectF text = textRect(width());
        p.drawText(QRectF(16 + icon + 8, 8, text.width(), height() - 16), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_text);
    }

private:
    QRectF textRect(int width) const {
        const double available = std::max(40.0, double(width - 32 - ui::Symbols::glyphPixelSize(13) - 8));
        return QFontMetricsF(ui::Fonts::font(12)).boundingRect(QRectF(0, 0, available, 1e6), Qt::TextWordWrap, m_text);
    }
    QString m_text;
};

}  // namespace

PODDashboardSection::PODDashboardSection(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);

    auto* header = new SectionHeader(this);
    m_header = header;
    column->addWidget(header);

    m_banner = new ErrorBanner(this);
    m_banner->hide();
    column->addWidget(m_banner);

    m_grid = new AdaptiveGrid(155, 260, kGap, 4, this);
    column->addWidget(m_grid);

    m_chartRow = new AdaptiveHStack(kGap, this);
    m_trendCard = new DashboardCard(QStringLiteral("Order Trend"), QStringLiteral("Monthly volume + forecast"), violet(), 0.3);
    m_statusCard = new DashboardCard(QStringLiteral("Status Mix"), QStringLiteral("Current breakdown"), ui::toQColor(Theme::pink()), 0.36);
    m_chartRow->addWidget(m_trendCard);
    m_chartRow->addWidget(m_statusCard);
    column->addWidget(m_chartRow);

    m_recentCard = new DashboardCard(QStringLiteral("Recent POD Orders"), QStringLiteral("Latest 5 orders"), ui::toQColor(Theme::green()), 0.42);
    column->addWidget(m_recentCard);

    rebuildGrid();
    rebuildCharts();
    rebuildRecent();
}

PODTrendChart* PODDashboardSection::trendChart() const { return qobject_cast<PODTrendChart*>(m_trendCard->content()); }

PODStatusDonut* PODDashboardSection::statusDonut() const { return qobject_cast<PODStatusDonut*>(m_statusCard->content()); }

void PODDashboardSection::setKpis(const PODKPIs& kpis) {
    if (kpis == m_kpis)
        return;
    m_kpis = kpis;
    if (m_loading)
        return;
    // The cards stay; a new figure shows at once, without a count-up.
    const QList<QWidget*> cells = m_grid->cells();
    if (cells.size() != 4)
        return rebuildGrid();
    static_cast<PODKPICard*>(cells[0])->setValue(kpis.totalOrders);
    static_cast<PODKPICard*>(cells[0])->setSub(inProgressText(kpis.inProgress));
    static_cast<PODKPICard*>(cells[1])->setValue(kpis.delivered);
    static_cast<PODKPICard*>(cells[1])->setSub(deliveryRateText(kpis.deliveryRate));
    static_cast<PODKPICard*>(cells[3])->setValue(kpis.inProgress);
    // The third card shows a text; a new text is a new card.
    const QString days = fulfillDaysText(kpis.avgFulfillDays);
    if (static_cast<PODKPICard*>(cells[2])->data().displayText != days)
        rebuildGrid();
}

void PODDashboardSection::setTrendData(const QList<PODMonthlyTrend>& data) {
    m_trend = data;
    if (auto* chart = trendChart())
        chart->setData(data);
}

void PODDashboardSection::setStatusBuckets(const QList<PODStatusBucket>& buckets) {
    m_buckets = buckets;
    if (auto* donut = statusDonut())
        donut->setBuckets(buckets);
}

void PODDashboardSection::setRecentOrders(const QList<PrintondemandOrder>& orders) {
    m_orders = orders;
    if (!m_loading)
        rebuildRecent();
}

void PODDashboardSection::setLoading(bool loading) {
    static_cast<SectionHeader*>(m_header)->setLoading(loading);
    if (loading == m_loading)
        return;
    m_loading = loading;
    rebuildGrid();
    rebuildCharts();
    rebuildRecent();
}

void PODDashboardSection::setError(const std::optional<QString>& error) {
    m_error = error;
    static_cast<ErrorBanner*>(m_banner)->setText(error.value_or(QString()));
    m_banner->setVisible(error.has_value());
}

void PODDashboardSection::rebuildGrid() {
    m_grid->clear();
    if (m_loading) {
        for (int i = 0; i < 4; ++i)
            m_grid->addWidget(new PODKPICardSkeleton(i * 0.06));
        return;
    }
    using Data = PODKPICard::Data;
    m_grid->addWidget(new PODKPICard(Data{QStringLiteral("\U0001F4E6"), QStringLiteral("POD Orders"), m_kpis.totalOrders, std::nullopt,
                                          inProgressText(m_kpis.inProgress), violet(), 0.08}));
    m_grid->addWidget(new PODKPICard(Data{QStringLiteral("\u2705"), QStringLiteral("Delivered"), m_kpis.delivered, std::nullopt,
                                          deliveryRateText(m_kpis.deliveryRate), ui::toQColor(Theme::green()), 0.14}));
    m_grid->addWidget(new PODKPICard(Data{QStringLiteral("\u23F1\uFE0F"), QStringLiteral("Avg Fulfill"), std::nullopt,
                                          fulfillDaysText(m_kpis.avgFulfillDays), QStringLiteral("creation \u2192 delivery"),
                                          ui::toQColor(Theme::pink()), 0.2}));
    m_grid->addWidget(new PODKPICard(Data{QStringLiteral("\U0001F69A"), QStringLiteral("In Transit"), m_kpis.inProgress, std::nullopt,
                                          QStringLiteral("pending fulfillment"), ui::toQColor(Theme::purple()), 0.26}));
}

void PODDashboardSection::rebuildCharts() {
    QWidget* trend = nullptr;
    QWidget* status = nullptr;
    if (m_loading) {
        trend = new ChartSkeleton(violet());
        status = new ChartSkeleton(ui::toQColor(Theme::pink()));
    } else {
        auto* chart = new PODTrendChart;
        chart->setData(m_trend);
        trend = chart;
        auto* donut = new PODStatusDonut;
        donut->setBuckets(m_buckets);
        status = donut;
    }
    trend->setFixedHeight(kChartHeight);
    status->setFixedHeight(kChartHeight);
    m_trendCard->setContent(trend);
    m_statusCard->setContent(status);
}

void PODDashboardSection::rebuildRecent() {
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    if (m_loading) {
        for (int i = 0; i < 4; ++i) {
            rows->addWidget(new OrderRowSkeleton(i * 0.05));
            if (i < 3)
                rows->addWidget(new IndentedSeparator(52, list));
        }
    } else if (m_orders.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("No orders yet"), list);
        empty->setObjectName(QStringLiteral("podNoOrders"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setFont(ui::Fonts::font(13));
        QPalette palette = empty->palette();
        palette.setColor(QPalette::WindowText, ui::toQColor(Theme::textTertiary()));
        empty->setPalette(palette);
        empty->setContentsMargins(0, 24, 0, 24);
        rows->addWidget(empty);
    } else {
        for (int i = 0; i < m_orders.size(); ++i) {
            rows->addWidget(new PODRecentOrderRow(m_orders[i], i * 0.06));
            if (i < m_orders.size() - 1)
                rows->addWidget(new IndentedSeparator(52, list));
        }
    }
    m_recentCard->setContent(list);
}

}  // namespace quillmoor::dashboard
