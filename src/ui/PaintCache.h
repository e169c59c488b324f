#pragma once
// A painted layer kept as a premultiplied image of a widget's size and drawn again only when what it
// shows changes (its key, the widget's size or pixel ratio). Copying it into a paint event is a plain
// unscaled blend, so a widget repainted for what lies beneath it (an animated backdrop) does not
// render its rounded shapes, clips and gradients again.

#include <QImage>

#include <functional>
#include <vector>

class QPainter;
class QPointF;
class QWidget;

namespace quillmoor::ui {

class PaintCache {
public:
    using Key = std::vector<double>;

    // The layer for `key` on `widget`, drawn first with `draw` (in the widget's coordinates) when needed.
    const QImage& image(const QWidget& widget, const Key& key, const std::function<void(QPainter&)>& draw);
    // Blends the layer for `key` at the widget's origin, source over (or in `painter`'s current mode).
    void paint(QPainter& painter, const QWidget& widget, const Key& key, const std::function<void(QPainter&)>& draw);
    // Forgets the layer: the next paint draws it again.
    void invalidate() { m_image = QImage(); }

private:
    QImage m_image;
    Key m_key;
};

// Draws `image` unscaled at `topLeft` (in the painter's coordinates), only where the painter's device
// is being repainted and one rectangle at a time, so a small repaint of a large picture is a plain
// copy of a few pixels on this thread.
void blitExposed(QPainter& painter, const QImage& image, QPointF topLeft);

}  // namespace quillmoor::ui
