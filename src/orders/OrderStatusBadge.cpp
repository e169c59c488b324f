/*
 * Draws a status capsule that animates between two looks. m_previous and m_status hold the old and
 * new status, and m_change runs from 0 to 1 to blend them. sizeHint and paintEvent both size the
 * capsule from the same blend, so layout and painting match at every frame.
 */
#include "orders/OrderStatusBadge.h"

#include "orders/OrderStyle.h"
#include "ui/AnimatedValue.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

OrderStatusBadge::OrderStatusBadge(OrderStatus status, QWidget* parent)
    : QWidget(parent), m_status(status), m_previous(status), m_change(new ui::AnimatedValue(1.0, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
    connect(m_change, &ui::AnimatedValue::valueChanged, this, [this] {
        // Each frame changes the blended size, so the layout is asked again as well as a repaint.
        updateGeometry();
        update();
    });
}

// Clamped so the size and colour blends never leave the range between the two looks.
double OrderStatusBadge::changeProgress() const { return std::clamp(m_change->value(), 0.0, 1.0); }

QString OrderStatusBadge::text() const { return orderStatusBadgeLook(m_status).label; }

void OrderStatusBadge::setStatus(OrderStatus status) {
    if (status == m_status)
        return;
    m_previous = m_status;
    m_status = status;
    setAccessibleName(text());
    updateGeometry();
    // The value restarts at 0 so the blend starts fully at the old look.
    m_change->setValue(0.0);
    m_change->animateTo(1.0, 0.25);
}

QSize OrderStatusBadge::sizeHint() const {
    const QSizeF s = badgeSizeBetween(orderStatusBadgeLook(m_previous), orderStatusBadgeLook(m_status), changeProgress());
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void OrderStatusBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = badgeSizeBetween(orderStatusBadgeLook(m_previous), orderStatusBadgeLook(m_status), changeProgress());
    // The capsule is right-aligned and centred vertically, so a change in width grows or shrinks
    // it toward the left.
    const QRectF capsule(width() - size.width(), (height() - size.height()) / 2.0, size.width(), size.height());
    paintBadgeChange(p, capsule, orderStatusBadgeLook(m_previous), orderStatusBadgeLook(m_status), changeProgress());
}

}  // namespace quillmoor::orders

#include "moc_OrderStatusBadge.cpp"
