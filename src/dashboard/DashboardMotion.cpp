#include "dashboard/DashboardMotion.h"

#include "ui/Animations.h"
#include "ui/FrameClock.h"
#include "ui/PaintCache.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quillmoor::dashboard {

ui::Spring dashboardSpring() { return ui::Spring{0.55, 0.78}; }

namespace {

// Whether some of `rect` (in `widget`'s coordinates) lies inside every ancestor up to the window: a
// widget scrolled out of its scroll area does not. (Cheaper on every tick than visibleRegion(), which
// also subtracts opaque siblings through regions: an update under an opaque sibling paints nothing.)
bool insideAncestors(const QWidget* widget, QRect rect) {
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        rect = rect.translated(w->pos()) & w->parentWidget()->rect();
        if (rect.isEmpty())
            return false;
    }
    return !rect.isEmpty();
}

}  // namespace

void repaintOnAmbientTicks(QWidget* widget, AmbientArea area) {
    ui::FrameClock::shared().subscribe(widget, [widget, area = std::move(area)](double) {
        // Scrolled out of its scroll area, or on a window that is not shown: no frame.
        if (!ui::isOnScreen(widget))
            return;
        const QRect rect = area ? area() & widget->rect() : widget->rect();
        if (insideAncestors(widget, rect))
            widget->update(rect);
    });
}

bool AmbientStart::begin(QWidget* widget, double delay, AmbientArea area) {
    if (m_started || !ui::Animations::enabled())
        return false;
    m_started = true;
    m_at = ui::FrameClock::shared().now() + delay;
    repaintOnAmbientTicks(widget, std::move(area));
    return true;
}

double AmbientStart::seconds() const { return m_started ? ui::FrameClock::shared().now() - m_at : -1.0; }

AmbientFrames::AmbientFrames(double reach, Draw draw) : m_reach(reach), m_draw(std::move(draw)) {}

void AmbientFrames::paint(QPainter& painter, QPointF centre, double progress) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (dpr != m_dpr) {
        m_dpr = dpr;
        m_frames = QList<QImage>(kSteps + 1);
    }
    const int index = progress < 0.0 ? kSteps : std::clamp(int(progress * kSteps), 0, kSteps - 1);
    QImage& frame = m_frames[index];
    const double side = 2.0 * std::ceil(m_reach + 1.0);
    if (frame.isNull()) {
        frame = QImage(QSize(int(std::ceil(side * dpr)), int(std::ceil(side * dpr))), QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(dpr);
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(side / 2.0, side / 2.0);
        m_draw(p, index == kSteps ? -1.0 : double(index) / kSteps);
    }
    // Unscaled at whole device pixels: the raster engine copies the picture as it is, on this thread. (The
    // painter's state is left as it was: no save and restore, which would allocate on every frame.)
    QPointF topLeft = centre - QPointF(side / 2.0, side / 2.0);
    if (painter.deviceTransform().type() <= QTransform::TxTranslate) {
        const QPointF device = painter.deviceTransform().map(topLeft);
        topLeft += (QPointF(std::round(device.x()), std::round(device.y())) - device) / dpr;
    }
    ui::blitExposed(painter, frame, topLeft);
}

double cycleProgress(double since, double period) {
    if (!(period > 0.0))
        return 0.0;
    const double t = ui::FrameClock::shared().now() - since;
    if (!(t > 0.0))
        return 0.0;
    return std::fmod(t, period) / period;
}

}  // namespace quillmoor::dashboard
