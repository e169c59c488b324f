#pragma once
// The flat model of the items list: the view model's items and the indexes of those the search lets
// through, in order; one reset per change, no per-row objects.

#include "records/QuillmoorItem.h"

#include <QAbstractListModel>

namespace quillmoor::catalogue {

class ItemListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ItemListModel(QObject* parent = nullptr);

    // The items and the indexes of those shown, in order (one reset).
    void setRows(const QList<QuillmoorItem>& items, QList<int> rows);
    const QuillmoorItem* item(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<QuillmoorItem> m_items;
    QList<int> m_rows;
};

}  // namespace quillmoor::catalogue
