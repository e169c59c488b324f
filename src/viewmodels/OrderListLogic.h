#pragma once
// What the order list screen shows, decided without any widget: the orders that pass the screen's
// own search text and status filter (in the view model's order, never sorted), the header's count
// text, the chip actions, the no-match text and which of the four main areas is shown.
//
// Search keys (order number and customer name) are case-folded once per list (setRows); a
// keystroke is then one linear pass over the folded keys, with the status read live from each row
// (a status changes in place while the list is shown). The search text is used as typed: no
// trimming, so a trailing space takes part in the match. Letter case is ignored, accents are not.

#include "records/Order.h"
#include "records/OrderTable.h"
#include "viewmodels/ViewState.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace quillmoor {

class OrderListLogic {
public:
    OrderListLogic() = default;
    // The folded keys go to the background worker to be freed there.
    ~OrderListLogic();
    OrderListLogic(const OrderListLogic&) = delete;
    OrderListLogic& operator=(const OrderListLogic&) = delete;

    // The main area of the screen, the first whose condition holds.
    enum class MainArea {
        FirstLoad,  // loading and no orders: the spinner
        Empty,      // no orders: "No orders yet"
        NoMatch,    // orders, but none passes the filters
        List,       // the filtered orders
    };

    // A new list: folds the keys, then filters.
    void setRows(std::shared_ptr<OrderRows> rows);
    void setOrders(const QList<OrderPtr>& orders) { setRows(std::make_shared<OrderRows>(orders)); }
    const OrderRows& rows() const { return *m_rows; }
    qsizetype orderCount() const { return m_rows->size(); }

    const QString& searchText() const { return m_searchText; }
    const std::optional<OrderStatus>& selectedStatus() const { return m_selectedStatus; }
    // Each setter filters again; it returns whether the shown orders may have changed.
    bool setSearchText(const QString& text);
    bool setSelectedStatus(std::optional<OrderStatus> status);
    // The search field's clear button: the text only.
    bool clearSearch() { return setSearchText(QString()); }
    // The "All" chip.
    bool showAllStatuses() { return setSelectedStatus(std::nullopt); }
    // A status chip: the same status again returns to all statuses.
    bool toggleStatusFilter(OrderStatus status);
    // "Clear filters": text and status.
    bool clearFilters();
    // Filters again (after a status changed in place).
    void refilter();

    // Indices into rows() of the orders that pass, in list order.
    const std::vector<int>& filtered() const { return m_filtered; }
    int filteredCount() const { return int(m_filtered.size()); }
    // The order shown at `row`, made when not made yet.
    OrderPtr filteredOrder(int row) const;
    // What the list draws at `row`.
    OrderRows::Summary filteredSummary(int row) const;
    // Whether one order passes the current filters (status read now).
    bool passes(int index) const;

    // "1 order", "0 orders", "25 orders": every order, whatever the filters.
    static QString countText(qint64 count);
    // "No orders match \"<search>\"" — the quotes stand together when the search is empty.
    static QString noMatchText(const QString& searchText);
    MainArea mainArea(const ViewState& state) const;
    // The "Refreshing…" strip: a load runs over orders already listed.
    bool showsReloadBanner(const ViewState& state) const { return state.isLoading() && !m_rows->isEmpty(); }
    // The list is dimmed while any load runs.
    static bool dimsList(const ViewState& state) { return state.isLoading(); }

private:
    std::shared_ptr<OrderRows> m_rows = std::make_shared<OrderRows>();
    std::vector<QString> m_foldedIDs;
    std::vector<QString> m_foldedNames;
    QString m_searchText;
    QString m_foldedSearch;
    std::optional<OrderStatus> m_selectedStatus;
    std::vector<int> m_filtered;
};

}  // namespace quillmoor
