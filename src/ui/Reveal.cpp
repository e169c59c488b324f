#include "ui/Reveal.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

RevealEffect::RevealEffect(QObject* parent) : QGraphicsEffect(parent) {}

void RevealEffect::setState(double opacity, double offsetY, double scale, double offsetX) {
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    m_offsetY = offsetY;
    m_offsetX = offsetX;
    m_scale = scale;
    updateBoundingRect();
    update();
}

QRectF RevealEffect::boundingRectFor(const QRectF& sourceRect) const {
    const double grow = std::max(0.0, (m_scale - 1.0)) * std::max(sourceRect.width(), sourceRect.height()) / 2.0 + 1.0;
    return sourceRect.adjusted(-grow + std::min(0.0, m_offsetX), -grow + std::min(0.0, m_offsetY),
                               grow + std::max(0.0, m_offsetX), grow + std::max(0.0, m_offsetY));
}

void RevealEffect::draw(QPainter* painter) {
    if (m_opacity <= 0.0)
        return;
    if (m_opacity >= 1.0 && m_offsetY == 0.0 && m_offsetX == 0.0 && m_scale == 1.0) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pm = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (pm.isNull())
        return;
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF c = boundingRectFor(sourceBoundingRect(Qt::LogicalCoordinates)).center();
    painter->translate(m_offsetX, m_offsetY);
    painter->translate(c);
    painter->scale(m_scale, m_scale);
    painter->translate(-c);
    painter->drawPixmap(offset, pm);
    painter->restore();
}

Reveal::Reveal(QObject* parent) : QObject(parent) {}

void Reveal::add(QWidget* widget, RevealStep step) {
    if (!widget)
        return;
    Item item{widget, nullptr, step};
    if (Animations::enabled() && !widget->graphicsEffect()) {
        auto* effect = new RevealEffect(widget);
        widget->setGraphicsEffect(effect);
        item.effect = effect;
        apply(item, 0.0);
    }
    m_items.append(item);
}

void Reveal::apply(const Item& item, double progress) {
    if (!item.effect)
        return;
    const double opacity = std::clamp(progress, 0.0, 1.0);
    const double offset = item.step.offsetY * (1.0 - progress);
    const double scale = item.step.fromScale + (1.0 - item.step.fromScale) * progress;
    item.effect->setState(opacity, offset, scale, item.step.offsetX * (1.0 - progress));
}

void Reveal::start(Spring spring) {
    if (!Animations::enabled()) {
        finish();
        return;
    }
    for (const Item& item : std::as_const(m_items)) {
        if (!item.effect)
            continue;
        auto* value = new AnimatedValue(0.0, item.effect);
        connect(value, &AnimatedValue::valueChanged, item.effect, [item](double v) { apply(item, v); });
        connect(value, &AnimatedValue::finished, item.effect, [item] {
            // Removed on the next turn: removing deletes the effect, and with it this animation.
            QTimer::singleShot(0, item.widget, [item] {
                if (item.widget && item.effect && item.widget->graphicsEffect() == item.effect)
                    item.widget->setGraphicsEffect(nullptr);
            });
        });
        QTimer::singleShot(int(std::lround(item.step.delay * 1000.0)), value,
                           [value, spring] { value->springTo(1.0, spring); });
    }
}

void Reveal::finish() {
    for (const Item& item : std::as_const(m_items)) {
        if (item.widget && item.effect && item.widget->graphicsEffect() == item.effect)
            item.widget->setGraphicsEffect(nullptr);
    }
    m_items.clear();
}

}  // namespace quillmoor::ui
