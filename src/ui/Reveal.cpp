/*
 * Animates widgets into view. Each added widget without an effect of its own gets a RevealEffect
 * that fades, shifts and scales it as its progress runs from 0 to 1. start() links each item to
 * its nearest added ancestor that paints nothing, then springs every progress after its delay.
 * Effects are removed once an item and all its containers have settled.
 */
#include "ui/Reveal.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/FrameClock.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace quillmoor::ui {

RevealEffect::RevealEffect(QObject* parent) : QGraphicsEffect(parent) {}

// Only opacity is clamped. updateBoundingRect comes first so Qt asks boundingRectFor again, since
// the drawn area grows with scale and offset.
void RevealEffect::setState(double opacity, double offsetY, double scale, double offsetX) {
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    m_offsetY = offsetY;
    m_offsetX = offsetX;
    m_scale = scale;
    updateBoundingRect();
    update();
}

QRectF RevealEffect::boundingRectFor(const QRectF& sourceRect) const {
    // Room for growth plus one pixel, stretched on the side the offset points to. Example: a
    // 200×100 source at scale 1.1 grows by 11, and with offsetY −30 the top edge moves 41 up.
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
    // Padded to boundingRectFor's area; `offset` receives where the pixmap's top left belongs.
    const QPixmap pm = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (pm.isNull())
        return;
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The shift is applied first, then the scale about the centre of the effect's area.
    const QPointF c = boundingRectFor(sourceBoundingRect(Qt::LogicalCoordinates)).center();
    painter->translate(m_offsetX, m_offsetY);
    painter->translate(c);
    painter->scale(m_scale, m_scale);
    painter->translate(-c);
    painter->drawPixmap(offset, pm);
    painter->restore();
}

// True only for a plain QWidget with no auto fill, styled background or style sheet;
// findContainers accepts only such widgets as containers.
bool paintsNothing(const QWidget* widget) {
    // The dynamic C++ type, not the meta-object: a subclass without Q_OBJECT answers with QWidget's.
    return typeid(*widget) == typeid(QWidget) && !widget->autoFillBackground() &&
           !widget->testAttribute(Qt::WA_StyledBackground) && widget->styleSheet().isEmpty();
}

namespace {

void removeEffectLater(QWidget* widget, RevealEffect* effect) {
    if (!widget || !effect)
        return;
    // Removed on the next turn: removing deletes the effect, and the animation may be inside its
    // own signal now.
    QTimer::singleShot(0, widget, [widget = QPointer<QWidget>(widget), effect = QPointer<RevealEffect>(effect)] {
        // Checked again on that turn: the widget may be gone or may carry another effect, which is
        // left alone.
        if (widget && effect && widget->graphicsEffect() == effect)
            widget->setGraphicsEffect(nullptr);
    });
}

}  // namespace

Reveal::Reveal(QObject* parent) : QObject(parent) {}

void Reveal::add(QWidget* widget, RevealStep step) {
    if (!widget)
        return;
    auto item = std::make_shared<Item>();
    item->widget = widget;
    item->step = step;
    // An item that gets no effect here is skipped by start() and never becomes a container.
    if (Animations::enabled() && !widget->graphicsEffect()) {
        auto* effect = new RevealEffect(widget);
        widget->setGraphicsEffect(effect);
        item->effect = effect;
        apply(*item);
    }
    m_items.append(std::move(item));
}

void Reveal::apply(const Item& item) {
    if (!item.effect)
        return;
    const double p = item.progress;
    double opacity = std::clamp(p, 0.0, 1.0);
    double offsetY = item.step.offsetY * (1.0 - p);
    double offsetX = item.step.offsetX * (1.0 - p);
    const double scale = item.step.fromScale + (1.0 - item.step.fromScale) * p;
    // Each container's fade multiplies in and its offsets add, all the way up the chain. Example:
    // an item at 0.5 inside a container at 0.5 shows at opacity 0.25. Scale is not carried, since
    // containers have fromScale 1.
    for (const Item* c = item.container.get(); c; c = c->container.get()) {
        opacity *= std::clamp(c->progress, 0.0, 1.0);
        offsetY += c->step.offsetY * (1.0 - c->progress);
        offsetX += c->step.offsetX * (1.0 - c->progress);
    }
    item.effect->setState(opacity, offsetY, scale, offsetX);
}

