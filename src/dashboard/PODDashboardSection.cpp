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
#include "dashboard/RevealVeil.h"
#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/FrameClock.h"
#include "ui/PaintCache.h"
#include "ui/Presence.h"
#include "ui/Reveal.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "ui/charts/ChartTimeline.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace quillmoor::dashboard {

namespace {

constexpr int kGap = 14;
constexpr int kChartHeight = 220;
// Placeholders and content swap under this spring: the leaving view fades out while the new one
// fades in (cards and rows entering on their own).
constexpr ui::Spring kSwap{0.45, 0.8};

QColor violet() { return ui::toQColor(Color::fromHex(u"#A78BFA")); }

// The breathing glow behind the header's tile at a pulse amount (0 at rest … 1 at its widest): from
// opacity 0.08, blur 2 and scale 1 to opacity 0.22, blur 6 and scale 1.3. One picture per step, kept.
constexpr double kGlowReach = 16 * 1.3 + 10.0;  // half the tile at its widest, and blurMargin(6)

void paintGlow(QPainter& p, QPointF centre, double pulse) {
    static AmbientFrames glows(kGlowReach, [](QPainter& glow, double amount) {
        const double a = std::max(amount, 0.0);
        const double scale = mix(1.0, 1.3, a);
        ui::paintShadow(glow, QRectF(-16 * scale, -16 * scale, 32 * scale, 32 * scale), 8 * scale,
                        ui::ShadowSpec{ui::withOpacity(violet(), mix(0.08, 0.22, a)), mix(2.0, 6.0, a), QPointF()});
    });
    glows.paint(p, centre, pulse);
}

// The tile over the glow: the box symbol on violet at 12 %, corner radius 8.
void paintTile(QPainter& p, QPointF centre) {
    static AmbientFrames tiles(16.0, [](QPainter& tile, double) {
        const QRectF r(-16, -16, 32, 32);
        tile.fillPath(ui::roundedRectPath(r, 8), ui::withOpacity(violet(), 0.12));
        ui::Symbols::paint(tile, r, u"shippingbox.fill", violet(), 14);
    });
    tiles.paint(p, centre, -1.0);
}

class HeaderGlow;

// The section's header: the glowing box tile, the titles, and at the right a spinner (loading) or
// the live dot. It fades in and rises 8 points 0.04 s after it is first shown. The glow behind the
// tile reaches well past the header's 36 points: it is drawn beneath the section by a HeaderGlow on
// the section's parent, so it fades out whole (a section without a parent draws it itself, cut at
// its edges).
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

    // The glow's pulse now: 0 at rest … 1 at its widest.
    double glowPulse() const {
        const double since = ui::FrameClock::shared().now() - m_pulseSince;
        return m_ambient && since > 0.0 ? ui::easeInOutValue(ui::autoreverse(since, 1.8)) : 0.0;
    }
    // How far the entrance has come: its opacity, and how far below its place the header still is.
    double entranceOpacity() const { return m_effect ? m_effect->opacity() : 1.0; }
    double entranceOffset() const { return m_effect ? m_effect->offsetY() : 0.0; }
    QRectF tileRect() const { return QRectF(0, (height() - 32) / 2.0, 32, 32); }
    QWidget* glowWidget() const;

protected:
    void showEvent(QShowEvent* event) override;

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const QSize s = m_spinner->sizeHint();
        m_spinner->move(width() - s.width() - 2, (height() - s.height()) / 2);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF tile = tileRect();
        if (!m_glow)
            paintGlow(p, tile.center(), glowPulse());
        paintTile(p, tile.center());

        // The titles, laid out once.
        m_titles.paint(p, *this, {}, [this](QPainter& layer) { paintTitles(layer); });

        if (!m_loading) {
            // The live dot: 7 points, its halo swelling to 2.2× while fading, every 1.4 s.
            static AmbientFrames dots(3.5 * 2.2, [](QPainter& dot, double progress) {
                const double t = progress < 0.0 ? 0.0 : ui::easeOut().valueForProgress(progress);
                dot.setPen(Qt::NoPen);
                dot.setBrush(ui::withOpacity(violet(), mix(0.35, 0.0, t)));
                dot.drawEllipse(QPointF(0, 0), 3.5 * mix(1.0, 2.2, t), 3.5 * mix(1.0, 2.2, t));
                dot.setBrush(violet());
                dot.drawEllipse(QPointF(0, 0), 3.5, 3.5);
            });
            const double live = ui::FrameClock::shared().now() - m_liveSince;
            dots.paint(p, liveDotCentre(), m_ambient && live > 0.0 ? std::fmod(live, 1.4) / 1.4 : -1.0);
        }
    }

