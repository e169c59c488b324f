/*
 * Paints monthly revenue as a smooth area and line that rise under an ease-out lasting 1 s after a
 * 0.15 s delay. setData compares only the revenue values and replays the rise when they differ, so
 * any other change just repaints. paintEvent builds an axis stepped in thousands from the largest
 * revenue, lays out the plot, and draws the axes even for an empty list before returning.
 */
#include "dashboard/RevenueTrendChart.h"

#include "dashboard/ChartData.h"
#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/charts/ChartAxes.h"
#include "ui/charts/ChartPainter.h"
#include "ui/charts/ChartTimeline.h"
#include "viewmodels/charts/ChartLabels.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace quillmoor::dashboard {

namespace {
using namespace quillmoor::ui::charts;
constexpr double kTrendDelay = 0.15;
constexpr double kTrendDuration = 1.0;
}  // namespace

RevenueTrendChart::RevenueTrendChart(QWidget* parent) : RisingChart(parent) {}

void RevenueTrendChart::setData(const QList<MonthlyRevenue>& data) {
    // replayRiseIf restarts the rise only if the chart has already appeared; before that, a change
    // just waits for the first show.
    const bool changed = revenues(data) != revenues(m_data);
    m_data = data;
    replayRiseIf(changed);
    update();
}

double RevenueTrendChart::riseLength() const { return kTrendDelay + kTrendDuration; }

void RevenueTrendChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double progress = timeline()->easeOut(kTrendDelay, kTrendDuration);

    double largest = 0.0;
    QStringList months;
    for (const MonthlyRevenue& m : m_data) {
        // Revenue passes through finiteOrZero both here and when plotted, so the axis and the
        // points see the same values.
        largest = std::max(largest, finiteOrZero(m.revenue()));
        months.append(m.month());
    }
    // Labels read whole thousands ("$12k"): ticks step by whole thousands.
    const ValueAxis yAxis = dashboardValueAxis(largest, 1000.0, quillmoor::charts::thousandsLabel);
    CategoryAxis xAxis;
    xAxis.font = ui::Fonts::font(11);
    xAxis.color = ui::toQColor(Theme::textSecondary());

    // This unit-range scale only supplies the labels that plotRect measures before the real scale
    // exists.
    const quillmoor::charts::BandScale categories(months, 0.0, 1.0);
    xAxis.labels = categories.categories();
    const QRectF plot = plotRect(QRectF(rect()).adjusted(0.0, 2.0, -4.0, -2.0), &yAxis, &xAxis);
    // Rebuilt over the plot width once the axes' space is known.
    const quillmoor::charts::BandScale x(months, plot.left(), plot.right(), 0.0, 0.0);
    const quillmoor::charts::LinearScale y(yAxis.domainMin(), yAxis.domainMax(), plot.bottom(), plot.top());
    paintValueAxis(painter, plot, y, yAxis);
    paintCategoryAxis(painter, plot, x, xAxis);
    // The axes and grid show even with no months; only the marks are skipped.
    if (m_data.isEmpty())
        return;

    QList<QPointF> points;
    points.reserve(m_data.size());
    for (const MonthlyRevenue& m : m_data)
        points.append(QPointF(x.center(x.indexOf(m.month())), y(finiteOrZero(m.revenue()) * progress)));

    const QColor green = ui::toQColor(Theme::green());
    // The gradient runs from the highest point (smallest y) down to the baseline, so its strongest
    // tint follows the current peak as the line rises.
    double top = y(0.0);
    for (const QPointF& p : points)
        top = std::min(top, p.y());
    QLinearGradient fill(0.0, top, 0.0, y(0.0));
    fill.setColorAt(0.0, ui::withOpacity(green, 0.28));
    fill.setColorAt(1.0, ui::withOpacity(green, 0.04));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The area goes first so that the line and the dots are drawn over it.
    painter.drawPath(smoothAreaPath(points, y(0.0)));

    painter.setPen(linePen(green, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(smoothLinePath(points));
    for (const QPointF& p : points)
        paintPoint(painter, p, 40.0, green);
}

}  // namespace quillmoor::dashboard

#include "moc_RevenueTrendChart.cpp"
