#include "ui/Blur.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillmoor::ui {

namespace {

// One horizontal box pass of half-width r over every row (all four channels); outside is transparent.
void boxBlurRows(QImage& img, int r) {
    if (r <= 0)
        return;
    const int w = img.width(), h = img.height();
    std::vector<quint32> prefix(size_t(w + 1) * 4);
    // The rounded mean of every sum a window can have, worked out once per pass instead of for each
    // channel of each pixel (a card's shadow was blurred anew for each frame of its hover).
    const int window = 2 * r + 1;
    const double norm = 1.0 / window;
    std::vector<quint8> mean(size_t(255 * window + 1));
    for (size_t sum = 0; sum < mean.size(); ++sum)
        mean[sum] = quint8(std::clamp(int(std::lround(double(sum) * norm)), 0, 255));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint32 px = row[x];
            for (int c = 0; c < 4; ++c)
                prefix[size_t(x + 1) * 4 + c] = prefix[size_t(x) * 4 + c] + ((px >> (24 - 8 * c)) & 0xffu);
        }
        for (int x = 0; x < w; ++x) {
            const int hi = std::min(w, x + r + 1), lo = std::max(0, x - r);
            quint32 px = 0;
            for (int c = 0; c < 4; ++c)
                px |= quint32(mean[prefix[size_t(hi) * 4 + c] - prefix[size_t(lo) * 4 + c]]) << (24 - 8 * c);
            row[x] = px;
        }
    }
}

// The half-width of each of the three box passes that approximate a Gaussian of sigma = radius / 2.
int blurBoxHalfWidth(double radius) {
    const double sigma = radius / 2.0;
    const int box = std::max(1, int(std::lround(std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0))));
    return std::max(0, (box - 1) / 2);
}

// `cut` brought to `size`: its column keepX repeated dropX more times (the columns after it moved on
// by as much), and its row keepY likewise.
QImage stretched(const QImage& cut, QSize size, int keepX, int dropX, int keepY, int dropY) {
    QImage out(size, cut.format());
    const int w = size.width();
    for (int y = 0; y < size.height(); ++y) {
        const int from = y <= keepY ? y : (y <= keepY + dropY ? keepY : y - dropY);
        const auto* src = reinterpret_cast<const quint32*>(cut.constScanLine(from));
        auto* dst = reinterpret_cast<quint32*>(out.scanLine(y));
        std::copy(src, src + keepX + 1, dst);
        std::fill(dst + keepX + 1, dst + keepX + 1 + dropX, src[keepX]);
        std::copy(src + keepX + 1, src + (w - dropX), dst + keepX + 1 + dropX);
    }
    return out;
}

ShadowWatcher& shadowWatcher() {
    static ShadowWatcher watcher;
    return watcher;
}

QImage transposed(const QImage& img) {
    QImage out(img.height(), img.width(), img.format());
    const int w = img.width(), h = img.height();
    auto* const outBits = out.bits();
    const qsizetype outLine = out.bytesPerLine();
    // In tiles, so that the rows written stay in the cache while a tile is copied.
    constexpr int kTile = 32;
    for (int y0 = 0; y0 < h; y0 += kTile)
        for (int x0 = 0; x0 < w; x0 += kTile)
            for (int y = y0; y < std::min(h, y0 + kTile); ++y) {
                const auto* src = reinterpret_cast<const quint32*>(img.constScanLine(y));
                for (int x = x0; x < std::min(w, x0 + kTile); ++x)
                    reinterpret_cast<quint32*>(outBits + x * outLine)[y] = src[x];
            }
    return out;
}

}  // namespace

void blurImage(QImage& image, double radius) {
    if (image.isNull() || !(radius > 0.0))
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int r = blurBoxHalfWidth(radius);
    for (int pass = 0; pass < 3; ++pass)
        boxBlurRows(image, r);
    QImage t = transposed(image);
    for (int pass = 0; pass < 3; ++pass)
        boxBlurRows(t, r);
    // The columns come back in a picture of their own: it keeps the pixel ratio the picture was made
    // at, or a glow made at 2x would be drawn twice its size.
    const qreal ratio = image.devicePixelRatio();
    image = transposed(t);
    image.setDevicePixelRatio(ratio);
}

double blurMargin(double radius) { return std::ceil(std::max(0.0, radius) * 1.5) + 1.0; }

