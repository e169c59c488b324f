#include "ui/SidewaysWheel.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace quillmoor::ui {

bool scrollSideways(QScrollArea* area, const QWheelEvent* event) {
    QScrollBar* bar = area->horizontalScrollBar();
    if (bar->maximum() <= bar->minimum())
        return false;
    // One notch (120) moves 60 points, three steps of 20 as a list moves.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
    const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    bar->setValue(bar->value() - step);
    return true;
}

}  // namespace quillmoor::ui
