/*
 * Derives the numbers the dashboard charts need before drawing. weeklyShare measures a bar against
 * largestRevenue to pick its weeklyTier. forecastScale sorts revenues to choose a y bound with
 * headroom, cutting the axis below a single dominant month, and separately finds the peak actual
 * month. Page titles use Paging, so they name the same slice the chart shows. granularSummary and
 * forecastSubtitle describe the granular forecast.
 */
#include "viewmodels/charts/DashboardChartRules.h"

#include "viewmodels/charts/ChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace quillmoor::charts {

double weeklyShare(double revenue, double largest) {
    if (!(largest > 0.0) || !std::isfinite(largest))
        return 0.0;
    // Shares above 1 or below 0 pass through unchanged. 900 of 1000 is 0.9, which is high; exactly
    // 0.8 is middle.
    const double share = revenue / largest;
    return std::isfinite(share) ? share : 0.0;
}

BarTier weeklyTier(double revenue, double largest) {
    const double r = weeklyShare(revenue, largest);
    if (r > 0.8)
        return BarTier::high;
    if (r > 0.6)
        return BarTier::middle;
    return BarTier::low;
}

double largestRevenue(const QList<WeeklyRevenue>& data) {
    double largest = 0.0;
    // The first day is always taken, so a week of only negative revenues yields its largest
    // negative value rather than 0.
    bool first = true;
    for (const WeeklyRevenue& day : data) {
        if (first || day.revenue() > largest)
            largest = day.revenue();
        first = false;
    }
    return largest;
}

QList<double> ForecastScale::ticks() const {
    QList<double> values;
    for (int i = 0; i <= 4; ++i)
        values.append(i * upperBound / 4.0);
    return values;
}

ForecastScale forecastScale(const QList<MonthlyRevenue>& data) {
    ForecastScale scale;
    QList<double> values;
    values.reserve(data.size());
    for (const MonthlyRevenue& point : data)
        values.append(std::isfinite(point.revenue()) ? point.revenue() : 0.0);
    // After a descending sort, top and second are the two largest values.
    std::sort(values.begin(), values.end(), std::greater<double>());
    if (values.size() >= 2) {
        const double top = values[0];
        const double second = values[1];
        // For 1000 and 200, 3 × 200 is below 1000, so this is an outlier and the bound is 280,
        // leaving the top value above the domain. For 300 and 200, the bound is 360.
        scale.hasOutlier = second > 0.0 && 3.0 * second < top;
        scale.upperBound = scale.hasOutlier ? second * 1.4 : top * 1.2;
    } else if (values.size() == 1) {
        scale.upperBound = values[0] * 1.3;
    } else {
        scale.upperBound = kNoDataBound;
    }
    // Data that is all zero or negative lands here and gets the fixed bound.
    if (!(scale.upperBound > 0.0) || !std::isfinite(scale.upperBound))
        scale.upperBound = kNoDataBound;

    bool found = false;
    for (const MonthlyRevenue& point : data) {
        if (point.isProjected())
            continue;
        // The strict comparison keeps the earliest of equal peaks. With no actual points, the peak
        // stays 0 with an empty month.
        if (!found || point.revenue() > scale.peakActualRevenue) {
            scale.peakActualRevenue = point.revenue();
            scale.peakActualMonth = point.month();
            found = true;
        }
    }
    return scale;
}

QString forecastPageTitle(const QList<MonthlyRevenue>& data, int page, int pageSize) {
    const Paging paging{int(data.size()), pageSize};
    const int first = paging.pageStart(page);
    const int end = paging.pageEnd(page);
    QString from;
    QString to;
    // A page past the data leaves both names empty, so the title reads "Week N   – ".
    if (first < end) {
        from = data[first].month();
        to = data[end - 1].month();
    }
    return QStringLiteral("Week %1  %2 \u2013 %3").arg(page + 1).arg(from, to);
}

QString forecastPageLabel(int currentPage, int pageCount) {
    // An empty series still reads "Week 1 of 1".
    return QStringLiteral("Week %1 of %2").arg(currentPage + 1).arg(std::max(pageCount, 1));
}

GranularSummary granularSummary(const QList<ForecastDataPoint>& data) {
    GranularSummary summary;
    for (const ForecastDataPoint& point : data) {
        if (point.isProjected()) {
            // Input order matters here: next and peak keep the earliest projected point that
            // qualifies, while latest is overwritten until it holds the last history point.
            if (!summary.next)
                summary.next = point;
            if (!summary.peak || point.revenue() > summary.peak->revenue())
                summary.peak = point;
        } else {
            summary.latest = point;
            summary.ordersInPeriod += point.orderCount();
        }
    }
    return summary;
}

int announcedPeriods(ForecastGranularity granularity) {
    switch (granularity) {
    case ForecastGranularity::day: return 7;
    case ForecastGranularity::week: return 4;
    case ForecastGranularity::month: return 3;
    case ForecastGranularity::year: return 2;
    }
    // This is reached only for a value outside the four enumerators.
    return 0;
}

QString forecastSubtitle(ForecastGranularity granularity) {
    // The plural is formed by lowercasing the raw value and appending "s".
    return QStringLiteral("Next %1 %2s projected").arg(announcedPeriods(granularity)).arg(rawValue(granularity).toLower());
}

}  // namespace quillmoor::charts
