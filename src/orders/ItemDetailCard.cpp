/*
 * Builds the item card's rows from the item in buildRows, and heightFor, paintContent and rows()
 * all read that same list, so height, drawing and test output stay in step. The status row shows a
 * badge and has its own fixed height; the other rows take detailRowHeight for the width. setItem
 * forgets the eased status when a different item arrives and tints the border for terminal
 * statuses.
 */
#include "orders/ItemDetailCard.h"

#include "records/OrderItem.h"
#include "ui/Symbols.h"
#include "viewmodels/OrderDetailLogic.h"

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

namespace od = orderdetail;

ItemDetailCard::ItemDetailCard(QWidget* parent) : DetailCardFrame({}, 0.18, parent) {
    // The frame eases status changes by comparing statusKey across updates.
    setEasesStatusChanges(true);
    syncHeight();
}

// An empty key with no item; otherwise the status as an int.
QList<int> ItemDetailCard::statusKey() const { return m_item ? QList<int>{int(m_item->status())} : QList<int>{}; }

void ItemDetailCard::setItem(OrderItemPtr item) {
    // A different item object drops the remembered status, so the frame does not ease from the
    // previous item's status; the same object keeps it, so a real status change eases.
    if (item != m_item)
        forgetShownStatus();
    m_item = std::move(item);
    if (m_item) {
        const ItemStatus status = m_item->status();
        // Terminal statuses get a faint border in the status colour, others the hairline; with no
        // item the border stays as it was.
        setBorder(isTerminal(status) ? itemStatusColor(status, 0.25) : hairline());
    }
    syncHeight();
    update();
}

QList<ItemDetailCard::Row> ItemDetailCard::buildRows() const {
    QList<Row> rows;
    if (!m_item)
        return rows;
    const OrderItem& i = *m_item;
    rows.append({QStringLiteral("flag.fill"), itemStatusColor(i.status()), QStringLiteral("Item Status"),
                 od::itemStatusLabel(i.status()), true});
    // The artist row appears only when there is an artist ID, so the card has 10 rows without one
    // and 11 with one.
    if (const auto artist = i.artistID())
        rows.append({QStringLiteral("person.fill"), purple(), QStringLiteral("Artist ID"),
                     QStringLiteral("#") + QString::number(*artist), false});
    rows.append({QStringLiteral("tag"), purple(), QStringLiteral("Item ID"), i.itemID(), false});
    rows.append({QStringLiteral("pawprint"), pink(), QStringLiteral("Pet Name"), i.petName(), false});
    rows.append({QStringLiteral("number.square"), pink(), QStringLiteral("No. of Pets"), QString::number(i.numberOfPets()),
                 false});
    rows.append({QStringLiteral("paintbrush"), lavender(), QStringLiteral("Art Style"), rawValue(i.artStyle()), false});
    rows.append({QStringLiteral("photo.on.rectangle"), lavender(), QStringLiteral("Background"),
                 rawValue(i.backgroundStyle()), false});
    rows.append({QStringLiteral("note.text"), textTertiary(), QStringLiteral("Artist Notes"), i.artistNotes(), false});
    rows.append({QStringLiteral("text.bubble"), textTertiary(), QStringLiteral("BG Notes"), i.backgroundNotes(), false});
    rows.append({QStringLiteral("dollarsign.circle"), green(), QStringLiteral("Price"), od::money(i.price()), false});
    rows.append({QStringLiteral("c.circle"), green(), QStringLiteral("Copyright Fee"), od::money(i.copyrightFees()), false});
    return rows;
}

QList<std::pair<QString, QString>> ItemDetailCard::rows() const {
    QList<std::pair<QString, QString>> out;
    for (const Row& row : buildRows())
        out.append({row.label, row.value});
    return out;
}

