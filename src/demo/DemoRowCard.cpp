/*
 * Paints a clickable card with a rounded surface and a focus ring, and keeps its drop shadow tied
 * to its parent. The shadow is attached only when a parent exists. It is rebuilt on every
 * ParentChange and once in the constructor, because a card built with its parent gets no such
 * event. finishContent makes every child ignore the mouse, so clicks land on the button itself.
 */
#include "demo/DemoRowCard.h"

#include "demo/DemoStyle.h"
#include "records/Theme.h"
#include "ui/Cursor.h"
#include "ui/DropShadow.h"
#include "ui/FocusRing.h"
#include "ui/Palette.h"

#include <QEvent>
#include <QPainter>

namespace quillmoor::demo {

using ui::fillRounded;

DemoRowCard::DemoRowCard(QWidget* parent) : QAbstractButton(parent), m_focusRing(new ui::FocusRing(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Qt::TabFocus means the card takes focus only through the Tab key, not by clicking.
    setFocusPolicy(Qt::TabFocus);
    ui::setPointingHandCursor(this);
    // A card built with its parent is sent no ParentChange: its shadow comes now.
    attachShadow();
}

// findChildren is recursive, but it sees only the children that exist now; widgets added later
// still take mouse events.
void DemoRowCard::finishContent() {
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DemoRowCard::attachShadow() {
    // The previous shadow is deleted first, so a reparented card never carries two; a card without
    // a parent has none.
    delete m_shadow;
    m_shadow = parentWidget() ? ui::DropShadow::attach(this, {ui::black(0.12), 6.0, QPointF(0, 2)}, 16.0) : nullptr;
}

void DemoRowCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        attachShadow();
    // The event is passed on, so QAbstractButton still handles parent and other changes.
    QAbstractButton::changeEvent(event);
}

void DemoRowCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    fillRounded(p, QRectF(rect()), 16.0, qcolor(Theme::surface()), qcolor(Theme::hairline()));
    // The ring follows the same rectangle and radius of 16 as the fill.
    m_focusRing->paint(p, QRectF(rect()), 16.0);
}

}  // namespace quillmoor::demo

#include "moc_DemoRowCard.cpp"