// A container's change reaches every item inside it, and theirs in turn; items already gone are
// skipped through the weak pointers.
void Reveal::applyWithInside(const Item& item) {
    apply(item);
    for (const std::weak_ptr<Item>& inner : item.inside)
        if (const ItemPtr i = inner.lock())
            applyWithInside(*i);
}

// An effect goes only once its item and every container above it have finished. An inner item that
// finished earlier is settled from here when its container finishes.
void Reveal::settle(const ItemPtr& item) {
    bool all = item->settled;
    for (const Item* c = item->container.get(); c && all; c = c->container.get())
        all = c->settled;
    if (!all)
        return;
    removeEffectLater(item->widget, item->effect);
    for (const std::weak_ptr<Item>& inner : std::as_const(item->inside))
        if (const ItemPtr i = inner.lock(); i && i->settled)
            settle(i);
}

// Each item's container is its nearest added ancestor that still has an effect, paints nothing and
// does not scale.
void Reveal::findContainers() {
    for (const ItemPtr& item : std::as_const(m_items)) {
        if (!item->widget)
            continue;
        for (const ItemPtr& c : std::as_const(m_items)) {
            if (c == item || !c->widget || !c->effect || !c->widget->isAncestorOf(item->widget) ||
                !paintsNothing(c->widget) || c->step.fromScale != 1.0)
                continue;
            // The nearest one: a container inside the one found so far.
            if (!item->container || item->container->widget->isAncestorOf(c->widget))
                item->container = c;
        }
        if (item->container)
            item->container->inside.append(item);
    }
    // A container loses its own effect; its fade and offsets reach its contents through apply's
    // walk up the chain instead.
    for (const ItemPtr& c : std::as_const(m_items)) {
        if (c->inside.isEmpty() || !c->effect)
            continue;
        if (c->widget && c->widget->graphicsEffect() == c->effect)
            c->widget->setGraphicsEffect(nullptr);
        c->effect = nullptr;
    }
}

void Reveal::start(Spring spring) {
    if (!Animations::enabled()) {
        finish();
        return;
    }
    findContainers();
    for (const ItemPtr& item : std::as_const(m_items)) {
        if (!item->effect && item->inside.isEmpty())
            continue;
        applyWithInside(*item);
        // Parented to the effect, the animation goes when the effect is removed; a container has
        // no effect, so its animation hangs off the Reveal.
        auto* value = new AnimatedValue(0.0, item->effect ? static_cast<QObject*>(item->effect) : this);
        connect(value, &AnimatedValue::valueChanged, value, [item](double v) {
            item->progress = v;
            applyWithInside(*item);
        });
        connect(value, &AnimatedValue::finished, value, [item, value] {
            item->settled = true;
            settle(item);
            if (!item->effect)
                value->deleteLater();  // a container's: nothing else takes it away
        });
        // `delay` is in seconds; e.g. 0.15 waits 150 ms before the spring starts.
        FrameClock::shared().after(int(std::lround(item->step.delay * 1000.0)), value,
                                   [value, spring] { value->springTo(1.0, spring); });
    }
}

// Removes only the effects that the widgets still carry from this Reveal, then forgets every item.
void Reveal::finish() {
    for (const ItemPtr& item : std::as_const(m_items)) {
        if (item->widget && item->effect && item->widget->graphicsEffect() == item->effect)
            item->widget->setGraphicsEffect(nullptr);
    }
    m_items.clear();
}

}  // namespace quillmoor::ui

#include "moc_Reveal.cpp"
