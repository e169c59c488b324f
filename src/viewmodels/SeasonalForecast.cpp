/*
 * Maps ForecastGranularity to its raw text, calendar unit and period counts, and carries out
 * OrderAnalyticsEngine's seasonal forecast. forecastHistory sums the engine's rows into the last
 * historyLength periods, ending with the period that holds the clock's now. projectedPoints takes
 * a weighted average of those revenues, favouring recent periods. It then extends that average
 * projectionLength periods ahead, scaling each step by a seasonal factor and 1% compound growth.
 * Each operation computes the period start of every row once, index-aligned with m_rows, and
 * builds one PeriodLabeller for all its labels.
 */
#include "viewmodels/SeasonalForecast.h"

#include "viewmodels/OrderAnalyticsEngine.h"

#include <QHash>
#include <QTimeZone>

#include <cmath>
#include <map>

namespace quillmoor {

// Year and any value outside the four cases fall out of the switch and return "Year".
QString rawValue(ForecastGranularity granularity) {
    switch (granularity) {
    case ForecastGranularity::day:
        return QStringLiteral("Day");
    case ForecastGranularity::week:
        return QStringLiteral("Week");
    case ForecastGranularity::month:
        return QStringLiteral("Month");
    case ForecastGranularity::year:
        break;
    }
    return QStringLiteral("Year");
}

template <>
std::optional<ForecastGranularity> fromRaw<ForecastGranularity>(QStringView text) {
    // Matching is exact and case-sensitive, so "month" yields nullopt while "Month" yields month.
    for (ForecastGranularity granularity : allCases<ForecastGranularity>()) {
        if (text == rawValue(granularity))
            return granularity;
    }
    return std::nullopt;
}

template <>
const QList<ForecastGranularity>& allCases<ForecastGranularity>() {
    static const QList<ForecastGranularity> cases{ForecastGranularity::day, ForecastGranularity::week,
                                                  ForecastGranularity::month, ForecastGranularity::year};
    return cases;
}

Calendar::Unit calendarComponent(ForecastGranularity granularity) {
    switch (granularity) {
    case ForecastGranularity::day:
        return Calendar::Unit::day;
    case ForecastGranularity::week:
        return Calendar::Unit::weekOfYear;
    case ForecastGranularity::month:
        return Calendar::Unit::month;
    case ForecastGranularity::year:
        break;
    }
    return Calendar::Unit::year;
}

// The number of past periods shown and averaged, for example six months including the current one.
int historyLength(ForecastGranularity granularity) {
    switch (granularity) {
    case ForecastGranularity::day:
        return 14;
    case ForecastGranularity::week:
        return 8;
    case ForecastGranularity::month:
        return 6;
    case ForecastGranularity::year:
        break;
    }
    return 3;
}

int projectionLength(ForecastGranularity granularity) {
    switch (granularity) {
    case ForecastGranularity::day:
        return 7;
    case ForecastGranularity::week:
        return 4;
    case ForecastGranularity::month:
        return 3;
    case ForecastGranularity::year:
        break;
    }
    return 2;
}

// Hashes the raw text, so the hash agrees with rawValue equality.
size_t qHash(ForecastGranularity granularity, size_t seed) noexcept { return ::qHash(rawValue(granularity), seed); }

// Each point gets a fresh random id, so two points with equal figures are still distinct.
ForecastDataPoint::ForecastDataPoint(QString label, double revenue, qint64 orderCount, bool isProjected, QDateTime date)
    : m_id(QUuid::createUuid()),
      m_label(std::move(label)),
      m_revenue(revenue),
      m_orderCount(orderCount),
      m_isProjected(isProjected),
      m_date(std::move(date)) {}

// The seasonal forecast steps of OrderAnalyticsEngine.

namespace {

// Bucket keys and projected dates are milliseconds; points carry them as UTC date-times.
QDateTime instant(qint64 msecs) { return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()); }

// Week has no pattern; PeriodLabeller builds its label from the week number instead.
QString labelPattern(ForecastGranularity granularity) {
    switch (granularity) {
    case ForecastGranularity::day:
        return QStringLiteral("EEE d");
    case ForecastGranularity::month:
        return QStringLiteral("MMM yy");
    case ForecastGranularity::year:
        return QStringLiteral("yyyy");
    case ForecastGranularity::week:
        break;
    }
    return QString();
}

}  // namespace

