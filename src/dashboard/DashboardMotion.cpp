#include "dashboard/DashboardMotion.h"

#include "ui/Animations.h"
#include "ui/FrameClock.h"

#include <QWidget>

#include <cmath>

namespace quillmoor::dashboard {

ui::Spring dashboardSpring() { return ui::Spring{0.55, 0.78}; }

void repaintOnAmbientTicks(QWidget* widget) {
    ui::FrameClock::shared().subscribe(widget, [widget](double) {
        if (widget->isVisible())
            widget->update();
    });
}

bool AmbientStart::begin(QWidget* widget, double delay) {
    if (m_started || !ui::Animations::enabled())
        return false;
    m_started = true;
    m_at = ui::FrameClock::shared().now() + delay;
    repaintOnAmbientTicks(widget);
    return true;
}

double AmbientStart::seconds() const { return m_started ? ui::FrameClock::shared().now() - m_at : -1.0; }

double cycleProgress(double since, double period) {
    if (!(period > 0.0))
        return 0.0;
    const double t = ui::FrameClock::shared().now() - since;
    if (!(t > 0.0))
        return 0.0;
    return std::fmod(t, period) / period;
}

}  // namespace quillmoor::dashboard
