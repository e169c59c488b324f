/*
 * Paints the header row above the item cards. A pink tile with a stacked-squares symbol sits at
 * the leading edge, and the count capsule is pinned 20 points from the trailing edge. The tracked
 * "ORDER ITEMS" label fills the space left between them. setCountText stores the text in m_count
 * and schedules a repaint.
 */
#include "orders/ItemStripHeader.h"

#include "orders/OrderStyle.h"
#include "ui/Symbols.h"

#include <QPainter>

namespace quillmoor::orders {

ItemStripHeader::ItemStripHeader(QWidget* parent) : QWidget(parent) {
    // Expanding across and fixed down, so the row spans the strip while sizeHint keeps its height
    // at 24.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ItemStripHeader::setCountText(const QString& text) {
    m_count = text;
    update();
}

QSize ItemStripHeader::sizeHint() const { return {300, 24}; }

QRectF ItemStripHeader::tileRect() { return {20, 0, 24, 24}; }

void ItemStripHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = tileRect();
    fillRounded(p, tile, 10, pink(0.12));
    ui::Symbols::paint(p, tile, u"square.stack.3d.up", pink(), 11);
    const QFont f = typeface(10, QFont::DemiBold);
    const QSizeF capsule = textCapsuleSize(m_count, f, 8, 3);
    // The capsule is centred on the 24-point row's midline (y 12) and its right edge ends 20
    // points in from the widget's right edge.
    const QRectF capsuleRect(width() - 20 - capsule.width(), 12 - capsule.height() / 2, capsule.width(), capsule.height());
    paintTextCapsule(p, capsuleRect, m_count, f, pink(), pink(0.12));
    paintLine(p, QRectF(tile.right() + 8, 0, capsuleRect.left() - tile.right() - 16, 24), QStringLiteral("ORDER ITEMS"),
              tracked(typeface(12, QFont::Bold), 0.8), textSecondary());
}

}  // namespace quillmoor::orders

#include "moc_ItemStripHeader.cpp"
