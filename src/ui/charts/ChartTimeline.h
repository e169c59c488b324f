#pragma once
// One clock for a chart's entrance: it runs from 0 s for a given length and every element of the
// chart derives its own progress from the elapsed time (its own delay and curve), so staggered marks
// and labels share one animation. It ticks only while running: an idle chart costs nothing. While
// animations are off, start() jumps to the end at once.

#include "ui/Spring.h"

#include <QObject>

class QVariantAnimation;

namespace quillmoor::ui::charts {

class ChartTimeline final : public QObject {
    Q_OBJECT
public:
    explicit ChartTimeline(QObject* parent = nullptr);

    // Seconds since start(); 0 before it and after reset(); a very large value once finished.
    double elapsed() const { return m_elapsed; }
    bool isRunning() const;
    // True between start() and reset() (also while running).
    bool isStarted() const { return m_started; }

    // Starts from 0 and runs for `seconds` (the longest delay plus curve of the chart's elements).
    void start(double seconds);
    // Back to 0 at once, without animation.
    void reset();
    // Jumps to the end.
    void finish();

    // Progress helpers for one element: 0 before `delay`, then the curve, then 1.
    double easeOut(double delay, double duration) const;
    double easeIn(double delay, double duration) const;
    double easeInOut(double delay, double duration) const;
    double linear(double delay, double duration) const;
    double spring(double delay, Spring spring) const;

    // Longest time a spring needs to settle (for start()).
    static double springLength(Spring spring);

Q_SIGNALS:
    void changed();

private:
    void stop();
    double m_elapsed = 0.0;
    bool m_started = false;
    QVariantAnimation* m_animation = nullptr;
};

}  // namespace quillmoor::ui::charts
