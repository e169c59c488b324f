/*
 * Paints monthly print-on-demand order counts as rounded bars, with a dashed polyline through the
 * months that are not projected, all scaled by a spring rise read from the RisingChart timeline.
 * paintEvent finds the largest count to build a whole-number value axis, reserves room at the top
 * for the legend drawn by paintLegend, and builds a band scale from the plot rect the axes leave.
 * Bars and line points are multiplied by the same rise factor, so they grow together from the zero
 * baseline. setData stores the list and repaints but never calls replayRiseIf.
 */
#include "dashboard/PODTrendChart.h"

#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/charts/ChartAxes.h"
#include "ui/charts/ChartPainter.h"
#include "ui/charts/ChartTimeline.h"
#include "viewmodels/charts/ChartLabels.h"
#include "viewmodels/charts/ChartScales.h"

#include <QPainter>

#include <algorithm>

namespace quillmoor::dashboard {

namespace {
using namespace quillmoor::ui::charts;
using quillmoor::charts::BandScale;
using quillmoor::charts::LinearScale;

// The spring starts 0.15 s after the rise begins; riseLength adds this delay to the spring's
// length so the timeline runs until the spring has settled.
constexpr double kRiseDelay = 0.15;
constexpr ui::Spring kRise{0.7, 0.75};

// Every mark uses this one colour and only the opacity varies: 0.35 marks projected months in both
// the bars and the legend swatch.
QColor violet(double opacity = 1.0) { return ui::withOpacity(ui::toQColor(Color::fromHex(u"#A78BFA")), opacity); }

// The legend at the top right: "Actual" and "Projected" swatches; returns its height.
double paintLegend(QPainter& painter, const QRectF& rect) {
    const QFont font = ui::Fonts::font(9);
    const QColor text = ui::toQColor(Theme::textTertiary());
    struct Item {
        QString label;
        QColor swatch;
    };
    const Item items[] = {{QStringLiteral("Actual"), violet()}, {QStringLiteral("Projected"), violet(0.35)}};
    const double height = 12.0;
    const double top = rect.top() + 4.0;
    double x = rect.right() - 8.0;
    // Items are laid out right to left from 8 points inside the right edge, so Projected sits at
    // the corner and Actual lands to its left.
    for (int i = 1; i >= 0; --i) {
        const double labelWidth = textWidth(font, items[i].label);
        x -= labelWidth;
        paintText(painter, QRectF(x, top, labelWidth + 1.0, height), Qt::AlignLeft | Qt::AlignVCenter, items[i].label,
                  font, text);
        // Leaves a 4-point gap before the label, then steps back over the 10-point swatch to reach
        // its left edge.
        x -= 4.0 + 10.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(items[i].swatch);
        painter.drawRoundedRect(QRectF(x, top + (height - 6.0) / 2.0, 10.0, 6.0), 2.0, 2.0);
        // Another 10 points separate this swatch from the next item's label.
        x -= 10.0;
    }
    // The returned height includes the 4-point top inset, 16 in total; the caller adds 6 more
    // before the plot begins.
    return height + 4.0;
}
}  // namespace

PODTrendChart::PODTrendChart(QWidget* parent) : RisingChart(parent) {}

void PODTrendChart::setData(const QList<PODMonthlyTrend>& data) {
    // New counts are taken directly; the rise plays only once per chart.
    m_data = data;
    update();
}

double PODTrendChart::riseLength() const { return kRiseDelay + ui::charts::ChartTimeline::springLength(kRise); }

void PODTrendChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    if (m_data.isEmpty()) {
        paintEmptyState(painter, bounds, QStringLiteral("chart.bar"), QStringLiteral("No data yet"));
        return;
    }
    // One rise factor, read from the shared timeline on each repaint, scales every bar and every
    // line point alike.
    const double rise = timeline()->spring(kRiseDelay, kRise);

    qint64 largest = 0;
    QStringList months;
    for (const PODMonthlyTrend& m : m_data) {
        largest = std::max(largest, m.orderCount());
        months.append(m.month());
    }
    // Counts: ticks step by whole orders.
    const ValueAxis yAxis = dashboardValueAxis(double(largest), 1.0, quillmoor::charts::integerText);
    CategoryAxis xAxis;
    xAxis.font = ui::Fonts::font(10);
    xAxis.color = ui::toQColor(Theme::textTertiary());

    // Padding 8 left, right and bottom; the legend overlays the top right corner.
    const QRectF framed = bounds.adjusted(8.0, 0.0, -8.0, -8.0);
    const double legendHeight = paintLegend(painter, bounds);
    const QRectF area = framed.adjusted(0.0, legendHeight + 6.0, 0.0, 0.0);
    // This unit-range band scale only supplies the category labels, which plotRect needs to
    // measure the axis before the real scale can be built.
    const BandScale x(months, 0.0, 1.0);
    xAxis.labels = x.categories();
    const QRectF plot = plotRect(area, &yAxis, &xAxis);
    // Rebuilt over the plot's actual width once the axes' space is known.
    const BandScale bands(months, plot.left(), plot.right(), 0.35, 0.1);
    // Maps the domain onto pixels upside down (domainMin at plot.bottom, domainMax at plot.top),
    // so larger counts reach higher.
    const LinearScale y(yAxis.domainMin(), yAxis.domainMax(), plot.bottom(), plot.top());

    paintValueAxis(painter, plot, y, yAxis);
    paintCategoryAxis(painter, plot, bands, xAxis);

    for (const PODMonthlyTrend& m : m_data) {
        const int index = bands.indexOf(m.month());
        const double value = double(m.orderCount()) * rise;
        const QRectF bar = quillmoor::charts::barRect(bands.center(index), bands.bandwidth(), y(0.0), y(value));
        paintBar(painter, bar, 4.0, violet(m.isProjected() ? 0.35 : 1.0));
    }

    QList<QPointF> line;
    // Only actual months feed the line, so projected bars stand without a connecting segment; if
    // every month is projected the list stays empty and no line is drawn.
    for (const PODMonthlyTrend& m : m_data) {
        if (!m.isProjected())
            line.append(QPointF(bands.center(bands.indexOf(m.month())), y(double(m.orderCount()) * rise)));
    }
    if (!line.isEmpty()) {
        painter.setPen(dashedPen(violet(0.5), 1.5, 4.0, 3.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(polylinePath(line));
        // Each actual month also gets a point mark on the dashed line, in the same half-opacity
        // colour.
        for (const QPointF& p : line)
            paintPoint(painter, p, 20.0, violet(0.5));
    }
}

}  // namespace quillmoor::dashboard

#include "moc_PODTrendChart.cpp"
