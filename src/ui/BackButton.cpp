/*
 * Draws a 32-point round back button and sends its click to one dismiss step: a set action wins,
 * otherwise the nearest QDialog ancestor is rejected. The drop shadow exists only while the button
 * has a parent and is rebuilt on each parent change, so a button made without a parent gains its
 * shadow once it is placed.
 */
#include "ui/BackButton.h"

#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/DropShadow.h"
#include "ui/FocusRing.h"
#include "ui/Symbols.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>

namespace quillmoor::ui {

namespace {
ShadowSpec backShadow() { return {black(0.15), 4.0, QPointF(0, 2)}; }
}  // namespace

BackButton::BackButton(QWidget* parent) : QAbstractButton(parent), m_focusRing(new FocusRing(this)) {
    setFixedSize(32, 32);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Back"));
    setPointingHandCursor(this);
    connect(this, &QAbstractButton::clicked, this, &BackButton::dismiss);
    // Without a parent the shadow stays null until changeEvent attaches it on reparenting.
    if (parentWidget())
        m_shadow = DropShadow::attach(this, backShadow(), 16.0, Silhouette::Ellipse);
}

void BackButton::dismiss() {
    if (m_dismiss) {
        m_dismiss();
        return;
    }
    // Walks up the ancestors and rejects only the first dialog found; with none, the click does
    // nothing.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            dialog->reject();
            return;
        }
    }
}

void BackButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // The old shadow goes before a new one is attached, so the button never carries two.
        delete m_shadow;
        m_shadow = parentWidget() ? DropShadow::attach(this, backShadow(), 16.0, Silhouette::Ellipse) : nullptr;
    }
    QAbstractButton::changeEvent(event);
}

void BackButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel hairline stroke lies wholly inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The frosted circle: a faint surface tint under a thin light veil.
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(toQColor(Theme::surface()), 0.15));
    p.drawEllipse(r);
    // Pressing brightens the veil from 0.08 to 0.14.
    p.setBrush(white(isDown() ? 0.14 : 0.08));
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withOpacity(toQColor(Theme::hairline()), 0.6), 1.0));
    p.drawEllipse(r);
    Symbols::paint(p, rect(), u"chevron.left", toQColor(Theme::purple()), 13);
    // Painted last, above the chevron, with radius 16 (half the 32-point side) so the ring follows
    // the circle.
    m_focusRing->paint(p, QRectF(rect()), 16);
}

}  // namespace quillmoor::ui

#include "moc_BackButton.cpp"
