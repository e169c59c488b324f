#pragma once
// The sales dashboard: one vertically scrolling page over a drifting backdrop that owns its
// SalesDashboardViewModel, starts the order load and then the print-on-demand load each time it is
// shown, and lays out, top to bottom, 22 apart:
//   header · four headline cards · forecast card · "Revenue Trend" · "Weekly Revenue" and
//   "Revenue Mix" side by side (at every width) · "Top Customers" · "Artist Performance" ·
//   the "PRINT ON DEMAND" divider · the print-on-demand section · 40 points of space.
// The page scrolls without scroll indicators and ends 62 points (the gap and the space) below its
// last card.
// While the view model's isLoading is true a loading card covers the page. The page formats no
// figure: every card formats its own. It computes only the largest revenue of each ranked list.
//
// The main window builds a new page (with a new view model) each time the "Sales" tool is chosen
// and deletes it when the user leaves (SalesDashboardView::create).
//
// Lifetime: everything animated belongs to the page's widgets; the view model's loads check that
// it still exists after every wait, so closing the page while a load or the count-up runs touches
// nothing freed.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace quillmoor {
class Clock;
class SalesDashboardViewModel;
}  // namespace quillmoor

namespace quillmoor::dashboard {

class AdaptiveGrid;
class AdaptiveHStack;
class AnimatedPODDivider;
class ArtistPerformanceRow;
class BackgroundView;
class DashboardCard;
class DashboardHeader;
class ForecastCard;
class GlassKPICard;
class LoadingOverlay;
class PODDashboardSection;
class TopCustomerRow;

class SalesDashboardView final : public QWidget {
    Q_OBJECT
public:
    // A page over a new view model with the shared configuration.
    explicit SalesDashboardView(QWidget* parent = nullptr);
    // The page takes ownership of `viewModel`. `clock` drives the greeting (the system clock when null).
    SalesDashboardView(SalesDashboardViewModel* viewModel, std::shared_ptr<const Clock> clock, QWidget* parent = nullptr);
    ~SalesDashboardView() override;

    SalesDashboardViewModel& viewModel() const { return *m_vm; }

    QScrollArea* scrollArea() const { return m_scroll; }
    DashboardHeader* header() const { return m_header; }
    QList<GlassKPICard*> kpiCards() const { return m_kpiCards; }
    AdaptiveGrid* kpiGrid() const { return m_kpiGrid; }
    ForecastCard* forecastCard() const { return m_forecast; }
    DashboardCard* revenueTrendCard() const { return m_trendCard; }
    AdaptiveHStack* revenueRow() const { return m_revenueRow; }
    DashboardCard* topCustomersCard() const { return m_customersCard; }
    DashboardCard* artistCard() const { return m_artistsCard; }
    QList<TopCustomerRow*> customerRows() const { return m_customerRows; }
    QList<ArtistPerformanceRow*> artistRows() const { return m_artistRows; }
    AnimatedPODDivider* podDivider() const { return m_divider; }
    PODDashboardSection* podSection() const { return m_pod; }
    // The overlay while it is shown (also while it fades out), else nullptr.
    LoadingOverlay* loadingOverlay() const;
    // The page's elements in their order, top to bottom.
    QList<QWidget*> elements() const;

    // Builds the page with view models from `makeViewModel` (default: the shared configuration).
    using ViewModelFactory = std::function<SalesDashboardViewModel*()>;
    static QWidget* create(const ViewModelFactory& makeViewModel, std::shared_ptr<const Clock> clock, QWidget* parent);

    // As narrow as its content can be laid out (so the split view gives the page at least that much
    // and narrows its sidebar first); any height, the page scrolling.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The page scrolls by keyboard too (its scroll area is no Tab stop of its own): the arrow keys,
    // Page Up and Page Down, Home and End, while the focus is on the page.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void connectViewModel();
    void syncLoading();
    void syncKpis();
    void syncCustomers();
    void syncArtists();

    std::unique_ptr<SalesDashboardViewModel> m_vm;
    std::shared_ptr<const Clock> m_clock;
    BackgroundView* m_background = nullptr;
    QScrollArea* m_scroll = nullptr;
    // The scrolled content, whose minimum width is the page's (watched for its layout requests; the
    // scroll area may already be half destroyed when the content's last events come).
    QPointer<QWidget> m_content;
    DashboardHeader* m_header = nullptr;
    AdaptiveGrid* m_kpiGrid = nullptr;
    QList<GlassKPICard*> m_kpiCards;
    ForecastCard* m_forecast = nullptr;
    DashboardCard* m_trendCard = nullptr;
    AdaptiveHStack* m_revenueRow = nullptr;
    DashboardCard* m_weeklyCard = nullptr;
    DashboardCard* m_mixCard = nullptr;
    DashboardCard* m_customersCard = nullptr;
    DashboardCard* m_artistsCard = nullptr;
    QVBoxLayout* m_customerList = nullptr;
    QVBoxLayout* m_artistList = nullptr;
    QList<TopCustomerRow*> m_customerRows;
    QList<ArtistPerformanceRow*> m_artistRows;
    AnimatedPODDivider* m_divider = nullptr;
    PODDashboardSection* m_pod = nullptr;
    QPointer<LoadingOverlay> m_overlay;
    bool m_loggedFailure = false;
    // Set while the print-on-demand load waits for the order load to end.
    QMetaObject::Connection m_podLoadAfterOrders;
};


}  // namespace quillmoor::dashboard
