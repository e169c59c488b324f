#include "orders/BusyOverlay.h"

#include "orders/OrderStyle.h"
#include "ui/Spinner.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace quillmoor::orders {

BusyOverlay::BusyOverlay(QWidget* parent) : QWidget(parent), m_spinner(new ui::Spinner(this, 20, purple())) {
    setAttribute(Qt::WA_NoSystemBackground);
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

// The overlay takes every click and scroll while it is shown.
void BusyOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }
void BusyOverlay::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void BusyOverlay::wheelEvent(QWheelEvent* event) { event->accept(); }

}  // namespace quillmoor::orders
