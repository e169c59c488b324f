#pragma once
// The customer orders screen of the Orders tool: header (title, count of all orders, refresh), the
// search field, the status chips, the reload and error banners, and one main area (first-load
// spinner, "No orders yet", no-match state, or the order cards). Clicking a card opens the order in
// a detail sheet. The screen reloads the orders when it is first shown and when the refresh button
// is clicked (ignored while its own reload runs); the search text and status filter are its own and
// start empty each time the screen is built. What it lists comes from OrderListLogic.

#include "records/Order.h"
#include "viewmodels/OrderListLogic.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace quillmoor::ui {
class SymbolButton;
class FilterChip;
class TintedBox;
}  // namespace quillmoor::ui

namespace quillmoor {

class OrderViewModel;

namespace ui {
class AnimatedValue;
class RemoteImageLoader;
class Reveal;
}  // namespace ui

namespace orders {

class OrderDetailSheet;
class OrderList;
class OrderListModel;

class OrderListView final : public QWidget {
    Q_OBJECT
public:
    // `vm` is observed, not owned. Building the screen starts nothing.
    explicit OrderListView(OrderViewModel& vm, ui::RemoteImageLoader* images = nullptr, QWidget* parent = nullptr);
    ~OrderListView() override;

    OrderViewModel& viewModel() const { return m_vm; }
    const OrderListLogic& logic() const { return m_logic; }
    bool isRefreshing() const { return m_isRefreshing; }
    bool hasAppeared() const { return m_appeared; }
    OrderPtr selectedOrder() const { return m_selectedOrder; }

    // The refresh button: one fetch unless a reload of this screen runs.
    void refreshOrders();
    // Opens the detail sheet of `order`.
    void openOrder(const OrderPtr& order);

    // Parts, for tests and screenshots.
    QLineEdit* searchField() const { return m_search; }
    QAbstractButton* clearSearchButton() const;
    QAbstractButton* refreshButton() const;
    QAbstractButton* clearFiltersButton() const;
    QList<ui::FilterChip*> statusChips() const { return m_chips; }  // "All", then one per status
    OrderList* list() const { return m_list; }
    QString countText() const;
    QWidget* reloadBanner() const { return m_reloadBanner; }
    QWidget* errorBanner() const { return m_errorBanner; }
    QString errorText() const;
    QString noMatchText() const;
    OrderListLogic::MainArea shownArea() const { return m_area; }
    OrderDetailSheet* detailSheet() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildSearch();
    QWidget* buildChips();
    QWidget* buildBanners();
    QWidget* buildMainArea();
    void appear();
    void ordersChanged();
    void viewStateChanged();
    void filtersChanged();
    void updateChrome();
    void updateBody();
    void setRefreshing(bool refreshing);
    void sheetClosed();

    OrderViewModel& m_vm;
    ui::RemoteImageLoader* m_images;
    OrderListLogic m_logic;
    OrderPtr m_selectedOrder;
    bool m_appeared = false;
    bool m_isRefreshing = false;
    bool m_wasLoading = false;
    OrderListLogic::MainArea m_area = OrderListLogic::MainArea::Empty;

    QLabel* m_count = nullptr;
    ui::SymbolButton* m_refresh = nullptr;
    ui::AnimatedValue* m_refreshAngle = nullptr;
    QPointer<QObject> m_spinTicker;
    QWidget* m_header = nullptr;
    QWidget* m_searchRow = nullptr;
    QLineEdit* m_search = nullptr;
    ui::SymbolButton* m_clearSearch = nullptr;
    QScrollArea* m_chipScroll = nullptr;
    QList<ui::FilterChip*> m_chips;
    QWidget* m_reloadBanner = nullptr;
    QWidget* m_errorBanner = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_firstLoad = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_noMatch = nullptr;
    QLabel* m_noMatchText = nullptr;
    QAbstractButton* m_clearFilters = nullptr;
    OrderListModel* m_model = nullptr;
    OrderList* m_list = nullptr;
    ui::Reveal* m_reveal = nullptr;
    QPointer<OrderDetailSheet> m_sheet;
};

}  // namespace orders

}  // namespace quillmoor
