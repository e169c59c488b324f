#pragma once
// Smoothed lines of the dashboard's charts: a Catmull-Rom spline with alpha 0.5 (centripetal, so it
// neither loops nor overshoots at uneven spacing) written as cubic Bézier segments that pass through
// every point. The end segments take the end point itself as their outer control.

#include <QList>
#include <QPointF>

namespace quillmoor::charts {

struct CubicSegment {
    QPointF from;
    QPointF control1;
    QPointF control2;
    QPointF to;

    // The point at parameter t (0 … 1) of the segment.
    QPointF at(double t) const;
};

// One segment between each pair of neighbouring points (none for fewer than two points).
QList<CubicSegment> catmullRomSegments(const QList<QPointF>& points, double alpha = 0.5);

}  // namespace quillmoor::charts
