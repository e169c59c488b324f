#include "ui/PaintCache.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace quillmoor::ui {

const QImage& PaintCache::image(const QWidget& widget, const Key& key, const std::function<void(QPainter&)>& draw) {
    const qreal dpr = widget.devicePixelRatioF();
    const QSize device(int(std::ceil(widget.width() * dpr)), int(std::ceil(widget.height() * dpr)));
    if (m_image.isNull() || m_image.size() != device || m_image.devicePixelRatio() != dpr || m_key != key) {
        m_key = key;
        m_image = QImage(device.expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(dpr);
        m_image.fill(Qt::transparent);
        QPainter p(&m_image);
        draw(p);
    }
    return m_image;
}

void PaintCache::paint(QPainter& painter, const QWidget& widget, const Key& key, const std::function<void(QPainter&)>& draw) {
    const QImage& layer = image(widget, key, draw);
    painter.save();
    // Without smoothing the raster engine blends an unscaled image in one pass on this thread.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), layer);
    painter.restore();
}

}  // namespace quillmoor::ui
