/*
 * Paints a text button as a capsule tinted with its colour, sized from its text at 13-point
 * demibold, with a focus ring drawn over it.
 */
#include "users/CapsuleTextButton.h"

#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "users/UserStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quillmoor::users {

CapsuleTextButton::CapsuleTextButton(const QString& text, QColor color, QWidget* parent)
    : QAbstractButton(parent), m_color(std::move(color)), m_focusRing(new ui::FocusRing(this)) {
    setText(text);
    setAccessibleName(text);
    // Reached by Tab only, not by clicking, and held at its hint size; the text also serves as the
    // accessible name.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
}

QSize CapsuleTextButton::sizeHint() const {
    const QFont f = typeface(13, QFont::DemiBold);
    // 16 px padding each side and 8 px above and below the line height, rounded up.
    return {int(std::ceil(textWidth(f, text()) + 32)), int(std::ceil(QFontMetricsF(f).height() + 16))};
}

void CapsuleTextButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // The tint deepens from 0.1 to 0.18 while pressed; the outline stays at 0.3.
    fillRounded(p, r, capsuleRadius(r), ui::withOpacity(m_color, isDown() ? 0.18 : 0.1), ui::withOpacity(m_color, 0.3));
    paintLine(p, r, text(), typeface(13, QFont::DemiBold), m_color, Qt::AlignCenter);
    // The ring is painted last, so it lies over fill and text.
    m_focusRing->paint(p, r, capsuleRadius(r));
}

}  // namespace quillmoor::users

#include "moc_CapsuleTextButton.cpp"
