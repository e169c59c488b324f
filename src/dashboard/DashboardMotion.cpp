#include "dashboard/DashboardMotion.h"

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

double cycleProgress(double since, double period) {
    if (!(period > 0.0))
        return 0.0;
    const double t = ui::FrameClock::shared().now() - since;
    if (!(t > 0.0))
        return 0.0;
    return std::fmod(t, period) / period;
}

}  // namespace quillmoor::dashboard