private:
    QPointF liveDotCentre() const { return QPointF(width() - 2 - 8.5, height() / 2.0); }
    QRect glowArea() const {
        const double reach = kGlowReach + 1.0;
        return QRectF(tileRect().center() - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).toAlignedRect();
    }
    QRect liveDotArea() const {
        const double reach = 3.5 * 2.2 + 1.0;
        return QRectF(liveDotCentre() - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).toAlignedRect();
    }

    void paintTitles(QPainter& p) const {
        const QFont title = ui::Fonts::font(16, QFont::Bold), subtitle = ui::Fonts::font(12);
        const QFontMetricsF tm(title), sm(subtitle);
        const double left = tileRect().right() + 10;
        const double width = std::max(0.0, this->width() - left - 30);
        double y = (height() - (tm.height() + 2 + sm.height())) / 2;
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRectF(left, y, width, tm.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Print on Demand"));
        y += tm.height() + 2;
        p.setFont(subtitle);
        p.setPen(ui::toQColor(Theme::textSecondary()));
        p.drawText(QRectF(left, y, width, sm.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Fulfillment analytics"));
    }

    void applyEntrance();

    ui::charts::ChartTimeline* m_timeline;
    ui::PaintCache m_titles;
    ui::RevealEffect* m_effect = nullptr;
    ui::Spinner* m_spinner;
    HeaderGlow* m_glow = nullptr;
    bool m_loading = false;
    bool m_ambient = false;
    double m_pulseSince = 0.0;
    double m_liveSince = 0.0;
};

// The header's glow, on the section's parent just beneath the section: it follows the tile (the
// section's moves, the header's entrance) and fades with the header and with the section's veil.
class HeaderGlow final : public QWidget {
public:
    HeaderGlow(SectionHeader* header, QWidget* section)
        : QWidget(section->parentWidget()), m_header(header), m_section(section) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        const int side = int(2 * std::ceil(kGlowReach + 1.0));
        resize(side, side);
        for (QObject* child : parentWidget()->children()) {
            auto* veil = qobject_cast<RevealVeil*>(child);
            if (veil && veil->element() == section)
                m_veil = veil;
        }
        header->installEventFilter(this);
        section->installEventFilter(this);
        follow();
    }

    // Puts the glow under the tile, where the header is now.
    void follow() {
        if (!m_header || !m_section)
            return;
        const QPointF centre = m_header->mapTo(parentWidget(), m_header->tileRect().center().toPoint()) +
                               QPointF(0, m_header->entranceOffset());
        move(int(std::lround(centre.x() - width() / 2.0)), int(std::lround(centre.y() - height() / 2.0)));
        setVisible(m_section->isVisible() && m_header->isVisible());
        stackUnder(m_section);
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            if (watched == m_header || watched == m_section)
                follow();
            break;
        default: break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        if (!m_header)
            return;
        const double opacity = m_header->entranceOpacity() * (m_veil ? m_veil->progress() : 1.0);
        if (opacity <= 0.0)
            return;
        QPainter p(this);
        p.setOpacity(opacity);
        paintGlow(p, QPointF(width() / 2.0, height() / 2.0), m_header->glowPulse());
    }

private:
    QPointer<SectionHeader> m_header;
    QPointer<QWidget> m_section;
    QPointer<RevealVeil> m_veil;
};

QWidget* SectionHeader::glowWidget() const { return m_glow; }

void SectionHeader::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_timeline->isStarted())
        return;
    // The glow goes beneath the section, on its parent, where it has room to fade out whole.
    if (QWidget* section = parentWidget(); section && section->parentWidget())
        m_glow = new HeaderGlow(this, section);
    m_timeline->start(0.04 + ui::charts::ChartTimeline::springLength({0.5, 0.8}));
    if (ui::Animations::enabled()) {
        m_pulseSince = ui::FrameClock::shared().now() + 0.5;
        m_liveSince = ui::FrameClock::shared().now();
        m_ambient = true;
        // Only the glow and the live dot move.
        if (m_glow)
            repaintOnAmbientTicks(m_glow);
        repaintOnAmbientTicks(this, [this] { return m_glow ? liveDotArea() : glowArea().united(liveDotArea()); });
    }
}

void SectionHeader::applyEntrance() {
    if (!m_effect)
        return;
    if (!m_timeline->isRunning()) {
        setGraphicsEffect(nullptr);
        m_effect = nullptr;
    } else {
        const double a = m_timeline->spring(0.04, {0.5, 0.8});
        m_effect->setState(a, 8.0 * (1.0 - a), 1.0);
    }
    if (m_glow)
        m_glow->follow();
}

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

