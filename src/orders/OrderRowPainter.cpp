/*
 * Paints one order card for the list. orderRowCardHeight and paintOrderRow use the same padding,
 * disc size and three line heights, so the card's height and its painted contents agree. The
 * painter first scales the card about its centre for hover and draws the frame, then places a
 * status disc on the left and a chevron on the right. Three text rows are centred vertically
 * between them: the order number with its total, the customer with the status capsule, and the
 * date. save and restore keep the caller's transform and hints unchanged.
 */
#include "orders/OrderRowPainter.h"

#include "orders/OrderStyle.h"
#include "ui/Symbols.h"
#include "viewmodels/OrderDetailLogic.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

namespace {

constexpr double kPad = 16;
constexpr double kDisc = 40;
constexpr double kLineSpacing = 3;

QFont idFont() { return monoFont(14, QFont::Bold); }
QFont totalFont() { return typeface(13, QFont::DemiBold); }
QFont nameFont() { return typeface(12); }
QFont capsuleFont() { return typeface(9, QFont::Bold); }
QFont dateFont() { return typeface(10); }

// Each row is as tall as its tallest font; the second row allows 4 more than the capsule font's
// line height.
double line1() { return std::max(lineHeight(idFont()), lineHeight(totalFont())); }
double line2() { return std::max(lineHeight(nameFont()), lineHeight(capsuleFont()) + 4); }
double line3() { return lineHeight(dateFont()); }

const CardFrameLook& rowLook() {
    // The look is built once, on first use, and shared by every row.
    static const CardFrameLook look = [] {
        CardFrameLook l;
        l.restOpacity = 0.12;
        l.hoverOpacity = 0.26;
        l.restRadius = 6;
        l.hoverRadius = 14;
        l.restY = 2;
        l.hoverY = 5;
        return l;
    }();
    return look;
}

}  // namespace

double orderRowCardHeight() {
    // Padding on both sides plus the taller of the disc and the text block, rounded up. Example:
    // with lines of 18, 16 and 13 the text block is 18+3+16+3+13 = 53, which is more than 40, so
    // the height is ceil(32+53) = 85.
    return std::ceil(2 * kPad + std::max(kDisc, line1() + kLineSpacing + line2() + kLineSpacing + line3()));
}

void paintOrderRow(QPainter& painter, const QRectF& card, const OrderRows::Summary& order, double hover) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The card grows by at most 0.4% at full hover, scaled about its centre, so a 600-point card
    // grows by 2.4 points; hover outside 0…1 is clamped.
    const double scale = 1.0 + 0.004 * std::clamp(hover, 0.0, 1.0);
    painter.translate(card.center());
    painter.scale(scale, scale);
    painter.translate(-card.center());
    paintCardFrame(painter, card, rowLook(), hover);

    const OrderStatus status = order.status;
    const QColor color = orderStatusColor(status);
    const QRectF inner = card.adjusted(kPad, kPad, -kPad, -kPad);

    // The disc sits against the inner left edge, centred vertically.
    const QRectF disc(inner.left(), inner.center().y() - kDisc / 2, kDisc, kDisc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(orderStatusColor(status, 0.12));
    painter.drawEllipse(disc);
    ui::Symbols::paint(painter, disc, orderdetail::orderStatusSymbol(status), color, 16);

    const double chevron = ui::Symbols::glyphPixelSize(10);
    // The chevron is as wide as its glyph and spans the full inner height at the right edge.
    const QRectF chevronRect(inner.right() - chevron, inner.top(), chevron, inner.height());
    ui::Symbols::paint(painter, chevronRect, u"chevron.right", textTertiary(), 10);

    // The text column runs between the disc and the chevron, with 16 points of space on each side.
    const double left = disc.right() + 16;
    const double right = chevronRect.left() - 16;
    const double textHeight = line1() + kLineSpacing + line2() + kLineSpacing + line3();
    // The three rows are centred as one block, in the same way the disc is.
    double y = inner.center().y() - textHeight / 2;

    const QString total = orderdetail::money(order.totalPrice);
    const double totalWidth = textWidth(totalFont(), total);
    paintLine(painter, QRectF(right - totalWidth, y, totalWidth + 1, line1()), total, totalFont(), green());
    // The order number gets what is left of the first row after the right-aligned total and an
    // 8-point gap, and its width is clamped to zero on narrow cards.
    paintLine(painter, QRectF(left, y, std::max(0.0, right - totalWidth - 8 - left), line1()), order.orderID, idFont(),
              textPrimary());
    y += line1() + kLineSpacing;

    const QString label = orderdetail::orderStatusLabel(status);
    const QSizeF capsule = textCapsuleSize(label, capsuleFont(), 6, 2);
    // The capsule is right-aligned and centred vertically within the second row.
    const QRectF capsuleRect(right - capsule.width(), y + (line2() - capsule.height()) / 2, capsule.width(),
                             capsule.height());
    paintTextCapsule(painter, capsuleRect, label, capsuleFont(), color, orderStatusColor(status, 0.12));
    // The customer name stops 8 points before the capsule.
    paintLine(painter, QRectF(left, y, std::max(0.0, capsuleRect.left() - 8 - left), line2()), order.customerName,
              nameFont(), textSecondary());
    y += line2() + kLineSpacing;

    paintLine(painter, QRectF(left, y, right - left, line3()), orderdetail::shortDate(order.createdAt), dateFont(),
              textTertiary());
    painter.restore();
}

}  // namespace quillmoor::orders
