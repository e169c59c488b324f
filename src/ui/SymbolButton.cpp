/*
 * Paints a symbol button in layers. The optional background goes first at full strength. The glyph
 * comes next: dimmed to half when disabled, rotated about the centre, and faded to 70% while
 * pressed. The focus ring is drawn last. Each setter stores its value and repaints, and the frame
 * size is fixed in the constructor.
 */
#include "ui/SymbolButton.h"

#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/KeyboardFocus.h"
#include "ui/Symbols.h"
#include "ui/Palette.h"

#include <QPainter>

#include <algorithm>

namespace quillmoor::ui {

SymbolButton::SymbolButton(QString symbol, double pointSize, QColor color, QSize frame, QWidget* parent)
    : QAbstractButton(parent), m_symbol(std::move(symbol)), m_pointSize(pointSize), m_color(std::move(color)), m_frame(frame), m_focusRing(new FocusRing(this)) {
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(frame);
    setPointingHandCursor(this);
}

void SymbolButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    update();
}

void SymbolButton::setColor(const QColor& color) {
    m_color = color;
    update();
}

void SymbolButton::setBackground(const QColor& fill, double cornerRadius, const QColor& stroke) {
    m_fill = fill;
    m_radius = cornerRadius;
    m_stroke = stroke;
    update();
}

void SymbolButton::setRotation(double degrees) {
    m_rotation = degrees;
    update();
}


void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r = rect();
    // Skipped when both colours are fully transparent, which is the default.
    if (m_fill.alpha() > 0 || m_stroke.alpha() > 0)
        fillRounded(p, r, m_radius, m_fill, m_stroke);
    if (!looksEnabled(this))
        p.setOpacity(0.5);
    if (m_rotation != 0.0) {
        p.translate(r.center());
        p.rotate(m_rotation);
        p.translate(-r.center());
    }
    Symbols::paint(p, r, m_symbol, isDown() ? withOpacity(m_color, 0.7) : m_color, m_pointSize);
    // Undoing the rotation and dimming keeps the focus ring upright and at full strength.
    p.resetTransform();
    p.setOpacity(1.0);
    // With no corner radius, the ring uses a quarter of the shorter side: 7 for a 28 by 28 frame.
    m_focusRing->paint(p, r, m_radius > 0.0 ? m_radius : std::min(r.width(), r.height()) / 4.0);
}

}  // namespace quillmoor::ui

#include "moc_SymbolButton.cpp"
