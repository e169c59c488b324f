/*
 * Paints rounded cards. paintCard fills the shape and draws its stroke inset by half its width, so
 * the stroke stays inside the rect. Card keeps a CardStyle and makes, updates or drops its glow
 * and shadow DropShadow layers whenever its style or parent changes. It paints its body directly
 * or through a PaintCache keyed on where its ShadowSource children sit, in three passes: fill,
 * then those children's shadows clipped to the outline, then the stroke alone.
 * requestShadowRepaint finds the nearest Card above a source and makes it drop its cached image.
 */
#include "ui/Card.h"

#include "ui/DropShadow.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace quillmoor::ui {

QPainterPath roundedRectPath(const QRectF& rect, double radius) {
    QPainterPath path;
    // A rectangle with no room (a widget painted before its layout gave it a size) gets no rounding.
    const double r = std::clamp(radius, 0.0, std::max(0.0, std::min(rect.width(), rect.height()) / 2.0));
    path.addRoundedRect(rect, r, r);
    return path;
}

void paintCard(QPainter& painter, const QRectF& rect, const CardStyle& style) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = style.capsule ? rect.height() / 2.0 : style.cornerRadius;
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.fill);
    painter.drawPath(roundedRectPath(rect, radius));
    if (style.stroke.alpha() > 0 && style.strokeWidth > 0) {
        // A pen is centred on its path, so the path is inset by half the stroke width and its
        // radius shrunk by as much to keep the curves concentric: width 1 and radius 16 give an
        // inset of 0.5 and a radius of 15.5.
        const double half = style.strokeWidth / 2.0;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(style.stroke, style.strokeWidth));
        painter.drawPath(roundedRectPath(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half)));
    }
    painter.restore();
}

Card::Card(QWidget* parent) : Card(CardStyle{}, parent) {}

Card::Card(const CardStyle& style, QWidget* parent) : QWidget(parent), m_style(style) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Without a parent this does nothing; the ParentChange branch of changeEvent makes the layers
    // once the card gets one.
    syncShadows();
}

void Card::setStyle(const CardStyle& style) {
    m_style = style;
    // The cache key holds only the children's places, so a new style has to drop the kept image
    // itself.
    m_cache.invalidate();
    syncShadows();
    update();
}

double Card::effectiveCornerRadius() const { return m_style.capsule ? height() / 2.0 : m_style.cornerRadius; }

void Card::syncShadows() {
    if (!parentWidget())
        return;
    auto sync = [this](DropShadow*& layer, const std::optional<ShadowSpec>& spec) {
        if (!spec) {
            delete layer;
            layer = nullptr;
            return;
        }
        // An existing layer is updated in place rather than made again.
        if (!layer)
            layer = DropShadow::attach(this, *spec, effectiveCornerRadius());
        else {
            layer->setSpec(*spec);
            layer->setCornerRadius(effectiveCornerRadius());
        }
    };
    // The glow is attached before the shadow.
    sync(m_glow, m_style.glow);
    sync(m_shadow, m_style.shadow);
}

void Card::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // Layers made under the old parent are deleted and rebuilt for the new one.
        delete m_shadow;
        delete m_glow;
        m_shadow = m_glow = nullptr;
        syncShadows();
    }
    QWidget::changeEvent(event);
}

void Card::setPaintCached(bool cached) {
    // Either way the kept image is dropped, so nothing stale is shown after switching.
    m_paintCached = cached;
    m_cache.invalidate();
    update();
}

void Card::shadowsChanged() {
    m_cache.invalidate();
    update();
}

void requestShadowRepaint(QWidget* source) {
    // The search starts at the source's parent and stops at the first Card. A null source, or one
    // with no Card above it, does nothing.
    for (QWidget* w = source ? source->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* card = qobject_cast<Card*>(w)) {
            card->shadowsChanged();
            return;
        }
    }
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_paintCached) {
        // The places of the widgets whose shadows it paints are part of what it shows.
        PaintCache::Key key;
        // Four numbers per visible ShadowSource child, in findChildren order; moving, resizing,
        // showing or hiding one changes the key and forces a redraw.
        const QList<QWidget*> children = findChildren<QWidget*>();
        for (QWidget* child : children) {
            if (!dynamic_cast<const ShadowSource*>(child) || !child->isVisibleTo(this))
                continue;
            const QRect r(child->mapTo(this, QPoint(0, 0)), child->size());
            key.insert(key.end(), {double(r.x()), double(r.y()), double(r.width()), double(r.height())});
        }
        m_cache.paint(p, *this, key, [this](QPainter& painter) { paintBody(painter); });
    } else {
        paintBody(p);
    }
    // A capsule's radius follows its height, so its layers are given the current half-height after
    // every paint; other radii are set in syncShadows.
    if (m_style.capsule) {
        if (m_shadow)
            m_shadow->setCornerRadius(height() / 2.0);
        if (m_glow)
            m_glow->setCornerRadius(height() / 2.0);
    }
}

void Card::paintBody(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = effectiveCornerRadius();
    CardStyle body = m_style;
    // With a transparent stroke paintCard skips its stroke branch, so this pass only fills.
    body.stroke = Qt::transparent;
    paintCard(p, rect(), body);
    p.save();
    // The clip keeps the children's shadows from spilling past the rounded corners.
    p.setClipPath(roundedRectPath(rect(), radius));
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children) {
        const auto* source = dynamic_cast<const ShadowSource*>(child);
        if (!source || !child->isVisibleTo(this))
            continue;
        source->paintShadow(p, QRectF(child->mapTo(this, QPoint(0, 0)), QSizeF(child->size())));
    }
    p.restore();
    CardStyle outline = m_style;
    // The stroke is drawn last, over the shadows, with no fill.
    outline.fill = Qt::NoBrush;
    paintCard(p, rect(), outline);
}

}  // namespace quillmoor::ui

#include "moc_Card.cpp"
