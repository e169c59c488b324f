#pragma once
// The flat model the order list draws: one row per order that passes the filters, in list order.
// One reset per change of the orders or the filters; no per-row objects.

#include "viewmodels/OrderListLogic.h"

#include <QAbstractListModel>

namespace quillmoor::orders {

class OrderListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit OrderListModel(const OrderListLogic& logic, QObject* parent = nullptr);

    // Re-reads the logic's filtered rows.
    void reload();
    // The order of a row, made when not made yet (to open it).
    OrderPtr order(int row) const { return m_logic.filteredOrder(row); }
    // What a row draws, without making its order.
    OrderRows::Summary summary(int row) const { return m_logic.filteredSummary(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display: the order number.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const OrderListLogic& m_logic;
};

}  // namespace quillmoor::orders
