/*
 * Lays out and paints the forecast chart, and turns press-and-drag into a period selection. Every
 * geometry query and every paintEvent rebuild a Layout from the current width and m_data through
 * layout(), so the size hints, scales and test rects agree with what is painted. plottedPoints
 * scales each revenue by the rise fraction from the inherited timeline. amountLabels and
 * paintEvent share those points, so the capsule rects match the painted ones. A selection lives in
 * m_selected while dragging; after release it moves to m_fading while m_fade eases to 0, which
 * drives the enlarged symbol, the guide and the tooltip.
 */
#include "dashboard/GranularForecastChart.h"

#include "dashboard/ChartData.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/charts/ChartAxes.h"
#include "ui/charts/ChartPainter.h"
#include "ui/charts/ChartTimeline.h"
#include "viewmodels/charts/ChartLabels.h"
#include "viewmodels/charts/DashboardChartRules.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::dashboard {

namespace {
using namespace quillmoor::ui::charts;
// sizeHint and layout() must use the same spacing and summary height, or the fixed widget height
// would not match where the blocks are placed.
constexpr double kBlockSpacing = 16.0;
constexpr double kSummaryHeight = 50.0;

using ui::amber;
using ui::purple;
// Axis ticks, summary figures, capsules and the tooltip all format amounts through this helper, so
// they read alike.
QString money(double value) { return QStringLiteral("$") + charts::compactAmount(value); }

// The legend row is the 10-point medium font's line height, but never less than 12.
double legendHeight() { return std::max(12.0, QFontMetricsF(ui::Fonts::font(10, QFont::Medium)).height()); }
}  // namespace

// Geometry for one widget width: the summary, chart and legend rows, the plot inside the chart
// after axis room, both axes, and the scales that map categories and amounts to pixels.
struct GranularForecastChart::Layout {
    QRectF summary;  // empty when the summary row is not shown
    QRectF chart;
    QRectF plot;
    QRectF legend;
    ValueAxis yAxis;
    CategoryAxis xAxis;
    charts::BandScale x;
    charts::LinearScale y;
};

