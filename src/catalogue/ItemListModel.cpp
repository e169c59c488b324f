/*
 * Keeps a copy of the item list and a separate list of indexes into it. View row r shows item
 * m_items[m_rows[r]], so a search changes only the index list and costs one model reset. data
 * gives the item's name for display and accessibility, and its id under Qt::UserRole.
 */
#include "catalogue/ItemListModel.h"

namespace quillmoor::catalogue {

ItemListModel::ItemListModel(QObject* parent) : QAbstractListModel(parent) {}

void ItemListModel::setRows(const QList<QuillmoorItem>& items, QList<int> rows) {
    beginResetModel();
    m_items = items;
    m_rows = std::move(rows);
    endResetModel();
}

const QuillmoorItem* ItemListModel::item(int row) const {
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    const int index = m_rows.at(row);
    // An index in m_rows that points past the items gives no item rather than failing; a row
    // outside rowCount does the same, so data returns an empty QVariant for both.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return &m_items.at(index);
}

int ItemListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    const QuillmoorItem* it = item(index.row());
    if (!it)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return it->name;
    if (role == Qt::UserRole)
        return it->id;
    return {};
}

}  // namespace quillmoor::catalogue

#include "moc_ItemListModel.cpp"
