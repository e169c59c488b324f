/*
 * Wraps the shared role-badge drawing in a fixed-size widget; size, label and painting all come
 * from the role type set at construction.
 */
#include "users/RoleBadge.h"

#include "users/UserStyle.h"

#include <QPainter>

#include <cmath>

namespace quillmoor::users {

RoleBadge::RoleBadge(UserType type, QWidget* parent) : QWidget(parent), m_type(type) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString RoleBadge::label() const { return roleLook(m_type).label; }

QSize RoleBadge::sizeHint() const {
    const QSizeF s = roleBadgeSize(m_type);
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void RoleBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Drawn from the top-left corner; the widget is that size rounded up.
    paintRoleBadge(p, QPointF(0, 0), m_type);
}

}  // namespace quillmoor::users

#include "moc_RoleBadge.cpp"
