#pragma once
// The figures the dashboard's charts derive from their data before drawing: the weekly bars' colour
// tier, the paged forecast's scale bound and peak, the granular forecast's summary, the forecast
// card's subtitle. Plain functions over the analytics records, no drawing.

#include "records/AnalyticsRecords.h"
#include "viewmodels/SeasonalForecast.h"

#include <QList>
#include <QString>

#include <optional>

namespace quillmoor::charts {

// Weekly revenue bars: the share r = revenue ÷ the week's largest revenue picks the gradient.
//   high   r > 0.8        purple 0.8 → green
//   middle 0.6 < r ≤ 0.8  purple 0.6 → purple
//   low    r ≤ 0.6        purple 0.3 → purple 0.6
// With a largest revenue of 0 or less, or a share that is not finite, the share counts as 0.
enum class BarTier { high, middle, low };
double weeklyShare(double revenue, double largest);
BarTier weeklyTier(double revenue, double largest);
// The largest revenue of the week (0 for none).
double largestRevenue(const QList<WeeklyRevenue>& data);

// The paged monthly forecast's scale over all of its points (actual and projected).
struct ForecastScale {
    double upperBound = 260.0;  // top of the y domain
    bool hasOutlier = false;    // one month runs far above the rest
    double peakActualRevenue = 0.0;
    QString peakActualMonth;
    // Axis values: i × upperBound / 4 for i = 0 … 4.
    QList<double> ticks() const;
};
// Values sorted descending (top, second): with two or more, an outlier when second > 0 and
// 3 × second < top, bound second × 1.4; otherwise top × 1.2. One value: top × 1.3. None: 260. A
// bound that is not finite or not above 0 becomes 260. Values that are not finite count as 0. The
// peak is the first actual point with the largest revenue.
ForecastScale forecastScale(const QList<MonthlyRevenue>& data);
inline constexpr double kNoDataBound = 260.0;

// Title of page `page` in the paged chart's menu: "Week 2  Jan – Jul" (empty names for an empty page).
QString forecastPageTitle(const QList<MonthlyRevenue>& data, int page, int pageSize = 7);
// The page menu's label: "Week 2 of 3".
QString forecastPageLabel(int currentPage, int pageCount);

// The granular forecast's summary figures.
struct GranularSummary {
    std::optional<ForecastDataPoint> latest;  // last history point
    std::optional<ForecastDataPoint> next;    // first projected point
    std::optional<ForecastDataPoint> peak;    // first projected point with the largest revenue
    qint64 ordersInPeriod = 0;                // sum of orderCount over the history points
    bool showsSummary() const { return latest && next; }
};
GranularSummary granularSummary(const QList<ForecastDataPoint>& data);

// The periods the forecast card announces per granularity: 7, 4, 3, 2.
int announcedPeriods(ForecastGranularity granularity);
// "Next 3 months projected".
QString forecastSubtitle(ForecastGranularity granularity);

}  // namespace quillmoor::charts