QWidget* PODDashboardSection::headerGlow() const { return static_cast<SectionHeader*>(m_header)->glowWidget(); }
double PODDashboardSection::headerGlowPulse() const { return static_cast<SectionHeader*>(m_header)->glowPulse(); }

PODDashboardSection::PODDashboardSection(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The KPI cards' shadows spread past the cards: their grid keeps the gaps above and below it
    // inside itself (and the section's side room, if any), where the shadows have room.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_above = new QVBoxLayout;
    m_above->setSpacing(kGap);
    column->addLayout(m_above);

    auto* header = new SectionHeader(this);
    m_header = header;
    m_above->addWidget(header);

    m_banner = new ErrorBanner(this);
    m_banner->hide();
    m_above->addWidget(m_banner);
    // The banner slides in from (out to) the top edge while fading.
    m_bannerPresence = new ui::Presence(m_banner, ui::PresenceLook{true, 1.0, 0.35, ui::easeInOut()});

    m_grid = new AdaptiveGrid(155, 260, kGap, this);
    column->addWidget(m_grid);

    m_below = new QVBoxLayout;
    m_below->setSpacing(kGap);
    column->addLayout(m_below);
    m_chartRow = new AdaptiveHStack(kGap, this);
    m_trendCard = new DashboardCard(QStringLiteral("Order Trend"), QStringLiteral("Monthly volume + forecast"), violet(), 0.3);
    m_statusCard = new DashboardCard(QStringLiteral("Status Mix"), QStringLiteral("Current breakdown"), ui::toQColor(Theme::pink()), 0.36);
    m_chartRow->addWidget(m_trendCard);
    m_chartRow->addWidget(m_statusCard);
    m_below->addWidget(m_chartRow);

    m_recentCard = new DashboardCard(QStringLiteral("Recent POD Orders"), QStringLiteral("Latest 5 orders"), ui::toQColor(Theme::green()), 0.42);
    m_below->addWidget(m_recentCard);
    setSideRoom(0);

    rebuildGrid();
    rebuildCharts();
    rebuildRecent();
}

void PODDashboardSection::setSideRoom(int room) {
    m_above->setContentsMargins(room, 0, room, 0);
    m_below->setContentsMargins(room, 0, room, 0);
    m_grid->setBleed(QMargins(room, kGap, room, kGap));
}

PODTrendChart* PODDashboardSection::trendChart() const { return qobject_cast<PODTrendChart*>(m_trendCard->content()); }

PODStatusDonut* PODDashboardSection::statusDonut() const { return qobject_cast<PODStatusDonut*>(m_statusCard->content()); }

void PODDashboardSection::setKpis(const PODKPIs& kpis) {
    if (kpis == m_kpis)
        return;
    m_kpis = kpis;
    if (m_loading)
        return;
    // The cards stay (no second entrance or count-up); a new figure springs and rolls into place.
    const QList<QWidget*> cells = m_grid->cells();
    if (cells.size() != 4)
        return rebuildGrid();
    static_cast<PODKPICard*>(cells[0])->setValue(kpis.totalOrders);
    static_cast<PODKPICard*>(cells[0])->setSub(inProgressText(kpis.inProgress));
    static_cast<PODKPICard*>(cells[1])->setValue(kpis.delivered);
    static_cast<PODKPICard*>(cells[1])->setSub(deliveryRateText(kpis.deliveryRate));
    static_cast<PODKPICard*>(cells[2])->setDisplayText(fulfillDaysText(kpis.avgFulfillDays));
    static_cast<PODKPICard*>(cells[3])->setValue(kpis.inProgress);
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
    // The leaving views fade out over their places while the new ones come in.
    FadingPicture::cover(m_grid, kSwap);
    for (DashboardCard* card : {m_trendCard, m_statusCard, m_recentCard})
        FadingPicture::cover(card->content(), kSwap);
    rebuildGrid();
    rebuildCharts();
    rebuildRecent();
    // The new views fade in where they are seen; elsewhere they are simply there when scrolled to.
    const QColor surface = ui::toQColor(Theme::surface());
    for (DashboardCard* card : {m_trendCard, m_statusCard, m_recentCard})
        if (isSeen(card))
            RevealVeil::attach(card->content(), 0.0, kSwap, surface);
}

void PODDashboardSection::setError(const std::optional<QString>& error) {
    m_error = error;
    if (error)
        static_cast<ErrorBanner*>(m_banner)->setText(*error);  // a leaving banner keeps its text
    m_bannerPresence->setShown(error.has_value());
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

#include "moc_PODDashboardSection.cpp"
