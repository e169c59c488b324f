/*
 * Paints a full-width red tinted button with a circled-x glyph and a label, centred together as
 * one group. The focus ring comes last. The button takes the focus only from Tab.
 */
#include "orders/CancelOrderButton.h"

#include "orders/OrderStyle.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/Symbols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

CancelOrderButton::CancelOrderButton(QWidget* parent) : QAbstractButton(parent), m_focusRing(new ui::FocusRing(this)) {
    setText(QStringLiteral("Cancel Entire Order"));
    setAccessibleName(text());
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
}

QSize CancelOrderButton::sizeHint() const {
    // The height is the taller of the bold 15 line and the 15 glyph, plus 13 above and 13 below,
    // rounded up.
    return {300, int(std::ceil(std::max(lineHeight(typeface(15, QFont::Bold)), double(ui::Symbols::glyphPixelSize(15))) + 26))};
}

void CancelOrderButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    fillRounded(p, r, 16, red(0.08), red(0.35));
    const QFont f = typeface(15, QFont::Bold);
    const double g = ui::Symbols::glyphPixelSize(15);
    // The group width is glyph + 8 gap + label, centred: a 20 glyph and a 150 label give w = 178,
    // so on a 300-wide button x = 61.
    const double w = g + 8 + textWidth(f, text());
    const double x = r.center().x() - w / 2;
    ui::Symbols::paint(p, QRectF(x, r.top(), g, r.height()), u"xmark.circle", red(), 15);
    paintLine(p, QRectF(x + g + 8, r.top(), w - g - 8 + 2, r.height()), text(), f, red());
    m_focusRing->paint(p, r, 16);
}

}  // namespace quillmoor::orders

#include "moc_CancelOrderButton.cpp"
