/*
 * Draws a one-pixel line in a solid colour, with an optional tint filled over it. Each setter
 * stores its colour and schedules a repaint, and each paint fills the whole widget.
 */
#include "ui/Hairline.h"

#include "ui/Palette.h"

#include <QPainter>

namespace quillmoor::ui {

Hairline::Hairline(QWidget* parent, Qt::Orientation orientation, int length) : QWidget(parent), m_color(hairline()) {
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedSize(1, length);
    }
}

void Hairline::setColor(const QColor& color) {
    m_color = color;
    update();
}

void Hairline::setTint(const QColor& tint) {
    m_tint = tint;
    update();
}

void Hairline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_color);
    // A fully transparent tint, the default, skips the second fill.
    if (m_tint.alpha() > 0)
        p.fillRect(rect(), m_tint);
}

}  // namespace quillmoor::ui

#include "moc_Hairline.cpp"
