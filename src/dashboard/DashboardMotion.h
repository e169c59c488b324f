#pragma once
// Motion shared by the dashboard's own views. Entrances run on a ui::charts::ChartTimeline (one
// clock per view, every value derived from its elapsed time); never-ending motion (pulses, drifts,
// shimmers) runs on the shared FrameClock through repaintOnAmbientTicks.

#include "ui/Spring.h"

class QWidget;

namespace quillmoor::dashboard {

// The dashboard's shared entrance spring: response 0.55 s, damping fraction 0.78.
ui::Spring dashboardSpring();

// Linear blend from `a` (progress 0) to `b` (progress 1).
inline double mix(double a, double b, double progress) { return a + (b - a) * progress; }

// Repaints `widget` on every tick of the shared FrameClock while it is visible (with animations on);
// the widget reads FrameClock::shared().now() when it paints.
void repaintOnAmbientTicks(QWidget* widget);

// Seconds of a never-ending cycle of `period` seconds that started at `since` (FrameClock time).
double cycleProgress(double since, double period);

}  // namespace quillmoor::dashboard
