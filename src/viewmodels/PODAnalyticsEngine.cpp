/*
 * Computes dashboard figures from a fixed list of print-on-demand orders: totals and delivery
 * rate, per-status counts with colours, a six-month order count with a three-month projection, and
 * the five newest orders. The engine keeps the orders, a clock and a calendar given at
 * construction. Every query only reads them, so the queries can be called in any order and any
 * number of times. An invalid date counts as epoch zero throughout.
 */
#include "viewmodels/PODAnalyticsEngine.h"

#include "records/Theme.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmoor {

namespace {

// An invalid date becomes 0 ms, so it sorts and groups as the epoch instead of failing.
qint64 msecsOf(const QDateTime& date) { return date.isValid() ? date.toMSecsSinceEpoch() : 0; }

// Rounds half away from zero; a value that is not finite or lies outside the integer range gives 0
// or the nearest bound, never undefined behaviour.
qint64 roundedCount(double value) {
    if (!std::isfinite(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (rounded <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

}  // namespace

PODStatusBucket::PODStatusBucket(QString label, qint64 count, Color color)
    : m_id(QUuid::createUuid()), m_label(std::move(label)), m_count(count), m_color(color) {}

PODMonthlyTrend::PODMonthlyTrend(QString month, qint64 orderCount, bool isProjected)
    : m_id(QUuid::createUuid()), m_month(std::move(month)), m_orderCount(orderCount), m_isProjected(isProjected) {}

PODAnalyticsEngine::PODAnalyticsEngine(QList<PrintondemandOrder> orders, std::shared_ptr<const Clock> clock,
                                       Calendar calendar)
    : m_orders(std::move(orders)), m_clock(clock ? std::move(clock) : Clock::system()), m_calendar(std::move(calendar)) {}

PODKPIs PODAnalyticsEngine::kpis() const {
    QList<PrintondemandOrder> delivered;
    for (const PrintondemandOrder& order : m_orders) {
        if (order.status == PrintondemandOrderStatus::delivered)
            delivered.append(order);
    }
    PODKPIs result;
    result.totalOrders = m_orders.size();
    result.delivered = delivered.size();
    // Every order that is not delivered counts as in progress, whatever its other status.
    result.inProgress = result.totalOrders - result.delivered;
    // With no orders the rate is 0 rather than a division by zero; for example, 3 delivered of 4
    // orders gives 0.75.
    result.deliveryRate = result.totalOrders > 0 ? double(result.delivered) / double(result.totalOrders) : 0.0;
    result.avgFulfillDays = averageFulfillmentDays(delivered);
    return result;
}

double PODAnalyticsEngine::averageFulfillmentDays(const QList<PrintondemandOrder>& orders) {
    if (orders.isEmpty())
        return 0.0;
    double sum = 0.0;
    for (const PrintondemandOrder& order : orders)
        sum += double(msecsOf(order.updatedAt) - msecsOf(order.createdAt)) / 1000.0 / 86400.0;
    return sum / double(orders.size());
}

std::optional<PODStatusBucket> PODAnalyticsEngine::makeStatusBucket(PrintondemandOrderStatus status,
                                                                    const Color& color) const {
    const qint64 count = std::count_if(m_orders.cbegin(), m_orders.cend(),
                                       [status](const PrintondemandOrder& order) { return order.status == status; });
    // A status with no orders gets no bucket, so the result lists only the statuses that are
    // present.
    if (count == 0)
        return std::nullopt;
    return PODStatusBucket(rawValue(status), count, color);
}

QList<PODStatusBucket> PODAnalyticsEngine::statusBuckets() const {
    // The order of this table sets the order of the returned buckets.
    const std::pair<PrintondemandOrderStatus, Color> statuses[] = {
        {PrintondemandOrderStatus::orderGenerated, Theme::purple()},
        {PrintondemandOrderStatus::trackingIDAdded, Theme::pink()},
        {PrintondemandOrderStatus::outForDelivery, Color::fromHex(u"#A78BFA")},
        {PrintondemandOrderStatus::delivered, Theme::green()},
    };
    QList<PODStatusBucket> result;
    for (const auto& [status, color] : statuses) {
        if (std::optional<PODStatusBucket> bucket = makeStatusBucket(status, color))
            result.append(std::move(*bucket));
    }
    return result;
}

QList<PODMonthlyTrend> PODAnalyticsEngine::monthlyTrend() const {
    DateFormatter formatter(m_calendar, QStringLiteral("MMM"));
    const QDateTime nowDate = m_clock->now();
    const qint64 now = nowDate.isValid() ? nowDate.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
    // The slots run from five months before the current month's start up to that month, so there
    // are at most six.
    const qint64 monthStart = m_calendar.startOfMsecs(Calendar::Unit::month, now);

    QList<QString> labels;
    QList<qint64> counts;
    QHash<QString, qsizetype> slotOfLabel;
    for (int k = -5; k <= 0; ++k) {
        const std::optional<qint64> date = m_calendar.addingMsecs(Calendar::Unit::month, k, monthStart);
        if (!date)
            continue;
        const QString label = formatter.formatMsecs(*date);
        // A month the calendar cannot produce is skipped. A label met twice keeps its first slot.
        if (slotOfLabel.contains(label))
            continue;
        slotOfLabel.insert(label, labels.size());
        labels.append(label);
        counts.append(0);
    }

    // The label depends only on the month: label each month met once.
    PeriodLookup months(m_calendar, Calendar::Unit::month);
    // Each distinct month is formatted once and then reused for later orders of that month.
    QHash<qint64, QString> labelOfMonth;
    for (const PrintondemandOrder& order : m_orders) {
        const qint64 created = msecsOf(order.createdAt);
        const qint64 month = months.startOf(created);
        auto label = labelOfMonth.constFind(month);
        if (label == labelOfMonth.cend())
            label = labelOfMonth.insert(month, formatter.formatMsecs(created));
        const auto slot = slotOfLabel.constFind(*label);
        // An order counts in the slot whose label equals its month's label. A label outside the
        // slots is not counted.
        if (slot != slotOfLabel.cend())
            counts[*slot] += 1;
    }

    QList<PODMonthlyTrend> result;
    for (qsizetype i = 0; i < labels.size(); ++i)
        result.append(PODMonthlyTrend(labels[i], counts[i], false));

    double base = 0.0;
    // The base is the mean of up to the three newest slots; for example, counts 4, 6 and 8 give 6.
    const qsizetype averaged = std::min<qsizetype>(counts.size(), 3);
    if (averaged > 0) {
        double sum = 0.0;
        for (qsizetype i = counts.size() - averaged; i < counts.size(); ++i)
            sum += double(counts[i]);
        base = sum / double(averaged);
    }
    for (int i = 1; i <= 3; ++i) {
        const std::optional<qint64> date = m_calendar.addingMsecs(Calendar::Unit::month, i, now);
        if (!date)
            continue;
        // The projection compounds 5% a month from the base and counts months from now. A base of
        // 6 gives 6.3, 6.615 and 6.946, which round to 6, 7 and 7.
        result.append(PODMonthlyTrend(formatter.formatMsecs(*date), roundedCount(base * std::pow(1.05, i)), true));
    }
    return result;
}

QList<PrintondemandOrder> PODAnalyticsEngine::recentOrders() const {
    QList<PrintondemandOrder> sorted = m_orders;
    // Sorts newest first. The stable sort keeps list order among equal creation times, and an
    // invalid date sorts as 0, behind any later date.
    std::stable_sort(sorted.begin(), sorted.end(), [](const PrintondemandOrder& a, const PrintondemandOrder& b) {
        return msecsOf(a.createdAt) > msecsOf(b.createdAt);
    });
    // Only the five newest orders are kept.
    if (sorted.size() > 5)
        sorted.resize(5);
    return sorted;
}

}  // namespace quillmoor
