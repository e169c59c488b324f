/*
 * Paints a shadow for a target widget from a sibling widget placed in the highest holder that
 * paints nothing. follow() chooses that holder through hostFor(), watches the target and every
 * holder below it, and sets the shadow's geometry, visibility and stacking from theirs;
 * eventFilter() calls follow() again whenever any of them moves, resizes, shows, hides, restacks
 * or changes parent. paintEvent() applies the RevealEffects along that chain, then draws the
 * silhouette. For a translucent face it mixes in a blurred, cached picture of what is painted over
 * the face.
 */
#include "ui/DropShadow.h"

#include "ui/Reveal.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QSplitter>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

DropShadow* DropShadow::attach(QWidget* target, const ShadowSpec& spec, double cornerRadius, Silhouette kind) {
    // Without a parent there is no holder to live in, so no shadow is made.
    if (!target || !target->parentWidget())
        return nullptr;
    return new DropShadow(target, spec, cornerRadius, kind);
}

DropShadow::DropShadow(QWidget* target, const ShadowSpec& spec, double cornerRadius, Silhouette kind)
    : QWidget(target->parentWidget()), m_target(target), m_spec(spec), m_cornerRadius(cornerRadius), m_kind(kind) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The target does not own the shadow, so the shadow deletes itself once the target is gone.
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

void DropShadow::setSpec(const ShadowSpec& spec) {
    m_spec = spec;
    // The geometry depends on the spec's blur radius and offset through extent(), so the shadow is
    // placed again before it repaints.
    follow();
    update();
}

void DropShadow::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void DropShadow::setInset(double inset) {
    m_inset = inset;
    update();
}

void DropShadow::setScale(double scale) {
    if (scale == m_scale)
        return;
    m_scale = scale;
    update();
}

// Each cast gets a new id from this counter, so cache keys built for an earlier painter function
// can never match again.
void DropShadow::setCast(std::function<void(QPainter&)> overFace) {
    // Pictures of what was painted before are never looked up again.
    static quint64 casts = 0;
    m_overFace = std::move(overFace);
    m_castId = ++casts;
    update();
}

void DropShadow::setFaceOpacity(double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == m_faceOpacity)
        return;
    m_faceOpacity = opacity;
    update();
}

QPixmap DropShadow::castPicture(const QRectF& face, qreal devicePixelRatio) const {
    // The colour is made opaque here. Its alpha is applied through the painter's opacity when the
    // picture is drawn.
    const QColor color = QColor(m_spec.color.rgb());
    // The key holds every input that changes the picture: cast id, face size, pixel ratio, colour
    // and blur radius.
    const QString key = QStringLiteral("qm-cast:%1:%2x%3:%4:%5:%6")
                            .arg(m_castId)
                            .arg(face.width())
                            .arg(face.height())
                            .arg(devicePixelRatio)
                            .arg(color.rgba(), 0, 16)
                            .arg(m_spec.radius);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    const double margin = blurMargin(m_spec.radius);
    const QSizeF full(face.width() + 2 * margin, face.height() + 2 * margin);
    // Sized in device pixels and rounded up. For example, a 100×40 face with a margin of 10 at
    // ratio 2 gives a 240×120 image.
    QImage image(QSize(int(std::ceil(full.width() * devicePixelRatio)), int(std::ceil(full.height() * devicePixelRatio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The face in the target's coordinates lies `inset` in from its corner.
        p.translate(margin - m_inset, margin - m_inset);
        m_overFace(p);
        p.resetTransform();
        // SourceIn keeps only the alpha already painted and fills it with the shadow colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(QPointF(0, 0), full), color);
    }
    // Blurred at full strength: the shadow's opacity is the painter's when it is drawn, so that a faint
    // glow keeps the steps of its edges.
    blurImage(image, m_spec.radius * devicePixelRatio);
    QPixmap picture = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, picture);
    return picture;
}

double DropShadow::extent() const {
    // The blur margin, plus the larger offset component, plus 24 spare pixels. For example, a blur
    // margin of 20 with offset (0, 6) gives 50.
    return blurMargin(m_spec.radius) + std::max(std::abs(m_spec.offset.x()), std::abs(m_spec.offset.y())) + 24.0;
}

QWidget* DropShadow::hostFor(QWidget* target, QList<QPointer<QWidget>>* chain) {
    chain->clear();
    chain->append(target);
    QWidget* holder = target->parentWidget();
    // Up through holders that paint nothing and carry no effect but an entrance's; never out of a
    // window, a scroll area's content (it scrolls) or its viewport, nor into a splitter (which would
    // take the shadow for one of its panes).
    while (holder && !holder->isWindow() && paintsNothing(holder) &&
           (!holder->graphicsEffect() || qobject_cast<RevealEffect*>(holder->graphicsEffect()))) {
        QWidget* up = holder->parentWidget();
        // If `up` is a scroll area's viewport, `holder` is the scrolling content. If `up` is the
        // scroll area itself, `holder` is its viewport. Either case stops the climb.
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up ? up->parentWidget() : nullptr);
        const auto* scroller = qobject_cast<const QAbstractScrollArea*>(up);
        if (!up || (area && area->viewport() == up) || (scroller && scroller->viewport() == holder) || qobject_cast<QSplitter*>(up))
            break;
        chain->append(holder);
        holder = up;
    }
    // The chain holds the target and each holder below the returned one; the returned holder
    // becomes the parent.
    return holder;
}

void DropShadow::follow() {
    if (!m_target || !m_target->parentWidget())
        return;
    QList<QPointer<QWidget>> chain;
    QWidget* host = hostFor(m_target, &chain);
    // Filters are moved only when the chain changes, so each watched widget carries this filter
    // once.
    if (chain != m_chain) {
        for (const QPointer<QWidget>& w : std::as_const(m_chain))
            if (w)
                w->removeEventFilter(this);
        m_chain = chain;
        for (const QPointer<QWidget>& w : std::as_const(m_chain))
            w->installEventFilter(this);
    }
    if (parentWidget() != host)
        setParent(host);
    const int e = int(std::ceil(extent()));
    // The target's rect in the host's coordinates, grown by the extent on every side, leaves room
    // for the blur and the offset.
    setGeometry(QRect(m_target->mapTo(host, QPoint(0, 0)), m_target->size()).adjusted(-e, -e, e, e));
    // Set after any setParent, which hides a widget. The shadow is hidden whenever the target or
    // any holder between is hidden.
    setVisible(m_target->isVisibleTo(host));
    // The last chain entry is the host's child that holds the target, so the shadow sits just
    // below the target's whole branch.
    stackUnder(m_chain.last());
    update();
}

bool DropShadow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
        follow();
        break;
    case QEvent::UpdateRequest:
    case QEvent::Paint:
        // A widget under a RevealEffect repaints as the effect animates, so the shadow repaints
        // too and tracks its opacity, offset and scale.
        if (qobject_cast<RevealEffect*>(static_cast<QWidget*>(watched)->graphicsEffect()))
            update();
        break;
    default:
        break;
    }
    // Events are only observed, never consumed.
    return QWidget::eventFilter(watched, event);
}

