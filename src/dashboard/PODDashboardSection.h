#pragma once
// The print-on-demand block of the sales dashboard, five stacked blocks 14 apart:
//  1. header: the box tile with a breathing glow (drawn beneath the section, so that it fades out
//     whole), "Print on Demand" / "Fulfillment analytics", and a spinner while loading, else a pulsing
//     live dot;
//  2. the error banner, only while an error text is given (it slides in from the top, fading);
//  3. four KPI cards in adaptive columns (as many as fit, 155–260 wide), or their placeholders;
//  4. "Order Trend" and "Status Mix" cards side by side, or bar placeholders;
//  5. "Recent POD Orders": the rows with separators, "No orders yet", or four row placeholders.
// Everything shown is given by the dashboard through the setters; the section owns no data and calls
// nothing. Placeholders and content are swapped whenever the loading flag changes, cross-fading under
// a spring (response 0.45 s, damping 0.8); the new views play their own entrances.

#include "viewmodels/PODAnalyticsEngine.h"
#include "records/PrintondemandOrder.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace quillmoor::ui {
class Presence;
}

namespace quillmoor::dashboard {

class AdaptiveGrid;
class AdaptiveHStack;
class DashboardCard;
class PODTrendChart;
class PODStatusDonut;

class PODDashboardSection final : public QWidget {
    Q_OBJECT
public:
    explicit PODDashboardSection(QWidget* parent = nullptr);

    void setKpis(const PODKPIs& kpis);
    void setTrendData(const QList<PODMonthlyTrend>& data);
    void setStatusBuckets(const QList<PODStatusBucket>& buckets);
    void setRecentOrders(const QList<PrintondemandOrder>& orders);
    void setLoading(bool loading);
    void setError(const std::optional<QString>& error);

    // Room the section keeps at its sides, inside itself: its blocks stand that far in, and the KPI
    // cards' shadows spread into it (the page gives the section its inset this way). 0 at first.
    void setSideRoom(int room);

    bool isLoading() const { return m_loading; }
    QWidget* header() const { return m_header; }
    // The header's glow, beneath the section on its parent (nullptr before the first showing, and for
    // a section without a parent, whose header draws it itself); its pulse now (0 … 1).
    QWidget* headerGlow() const;
    double headerGlowPulse() const;
    QWidget* errorBanner() const { return m_banner; }
    AdaptiveGrid* kpiGrid() const { return m_grid; }
    AdaptiveHStack* chartRow() const { return m_chartRow; }
    DashboardCard* trendCard() const { return m_trendCard; }
    DashboardCard* statusCard() const { return m_statusCard; }
    DashboardCard* recentCard() const { return m_recentCard; }
    // The chart widgets while not loading, else nullptr.
    PODTrendChart* trendChart() const;
    PODStatusDonut* statusDonut() const;

private:
    void rebuildGrid();
    void rebuildCharts();
    void rebuildRecent();

    PODKPIs m_kpis;
    QList<PODMonthlyTrend> m_trend;
    QList<PODStatusBucket> m_buckets;
    QList<PrintondemandOrder> m_orders;
    bool m_loading = false;
    std::optional<QString> m_error;

    QVBoxLayout* m_above;  // header and banner
    QVBoxLayout* m_below;  // chart row and recent orders
    QWidget* m_header;
    QWidget* m_banner;
    ui::Presence* m_bannerPresence;
    AdaptiveGrid* m_grid;
    AdaptiveHStack* m_chartRow;
    DashboardCard* m_trendCard;
    DashboardCard* m_statusCard;
    DashboardCard* m_recentCard;
};

}  // namespace quillmoor::dashboard