QPixmap blurredSilhouette(QSizeF shapeSize, double cornerRadius, Silhouette kind, const QColor& color, double radius,
                          qreal devicePixelRatio) {
    const QString key = QStringLiteral("qm-blur:%1x%2:%3:%4:%5:%6:%7")
                            .arg(shapeSize.width())
                            .arg(shapeSize.height())
                            .arg(cornerRadius)
                            .arg(int(kind))
                            .arg(color.rgba(), 0, 16)
                            .arg(radius)
                            .arg(devicePixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    const double margin = blurMargin(radius);
    const QSizeF full(shapeSize.width() + 2 * margin, shapeSize.height() + 2 * margin);
    // Work at a reduced scale for large blurs: a blurred edge has no detail finer than sigma / 2.
    const double scale = std::min(std::clamp(6.0 / std::max(radius / 2.0, 1e-3), 0.125, 1.0), 1.0) * devicePixelRatio;
    const QSize px(std::max(1, int(std::ceil(full.width() * scale))), std::max(1, int(std::ceil(full.height() * scale))));
    // A blurred silhouette, `drop` pixel columns and rows narrower than the whole (its straight sides
    // that much shorter).
    const auto blurred = [&](QSize drop) {
        QImage img(px - drop, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(scale, scale);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            const QRectF shape(margin, margin, shapeSize.width() - drop.width() / scale,
                               shapeSize.height() - drop.height() / scale);
            if (kind == Silhouette::Ellipse)
                p.drawEllipse(shape);
            else
                p.drawRoundedRect(shape, cornerRadius, cornerRadius);
        }
        blurImage(img, radius * scale);
        return img;
    };
    QImage img;
    if (kind == Silhouette::RoundedRect) {
        // Along a straight side, away from the corners by more than the blur reaches, every column (or
        // row) of the blurred picture is the same. A card's shadow is blurred with its sides cut short
        // to a few such columns, which are then repeated back to the full length: the same pixels, for
        // a fraction of the work (a list's card took 8-16 ms).
        const int reach = 3 * blurBoxHalfWidth(radius * scale) + 2;
        const auto cut = [&](double side) {
            const int from = int(std::ceil((margin + cornerRadius) * scale)) + reach;
            const int to = int(std::floor((margin + side - cornerRadius) * scale)) - reach;
            const int drop = to - from - 1;
            return std::pair(from, drop >= 8 ? drop : 0);
        };
        const auto [keepX, dropX] = cut(shapeSize.width());
        const auto [keepY, dropY] = cut(shapeSize.height());
        img = dropX > 0 || dropY > 0 ? stretched(blurred(QSize(dropX, dropY)), px, keepX, dropX, keepY, dropY)
                                     : blurred(QSize(0, 0));
    } else {
        img = blurred(QSize(0, 0));
    }
    // Brought to the target resolution once, so drawing it later is a plain copy.
    const QSize target(std::max(1, int(std::ceil(full.width() * devicePixelRatio))),
                       std::max(1, int(std::ceil(full.height() * devicePixelRatio))));
    if (img.size() != target)
        img = img.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap pm = QPixmap::fromImage(img);
    pm.setDevicePixelRatio(double(target.width()) / full.width());
    QPixmapCache::insert(key, pm);
    return pm;
}

void paintShadow(QPainter& painter, const QRectF& shapeRect, double cornerRadius, const ShadowSpec& shadow,
                 Silhouette kind) {
    if (shadow.color.alpha() == 0 || shapeRect.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    drawShadowPicture(painter, shapeRect, shadow,
                      blurredSilhouette(shapeRect.size(), cornerRadius, kind, shadow.color, shadow.radius, dpr));
}

void drawShadowPicture(QPainter& painter, const QRectF& shapeRect, const ShadowSpec& shadow, const QPixmap& pm) {
    const double margin = blurMargin(shadow.radius);
    const QRectF target(shapeRect.topLeft() + shadow.offset - QPointF(margin, margin),
                        QSizeF(shapeRect.width() + 2 * margin, shapeRect.height() + 2 * margin));
    painter.save();
    // Drawn 1:1 at whole device pixels (the usual case: shapes of whole points), the pixmap is copied
    // as it is; smoothing would only send the same pixels through the slow filtered path.
    const QTransform& m = painter.deviceTransform();
    const QRectF device = m.mapRect(target);
    const bool plain = m.type() <= QTransform::TxTranslate && std::abs(device.width() - pm.width()) < 1e-6 &&
                       std::abs(device.height() - pm.height()) < 1e-6 &&
                       std::abs(device.x() - std::round(device.x())) < 1e-6 &&
                       std::abs(device.y() - std::round(device.y())) < 1e-6;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !plain);
    painter.drawPixmap(target, pm, QRectF(pm.rect()));
    painter.restore();
    if (const ShadowWatcher& watcher = shadowWatcher())
        watcher(painter, target, pm);
}

void setShadowWatcher(ShadowWatcher watcher) { shadowWatcher() = std::move(watcher); }

QImage blurredBackdrop(const QWidget& overlay, double radius) {
    const QWidget* parent = overlay.parentWidget();
    if (!parent || overlay.width() <= 0 || overlay.height() <= 0)
        return {};
    constexpr double kScale = 0.25;
    const qreal dpr = overlay.devicePixelRatioF();
    const QSize small(std::max(1, int(std::ceil(overlay.width() * kScale))), std::max(1, int(std::ceil(overlay.height() * kScale))));
    QImage image(small, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.scale(kScale, kScale);
        // Siblings are listed in their stacking order: everything before the overlay lies under it.
        for (QObject* child : parent->children()) {
            if (child == &overlay)
                break;
            auto* sibling = qobject_cast<QWidget*>(child);
            if (!sibling || !sibling->isVisible() || !sibling->geometry().intersects(overlay.geometry()))
                continue;
            sibling->render(&p, sibling->pos() - overlay.pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }
    blurImage(image, radius * kScale);
    QImage full = image.scaled((QSizeF(overlay.size()) * dpr).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    full.setDevicePixelRatio(dpr);
    return full;
}

}  // namespace quillmoor::ui
