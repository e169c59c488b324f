#pragma once
// The customer orders screen of the Orders tool, on the list-screen scaffold: "Orders" and the count
// of all orders, the search field, the status chips, the reload strip and the error banner, and one
// main area (first-load spinner, "No orders yet", the no-match state, or the order cards). Clicking
// a card opens the order in a detail sheet. The screen reloads the orders when it is first shown
// and when the refresh button is clicked (ignored while its own reload runs); the search text and
// status filter are its own and start empty each time the screen is built. What it lists comes
// from OrderListLogic.

#include "records/Order.h"
#include "ui/ListScreen.h"
#include "viewmodels/OrderListLogic.h"

#include <QPointer>

class QAbstractButton;
class QLabel;

namespace quillmoor {

class OrderViewModel;

namespace ui {
class FilterChip;
class RemoteImageLoader;
}  // namespace ui

namespace orders {

class OrderDetailSheet;
class OrderList;
class OrderListModel;

class OrderListView final : public ui::ListScreen {
    Q_OBJECT
public:
    // `vm` is observed, not owned. Building the screen starts nothing.
    explicit OrderListView(OrderViewModel& vm, ui::RemoteImageLoader* images = nullptr, QWidget* parent = nullptr);
    ~OrderListView() override;

    OrderViewModel& viewModel() const { return m_vm; }
    const OrderListLogic& logic() const { return m_logic; }
    OrderPtr selectedOrder() const { return m_selectedOrder; }

    // The refresh button: one fetch unless a reload of this screen runs.
    void refreshOrders();
    // Opens the detail sheet of `order`.
    void openOrder(const OrderPtr& order);

    // Parts, for tests and screenshots.
    QAbstractButton* clearSearchButton() const;
    QAbstractButton* clearFiltersButton() const;
    QList<ui::FilterChip*> statusChips() const { return m_chips; }  // "All", then one per status
    OrderList* list() const { return m_list; }
    QWidget* reloadBanner() const { return refreshingStrip(); }
    QWidget* errorBanner() const { return bannerHost(); }
    QString errorText() const { return errorMessage(); }
    QString noMatchText() const;
    OrderListLogic::MainArea shownArea() const { return m_area; }
    OrderDetailSheet* detailSheet() const;

protected:
    void appearing(bool first) override;

private:
    void buildChips();
    void buildPages();
    void ordersChanged();
    void filtersChanged();
    void updateChrome();
    void updateBody();
    void sheetClosed();

    OrderViewModel& m_vm;
    ui::RemoteImageLoader* m_images;
    OrderListLogic m_logic;
    OrderPtr m_selectedOrder;
    OrderListLogic::MainArea m_area = OrderListLogic::MainArea::Empty;

    ui::SearchField* m_search = nullptr;
    QList<ui::FilterChip*> m_chips;
    QLabel* m_noMatchText = nullptr;
    QAbstractButton* m_clearFilters = nullptr;
    OrderListModel* m_model = nullptr;
    OrderList* m_list = nullptr;
    QPointer<OrderDetailSheet> m_sheet;
};

}  // namespace orders

}  // namespace quillmoor
