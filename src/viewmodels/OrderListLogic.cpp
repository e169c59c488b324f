#include "viewmodels/OrderListLogic.h"

namespace quillmoor {

void OrderListLogic::setOrders(const QList<OrderPtr>& orders) {
    m_orders = orders;
    m_foldedIDs.clear();
    m_foldedNames.clear();
    m_foldedIDs.reserve(size_t(orders.size()));
    m_foldedNames.reserve(size_t(orders.size()));
    for (const OrderPtr& order : orders) {
        m_foldedIDs.push_back(order ? order->orderID().toCaseFolded() : QString());
        m_foldedNames.push_back(order ? order->customerName().toCaseFolded() : QString());
    }
    refilter();
}

bool OrderListLogic::setSearchText(const QString& text) {
    if (text == m_searchText)
        return false;
    m_searchText = text;
    m_foldedSearch = text.toCaseFolded();
    refilter();
    return true;
}

bool OrderListLogic::setSelectedStatus(std::optional<OrderStatus> status) {
    if (status == m_selectedStatus)
        return false;
    m_selectedStatus = status;
    refilter();
    return true;
}

bool OrderListLogic::toggleStatusFilter(OrderStatus status) {
    return setSelectedStatus(m_selectedStatus == status ? std::nullopt : std::optional<OrderStatus>(status));
}

bool OrderListLogic::clearFilters() {
    const bool changed = !m_searchText.isEmpty() || m_selectedStatus.has_value();
    m_searchText.clear();
    m_foldedSearch.clear();
    m_selectedStatus.reset();
    if (changed)
        refilter();
    return changed;
}

bool OrderListLogic::passes(int index) const {
    if (index < 0 || index >= m_orders.size() || !m_orders.at(index))
        return false;
    if (m_selectedStatus && m_orders.at(index)->status() != *m_selectedStatus)
        return false;
    if (m_foldedSearch.isEmpty())
        return true;
    return m_foldedIDs[size_t(index)].contains(m_foldedSearch) || m_foldedNames[size_t(index)].contains(m_foldedSearch);
}

void OrderListLogic::refilter() {
    m_filtered.clear();
    const int n = int(m_orders.size());
    m_filtered.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        if (passes(i))
            m_filtered.push_back(i);
}

OrderPtr OrderListLogic::filteredOrder(int row) const {
    if (row < 0 || size_t(row) >= m_filtered.size())
        return nullptr;
    return m_orders.at(m_filtered[size_t(row)]);
}

QString OrderListLogic::countText(qint64 count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" order") : QStringLiteral(" orders"));
}

QString OrderListLogic::noMatchText(const QString& searchText) {
    return QStringLiteral("No orders match \"") + searchText + QStringLiteral("\"");
}

OrderListLogic::MainArea OrderListLogic::mainArea(const ViewState& state) const {
    if (state.isLoading() && m_orders.isEmpty())
        return MainArea::FirstLoad;
    if (m_orders.isEmpty())
        return MainArea::Empty;
    if (m_filtered.empty())
        return MainArea::NoMatch;
    return MainArea::List;
}

}  // namespace quillmoor