QDateTime OrderAnalyticsEngine::periodStart(const QDateTime& date, Calendar::Unit unit) const {
    return m_calendar.startOf(unit, date);
}

// Labels the periods of one granularity; one formatter serves all the labels of one operation.
class OrderAnalyticsEngine::PeriodLabeller {
public:
    PeriodLabeller(const Calendar& calendar, ForecastGranularity granularity)
        : m_calendar(calendar) {
        if (granularity != ForecastGranularity::week)
            m_formatter.emplace(calendar, labelPattern(granularity));
    }
    QString label(const QDateTime& date) const {
        if (!m_formatter)
            return QStringLiteral("W") + QString::number(m_calendar.component(Calendar::Component::weekOfYear, date));
        return m_formatter->format(date);
    }

private:
    const Calendar& m_calendar;
    std::optional<DateFormatter> m_formatter;
};

QString OrderAnalyticsEngine::periodLabel(const QDateTime& date, ForecastGranularity granularity) const {
    return PeriodLabeller(m_calendar, granularity).label(date);
}

// Weight k is k/(n(n+1)/2), so the weights sum to 1 and the latest period weighs most. For month,
// n=6 gives a divisor of 21 and weights 1/21 to 6/21. The integer division is exact because n(n+1)
// is even.
QList<double> OrderAnalyticsEngine::forecastWeights(ForecastGranularity granularity) {
    const int length = historyLength(granularity);
    const double divisor = double(length * (length + 1) / 2);
    QList<double> weights;
    weights.reserve(length);
    for (int k = 1; k <= length; ++k)
        weights.append(double(k) / divisor);
    return weights;
}

// Aligns the tails of both lists. Three values against six month weights use the weights 4/21,
// 5/21 and 6/21.
double OrderAnalyticsEngine::weightedAverage(const QList<double>& values, const QList<double>& weights) {
    const qsizetype n = std::min(values.size(), weights.size());
    const qsizetype valueOffset = values.size() - n;
    const qsizetype weightOffset = weights.size() - n;
    double sum = 0.0;
    for (qsizetype i = 0; i < n; ++i)
        sum += values[valueOffset + i] * weights[weightOffset + i];
    return sum;
}

// Returns one period start per row, in m_rows order; callers index it alongside m_rows.
std::vector<qint64> OrderAnalyticsEngine::periodStartsOfOrders(Calendar::Unit unit) const {
    PeriodLookup lookup(m_calendar, unit);
    std::vector<qint64> starts;
    starts.reserve(m_rows.size());
    for (const Row& row : m_rows)
        starts.push_back(lookup.startOf(row.createdAt));
    return starts;
}

QList<ForecastDataPoint> OrderAnalyticsEngine::forecastHistory(ForecastGranularity granularity) const {
    const Calendar::Unit unit = calendarComponent(granularity);
    const int length = historyLength(granularity);
    // The window ends at the start of the period holding the clock's now.
    const qint64 anchor = m_calendar.startOfMsecs(unit, nowMsecs(*m_clock));

    struct Bucket {
        double revenue = 0.0;
        qint64 count = 0;
    };
    std::map<qint64, Bucket> buckets;
    // Pre-creates empty buckets so periods without orders still appear with zero revenue. A step
    // whose date cannot be computed is dropped, giving fewer points. std::map keeps the keys
    // ascending, so history is chronological.
    for (int k = -(length - 1); k <= 0; ++k) {
        if (const std::optional<qint64> key = m_calendar.addingMsecs(unit, k, anchor))
            buckets[*key] = Bucket{};
    }
    const std::vector<qint64> starts = periodStartsOfOrders(unit);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Rows whose period lies outside the window are not counted.
        const auto bucket = buckets.find(starts[i]);
        if (bucket == buckets.end())
            continue;
        bucket->second.revenue += m_rows[i].total;
        bucket->second.count += 1;
    }

    const PeriodLabeller labeller(m_calendar, granularity);
    QList<ForecastDataPoint> history;
    history.reserve(qsizetype(buckets.size()));
    for (const auto& [key, bucket] : buckets) {
        const QDateTime date = instant(key);
        history.append(ForecastDataPoint(labeller.label(date), bucket.revenue, bucket.count, false, date));
    }
    return history;
}

