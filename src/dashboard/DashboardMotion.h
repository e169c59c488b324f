#pragma once
// Motion shared by the dashboard's own views. Entrances run on a ui::charts::ChartTimeline (one
// clock per view, every value derived from its elapsed time); never-ending motion (pulses, drifts,
// shimmers) runs on the shared FrameClock through repaintOnAmbientTicks.

#include "ui/Spring.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>

#include <functional>

class QPainter;
class QWidget;

namespace quillmoor::dashboard {

// The dashboard's shared entrance spring: response 0.55 s, damping fraction 0.78.
ui::Spring dashboardSpring();

// Linear blend from `a` (progress 0) to `b` (progress 1).
inline double mix(double a, double b, double progress) { return a + (b - a) * progress; }

// The part of a widget that its never-ending motion changes (in the widget's coordinates); an empty
// function means the whole widget.
using AmbientArea = std::function<QRect()>;

// Repaints `area` of `widget` on every tick of the shared FrameClock while the widget can be seen
// (with animations on); the widget reads FrameClock::shared().now() when it paints. Ambient motion
// repaints only its own small rectangle: everything else of the widget stays as it was painted.
void repaintOnAmbientTicks(QWidget* widget, AmbientArea area = {});

// When a view's never-ending motion began. begin() — on the view's first showing, with animations
// on — subscribes the widget to ambient repaints of `area`; seconds() is the time since then
// (negative before, and for ever while animations are off, so the view draws its resting look).
class AmbientStart {
public:
    // Starts once; `delay` seconds pass before seconds() reaches 0. False when nothing started.
    bool begin(QWidget* widget, double delay = 0.0, AmbientArea area = {});
    bool started() const { return m_started; }
    double seconds() const;

private:
    bool m_started = false;
    double m_at = 0.0;
};

// Pictures of a never-ending motion (a pulsing dot, a ring, a breathing glow), one per step of its
// cycle, drawn once and kept: a frame of the motion is then a plain copy of a small image, not a fresh
// antialiased or blurred drawing. `draw` paints the motion at a progress of its cycle (0 … 1, or -1
// for its resting look) centred on (0, 0); `reach` is how far it spreads from its centre.
class AmbientFrames {
public:
    using Draw = std::function<void(QPainter& painter, double progress)>;
    static constexpr int kSteps = 32;

    AmbientFrames(double reach, Draw draw);

    // Paints the frame for `progress` centred on `centre` (at whole device pixels).
    void paint(QPainter& painter, QPointF centre, double progress);

private:
    double m_reach;
    Draw m_draw;
    qreal m_dpr = 0.0;
    QList<QImage> m_frames;  // kSteps frames, then the resting look
};

// Seconds of a never-ending cycle of `period` seconds that started at `since` (FrameClock time).
double cycleProgress(double since, double period);

}  // namespace quillmoor::dashboard
