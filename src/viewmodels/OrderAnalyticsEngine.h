#pragma once
// The figures of the sales dashboard, computed from one snapshot of portrait orders: totals, revenue
// per month and per weekday, the share of revenue by status, the top customers, the artists'
// performance, a three-month compound forecast and the seasonal forecast at day, week, month or
// year granularity.
//
// Every operation is a pure function of the snapshot, the calendar (locale, first weekday, time
// zone) and the clock; nothing is cached between calls and every result is a new list of records
// with fresh identities. No status is filtered out: cancelled orders count everywhere and fall into
// "Other" in the breakdown by status. Of each order only customerEmail, status, createdAt, artistID
// and totalPrice are read, once, at construction.
//
// Labels: months "MMM", forecast periods "EEE d" / "W<week>" / "MMM yy" / "yyyy" in the calendar's
// locale and time zone; weekdays always in English ("Mon" … "Sun").
//
// Used on one thread at a time (the calendar is not shared between threads).

#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "records/AnalyticsRecords.h"
#include "records/Color.h"
#include "records/OrderEnums.h"
#include "viewmodels/SeasonalForecast.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace quillmoor {

class Order;

class OrderAnalyticsEngine final {
public:
    // What the engine reads of one order.
    struct Row {
        QString email;
        OrderStatus status;
        qint64 createdAt;  // milliseconds since the epoch
        qint64 artistID;
        double total;
    };

    explicit OrderAnalyticsEngine(QList<std::shared_ptr<Order>> orders,
                                  std::shared_ptr<const Clock> clock = Clock::system(),
                                  Calendar calendar = Calendar::current());
    // An engine over rows read elsewhere, without Order objects (the dashboard reads them from the
    // fetched wire records); orders() is then empty.
    explicit OrderAnalyticsEngine(std::vector<Row> rows, std::shared_ptr<const Clock> clock = Clock::system(),
                                  Calendar calendar = Calendar::current());

    // The row of one order: its customerEmail, status, createdAt, artistID and totalPrice.
    static Row rowOf(const Order& order);

    const QList<std::shared_ptr<Order>>& orders() const { return m_orders; }
    // The number of orders (or rows) the figures are made of.
    qsizetype orderCount() const { return qsizetype(m_rows.size()); }
    const Calendar& calendar() const { return m_calendar; }
    // Theme green, purple, pink, amber, then #B06EFF and #4F9EFF.
    static const QList<Color>& palette();

    // Sum of the orders' totals in list order.
    double totalRevenue() const;
    // Distinct customer e-mail texts (exact comparison).
    qint64 uniqueCustomerCount() const;

    // Revenue per "MMM" label, in order of each label's first appearance by date (the same month
    // of different years is one row).
    QList<MonthlyRevenue> monthlyRevenue(bool isProjected) const;
    // Revenue per weekday, "Mon" … "Sun", days without orders left out.
    QList<WeeklyRevenue> weeklyRevenue() const;
    // "Completed", "Active", "Ongoing", "Other" as percentages of the total; rows of 0 left out;
    // empty unless the total is positive.
    QList<RevenueCategory> revenueByCategory() const;
    // Customers by revenue, highest first, at most `limit` (a negative limit counts as 0).
    QList<TopCustomer> topCustomers(qsizetype limit) const;
    // Every artist by revenue, highest first; rating = completed share + 4.0, at most 5.0.
    QList<ArtistPerformance> artistPerformance() const;
    // monthlyRevenue(false) followed by the next three months from now, each the last history
    // month's revenue × (1 + growthRate)^i.
    QList<MonthlyRevenue> revenueForecast(double growthRate) const;

    // Seasonal forecast. The history: H periods ending with the current one, zero-filled, in date
    // order. The projection: up to P periods after the last history point; empty when the history
    // is empty or its weighted average is not positive.
    QList<ForecastDataPoint> forecastHistory(ForecastGranularity granularity) const;
    QList<ForecastDataPoint> projectedPoints(const QList<ForecastDataPoint>& history,
                                             ForecastGranularity granularity) const;

    // The steps of the seasonal forecast.
    QDateTime periodStart(const QDateTime& date, Calendar::Unit unit) const;
    QString periodLabel(const QDateTime& date, ForecastGranularity granularity) const;
    // w_k = k / (H(H+1)/2) for k = 1 … H: the oldest period weighs least; the weights sum to 1.
    static QList<double> forecastWeights(ForecastGranularity granularity);
    // The last n values times the last n weights, n the shorter length; 0 when n is 0.
    static double weightedAverage(const QList<double>& values, const QList<double>& weights);
    // Revenue of the period a year before `date` against the trailing year's revenue / H, kept
    // within 0.5 … 2.0; 1.0 without trailing orders or a positive baseline.
    double seasonalFactor(const QDateTime& date, ForecastGranularity granularity) const;

    // The display name of a customer: the e-mail's local part, each white-space separated word
    // with its first letter upper-case and the rest lower-case.
    static QString customerName(const QString& email);
    // Up to two upper-case initials from the local part's first two "."-separated pieces.
    static QString avatarInitials(const QString& email);

private:
    class PeriodLabeller;

    double seasonalFactor(qint64 date, ForecastGranularity granularity, const std::vector<qint64>& periodStarts) const;
    std::vector<qint64> periodStartsOfOrders(Calendar::Unit unit) const;
    static qint64 nowMsecs(const Clock& clock);

    QList<std::shared_ptr<Order>> m_orders;
    std::vector<Row> m_rows;
    std::shared_ptr<const Clock> m_clock;
    Calendar m_calendar;
};

}  // namespace quillmoor
