/*
 * Keeps the order list screen's filter state and the indices of the rows that pass it. setRows
 * folds each row's order number and customer name once into two vectors that run in step with the
 * rows, and then filters. Each setter that changes the search text or status calls refilter, which
 * rebuilds m_filtered in one pass through passes(). filteredOrder and filteredSummary map a shown
 * row through m_filtered back to a row index, and mainArea picks the screen's area from the load
 * state, the row count and the filtered count.
 */
#include "viewmodels/OrderListLogic.h"

#include "platform/BackgroundWorker.h"

#include <utility>

namespace quillmoor {

namespace {

// The keys of a list that is replaced or goes: two texts an order, freed on the worker (at 10,000
// orders, freeing them took the main thread a millisecond and more).
void disposeKeys(std::vector<QString>& ids, std::vector<QString>& names) {
    // With both vectors empty, as on the first setRows of a new object, no worker task is queued.
    if (ids.empty() && names.empty())
        return;
    // std::exchange leaves both vectors empty, so the caller can refill them at once while the
    // worker destroys the old texts.
    background::disposeLater(std::make_pair(std::exchange(ids, {}), std::exchange(names, {})));
}

}  // namespace

OrderListLogic::~OrderListLogic() { disposeKeys(m_foldedIDs, m_foldedNames); }

void OrderListLogic::setRows(std::shared_ptr<OrderRows> rows) {
    // A null list becomes an empty OrderRows, so no other method has to check m_rows for null.
    m_rows = rows ? std::move(rows) : std::make_shared<OrderRows>();
    const qsizetype n = m_rows->size();
    // The old keys must go before the refill: entry i of each vector belongs to row i of m_rows.
    disposeKeys(m_foldedIDs, m_foldedNames);
    m_foldedIDs.reserve(size_t(n));
    m_foldedNames.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        m_foldedIDs.push_back(m_rows->orderID(i).toCaseFolded());
        m_foldedNames.push_back(m_rows->customerName(i).toCaseFolded());
    }
    // A new list keeps the current search text and status; only the indices are rebuilt.
    refilter();
}

bool OrderListLogic::setSearchText(const QString& text) {
    // The raw texts are compared, so going from "Ab" to "ab" still refilters and returns true,
    // even though the folded search is the same.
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
    // Picking the chip that is already selected clears the status. With active selected, toggling
    // active gives nullopt, and toggling completed selects completed.
    return setSelectedStatus(m_selectedStatus == status ? std::nullopt : std::optional<OrderStatus>(status));
}

bool OrderListLogic::clearFilters() {
    // This is worked out before the clearing. When neither a text nor a status was set, it returns
    // false and skips the refilter.
    const bool changed = !m_searchText.isEmpty() || m_selectedStatus.has_value();
    m_searchText.clear();
    m_foldedSearch.clear();
    m_selectedStatus.reset();
    if (changed)
        refilter();
    return changed;
}

bool OrderListLogic::passes(int index) const {
    // A row for which hasOrder gives false is never shown, whatever the filters.
    if (!m_rows->hasOrder(index))
        return false;
    if (m_selectedStatus && m_rows->status(index) != *m_selectedStatus)
        return false;
    if (m_foldedSearch.isEmpty())
        return true;
    // This is a substring match on folded texts: the search "ab" matches order "AB-12" and
    // customer "Abe" alike.
    return m_foldedIDs[size_t(index)].contains(m_foldedSearch) || m_foldedNames[size_t(index)].contains(m_foldedSearch);
}

void OrderListLogic::refilter() {
    m_filtered.clear();
    const int n = int(m_rows->size());
    m_filtered.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        if (passes(i))
            m_filtered.push_back(i);
}

OrderPtr OrderListLogic::filteredOrder(int row) const {
    if (row < 0 || size_t(row) >= m_filtered.size())
        return nullptr;
    return m_rows->order(m_filtered[size_t(row)]);
}

OrderRows::Summary OrderListLogic::filteredSummary(int row) const {
    if (row < 0 || size_t(row) >= m_filtered.size())
        return {};
    return m_rows->summary(m_filtered[size_t(row)]);
}

QString OrderListLogic::countText(qint64 count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" order") : QStringLiteral(" orders"));
}

QString OrderListLogic::noMatchText(const QString& searchText) {
    return QStringLiteral("No orders match \"") + searchText + QStringLiteral("\"");
}

OrderListLogic::MainArea OrderListLogic::mainArea(const ViewState& state) const {
    // The order of the checks matters: an empty list that is loading shows the spinner, not "No
    // orders yet".
    if (state.isLoading() && m_rows->isEmpty())
        return MainArea::FirstLoad;
    if (m_rows->isEmpty())
        return MainArea::Empty;
    // NoMatch is reached only when there are rows and none of them passes.
    if (m_filtered.empty())
        return MainArea::NoMatch;
    return MainArea::List;
}

}  // namespace quillmoor
