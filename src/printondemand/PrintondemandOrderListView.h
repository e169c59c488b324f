#pragma once
// The screen of all print-on-demand orders: title and count, refresh and "Add Order", the search
// field, the status chips, the error banner, the refreshing strip, and the content (loading, empty
// or no results, or the cards). It creates its own view model when it is built and reloads at every
// appearance. A card opens the order's detail sheet; its context menu and its swipe action advance
// the order to its next status. Which orders show is decided by OrderListFilter.

#include "printondemand/PrintondemandLogic.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace quillmoor::ui {
class FilterChip;
class SymbolButton;
class TextButton;
}  // namespace quillmoor::ui

namespace quillmoor {

class PrintondemandAPIService;
class PrintondemandViewModel;

namespace printondemand {

class ErrorBanner;
class PodButton;
class PodOrderListModel;
class PodOrderListWidget;
class PrintOnDemandAddOrderView;
class PrintondemandOrderDetailView;

class PrintondemandOrderListView final : public QWidget {
    Q_OBJECT
public:
    // A null service means the shared one.
    explicit PrintondemandOrderListView(PrintondemandAPIService* service = nullptr, QWidget* parent = nullptr);
    ~PrintondemandOrderListView() override;

    PrintondemandViewModel& viewModel() const { return *m_vm; }
    const OrderListFilter& filter() const { return m_filter; }
    ContentState contentState() const { return m_state; }
    bool isRefreshing() const { return m_refresh.isRefreshing(); }
    QString countText() const;

    // The refresh button's action: one reload at a time.
    QCoro::Task<> refresh();
    void setSearchText(const QString& text);
    void toggleStatusChip(PrintondemandOrderStatus status);
    void selectAllChip();
    void clearFilters();
    // Opens the detail sheet of the displayed order at `row`, or the add-order sheet.
    void openOrder(int row);
    void openAddOrder();
    void advance(int row);

    // Parts, for tests and screenshots.
    QLineEdit* searchField() const { return m_search; }
    ui::SymbolButton* clearSearchButton() const { return m_clearSearch; }
    ui::SymbolButton* refreshButton() const { return m_refreshButton; }
    PodButton* addOrderButton() const { return m_addButton; }
    QList<ui::FilterChip*> chips() const { return m_chips; }
    ErrorBanner* errorBanner() const { return m_banner; }
    QWidget* refreshingStrip() const { return m_strip; }
    PodOrderListWidget* list() const { return m_list; }
    PodOrderListModel* model() const { return m_model; }
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString emptySymbol() const;
    ui::TextButton* clearFiltersButton() const { return m_clearFilters; }
    PrintondemandOrderDetailView* detailSheet() const;
    PrintOnDemandAddOrderView* addOrderSheet() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildSearch();
    QWidget* buildChips();
    QWidget* buildContent();
    void ordersChanged();
    void refilter();
    void updateChrome();
    void setRefreshingLook(bool refreshing);

    PrintondemandViewModel* m_vm;
    OrderListFilter m_filter;
    RefreshGuard m_refresh;
    ContentState m_state = ContentState::empty;
    bool m_appeared = false;

    QLabel* m_count = nullptr;
    ui::SymbolButton* m_refreshButton = nullptr;
    QTimer* m_spin = nullptr;
    PodButton* m_addButton = nullptr;
    QLineEdit* m_search = nullptr;
    ui::SymbolButton* m_clearSearch = nullptr;
    QList<ui::FilterChip*> m_chips;
    ErrorBanner* m_banner = nullptr;
    QWidget* m_bannerHost = nullptr;
    QWidget* m_strip = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptySymbol = nullptr;
    QString m_emptySymbolName;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyMessage = nullptr;
    ui::TextButton* m_clearFilters = nullptr;
    PodOrderListModel* m_model = nullptr;
    PodOrderListWidget* m_list = nullptr;
    QList<QWidget*> m_revealed;
    QPointer<PrintondemandOrderDetailView> m_detail;
    QPointer<PrintOnDemandAddOrderView> m_add;
};

}  // namespace printondemand
}  // namespace quillmoor