// m_fade is parented to the widget, and each change of its value repaints. The vertical policy is
// fixed because the height comes only from sizeHint.
GranularForecastChart::GranularForecastChart(QWidget* parent)
    : RisingChart(parent), m_fade(new ui::AnimatedValue(0.0, this)) {
    connect(m_fade, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GranularForecastChart::setData(const QList<ForecastDataPoint>& data, ForecastGranularity granularity) {
    // On the first call m_hasData is still false, so the first data never triggers a rise here; it
    // keeps the default 0.2 delay and 1.1 duration.
    const bool granularityChanged = m_hasData && granularity != m_granularity;
    m_hasData = true;
    m_data = data;
    m_granularity = granularity;
    if (granularityChanged && appeared()) {
        // The new series rise from the baseline, with a shorter curve than the first appearance.
        m_riseDelay = 0.1;
        // These shorter values stay in place for every later rise, because nothing restores the
        // defaults.
        m_riseDuration = 0.9;
        startRise();
    }
    // The summary row can appear or vanish with new data, which changes sizeHint's height.
    updateGeometry();
    update();
}

// For example, 0.2 + 1.1 = 1.3 for the first appearance, and 0.1 + 0.9 = 1.0 after a granularity
// change.
double GranularForecastChart::riseLength() const { return m_riseDelay + m_riseDuration; }

bool GranularForecastChart::showsSummary() const { return charts::granularSummary(m_data).showsSummary(); }

QStringList GranularForecastChart::summaryTitles() const {
    if (!showsSummary())
        return {};
    // Returns an empty list exactly when summaryValues does, since both depend on the same
    // showsSummary test.
    return {QStringLiteral("Latest"), QStringLiteral("Next ") + rawValue(m_granularity), QStringLiteral("Peak")};
}

QStringList GranularForecastChart::summaryValues() const {
    const charts::GranularSummary s = charts::granularSummary(m_data);
    if (!s.showsSummary())
        return {};
    // latest, next and peak are dereferenced only after showsSummary() has held.
    return {money(s.latest->revenue()), money(s.next->revenue()), money(s.peak->revenue())};
}

QString GranularForecastChart::ordersInPeriodText() const {
    const qint64 orders = charts::granularSummary(m_data).ordersInPeriod;
    // Zero or negative counts give empty text, and paintLegend then omits the right-hand note.
    return orders > 0 ? QString::number(orders) + QStringLiteral(" orders in period") : QString();
}

QSize GranularForecastChart::sizeHint() const {
    // For example, with the summary and a 12-point legend: 50 + 16 + 240 + 16 + 12 = 334.
    const double summary = showsSummary() ? kSummaryHeight + kBlockSpacing : 0.0;
    return {520, int(std::ceil(summary + kChartHeight + kBlockSpacing + legendHeight()))};
}

// The height cannot shrink below the preferred one, because the vertical size policy is fixed.
QSize GranularForecastChart::minimumSizeHint() const { return {240, sizeHint().height()}; }

GranularForecastChart::Layout GranularForecastChart::layout() const {
    Layout l;
    double top = 0.0;
    if (showsSummary()) {
        l.summary = QRectF(0.0, 0.0, width(), kSummaryHeight);
        top = kSummaryHeight + kBlockSpacing;
    }
    l.chart = QRectF(0.0, top, width(), kChartHeight);
    l.legend = QRectF(0.0, l.chart.bottom() + kBlockSpacing, width(), legendHeight());

    // Non-finite revenues count as zero; with empty data or no positive revenue, largest stays 0.
    double largest = 0.0;
    QStringList labels;
    for (const ForecastDataPoint& p : m_data) {
        largest = std::max(largest, finiteOrZero(p.revenue()));
        labels.append(p.label());
    }
    l.yAxis = dashboardValueAxis(largest, 1.0, money);
    l.xAxis.font = ui::Fonts::font(10);
    l.xAxis.color = ui::toQColor(Theme::textSecondary());
    // plotRect takes the axes' room out of the chart rectangle.
    l.plot = plotRect(l.chart, &l.yAxis, &l.xAxis);
    // Room above the top for the projected amounts.
    l.plot.setTop(l.plot.top() + 14.0);
    // The band scale is built after the plot top has moved. The axis takes its labels from the
    // scale, so the painted labels and the bands match.
    l.x = charts::BandScale(labels, l.plot.left(), l.plot.right(), 0.0, 0.0);
    l.xAxis.labels = l.x.categories();
    // The domain minimum maps to the plot bottom and the maximum to the top, so larger amounts sit
    // higher (smaller y).
    l.y = charts::LinearScale(l.yAxis.domainMin(), l.yAxis.domainMax(), l.plot.bottom(), l.plot.top());
    return l;
}

QRectF GranularForecastChart::plotArea() const { return layout().plot; }

// Uses the same plot, scale, axis and chart rectangles that paintEvent passes to
// paintCategoryAxis.
QList<QRectF> GranularForecastChart::periodLabelRects() const {
    const Layout l = layout();
    QList<QRectF> rects;
    for (const PlacedLabel& label : placeCategoryLabels(l.plot, l.x, l.xAxis, l.chart))
        rects.append(label.rect);
    return rects;
}

QList<QRectF> GranularForecastChart::amountLabelRects() const {
    const Layout l = layout();
    // Uses the same rise computation as paintEvent, so the rects are those of the current frame.
    const double rise = timeline()->easeOut(m_riseDelay, m_riseDuration);
    QList<QRectF> rects;
    for (const AmountLabel& label : amountLabels(l, plottedPoints(l, rise), rise))
        rects.append(label.capsule);
    return rects;
}

QList<QPointF> GranularForecastChart::plottedPoints(const Layout& l, double rise) const {
    QList<QPointF> points;
    for (const ForecastDataPoint& p : m_data)
        points.append(QPointF(l.x.center(l.x.indexOf(p.label())), l.y(finiteOrZero(p.revenue()) * rise)));
    return points;
}

QList<GranularForecastChart::AmountLabel> GranularForecastChart::amountLabels(const Layout& l, const QList<QPointF>& points,
                                                                              double rise) const {
    QList<AmountLabel> labels;
    // Written as a negation so that a NaN rise also yields no labels.
    if (!(rise > 0.0))
        return labels;
    // The held point shows at full emphasis; otherwise the released point shows at m_fade's
    // current value.
    const std::optional<ForecastDataPoint>& shown = m_selected ? m_selected : m_fading;
    const double emphasis = m_selected ? 1.0 : m_fade->value();
    const QFont font = ui::Fonts::font(9, QFont::DemiBold);
    const double height = QFontMetricsF(font).height() + 4.0;
    for (int i = 0; i < m_data.size() && i < points.size(); ++i) {
        const ForecastDataPoint& p = m_data[i];
        if (!p.isProjected())
            continue;
        // Each symbol's area is 35, and the shown point's grows by up to 45. The capsule's bottom
        // sits 4 above the symbol's top edge, so enlarging a symbol lifts its capsule.
        const double area = 35.0 + (shown && shown->id() == p.id() ? 45.0 * emphasis : 0.0);
        const double w = textWidth(font, money(p.revenue())) + 12.0;
        QRectF capsule(points[i].x() - w / 2.0, points[i].y() - pointDiameter(area) / 2.0 - 4.0 - height, w, height);
        // Centred over its point, unless that would cut it at an edge of the chart.
        if (capsule.right() > l.chart.right())
            capsule.moveRight(l.chart.right());
        // The left clamp runs after the right one, so a capsule wider than the chart keeps its
        // left edge at the chart's left. Only the top is clamped vertically.
        if (capsule.left() < l.chart.left())
            capsule.moveLeft(l.chart.left());
        if (capsule.top() < l.chart.top())
            capsule.moveTop(l.chart.top());
        labels.append({i, capsule});
    }
    return labels;
}

std::optional<double> GranularForecastChart::categoryCenter(const QString& label) const {
    const Layout l = layout();
    // A negative index means the label is not a category of the current layout.
    const int index = l.x.indexOf(label);
    if (index < 0)
        return std::nullopt;
    return l.x.center(index);
}

// Picks the first data point whose label matches the band under x. An x outside every band leaves
// the selection unchanged.
void GranularForecastChart::selectAt(double x) {
    const Layout l = layout();
    const std::optional<int> index = l.x.indexAt(x);
    if (!index)
        return;
    const QString& category = l.x.categories()[*index];
    std::optional<ForecastDataPoint> point;
    for (const ForecastDataPoint& p : m_data) {
        if (p.label() == category) {
            point = p;
            break;
        }
    }
    // A change is a gain or loss of a selection, or a different id. The signal fires only then,
    // but the widget repaints on every call.
    const bool changed = point.has_value() != m_selected.has_value() || (point && m_selected && point->id() != m_selected->id());
    m_selected = point;
    if (point)
        m_fade->setValue(1.0);
    if (changed)
        Q_EMIT selectedPointChanged();
    update();
}

void GranularForecastChart::mousePressEvent(QMouseEvent* event) {
    // Presses other than left, or outside the chart rectangle, go to QWidget's default handling
    // and start no drag.
    if (event->button() != Qt::LeftButton || !layout().chart.contains(event->position()))
        return QWidget::mousePressEvent(event);
    // While m_dragging is set, moves keep selecting even after the pointer leaves the chart.
    m_dragging = true;
    selectAt(event->position().x());
    event->accept();
}

void GranularForecastChart::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    selectAt(event->position().x());
    event->accept();
}

void GranularForecastChart::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release that ends a drag started here clears the selection.
    if (!m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    if (m_selected) {
        // The guide, the tooltip and the enlarged symbol fade out.
        m_fading = m_selected;
        m_selected.reset();
        m_fade->animateTo(0.0, 0.3, ui::easeOut());
        Q_EMIT selectedPointChanged();
    }
    update();
    event->accept();
}

// Draws up to three tinted cards from left to right, 20 apart and vertically centred in the row.
// Each card is as wide as its wider text plus 12 on each side, and 8 + title + 2 + value + 8 tall.
// colors[i] matches the Latest, Next and Peak order.
void GranularForecastChart::paintSummary(QPainter& painter, const QRectF& row) {
    const QStringList titles = summaryTitles();
    const QStringList values = summaryValues();
    const QColor colors[] = {purple(), amber(), ui::toQColor(Theme::green())};
    const QFont titleFont = ui::Fonts::font(10);
    const QFont valueFont = ui::Fonts::font(15, QFont::Bold, ui::FontDesign::Rounded);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double valueHeight = QFontMetricsF(valueFont).height();
    const double height = 8.0 + titleHeight + 2.0 + valueHeight + 8.0;
    double x = row.left() + 4.0;
    for (int i = 0; i < titles.size() && i < values.size(); ++i) {
        const double w = 12.0 + std::max(textWidth(titleFont, titles[i]), textWidth(valueFont, values[i])) + 12.0;
        const QRectF card(x, row.top() + (row.height() - height) / 2.0, w, height);
        painter.setPen(QPen(ui::withOpacity(colors[i], 0.2), 1.0));
        painter.setBrush(ui::withOpacity(colors[i], 0.1));
        // The half-point inset keeps the 1-point stroke inside the card.
        painter.drawPath(ui::roundedRectPath(card.adjusted(0.5, 0.5, -0.5, -0.5), 10.0));
        paintText(painter, QRectF(card.left() + 12.0, card.top() + 8.0, w - 24.0 + 1.0, titleHeight),
                  Qt::AlignLeft | Qt::AlignVCenter, titles[i], titleFont, ui::toQColor(Theme::textTertiary()));
        paintText(painter, QRectF(card.left() + 12.0, card.top() + 8.0 + titleHeight + 2.0, w - 24.0 + 1.0, valueHeight),
                  Qt::AlignLeft | Qt::AlignVCenter, values[i], valueFont, colors[i]);
        x = card.right() + 20.0;
    }
}

// The legend is a solid purple dash for Actual, three short amber dashes for Projected, and the
// orders note right-aligned 4 from the edge.
void GranularForecastChart::paintLegend(QPainter& painter, const QRectF& row) {
    const QFont font = ui::Fonts::font(10, QFont::Medium);
    const QColor text = ui::toQColor(Theme::textSecondary());
    const double cy = row.center().y();
    double x = row.left() + 4.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(purple());
    painter.drawRoundedRect(QRectF(x, cy - 1.0, 16.0, 2.0), 1.0, 1.0);
    x += 16.0 + 5.0;
    const QString actual = QStringLiteral("Actual");
    paintText(painter, QRectF(x, row.top(), textWidth(font, actual) + 1.0, row.height()),
              Qt::AlignLeft | Qt::AlignVCenter, actual, font, text);
    x += textWidth(font, actual) + 16.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(amber());
    for (int i = 0; i < 3; ++i)
        painter.drawRoundedRect(QRectF(x + i * 7.0, cy - 1.0, 5.0, 2.0), 1.0, 1.0);
    // 19 spans three 5-point dashes with two 2-point gaps, followed by the 5-point gap before the
    // text.
    x += 19.0 + 5.0;
    const QString projected = QStringLiteral("Projected");
    paintText(painter, QRectF(x, row.top(), textWidth(font, projected) + 1.0, row.height()),
              Qt::AlignLeft | Qt::AlignVCenter, projected, font, text);
    const QString orders = ordersInPeriodText();
    if (!orders.isEmpty())
        paintText(painter, row.adjusted(0.0, 0.0, -4.0, 0.0), Qt::AlignRight | Qt::AlignVCenter, orders, font,
                  ui::toQColor(Theme::textTertiary()));
}

// Stacks the label, the value (amber when projected, else purple), the orders line when there is
// at least one order, and a Projected badge. Width is the widest row, with 12 extra for the badge,
// plus 10 on each side. Height is the row heights, plus 4 per badge, 4 between rows and 10 at top
// and bottom: rows 13 and 18 tall give 13 + 18 + 4 + 20 = 55. The box hangs from the anchor,
// centred on it, then is clamped left and then right.
void GranularForecastChart::paintTooltip(QPainter& painter, const ForecastDataPoint& point, QPointF anchor,
                                         const QRectF& bounds) {
    const QFont labelFont = ui::Fonts::font(10, QFont::DemiBold);
    const QFont valueFont = ui::Fonts::font(14, QFont::Bold, ui::FontDesign::Rounded);
    const QFont ordersFont = ui::Fonts::font(10);
    const QFont badgeFont = ui::Fonts::font(9, QFont::DemiBold);
    const QString value = money(point.revenue());
    const QString orders = point.orderCount() >= 1 ? QString::number(point.orderCount()) + QStringLiteral(" orders")
                                                   : QString();
    struct Row {
        QString text;
        QFont font;
        QColor color;
        bool badge = false;
    };
    QList<Row> rows{{point.label(), labelFont, ui::toQColor(Theme::textSecondary())},
                    {value, valueFont, point.isProjected() ? amber() : purple()}};
    if (!orders.isEmpty())
        rows.append({orders, ordersFont, ui::toQColor(Theme::textTertiary())});
    if (point.isProjected())
        rows.append({QStringLiteral("Projected"), badgeFont, amber(), true});
    double w = 0.0;
    double h = 0.0;
    for (const Row& r : rows) {
        w = std::max(w, textWidth(r.font, r.text) + (r.badge ? 12.0 : 0.0));
        h += QFontMetricsF(r.font).height() + (r.badge ? 4.0 : 0.0);
    }
    h += 4.0 * (rows.size() - 1) + 20.0;
    w += 20.0;
    QRectF box(anchor.x() - w / 2.0, anchor.y(), w, h);
    if (box.left() < bounds.left())
        box.moveLeft(bounds.left());
    if (box.right() > bounds.right())
        box.moveRight(bounds.right());
    ui::paintShadow(painter, box, 10.0, ui::ShadowSpec{ui::black(0.3), 8.0, QPointF(0.0, 4.0)});
    ui::CardStyle style;
    style.fill = ui::toQColor(Theme::surface());
    style.stroke = ui::toQColor(Theme::hairline());
    style.cornerRadius = 10.0;
    ui::paintCard(painter, box, style);
    double y = box.top() + 10.0;
    for (const Row& r : rows) {
        const double rh = QFontMetricsF(r.font).height();
        if (r.badge) {
            const QRectF capsule(box.left() + 10.0, y, textWidth(r.font, r.text) + 12.0, rh + 4.0);
            paintCapsule(painter, capsule, amber(0.15));
            paintText(painter, capsule, Qt::AlignCenter, r.text, r.font, r.color);
            // The badge advances by its padded height plus the usual 4-point gap.
            y += rh + 4.0 + 4.0;
        } else {
            paintText(painter, QRectF(box.left() + 10.0, y, w - 20.0 + 1.0, rh), Qt::AlignLeft | Qt::AlignVCenter,
                      r.text, r.font, r.color);
            y += rh + 4.0;
        }
    }
}

void GranularForecastChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout l = layout();
    const double rise = timeline()->easeOut(m_riseDelay, m_riseDuration);
    // The summary, axes and legend are painted even with no data; the return below skips only the
    // series.
    if (!l.summary.isEmpty())
        paintSummary(painter, l.summary);
    paintValueAxis(painter, l.plot, l.y, l.yAxis);
    paintCategoryAxis(painter, l.plot, l.x, l.xAxis, l.chart);
    paintLegend(painter, l.legend);
    if (m_data.isEmpty())
        return;

    const std::optional<ForecastDataPoint>& shown = m_selected ? m_selected : m_fading;
    const double emphasis = m_selected ? 1.0 : m_fade->value();
    const QList<QPointF> points = plottedPoints(l, rise);
    QList<bool> projected;
    for (const ForecastDataPoint& p : m_data)
        projected.append(p.isProjected());
    // One smoothed series in data order: solid purple between history periods (over the area), amber
    // dashed into and along the projection.
    const double base = l.y(0.0);
    QList<bool> history;
    for (bool p : projected)
        history.append(!p);
    const SplitSeries series = splitSmoothSeries(points, history, base);
    // The gradient runs from the highest plotted point (smallest y) down to the baseline, so the
    // fill stays proportionate as the series rises.
    double top = base;
    for (const QPointF& p : points)
        top = std::min(top, p.y());
    QLinearGradient fill(0.0, top, 0.0, base);
    fill.setColorAt(0.0, purple(0.22));
    fill.setColorAt(1.0, Qt::transparent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(series.area);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen(purple(), 2.5));
    painter.drawPath(series.solid);
    painter.setPen(dashedPen(amber(), 2.0, 6.0, 4.0));
    painter.drawPath(series.dashed);

    for (int i = 0; i < m_data.size(); ++i) {
        const ForecastDataPoint& p = m_data[i];
        const bool isShown = shown && shown->id() == p.id();
        // Uses the same area formula as amountLabels, so capsules clear the enlarged symbol.
        const double area_ = 35.0 + (isShown ? 45.0 * emphasis : 0.0);
        paintPoint(painter, points[i], area_, p.isProjected() ? amber() : purple());
    }
    const QFont labelFont = ui::Fonts::font(9, QFont::DemiBold);
    for (const AmountLabel& label : amountLabels(l, points, rise)) {
        painter.save();
        // The capsules fade in with the rise, with opacity clamped to 0…1.
        painter.setOpacity(std::clamp(rise, 0.0, 1.0));
        paintCapsule(painter, label.capsule, amber(0.15));
        paintText(painter, label.capsule, Qt::AlignCenter, money(m_data[label.index].revenue()), labelFont, amber());
        painter.restore();
    }

    // The guide and tooltip are drawn only while emphasis is above 0. m_fading stays set after the
    // fade, but nothing is drawn then. The tooltip hangs from the chart top over the band centre
    // and stays within the chart.
    if (shown && emphasis > 0.0) {
        const int index = l.x.indexOf(shown->label());
        if (index >= 0) {
            painter.save();
            painter.setOpacity(std::clamp(emphasis, 0.0, 1.0));
            const double cx = l.x.center(index);
            paintVerticalRule(painter, cx, l.plot.top(), l.plot.bottom(),
                              dashedPen(ui::toQColor(Theme::hairline()), 1.0, 4.0, 4.0));
            paintTooltip(painter, *shown, QPointF(cx, l.chart.top()), l.chart);
            painter.restore();
        }
    }
}

}  // namespace quillmoor::dashboard

#include "moc_GranularForecastChart.cpp"
