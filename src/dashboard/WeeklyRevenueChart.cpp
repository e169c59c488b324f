/*
 * Paints the weekly revenue bars with their amount labels, and tells the inherited rise animation
 * how long it runs. setData compares only the revenue values of the old and new lists, so new data
 * with the same amounts does not restart the rise. paintEvent reads the timeline on every frame.
 * One spring scales every bar's height, and a separate ease-in per bar fades its amount in. Each
 * bar's colours come from the tier the chart rules give that day against the week's largest
 * revenue.
 */
#include "dashboard/WeeklyRevenueChart.h"

#include "dashboard/ChartData.h"
#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/charts/ChartAxes.h"
#include "ui/charts/ChartPainter.h"
#include "ui/charts/ChartTimeline.h"
#include "viewmodels/charts/ChartLabels.h"
#include "viewmodels/charts/DashboardChartRules.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quillmoor::dashboard {

namespace {
using namespace quillmoor::ui::charts;
// The bars start springing 0.1 s into the timeline. Amount labels begin at 0.5 s, each next one
// starts 0.05 s later, and each fades over 0.35 s.
constexpr double kWeeklyDelay = 0.1;
constexpr ui::Spring kSpring{0.7, 0.72};
constexpr double kLabelDelay = 0.5;
constexpr double kLabelStagger = 0.05;
constexpr double kLabelDuration = 0.35;

struct BarColors {
    QColor bottom;
    QColor top;
};

// Gradient colours per tier. High runs from 80 % purple at the bottom to green at the top, and
// middle from 60 % purple to full purple. Low, like any value the switch does not return for, runs
// from 30 % to 60 % purple.
BarColors tierColors(quillmoor::charts::BarTier tier) {
    const QColor purple = ui::toQColor(Theme::purple());
    switch (tier) {
    case quillmoor::charts::BarTier::high: return {ui::withOpacity(purple, 0.8), ui::toQColor(Theme::green())};
    case quillmoor::charts::BarTier::middle: return {ui::withOpacity(purple, 0.6), purple};
    case quillmoor::charts::BarTier::low: break;
    }
    return {ui::withOpacity(purple, 0.3), ui::withOpacity(purple, 0.6)};
}
}  // namespace

WeeklyRevenueChart::WeeklyRevenueChart(QWidget* parent) : RisingChart(parent) {}

void WeeklyRevenueChart::setData(const QList<WeeklyRevenue>& data) {
    const bool changed = revenues(data) != revenues(m_data);
    m_data = data;
    replayRiseIf(changed);
    update();
}

// The rise ends at the later of two points: the end of the bar spring, or the moment the last
// label has faded in. With seven days the labels end at 0.5 + 0.05 × 6 + 0.35 = 1.15 s. The max
// with 0 keeps an empty list from giving a negative stagger.
double WeeklyRevenueChart::riseLength() const {
    const double labels = kLabelDelay + kLabelStagger * std::max<qsizetype>(0, m_data.size() - 1) + kLabelDuration;
    return std::max(kWeeklyDelay + ChartTimeline::springLength(kSpring), labels);
}

void WeeklyRevenueChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double progress = timeline()->spring(kWeeklyDelay, kSpring);
    // largestRevenue only decides the colour tiers. The scale uses `highest`, the largest finite
    // revenue, with non-finite values counted as 0.
    const double largest = quillmoor::charts::largestRevenue(m_data);

    QStringList days;
    double highest = 0.0;
    for (const WeeklyRevenue& d : m_data) {
        days.append(d.day());
        highest = std::max(highest, finiteOrZero(d.revenue()));
    }
    // The value scale runs from ticks.min to ticks.max rather than to the raw maximum, so the
    // tallest bar ends at or below the rounded top of the scale.
    const quillmoor::charts::Ticks ticks = quillmoor::charts::niceTicks(0.0, highest, 4);
    CategoryAxis xAxis;
    xAxis.font = ui::Fonts::font(11);
    xAxis.color = ui::toQColor(Theme::textSecondary());
    const QFont amountFont = ui::Fonts::font(9, QFont::Medium);
    const double amountHeight = QFontMetricsF(amountFont).height();
    // Room above the tallest bar for its amount.
    QRectF plot = plotRect(QRectF(rect()), nullptr, &xAxis);
    // Lowering the plot top by one label height plus 4 leaves room for the tallest bar's amount
    // inside the widget.
    plot.setTop(plot.top() + amountHeight + 4.0);
    const quillmoor::charts::BandScale x(days, plot.left(), plot.right(), 0.3, 0.1);
    xAxis.labels = x.categories();
    const quillmoor::charts::LinearScale y(ticks.min, ticks.max, plot.bottom(), plot.top());
    paintCategoryAxis(painter, plot, x, xAxis);

    const QColor amountColor = ui::toQColor(Theme::textSecondary());
    for (int i = 0; i < m_data.size(); ++i) {
        const WeeklyRevenue& day = m_data[i];
        // Each bar's horizontal place comes from looking its day name up in the band scale.
        const int band = x.indexOf(day.day());
        const QRectF bar =
            quillmoor::charts::barRect(x.center(band), x.bandwidth(), y(0.0), y(finiteOrZero(day.revenue()) * progress));
        const BarColors colors = tierColors(quillmoor::charts::weeklyTier(day.revenue(), largest));
        paintBar(painter, bar, 6.0, verticalGradient(bar, colors.top, colors.bottom));

        // A label stays hidden until its own start time, for example 0.6 s for the third day (i =
        // 2).
        const double shown = timeline()->easeIn(kLabelDelay + kLabelStagger * i, kLabelDuration);
        if (shown > 0.0) {
            painter.save();
            painter.setOpacity(shown);
            // The label box is 20 wider than one step and sits 3 above the bar's current top, so
            // the amount rides up with the growing bar.
            const QRectF box(x.center(band) - x.step() / 2.0 - 10.0, bar.top() - 3.0 - amountHeight, x.step() + 20.0,
                             amountHeight);
            paintText(painter, box, Qt::AlignHCenter | Qt::AlignBottom, quillmoor::charts::thousandsLabel(day.revenue()),
                      amountFont, amountColor);
            painter.restore();
        }
    }
}

}  // namespace quillmoor::dashboard

#include "moc_WeeklyRevenueChart.cpp"
