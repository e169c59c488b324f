#pragma once
// Geometry of the dashboard's chart marks and their hit-testing, in widget coordinates (y grows
// downwards): bars, ring arcs and sectors, pages of a long series.

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace quillmoor::charts {

// A bar from the baseline y to the value's y, `width` wide centred on x. Negative heights flip.
QRectF barRect(double centerX, double width, double baselineY, double valueY);

// The corner radius a rounded bar can carry: at most half its width and half its height.
double clampedCornerRadius(const QRectF& rect, double radius);

// Angles in degrees, measured from three o'clock and growing clockwise on screen (−90 is twelve
// o'clock).
struct ArcSpan {
    double start = 0.0;
    double end = 0.0;
    double sweep() const { return end - start; }
};

// One arc per value around the full circle from twelve o'clock, in order, each in proportion to its
// value (negative and non-finite values count as 0). When the values add up to 0 (or nothing) there
// are no arcs.
QList<ArcSpan> proportionalArcs(const QList<double>& values);

// The drawn part of an arc that sweeps in: start + sweep × progress.
double sweptEnd(const ArcSpan& arc, double progress);

// Which arc of a ring (centre, radius of the ring's middle line, ring thickness) lies under `point`;
// nullopt outside the ring.
std::optional<int> ringHitIndex(const QList<ArcSpan>& arcs, QPointF center, double radius, double thickness,
                                QPointF point);
// The same for a filled sector ring between two radii.
std::optional<int> sectorHitIndex(const QList<ArcSpan>& arcs, QPointF center, double innerRadius,
                                  double outerRadius, QPointF point);

// One arc of a ring as it is drawn: stroked along the circle of `radius` around the ring's centre,
// `width` wide, with round caps at both ends (so a cap reaches width / 2 past the arc's ends).
struct StrokedArc {
    ArcSpan span;
    double radius = 0.0;
    double width = 0.0;
};
// The arc whose drawn stroke (caps included) covers `point`; when strokes overlap, the one drawn last
// (the topmost) wins. Arcs without sweep are not drawn and never hit.
std::optional<int> strokedArcAt(const QList<StrokedArc>& arcs, QPointF center, QPointF point);

// Angle of `point` around `center` in the convention above, normalised to [−90, 270).
double clockwiseAngleFromTwelve(QPointF center, QPointF point);

// A sector's edges moved inwards along the circle by `halfGap` points at radius `radius` (so that
// neighbours are 2 × halfGap apart): the angular inset in degrees, at most half the sector's sweep.
double angularInsetDegrees(double halfGap, double radius, double sweepDegrees);

// Pages of `pageSize` points over a series of `count` points.
struct Paging {
    int count = 0;
    int pageSize = 7;

    // ceil(count / pageSize): 0 for no points.
    int pageCount() const;
    // max(pageCount, 1) − 1.
    int lastPageIndex() const;
    // Positions [first, end) of page `page`; empty (first == end) past the data.
    int pageStart(int page) const;
    int pageEnd(int page) const;
    // `page` brought into [0, lastPageIndex].
    int clamp(int page) const;
};

}  // namespace quillmoor::charts
