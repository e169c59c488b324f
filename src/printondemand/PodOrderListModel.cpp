/*
 * Maps each displayed row to a position in a borrowed order list and reads the order from there on
 * demand, serving its ID, status and an accessible summary as roles. reset swaps both the list and
 * the positions and bumps the version; refilter swaps only the positions; refreshRows bumps the
 * version and repaints every row.
 */
#include "printondemand/PodOrderListModel.h"

namespace quillmoor::printondemand {

PodOrderListModel::PodOrderListModel(QObject* parent) : QAbstractListModel(parent) {}

void PodOrderListModel::reset(const QList<PrintondemandOrder>* orders, const std::vector<int>& displayed) {
    beginResetModel();
    m_orders = orders;
    m_displayed = displayed;
    ++m_ordersVersion;
    endResetModel();
}

void PodOrderListModel::refilter(const std::vector<int>& displayed) {
    beginResetModel();
    // No version bump: the positions still point at the same orders, so a view's measured heights
    // stay good.
    m_displayed = displayed;
    endResetModel();
}

void PodOrderListModel::refreshRows() {
    ++m_ordersVersion;
    // With no rows there is no valid last index to signal.
    if (!m_displayed.empty())
        Q_EMIT dataChanged(index(0), index(int(m_displayed.size()) - 1));
}

int PodOrderListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_displayed.size());
}

int PodOrderListModel::position(int row) const {
    if (!m_orders || row < 0 || row >= int(m_displayed.size()))
        return -1;
    const int at = m_displayed[size_t(row)];
    // A position outside the current list gives -1, so order() returns null.
    return at >= 0 && at < m_orders->size() ? at : -1;
}

const PrintondemandOrder* PodOrderListModel::order(int row) const {
    const int at = position(row);
    return at >= 0 ? &(*m_orders)[at] : nullptr;
}

QVariant PodOrderListModel::data(const QModelIndex& index, int role) const {
    const PrintondemandOrder* o = order(index.row());
    if (!o)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case OrderIDRole:
        return o->orderID;
    case Qt::AccessibleTextRole:
        return QString(o->orderID + QStringLiteral(", ") + rawValue(o->status) + QStringLiteral(", ") + o->userName);
    case StatusRole:
        return rawValue(o->status);
    default:
        return {};
    }
}

}  // namespace quillmoor::printondemand

#include "moc_PodOrderListModel.cpp"
