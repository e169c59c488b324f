#pragma once
// The flat model of the print-on-demand order list: the displayed orders, read through the filter's
// positions in the view model's list (no per-row objects).

#include "records/PrintondemandOrder.h"

#include <QAbstractListModel>

#include <vector>

namespace quillmoor::printondemand {

class PodOrderListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { OrderIDRole = Qt::UserRole + 1, StatusRole };

    explicit PodOrderListModel(QObject* parent = nullptr);
    // `orders` must outlive the model's use of it (the view model's list); `displayed` holds
    // positions in it.
    void reset(const QList<PrintondemandOrder>* orders, const std::vector<int>& displayed);
    // Other positions of the same, unchanged orders show (a search or a status chip): what a view measured
    // of each order stays good.
    void refilter(const std::vector<int>& displayed);
    // Orders changed in place (same positions): repaint only.
    void refreshRows();
    // Changes whenever the orders themselves may have changed (reset, refreshRows), not on refilter: what
    // is measured of the order at a position holds while this stays.
    quint64 ordersVersion() const { return m_ordersVersion; }
    // The order's position in the list given to reset (-1 for no row), and that list's length.
    int position(int row) const;
    qsizetype orderCount() const { return m_orders ? m_orders->size() : 0; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    const PrintondemandOrder* order(int row) const;

private:
    const QList<PrintondemandOrder>* m_orders = nullptr;
    std::vector<int> m_displayed;
    quint64 m_ordersVersion = 0;
};

}  // namespace quillmoor::printondemand
