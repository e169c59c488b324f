/*
 * A fixed square tile: a rounded tint fill, then the symbol painted across the whole tile in the
 * given colour and point size.
 */
#include "demo/DemoIconTile.h"

#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QPainter>

namespace quillmoor::demo {

using ui::fillRounded;

DemoIconTile::DemoIconTile(const QString& icon, double pointSize, QColor color, int side, double radius, QColor tint,
                           QWidget* parent)
    : QWidget(parent), m_icon(icon), m_pointSize(pointSize), m_color(std::move(color)), m_radius(radius),
      m_tint(std::move(tint)) {
    // The fixed size makes the tile exactly `side` on each edge, whatever the layout offers.
    setFixedSize(side, side);
}

void DemoIconTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    fillRounded(p, QRectF(rect()), m_radius, m_tint);
    ui::Symbols::paint(p, QRectF(rect()), m_icon, m_color, m_pointSize);
}

}  // namespace quillmoor::demo

#include "moc_DemoIconTile.cpp"