void DropShadow::paintEvent(QPaintEvent*) {
    if (!m_target)
        return;
    QPainter p(this);
    const int e = int(std::ceil(extent()));
    // The target's rect lies `e` in from the shadow's corner, because the geometry was grown by
    // `e` on every side.
    QRectF shape = QRectF(e, e, m_target->width(), m_target->height()).adjusted(m_inset, m_inset, -m_inset, -m_inset);
    // The entrances of the target and of the holders between: each moves, scales and fades what it
    // holds, the outermost first.
    for (qsizetype i = m_chain.size() - 1; i >= 0; --i) {
        const QWidget* w = m_chain[i];
        const auto* reveal = w ? qobject_cast<RevealEffect*>(w->graphicsEffect()) : nullptr;
        if (!reveal)
            continue;
        p.setOpacity(p.opacity() * reveal->opacity());
        // The widget's centre in the shadow's coordinates, used as the point its reveal scales
        // about.
        const QPointF c = QRectF(w->mapTo(parentWidget(), QPoint(0, 0)) - pos(), QSizeF(w->size())).center();
        p.translate(reveal->offsetX(), reveal->offsetY());
        p.translate(c);
        p.scale(reveal->scale(), reveal->scale());
        p.translate(-c);
    }
    if (m_scale != 1.0) {
        p.translate(shape.center());
        p.scale(m_scale, m_scale);
        p.translate(-shape.center());
    }
    // Without a cast function the face counts as opaque, and the whole shadow comes from the
    // silhouette.
    const double face = m_overFace ? m_faceOpacity : 1.0;
    const double opacity = p.opacity();
    // The two parts split the opacity: with a face opacity of 0.07, the silhouette draws at 7% and
    // the cast picture at 93% times the colour's alpha.
    if (face > 0.0) {
        p.setOpacity(opacity * face);
        paintShadow(p, shape, m_cornerRadius, m_spec, m_kind);
    }
    if (face < 1.0 && m_spec.color.alpha() > 0 && !shape.isEmpty()) {
        p.setOpacity(opacity * (1.0 - face) * m_spec.color.alphaF());
        drawShadowPicture(p, shape, m_spec, castPicture(shape, p.device()->devicePixelRatioF()));
    }
}

}  // namespace quillmoor::ui

#include "moc_DropShadow.cpp"
