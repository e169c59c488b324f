#pragma once
// Gaussian-looking blur (three box passes) of an ARGB32 premultiplied image, and cached blurred
// silhouettes for shadows and glows. A widget never carries a blur effect: it paints these pixmaps.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QPainter;
class QWidget;

namespace quillmoor::ui {

// Blurs `image` in place with a blur radius in its pixels (the design's radius times the picture's
// pixel ratio; sigma = radius / 2). The picture keeps its size and its pixel ratio.
void blurImage(QImage& image, double radius);

// How far a blur of `radius` spreads beyond its shape.
double blurMargin(double radius);

enum class Silhouette { RoundedRect, Ellipse };

// A blurred silhouette of `shapeSize` in `color`, cached. The pixmap is larger than the shape by
// blurMargin(radius) on every side; draw it at shapeRect.topLeft() - margin. Large radii are blurred at
// a reduced scale (blurred content has no fine detail to lose) and then brought to `devicePixelRatio`
// (pass the scale of the surface it is drawn on, e.g. a quarter-resolution canvas).
QPixmap blurredSilhouette(QSizeF shapeSize, double cornerRadius, Silhouette kind, const QColor& color, double radius,
                          qreal devicePixelRatio = 1.0);

struct ShadowSpec {
    QColor color;
    double radius = 0.0;
    QPointF offset;
};

// Paints the shadow (or glow) of a rounded rectangle or ellipse placed at `shapeRect`.
void paintShadow(QPainter& painter, const QRectF& shapeRect, double cornerRadius, const ShadowSpec& shadow,
                 Silhouette kind = Silhouette::RoundedRect);

// Draws `picture`, a blurred picture of what lies at `shapeRect` and blurMargin(shadow.radius) around it
// (as blurredSilhouette makes them), where `shadow` casts it; paintShadow draws its silhouettes so.
void drawShadowPicture(QPainter& painter, const QRectF& shapeRect, const ShadowSpec& shadow, const QPixmap& picture);

// Told of every shadow and glow as paintShadow draws it: the painter as it is then (its device,
// transform and clip), the blurred picture and the rectangle it covers, in the painter's coordinates.
// Tests that look for a shadow cut short by what holds it set one; an empty function stops it.
using ShadowWatcher = std::function<void(const QPainter& painter, const QRectF& target, const QPixmap& picture)>;
void setShadowWatcher(ShadowWatcher watcher);

// The translucent material of an overlay: what lies under `overlay` in its parent (the siblings
// stacked below it, with their children) rendered and blurred with `radius`, as an image of the
// overlay's size to draw at its origin. The work is done at a quarter of the size (a blurred picture
// has no fine detail to lose) and brought to full size once, so drawing it is a plain copy.
QImage blurredBackdrop(const QWidget& overlay, double radius);

}  // namespace quillmoor::ui
