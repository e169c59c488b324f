/*
 * Paints the order's top card. A status disc sits beside the order number, the customer and an
 * optional e-mail line. Under a divider run three pills for item count, total and creation date.
 * heightFor and paintContent share the same measurements, and paintContent works its row height
 * back out of heightFor, so the two must change together.
 */
#include "orders/HeroCard.h"

#include "records/OrderItem.h"
#include "ui/Symbols.h"
#include "viewmodels/OrderDetailLogic.h"

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

namespace od = orderdetail;

namespace {

// One line of text at `size` shrunk down to 0.7 of it to fit `width`, then elided.
void paintShrinking(QPainter& p, const QRectF& rect, const QString& text, double size, QFont::Weight weight,
                    const QColor& color) {
    // Shrinks in steps of 0.5 while too wide, down to a floor of 0.7 × size. For 12 the floor is
    // 8.4: the steps go to 8.5, then 8.0 ends the loop and std::max raises it back to 8.4.
    // paintLine handles any overflow left.
    double s = size;
    while (s > size * 0.7 && textWidth(typeface(s, weight), text) > rect.width())
        s -= 0.5;
    paintLine(p, rect, text, typeface(std::max(s, size * 0.7), weight), color, Qt::AlignCenter);
}

}  // namespace

namespace {
constexpr double kHeroDisc = 52;
double pillHeight() {
    // The pill is icon, 2, value line, 2, label line, then 8; paintContent starts the icon 4 below
    // the pill's top.
    return ui::Symbols::glyphPixelSize(10) + 2 + lineHeight(typeface(12, QFont::Bold)) + 2 + lineHeight(typeface(9)) + 8;
}
}  // namespace

HeroCard::HeroCard(OrderPtr order, QWidget* parent) : DetailCardFrame({}, 0.18, parent), m_order(std::move(order)) {
    syncHeight();
}

QStringList HeroCard::figures() const {
    return {QString::number(m_order->items().size()), od::money(m_order->totalPrice()), od::shortDate(m_order->createdAt())};
}

int HeroCard::heightFor(int) const {
    double text = lineHeight(monoFont(20, QFont::Bold)) + 4 + lineHeight(typeface(13));
    if (!m_order->customerEmail().isEmpty())
        text += 4 + lineHeight(typeface(11));
    // 16 top padding, the taller of the 52 disc and the text column, 16, the 1-point divider, then
    // the pills.
    return int(std::ceil(16 + std::max(kHeroDisc, text) + 16 + 1 + pillHeight()));
}

void HeroCard::paintContent(QPainter& p) {
    const OrderStatus status = m_order->status();
    const QColor color = orderStatusColor(status);
    // heightFor minus 32, 1 and pillHeight is exactly max(disc, text), so top = 16 + that row
    // height. The disc and the text are each centred vertically in the row.
    const double top = 16 + std::max(kHeroDisc, double(heightFor(width())) - 32 - 1 - pillHeight());
    const double rowHeight = top - 16;
    const QRectF disc(16, 16 + (rowHeight - kHeroDisc) / 2, kHeroDisc, kHeroDisc);
    paintCircle(p, disc, orderStatusColor(status, 0.12), orderStatusColor(status, 0.3), 1.5);
    ui::Symbols::paint(p, disc, od::orderStatusSymbol(status), color, 20);

    const QFont idFont = monoFont(20, QFont::Bold);
    const bool email = !m_order->customerEmail().isEmpty();
    double textHeight = lineHeight(idFont) + 4 + lineHeight(typeface(13)) + (email ? 4 + lineHeight(typeface(11)) : 0);
    double y = 16 + (rowHeight - textHeight) / 2;
    const double x = disc.right() + 16;
    const double w = width() - x - 16;
    paintLine(p, QRectF(x, y, w, lineHeight(idFont)), m_order->orderID(), idFont, textPrimary());
    y += lineHeight(idFont) + 4;
    paintLine(p, QRectF(x, y, w, lineHeight(typeface(13))), m_order->customerName(), typeface(13), textSecondary());
    y += lineHeight(typeface(13)) + 4;
    if (email)
        paintLine(p, QRectF(x, y, w, lineHeight(typeface(11))), m_order->customerEmail(), typeface(11), textTertiary());

    // The divider sits 16 below the row; the pills begin one point under it.
    paintDivider(p, 0, width(), top + 16);
    const double pillTop = top + 17;
    const QStringList values = figures();
    const QStringList labels{QStringLiteral("Items"), QStringLiteral("Total"), QStringLiteral("Created")};
    const QStringList icons{QStringLiteral("doc.on.doc"), QStringLiteral("dollarsign.circle"), QStringLiteral("calendar")};
    // Three pills share the width left after two 1-point separators: a 302-wide card gives 100
    // each, starting at 0, 101 and 202.
    const double pillWidth = (width() - 2.0) / 3.0;
    for (int i = 0; i < 3; ++i) {
        const double left = i * (pillWidth + 1);
        double py = pillTop + 4;
        const double glyph = ui::Symbols::glyphPixelSize(10);
        ui::Symbols::paint(p, QRectF(left, py, pillWidth, glyph), icons[i], textTertiary(), 10);
        py += glyph + 2;
        const double valueHeight = lineHeight(typeface(12, QFont::Bold));
        paintShrinking(p, QRectF(left + 4, py, pillWidth - 8, valueHeight), values[i], 12, QFont::Bold, textPrimary());
        py += valueHeight + 2;
        paintShrinking(p, QRectF(left + 4, py, pillWidth - 8, lineHeight(typeface(9))), labels[i], 9, QFont::Normal,
                       textTertiary());
        if (i < 2)
            p.fillRect(QRectF(left + pillWidth, pillTop + (pillHeight() - 28) / 2, 1, 28), hairline());
    }
}

}  // namespace quillmoor::orders

#include "moc_HeroCard.cpp"
