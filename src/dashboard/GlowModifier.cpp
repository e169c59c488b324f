#include "dashboard/GlowModifier.h"

#include "ui/Blur.h"
#include "ui/Card.h"

#include <QHash>
#include <QPainter>

#include <cmath>

namespace quillmoor::dashboard {

namespace {

constexpr double kInnerOpacity = 0.55, kInnerRadius = 18.0, kInnerOffset = 6.0;
constexpr double kOuterOpacity = 0.25, kOuterRadius = 40.0, kOuterOffset = 12.0;

struct GlowImage {
    QPixmap pixmap;
    QPointF origin;  // where the shape's top-left lies inside the pixmap
};

// Alpha mask of the shape, drawn into an image with `margin` on every side, at `dpr` pixels a point.
QImage shapeMask(QSizeF shape, double cornerRadius, double margin, qreal dpr) {
    const QSizeF points(std::ceil(shape.width() + 2 * margin), std::ceil(shape.height() + 2 * margin + kOuterOffset));
    QImage img(QSize(int(std::ceil(points.width() * dpr)), int(std::ceil(points.height() * dpr))),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(ui::roundedRectPath(QRectF(QPointF(margin, margin), shape), cornerRadius), Qt::white);
    return img;
}

// Tints an alpha image with `color` at `opacity` (colour replaced, alpha kept and scaled).
void tint(QImage& img, const QColor& color, double opacity) {
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    QColor c = color;
    c.setAlphaF(float(color.alphaF() * opacity));
    p.fillRect(img.rect(), c);
}

// The glow made at `dpr` pixels a point (the screen's), so that it is drawn as it is, unscaled.
GlowImage render(QSizeF shape, double cornerRadius, const QColor& color, qreal dpr) {
    const double margin = ui::blurMargin(kOuterRadius) + 2;
    // The first shadow: the shape's silhouette blurred, moved down, in colour.
    QImage inner = shapeMask(shape, cornerRadius, margin, dpr);
    ui::blurImage(inner, kInnerRadius * dpr);
    tint(inner, color, kInnerOpacity);
    // The second shadow is cast by the shape together with the first: their union's silhouette.
    QImage both = shapeMask(shape, cornerRadius, margin, dpr);
    {
        QPainter p(&both);
        p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        p.drawImage(QPointF(0, kInnerOffset), inner);
    }
    ui::blurImage(both, kOuterRadius * dpr);
    tint(both, color, kOuterOpacity);
    // Compose: outer shadow below the inner one.
    QImage out(both.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        p.drawImage(QPointF(0, kOuterOffset), both);
        p.drawImage(QPointF(0, kInnerOffset), inner);
    }
    return GlowImage{QPixmap::fromImage(out), QPointF(margin, margin)};
}

}  // namespace

double GlowModifier::reach() { return ui::blurMargin(kOuterRadius) + 2; }

void GlowModifier::paint(QPainter& painter, const QRectF& shape, double cornerRadius) const {
    if (shape.width() <= 0.0 || shape.height() <= 0.0 || m_color.alpha() == 0)
        return;
    // Sizes are quantised to half points so an animated shape reuses a handful of images.
    const QSizeF size(std::round(shape.width() * 2) / 2, std::round(shape.height() * 2) / 2);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString key = QStringLiteral("%1x%2r%3c%4d%5")
                            .arg(qint64(size.width() * 2))
                            .arg(qint64(size.height() * 2))
                            .arg(qint64(std::lround(cornerRadius * 2)))
                            .arg(m_color.rgba())
                            .arg(dpr);
    static QHash<QString, GlowImage> cache;
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 256)
            cache.clear();
        it = cache.insert(key, render(size, cornerRadius, m_color, dpr));
    }
    painter.drawPixmap(shape.topLeft() - it->origin, it->pixmap);
}

}  // namespace quillmoor::dashboard
