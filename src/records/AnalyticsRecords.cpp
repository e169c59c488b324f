/*
 * Holds the constructors of the analytics records and RevenueCategory's hand-written equality.
 * Each constructor takes its strings by value and moves them into the members, so callers passing
 * temporaries avoid a copy.
 */
#include "records/AnalyticsRecords.h"

namespace quillmoor {

MonthlyRevenue::MonthlyRevenue(QString month, double revenue, bool isProjected)
    : m_id(QUuid::createUuid()), m_month(std::move(month)), m_revenue(revenue), m_isProjected(isProjected) {}

WeeklyRevenue::WeeklyRevenue(QString day, double revenue)
    : m_id(QUuid::createUuid()), m_day(std::move(day)), m_revenue(revenue) {}

RevenueCategory::RevenueCategory(QString label, double value, Color color)
    : m_id(QUuid::createUuid()), m_label(std::move(label)), m_value(value), m_color(color) {}

// The id is part of the comparison. Two categories built separately from the same label, value and
// colour are therefore unequal; only copies of one record compare equal.
bool operator==(const RevenueCategory& a, const RevenueCategory& b) {
    // Colours compare component by component.
    return a.m_id == b.m_id && a.m_label == b.m_label && a.m_value == b.m_value &&
           a.m_color.red == b.m_color.red && a.m_color.green == b.m_color.green &&
           a.m_color.blue == b.m_color.blue && a.m_color.opacity == b.m_color.opacity;
}

TopCustomer::TopCustomer(QString name, qint64 orders, double revenue, QString avatarInitials, Color accentColor)
    : m_id(QUuid::createUuid()),
      m_name(std::move(name)),
      m_orders(orders),
      m_revenue(revenue),
      m_avatarInitials(std::move(avatarInitials)),
      m_accentColor(accentColor) {}

ArtistPerformance::ArtistPerformance(QString name, qint64 completedOrders, double revenue, double rating,
                                     Color accentColor)
    : m_id(QUuid::createUuid()),
      m_name(std::move(name)),
      m_completedOrders(completedOrders),
      m_revenue(revenue),
      m_rating(rating),
      m_accentColor(accentColor) {}

}  // namespace quillmoor
