#pragma once
// The painted card of one order in the order list: status disc, order number and total, customer
// and status capsule, creation date, chevron; its shadow lifts and the card grows a little while
// hovered.

#include "records/OrderTable.h"

#include <QRectF>

class QPainter;

namespace quillmoor::orders {

// Height of the card (without the gap between rows).
double orderRowCardHeight();
// `hover` 0…1 moves shadow and scale.
void paintOrderRow(QPainter& painter, const QRectF& card, const OrderRows::Summary& order, double hover);

}  // namespace quillmoor::orders
