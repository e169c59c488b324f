#include "orders/BusyOverlay.h"

#include "orders/OrderStyle.h"
#include "ui/Spinner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace quillmoor::orders {

BusyOverlay::BusyOverlay(QWidget* covered, QWidget* parent)
    : QWidget(parent), m_spinner(new ui::Spinner(this, 20, purple())), m_covered(covered) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

QRectF BusyOverlay::cardRect() const {
    const QFont f = typeface(12);
    const double w = std::max(20.0, textWidth(f, QStringLiteral("Updating…"))) + 48;
    const double h = 20 + 8 + lineHeight(f) + 48;
    return {width() / 2.0 - w / 2, height() / 2.0 - h / 2, w, h};
}

void BusyOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRectF card = cardRect();
    m_spinner->move(int(card.center().x() - 10), int(card.top() + 24));
}

void BusyOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.35f));
    const QRectF card = cardRect();
    fillRounded(p, card, 24, surface());
    paintLine(p, QRectF(card.left(), card.top() + 24 + 20 + 8, card.width(), lineHeight(typeface(12))),
              QStringLiteral("Updating…"), typeface(12), textSecondary(), Qt::AlignCenter);
}

void BusyOverlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The focus that was in the cards waits here (handed over as to a popup: a keyboard focus gets its
    // ring back with it); then the cards go quiet. Disabling them first would send the focus on to the
    // next control, whatever that is.
    QWidget* focus = QApplication::focusWidget();
    if (focus && m_covered && m_covered->isAncestorOf(focus)) {
        m_focusBefore = focus;
        setFocus(Qt::PopupFocusReason);
    }
    if (m_covered)
        m_covered->setEnabled(false);
}

void BusyOverlay::hideEvent(QHideEvent* event) {
    if (m_covered)
        m_covered->setEnabled(true);
    if (hasFocus()) {
        if (m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled()) {
            m_focusBefore->setFocus(Qt::PopupFocusReason);
        } else if (QWidget* fallback = m_fallback ? m_fallback() : nullptr) {
            // A control the keyboard had acted with was replaced while the call ran.
            fallback->setFocus(Qt::TabFocusReason);
        } else {
            clearFocus();
        }
    }
    m_focusBefore = nullptr;
    QWidget::hideEvent(event);
}

// The overlay takes every click and scroll that lands on it. Space, Return and the other keys that
// reach it press nothing; Escape goes on to the sheet (Tab never comes here: Qt moves the focus).
void BusyOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }
void BusyOverlay::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void BusyOverlay::wheelEvent(QWheelEvent* event) { event->accept(); }

void BusyOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        event->ignore();
    else
        event->accept();
}

void BusyOverlay::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

}  // namespace quillmoor::orders

#include "moc_BusyOverlay.cpp"
