#include "orders/OrderList.h"

#include "orders/OrderRowPainter.h"

#include <QPainter>

namespace quillmoor::orders {

namespace {

constexpr int kRowGap = 8;
constexpr int kSideInset = 16;
constexpr int kTopInset = 4;
constexpr int kBottomInset = 48;  // room below the last card

ui::PaintedList::Options listOptions() {
    ui::PaintedList::Options options;
    // The last row's gap below its card is part of the room below it.
    options.trailingSpace = kBottomInset - (kRowGap - kTopInset);
    options.keepPictures = true;
    return options;
}

}  // namespace

OrderList::OrderList(OrderListModel* model, QWidget* parent)
    : ui::PaintedList(model, listOptions(), parent), m_model(model) {}

int OrderList::rowHeight() { return int(orderRowCardHeight() + kRowGap); }

int OrderList::rowHeight(int) const { return rowHeight(); }

QMargins OrderList::cardMargins(int) const { return {kSideInset, kTopInset, kSideInset, kRowGap - kTopInset}; }

void OrderList::paintRow(QPainter& painter, const QRect& itemRect, int row) {
    paintOrderRow(painter, QRectF(itemRect.marginsRemoved(cardMargins(row))), m_model->summary(row), hoverAmount(row));
}

}  // namespace quillmoor::orders

#include "moc_OrderList.cpp"
