#include "ui/PaintCache.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace quillmoor::ui {

const QImage& PaintCache::image(const QWidget& widget, const Key& key, const std::function<void(QPainter&)>& draw) {
    const qreal dpr = widget.devicePixelRatioF();
    const QSize device(int(std::ceil(widget.width() * dpr)), int(std::ceil(widget.height() * dpr)));
    const QSize pixels = device.expandedTo({1, 1});
    if (m_image.isNull() || m_image.size() != pixels || m_image.devicePixelRatio() != dpr || m_key != key) {
        m_key = key;
        // A layer of the same size is drawn again in its own pixels: a fresh one of a large widget (a
        // page's backdrop) is a new mapping of several megabytes, each page of it faulted in again.
        if (m_image.size() != pixels || m_image.devicePixelRatio() != dpr) {
            m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_image.setDevicePixelRatio(dpr);
        }
        m_image.fill(Qt::transparent);
        QPainter p(&m_image);
        draw(p);
    }
    return m_image;
}

void PaintCache::paint(QPainter& painter, const QWidget& widget, const Key& key, const std::function<void(QPainter&)>& draw) {
    blitExposed(painter, image(widget, key, draw), QPointF(0, 0));
}

void blitExposed(QPainter& painter, const QImage& image, QPointF topLeft) {
    // No save() and restore() where the state can be put back by hand: each saved state is an allocation,
    // and ambient motion calls this for every dot on every frame.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    // Without smoothing the raster engine blends an unscaled image in one pass on this thread.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QTransform& toDevice = painter.deviceTransform();
    const QRegion exposed = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    if (exposed.isEmpty() || toDevice.type() > QTransform::TxTranslate || exposed.rectCount() > 16) {
        painter.drawImage(topLeft, image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        return;
    }
    // Rectangle by rectangle of what is being repainted: under a clip of several rectangles the raster
    // engine takes its general path and hands the blend to its thread pool, even for a few pixels.
    // Without a clip of the painter's own, each part's clip replaces the last and clipping goes off after.
    const bool clipped = painter.hasClipping();
    const qreal dpr = image.devicePixelRatio();
    const QRectF imageRect(topLeft, QSizeF(image.size()) / dpr);
    const QTransform toLocal = toDevice.inverted();
    for (const QRect& part : exposed) {
        const QRectF local = toLocal.mapRect(QRectF(part)).intersected(imageRect);
        const QRect source = QRectF((local.topLeft() - topLeft) * dpr, local.size() * dpr).toAlignedRect().intersected(image.rect());
        if (source.isEmpty())
            continue;
        const QRectF target(topLeft + QPointF(source.topLeft()) / dpr, QSizeF(source.size()) / dpr);
        if (clipped) {
            painter.save();
            painter.setClipRect(target, Qt::IntersectClip);
            painter.drawImage(target, image, source);
            painter.restore();
        } else {
            painter.setClipRect(target, Qt::ReplaceClip);
            painter.drawImage(target, image, source);
        }
    }
    if (!clipped)
        painter.setClipping(false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace quillmoor::ui
