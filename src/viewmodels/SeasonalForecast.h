#pragma once
// The value types of the seasonal revenue forecast: the granularity the dashboard's picker offers and
// one point of the forecast series. The forecast itself is computed by OrderAnalyticsEngine
// (forecastHistory, projectedPoints).

#include "platform/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace quillmoor {

//           raw value  unit          history H  projected P  label
//   day     "Day"      day           14         7            "EEE d"
//   week    "Week"     week of year   8         4            "W" + week-of-year number
//   month   "Month"    month          6         3            "MMM yy"
//   year    "Year"     year           3         2            "yyyy"
enum class ForecastGranularity { day, week, month, year };

QString rawValue(ForecastGranularity granularity);

// Exact, case-sensitive match of the raw value; nullopt for any other text.
template <typename E>
std::optional<E> fromRaw(QStringView text);
template <>
std::optional<ForecastGranularity> fromRaw<ForecastGranularity>(QStringView text);

// day, week, month, year: the picker's order.
template <typename E>
const QList<E>& allCases();
template <>
const QList<ForecastGranularity>& allCases<ForecastGranularity>();

Calendar::Unit calendarComponent(ForecastGranularity granularity);
int historyLength(ForecastGranularity granularity);     // H
int projectionLength(ForecastGranularity granularity);  // P

size_t qHash(ForecastGranularity granularity, size_t seed = 0) noexcept;

// One point of the forecast series: a history period (revenue and orders placed in it) or a
// projected one (orderCount 0). A fresh random `id` is drawn by the constructor; equality compares
// all six fields, `id` included.
class ForecastDataPoint {
public:
    ForecastDataPoint(QString label, double revenue, qint64 orderCount, bool isProjected, QDateTime date);

    const QUuid& id() const { return m_id; }
    const QString& label() const { return m_label; }
    double revenue() const { return m_revenue; }
    qint64 orderCount() const { return m_orderCount; }
    bool isProjected() const { return m_isProjected; }
    const QDateTime& date() const { return m_date; }  // start of the period

    friend bool operator==(const ForecastDataPoint&, const ForecastDataPoint&) = default;

private:
    QUuid m_id;
    QString m_label;
    double m_revenue;
    qint64 m_orderCount;
    bool m_isProjected;
    QDateTime m_date;
};

}  // namespace quillmoor

Q_DECLARE_METATYPE(quillmoor::ForecastGranularity)
Q_DECLARE_METATYPE(quillmoor::ForecastDataPoint)
