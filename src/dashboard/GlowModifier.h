#pragma once
// A soft coloured glow of two stacked shadows in one colour, painted under a small shape (the
// dashboard cards' accent bars): first the shape's own shadow at opacity 0.55, blur radius 18,
// 6 down; then the shadow of the shape together with that first shadow, at opacity 0.25, blur
// radius 40, 12 down. The glow never changes the shape's layout; it is drawn beyond it.

#include <QColor>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace quillmoor::dashboard {

class GlowModifier {
public:
    explicit GlowModifier(QColor color) : m_color(std::move(color)) {}

    const QColor& color() const { return m_color; }

    // Paints both shadows of a rounded rectangle at `shape` (the shape itself is the caller's).
    void paint(QPainter& painter, const QRectF& shape, double cornerRadius) const;
    // How far the glow reaches beyond its shape on each side (the bottom reaches further by 12).
    static double reach();

private:
    QColor m_color;
};

}  // namespace quillmoor::dashboard
