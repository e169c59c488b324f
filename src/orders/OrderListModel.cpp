/*
 * Presents OrderListLogic's filtered rows as a flat Qt list model that stores nothing of its own;
 * every count and value is read from the logic when asked.
 */
#include "orders/OrderListModel.h"

namespace quillmoor::orders {

OrderListModel::OrderListModel(const OrderListLogic& logic, QObject* parent) : QAbstractListModel(parent), m_logic(logic) {}

void OrderListModel::reload() {
    // Nothing needs copying between the two calls; the reset only makes attached views ask the
    // logic again for the count and every row.
    beginResetModel();
    endResetModel();
}

int OrderListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_logic.filteredCount(); }

QVariant OrderListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (index.row() < 0 || index.row() >= rowCount())
        return {};
    return summary(index.row()).orderID;
}

}  // namespace quillmoor::orders

#include "moc_OrderListModel.cpp"
