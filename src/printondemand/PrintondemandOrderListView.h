#pragma once
// The screen of all print-on-demand orders, on the list-screen scaffold: "Print Orders" and the
// count, refresh and "Add Order", the search field, the status chips on their band, the error
// banner (with its dismiss button), the refreshing strip, and the content (loading, empty or no
// results, or the cards). It creates its own view model when it is built and reloads at every
// appearance. A card opens the order's detail sheet; its context menu and its swipe action advance
// the order to its next status. Which orders show is decided by OrderListFilter.

#include "printondemand/PrintondemandLogic.h"
#include "ui/ListScreen.h"

#include <QPointer>

#include <functional>

class QAbstractButton;
class QLabel;

namespace quillmoor::ui {
class BackButton;
class FilterChip;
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

class PrintondemandOrderListView final : public ui::ListScreen {
    Q_OBJECT
public:
    // A null service means the shared one.
    explicit PrintondemandOrderListView(PrintondemandAPIService* service = nullptr, QWidget* parent = nullptr);
    ~PrintondemandOrderListView() override;

    PrintondemandViewModel& viewModel() const { return *m_vm; }
    const OrderListFilter& filter() const { return m_filter; }
    ContentState contentState() const { return m_state; }
    // What the toolbar's back button does (by default it closes the dialog the screen is in, if any).
    void setDismissAction(std::function<void()> dismiss);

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
    ui::SymbolButton* clearSearchButton() const;
    QAbstractButton* backButton() const;
    PodButton* addOrderButton() const { return m_addButton; }
    QList<ui::FilterChip*> chips() const { return m_chips; }
    ErrorBanner* errorBanner() const { return m_banner; }
    PodOrderListWidget* list() const { return m_list; }
    PodOrderListModel* model() const { return m_model; }
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString emptySymbol() const { return m_emptySymbolName; }
    ui::TextButton* clearFiltersButton() const { return m_clearFilters; }
    PrintondemandOrderDetailView* detailSheet() const;
    PrintOnDemandAddOrderView* addOrderSheet() const;

protected:
    void appearing(bool first) override;

private:
    void buildChips();
    void buildContent();
    void ordersChanged();
    void refilter();
    void updateChrome();

    PrintondemandViewModel* m_vm;
    OrderListFilter m_filter;
    ContentState m_state = ContentState::empty;

    ui::BackButton* m_backButton = nullptr;
    PodButton* m_addButton = nullptr;
    ui::SearchField* m_search = nullptr;
    QList<ui::FilterChip*> m_chips;
    ErrorBanner* m_banner = nullptr;
    QLabel* m_emptySymbol = nullptr;
    QString m_emptySymbolName;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyMessage = nullptr;
    ui::TextButton* m_clearFilters = nullptr;
    PodOrderListModel* m_model = nullptr;
    PodOrderListWidget* m_list = nullptr;
    QPointer<PrintondemandOrderDetailView> m_detail;
    QPointer<PrintOnDemandAddOrderView> m_add;
    QString m_savedOrderID;  // by the add sheet last closed
};

}  // namespace printondemand
}  // namespace quillmoor