QList<ForecastDataPoint> OrderAnalyticsEngine::projectedPoints(const QList<ForecastDataPoint>& history,
                                                               ForecastGranularity granularity) const {
    if (history.isEmpty())
        return {};
    QList<double> revenues;
    revenues.reserve(history.size());
    for (const ForecastDataPoint& point : history)
        revenues.append(point.revenue());
    const double base = weightedAverage(revenues, forecastWeights(granularity));
    // An all-zero history, a negative sum or a non-finite base projects nothing.
    if (!(base > 0.0) || !std::isfinite(base))
        return {};

    const Calendar::Unit unit = calendarComponent(granularity);
    const QDateTime& lastDate = history.constLast().date();
    // Projection steps count from the last history period, or from now if that date is invalid.
    const qint64 last = lastDate.isValid() ? lastDate.toMSecsSinceEpoch() : nowMsecs(*m_clock);
    const std::vector<qint64> starts = periodStartsOfOrders(unit);
    const PeriodLabeller labeller(m_calendar, granularity);
    QList<ForecastDataPoint> projected;
    for (int step = 1; step <= projectionLength(granularity); ++step) {
        const std::optional<qint64> date = m_calendar.addingMsecs(unit, step, last);
        if (!date)
            continue;
        // For example, base 1000, factor 1.2 and step 2 give 1000 × 1.2 × 1.0201 = 1224.12.
        const double revenue = (seasonalFactor(*date, granularity, starts) * base) * std::pow(1.01, step);
        const QDateTime when = instant(*date);
        projected.append(ForecastDataPoint(labeller.label(when), revenue, 0, true, when));
    }
    return projected;
}

// Computes the period starts itself; projectedPoints passes precomputed starts to the other
// overload instead.
double OrderAnalyticsEngine::seasonalFactor(const QDateTime& date, ForecastGranularity granularity) const {
    return seasonalFactor(date.isValid() ? date.toMSecsSinceEpoch() : nowMsecs(*m_clock), granularity,
                          periodStartsOfOrders(calendarComponent(granularity)));
}

double OrderAnalyticsEngine::seasonalFactor(qint64 date, ForecastGranularity granularity,
                                            const std::vector<qint64>& periodStarts) const {
    // If the date a year back cannot be computed, the factor is neutral.
    const std::optional<qint64> yearAgo = m_calendar.addingMsecs(Calendar::Unit::year, -1, date);
    if (!yearAgo)
        return 1.0;

    // Orders of the trailing year: yearAgo <= createdAt < date.
    double trailing = 0.0;
    bool anyTrailing = false;
    for (const Row& row : m_rows) {
        if (*yearAgo <= row.createdAt && row.createdAt < date) {
            trailing += row.total;
            anyTrailing = true;
        }
    }
    // Without any order in the trailing year there is nothing to compare against, so the factor
    // stays 1.0.
    if (!anyTrailing)
        return 1.0;
    // Divides the trailing year's revenue by the history length, not by the periods in a year. For
    // example, 12000 at month granularity gives 2000.
    const double baseline = trailing / double(historyLength(granularity));

    // Orders of the period that held the date one year earlier.
    const qint64 samePeriod = m_calendar.startOfMsecs(calendarComponent(granularity), *yearAgo);
    double same = 0.0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (periodStarts[i] == samePeriod)
            same += m_rows[i].total;
    }

    if (!(baseline > 0.0) || !std::isfinite(baseline))
        return 1.0;
    const double factor = same / baseline;
    // Clamps the factor to the range 0.5 to 2.0. With a baseline of 2000, a year-ago total of 6000
    // gives 3, returned as 2.0, and a total of 0 gives 0.5.
    if (!(factor > 0.5))
        return 0.5;  // also for a factor that is not a number
    return std::min(factor, 2.0);
}

}  // namespace quillmoor
