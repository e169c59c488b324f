/*
 * Builds the card's rows from the shared order and uses that one list for three things: sizing the
 * card, painting it row under row below the header, and handing out label and value text. Size and
 * paint walk the same list in the same order, so the height reported always matches what is drawn.
 */
#include "orders/SummaryCard.h"

#include "viewmodels/OrderDetailLogic.h"

#include <cmath>

namespace quillmoor::orders {

namespace od = orderdetail;

SummaryCard::SummaryCard(OrderPtr order, QWidget* parent) : DetailCardFrame({}, 0.18, parent), m_order(std::move(order)) {
    syncHeight();
}

QList<SummaryCard::Row> SummaryCard::buildRows() const {
    const Order& o = *m_order;
    QList<Row> rows{{QStringLiteral("number"), purple(), QStringLiteral("Order ID"), o.orderID()},
                    {QStringLiteral("person"), purple(), QStringLiteral("Customer"), o.customerName()},
                    {QStringLiteral("doc.on.doc"), pink(), QStringLiteral("Items"), QString::number(o.items().size())},
                    {QStringLiteral("dollarsign.circle"), green(), QStringLiteral("Total Value"), od::money(o.totalPrice())}};
    // The Admin Notes row appears only for non-empty notes, so the card has five or six rows and
    // Created is always last.
    if (!o.adminNotes().isEmpty())
        rows.append({QStringLiteral("pin.fill"), warningAmber(), QStringLiteral("Admin Notes"), o.adminNotes()});
    rows.append({QStringLiteral("clock"), textTertiary(), QStringLiteral("Created"), od::dateAndTime(o.createdAt())});
    return rows;
}

QList<std::pair<QString, QString>> SummaryCard::rows() const {
    QList<std::pair<QString, QString>> out;
    for (const Row& row : buildRows())
        out.append({row.label, row.value});
    return out;
}

int SummaryCard::heightFor(int width) const {
    // The one pixel below the header is counted here and again where painting starts, so painted
    // rows fill exactly the height reported.
    double h = kCardHeaderHeight + 1;
    for (const Row& row : buildRows())
        h += detailRowHeight(width, row.label, row.value);
    // Rounded up so fractional row heights never clip the last row: a total of 120.3 becomes 121.
    return int(std::ceil(h));
}

void SummaryCard::paintContent(QPainter& p) {
    paintCardHeader(p, rect(), QStringLiteral("list.bullet.clipboard"), purple(), QStringLiteral("Order Summary"));
    double y = kCardHeaderHeight + 1;
    for (const Row& row : buildRows()) {
        const double h = detailRowHeight(width(), row.label, row.value);
        // Each row's height is measured at the current width, the same way heightFor measures it
        // for a given width.
        paintDetailRow(p, QRectF(0, y, width(), h), row.symbol, row.color, row.label, row.value);
        y += h;
    }
}

}  // namespace quillmoor::orders

#include "moc_SummaryCard.cpp"