namespace {
double itemHeaderHeight() {
    // 16 at the top, then the taller of the 28 tile and the two-line price column, then 8 at the
    // bottom, rounded up.
    return std::ceil(16 + std::max(28.0, lineHeight(typeface(14, QFont::Bold)) + 1 + lineHeight(typeface(9))) + 8);
}
double badgeRowHeight() {
    // The badge row is sized with the pending look: the taller of the label line and that badge,
    // plus 18.
    return std::ceil(std::max(lineHeight(typeface(12, QFont::Medium)), badgeSize(itemStatusBadgeLook(ItemStatus::pending)).height()) + 18);
}
}  // namespace

// Each row adds one divider, and the last one is taken back because paintContent draws dividers
// only between rows. For example, a 60 header and three rows of 40 give 61 + 3 × 41 − 1 = 183.
// With no item only the header and its divider are counted.
int ItemDetailCard::heightFor(int width) const {
    double h = itemHeaderHeight() + 1;
    const QList<Row> rows = buildRows();
    for (const Row& row : rows)
        h += (row.badge ? badgeRowHeight() : detailRowHeight(width, row.label, row.value)) + 1;
    return int(std::ceil(h - (rows.isEmpty() ? 0 : 1)));
}

void ItemDetailCard::paintContent(QPainter& p) {
    if (!m_item)
        return;
    const double headerHeight = itemHeaderHeight();
    // 16 from the top plus half of what remains after the 16 top, the 8 bottom and the 28 tile,
    // which centres the tile in the header's content.
    const QRectF tile(16, 16 + (headerHeight - 24 - 28) / 2, 28, 28);
    fillRounded(p, tile, 10, pink(0.12));
    ui::Symbols::paint(p, tile, u"pawprint.fill", pink(), 12);
    const QFont priceFont = typeface(14, QFont::Bold);
    const QString price = od::money(m_item->totalPrice());
    // The price column is as wide as the wider of the price and its caption; both lines are
    // right-aligned 16 from the edge.
    const double priceWidth = std::max(textWidth(priceFont, price), textWidth(typeface(9), QStringLiteral("inc. copyright")));
    const double colHeight = lineHeight(priceFont) + 1 + lineHeight(typeface(9));
    const double colTop = tile.center().y() - colHeight / 2;
    paintLine(p, QRectF(width() - 16 - priceWidth, colTop, priceWidth, lineHeight(priceFont)), price, priceFont, green(),
              Qt::AlignRight | Qt::AlignVCenter);
    paintLine(p, QRectF(width() - 16 - priceWidth, colTop + lineHeight(priceFont) + 1, priceWidth, lineHeight(typeface(9))),
              QStringLiteral("inc. copyright"), typeface(9), textTertiary(), Qt::AlignRight | Qt::AlignVCenter);
    // The upper-case item number fills the space from 8 past the tile to 8 before the price
    // column.
    paintLine(p, QRectF(tile.right() + 8, tile.top(), width() - 16 - priceWidth - 8 - tile.right() - 8, tile.height()),
              m_item->itemID().toUpper(), tracked(typeface(11, QFont::Bold), 0.5), textSecondary());
    double y = headerHeight;
    paintDivider(p, 0, width(), y);
    y += 1;
    const QList<Row> rows = buildRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        // The status row draws its label with an empty value, then the badge right-aligned 16 from
        // the edge and centred vertically.
        if (row.badge) {
            const double h = badgeRowHeight();
            const QRectF r(0, y, width(), h);
            paintDetailRow(p, r, row.symbol, row.color, row.label, QString());
            const BadgeLook look = itemStatusBadgeLook(m_item->status());
            const QSizeF size = badgeSize(look);
            paintBadge(p, QRectF(width() - 16 - size.width(), r.center().y() - size.height() / 2, size.width(), size.height()),
                       look);
            y += h;
        } else {
            const double h = detailRowHeight(width(), row.label, row.value);
            paintDetailRow(p, QRectF(0, y, width(), h), row.symbol, row.color, row.label, row.value);
            y += h;
        }
        // No divider after the last row, matching the one subtracted in heightFor.
        if (i + 1 < rows.size()) {
            paintDivider(p, 0, width(), y);
            y += 1;
        }
    }
}

}  // namespace quillmoor::orders

#include "moc_ItemDetailCard.cpp"
