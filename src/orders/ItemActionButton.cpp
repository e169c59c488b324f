/*
 * Sizes and paints the action button: a rounded fill and border tinted with its colour, the symbol
 * and the label centred as one group, and the focus ring on top. Focus comes only from Tab.
 */
#include "orders/ItemActionButton.h"

#include "orders/OrderStyle.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/Symbols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

ItemActionButton::ItemActionButton(QString icon, QString label, QColor color, bool isDestructive, QWidget* parent)
    : QAbstractButton(parent), m_icon(std::move(icon)), m_color(std::move(color)), m_destructive(isDestructive),
      m_focusRing(new ui::FocusRing(this)) {
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
}

QSize ItemActionButton::sizeHint() const {
    const QFont f = typeface(14, QFont::DemiBold);
    const double content = std::max(lineHeight(f), double(ui::Symbols::glyphPixelSize(14)));
    // Width is label plus glyph plus an 8 gap plus 32 of padding; height is the taller of the text
    // line and the glyph, plus 24.
    return {int(std::ceil(textWidth(f, text()) + ui::Symbols::glyphPixelSize(14) + 8 + 32)),
            int(std::ceil(content + 24))};
}

// Lets an expanding button shrink to 120 wide, below its label's width, while keeping the full
// height.
QSize ItemActionButton::minimumSizeHint() const { return {120, sizeHint().height()}; }

void ItemActionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    fillRounded(p, r, 16, ui::withOpacity(m_color, 0.08), ui::withOpacity(m_color, 0.3));
    const QFont f = typeface(14, QFont::DemiBold);
    const double glyph = ui::Symbols::glyphPixelSize(14);
    // The glyph, the gap and the label form one group of this width; subtracting half of it from
    // the centre x centres the whole group.
    const double width = glyph + 8 + textWidth(f, text());
    const double x = r.center().x() - width / 2;
    ui::Symbols::paint(p, QRectF(x, r.top(), glyph, r.height()), m_icon, m_color, 14);
    paintLine(p, QRectF(x + glyph + 8, r.top(), width - glyph - 8 + 2, r.height()), text(), f, m_color);
    m_focusRing->paint(p, r, 16);
}

}  // namespace quillmoor::orders

#include "moc_ItemActionButton.cpp"
