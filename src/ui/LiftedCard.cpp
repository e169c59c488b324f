/*
 * Drives a card's hover lift: entering or leaving flips a flag and eases an AnimatedValue toward 1
 * or 0, and every step of that value refreshes the DropShadow's spec and repaints, so
 * surfaceRect() and the shadow move together. The shadow is recreated whenever the card gains a
 * parent and dropped while it has none.
 */
#include "ui/LiftedCard.h"

#include "ui/AnimatedValue.h"
#include "ui/DropShadow.h"

#include <QEvent>

#include <algorithm>

namespace quillmoor::ui {

LiftedCard::LiftedCard(const LiftLook& look, QWidget* parent)
    : QWidget(parent), m_look(look), m_hover(new AnimatedValue(0.0, this)) {
    setAttribute(Qt::WA_Hover);
    connect(m_hover, &AnimatedValue::valueChanged, this, [this] {
        // No shadow exists while the card has no parent; the card still repaints.
        if (m_shadow)
            m_shadow->setSpec(liftShadow(m_look, hoverAmount()));
        update();
    });
    // A parent given here sends no ParentChange to this class: attach at once.
    if (parent)
        attachShadow();
}

void LiftedCard::setBorder(const QColor& border) {
    if (border == m_look.border)
        return;
    m_look.border = border;
    update();
}

double LiftedCard::hoverAmount() const { return std::clamp(m_hover->value(), 0.0, 1.0); }

// Example: hoverScale 1.003 at hover 0.5 gives 1.0015.
double LiftedCard::cardScale() const { return 1.0 + (m_look.hoverScale - 1.0) * hoverAmount(); }

QRectF LiftedCard::surfaceRect() const {
    const double room = m_look.room;
    // The room is taken off each side first; growth is about the centre of what remains.
    const QRectF card = QRectF(rect()).adjusted(room, room, -room, -room);
    const QSizeF grown = card.size() * cardScale();
    return {card.center() - QPointF(grown.width() / 2.0, grown.height() / 2.0), grown};
}

void LiftedCard::setHovering(bool hovering) {
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // A card whose look does not lift has nothing to ease.
    if (!isStill(m_look))
        m_hover->animateTo(hovering ? 1.0 : 0.0, m_look.hoverSeconds);
    Q_EMIT hoveringChanged(hovering);
}

void LiftedCard::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QWidget::enterEvent(event);
}

void LiftedCard::leaveEvent(QEvent* event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

void LiftedCard::attachShadow() {
    // Drops any earlier shadow so reparenting never leaves one behind under the old parent.
    delete m_shadow;
    m_shadow = nullptr;
    if (!parentWidget())
        return;
    m_shadow = DropShadow::attach(this, liftShadow(m_look, hoverAmount()), m_look.radius);
    if (m_look.room > 0)
        m_shadow->setInset(m_look.room);
}

void LiftedCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        attachShadow();
}

}  // namespace quillmoor::ui

#include "moc_LiftedCard.cpp"
