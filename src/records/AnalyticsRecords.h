#pragma once
// The value records the order analytics engine hands to the sales dashboard. Each carries a fresh
// random `id` drawn by its constructor (two computations of the same figures give different ids);
// every field is read-only after construction. Revenue is in order-total currency units,
// unrounded. MonthlyRevenue, WeeklyRevenue and RevenueCategory compare all fields, `id` included;
// TopCustomer and ArtistPerformance have no equality.

#include "records/Color.h"

#include <QMetaType>
#include <QString>
#include <QUuid>

namespace quillmoor {

// One point of the monthly revenue series, or of the revenue forecast.
class MonthlyRevenue {
public:
    MonthlyRevenue(QString month, double revenue, bool isProjected);

    const QUuid& id() const { return m_id; }
    const QString& month() const { return m_month; }  // abbreviated month name ("MMM")
    double revenue() const { return m_revenue; }
    bool isProjected() const { return m_isProjected; }  // true for a forecast month

    friend bool operator==(const MonthlyRevenue&, const MonthlyRevenue&) = default;

private:
    QUuid m_id;
    QString m_month;
    double m_revenue;
    bool m_isProjected;
};

// One bar of the revenue-by-weekday chart.
class WeeklyRevenue {
public:
    WeeklyRevenue(QString day, double revenue);

    const QUuid& id() const { return m_id; }
    const QString& day() const { return m_day; }  // "Mon" … "Sun"
    double revenue() const { return m_revenue; }

    friend bool operator==(const WeeklyRevenue&, const WeeklyRevenue&) = default;

private:
    QUuid m_id;
    QString m_day;
    double m_revenue;
};

// One sector of the revenue-by-status chart.
class RevenueCategory {
public:
    RevenueCategory(QString label, double value, Color color);

    const QUuid& id() const { return m_id; }
    const QString& label() const { return m_label; }  // "Completed", "Active", "Ongoing" or "Other"
    double value() const { return m_value; }          // share of total revenue in percent, 0–100
    const Color& color() const { return m_color; }

    friend bool operator==(const RevenueCategory& a, const RevenueCategory& b);

private:
    QUuid m_id;
    QString m_label;
    double m_value;
    Color m_color;
};

// One row of the top customers ranking.
class TopCustomer {
public:
    TopCustomer(QString name, qint64 orders, double revenue, QString avatarInitials, Color accentColor);

    const QUuid& id() const { return m_id; }
    const QString& name() const { return m_name; }
    qint64 orders() const { return m_orders; }
    double revenue() const { return m_revenue; }
    const QString& avatarInitials() const { return m_avatarInitials; }
    const Color& accentColor() const { return m_accentColor; }

private:
    QUuid m_id;
    QString m_name;
    qint64 m_orders;
    double m_revenue;
    QString m_avatarInitials;
    Color m_accentColor;
};

// One row of the artist performance ranking.
class ArtistPerformance {
public:
    ArtistPerformance(QString name, qint64 completedOrders, double revenue, double rating, Color accentColor);

    const QUuid& id() const { return m_id; }
    const QString& name() const { return m_name; }
    qint64 completedOrders() const { return m_completedOrders; }
    double revenue() const { return m_revenue; }
    double rating() const { return m_rating; }  // 4.0 to 5.0
    const Color& accentColor() const { return m_accentColor; }

private:
    QUuid m_id;
    QString m_name;
    qint64 m_completedOrders;
    double m_revenue;
    double m_rating;
    Color m_accentColor;
};

}  // namespace quillmoor

Q_DECLARE_METATYPE(quillmoor::MonthlyRevenue)
Q_DECLARE_METATYPE(quillmoor::WeeklyRevenue)
Q_DECLARE_METATYPE(quillmoor::RevenueCategory)
Q_DECLARE_METATYPE(quillmoor::TopCustomer)
Q_DECLARE_METATYPE(quillmoor::ArtistPerformance)
