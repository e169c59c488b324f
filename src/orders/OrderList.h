#pragma once
// The scrolling list of order cards: the painted list over OrderListModel with uniform rows, each
// row painted by OrderRowPainter, the rows coming in one after another (row n after 0.08 + 0.04·n
// seconds) and 48 points of room below the last card.

#include "orders/OrderListModel.h"
#include "ui/PaintedList.h"

namespace quillmoor::orders {

class OrderList final : public ui::PaintedList {
    Q_OBJECT
public:
    explicit OrderList(OrderListModel* model, QWidget* parent = nullptr);

    OrderListModel* listModel() const { return m_model; }
    static int rowHeight();

protected:
    int rowHeight(int row) const override;
    QMargins cardMargins(int row) const override;
    void paintRow(QPainter& painter, const QRect& itemRect, int row) override;

private:
    OrderListModel* m_model;
};

}  // namespace quillmoor::orders
