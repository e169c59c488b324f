#pragma once
// The fulfilment figures of the print-on-demand section of the sales dashboard, computed from one
// snapshot of print-on-demand orders: headline figures, orders per status, orders per month for the
// last six months with a three-month projection, and the five newest orders. Of each order only
// status, createdAt and updatedAt are read. Pure functions of the snapshot, the calendar and the
// clock; nothing is cached. Used on one thread at a time.

#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "records/Color.h"
#include "records/PrintondemandOrder.h"
#include "records/PrintondemandOrderStatus.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace quillmoor {

// The headline figures; all zero before any load and for no orders.
struct PODKPIs {
    qint64 totalOrders = 0;
    qint64 delivered = 0;
    qint64 inProgress = 0;        // every status but delivered
    double deliveryRate = 0.0;    // delivered / totalOrders, 0 to 1; 0 for no orders
    double avgFulfillDays = 0.0;  // mean of (updatedAt − createdAt) in days over the delivered orders

    friend bool operator==(const PODKPIs&, const PODKPIs&) = default;
};

// Orders in one status (count at least 1). Fresh random `id` per record.
class PODStatusBucket {
public:
    PODStatusBucket(QString label, qint64 count, Color color);

    const QUuid& id() const { return m_id; }
    const QString& label() const { return m_label; }  // the status's raw value
    qint64 count() const { return m_count; }
    const Color& color() const { return m_color; }

private:
    QUuid m_id;
    QString m_label;
    qint64 m_count;
    Color m_color;
};

// Orders counted in one month ("MMM"), or the projected number. Fresh random `id` per record.
class PODMonthlyTrend {
public:
    PODMonthlyTrend(QString month, qint64 orderCount, bool isProjected);

    const QUuid& id() const { return m_id; }
    const QString& month() const { return m_month; }
    qint64 orderCount() const { return m_orderCount; }
    bool isProjected() const { return m_isProjected; }

private:
    QUuid m_id;
    QString m_month;
    qint64 m_orderCount;
    bool m_isProjected;
};

class PODAnalyticsEngine final {
public:
    explicit PODAnalyticsEngine(QList<PrintondemandOrder> orders, std::shared_ptr<const Clock> clock = Clock::system(),
                                Calendar calendar = Calendar::current());

    const QList<PrintondemandOrder>& orders() const { return m_orders; }
    const Calendar& calendar() const { return m_calendar; }

    PODKPIs kpis() const;
    // "Order Generated", "Tracking ID Added", "Out for Delivery", "Delivered" in that order, statuses
    // without orders left out.
    QList<PODStatusBucket> statusBuckets() const;
    // Six counted months (oldest first, the current one last) and three projected ones: the mean of
    // the last three counts × 1.05^i, rounded half away from zero. Orders are matched to a month by
    // its "MMM" label alone.
    QList<PODMonthlyTrend> monthlyTrend() const;
    // The five newest by createdAt, newest first (equal dates keep list order).
    QList<PrintondemandOrder> recentOrders() const;

    // Mean of (updatedAt − createdAt) / 86400 s over the orders, in list order; 0 for none. Not
    // clamped: an update before the creation counts negative.
    static double averageFulfillmentDays(const QList<PrintondemandOrder>& orders);
    // A bucket of the orders in `status`; none when there are none.
    std::optional<PODStatusBucket> makeStatusBucket(PrintondemandOrderStatus status, const Color& color) const;

private:
    QList<PrintondemandOrder> m_orders;
    std::shared_ptr<const Clock> m_clock;
    Calendar m_calendar;
};

}  // namespace quillmoor

Q_DECLARE_METATYPE(quillmoor::PODKPIs)
Q_DECLARE_METATYPE(quillmoor::PODStatusBucket)
Q_DECLARE_METATYPE(quillmoor::PODMonthlyTrend)
