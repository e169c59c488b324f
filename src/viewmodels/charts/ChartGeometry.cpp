/*
 * Computes the widget-space geometry of bars, ring arcs and pages, and maps a pointer position
 * back to the mark under it. proportionalArcs produces spans in the same degrees that
 * clockwiseAngleFromTwelve returns, so arcAt can compare a pointer's angle with the spans
 * directly. ringHitIndex narrows to sectorHitIndex, which checks the radius first and then the
 * angle. strokedArcAt tests drawn strokes instead, round caps included. Paging splits a series
 * into fixed-size pages.
 */
#include "viewmodels/charts/ChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillmoor::charts {

QRectF barRect(double centerX, double width, double baselineY, double valueY) {
    // Taking the smaller y makes the rectangle valid on either side of the baseline: baseline 100
    // and value 40 give top 40 and height 60, while value 130 gives top 100 and height 30.
    const double top = std::min(baselineY, valueY);
    const double height = std::abs(baselineY - valueY);
    return QRectF(centerX - width / 2.0, top, width, height);
}

double clampedCornerRadius(const QRectF& rect, double radius) {
    // A rect of 10 × 4 with radius 6 gives min(6, 5, 2) = 2. The outer max keeps a negative
    // radius, or one from a negative-size rect, at 0.
    return std::max(0.0, std::min({radius, rect.width() / 2.0, rect.height() / 2.0}));
}

QList<ArcSpan> proportionalArcs(const QList<double>& values) {
    QList<ArcSpan> arcs;
    double total = 0.0;
    // The same filter is applied to the same values in the loop below, so the last endFraction is
    // exactly total / total.
    for (double v : values)
        total += (std::isfinite(v) && v > 0.0) ? v : 0.0;
    // A sum that overflows to infinity would turn every fraction into 0 or NaN, so it yields no
    // arcs as well.
    if (!(total > 0.0) || !std::isfinite(total))
        return arcs;
    double running = 0.0;
    for (double v : values) {
        const double value = (std::isfinite(v) && v > 0.0) ? v : 0.0;
        // For values {1, 3}, total is 4 and the arcs are [−90, 0] and [0, 270]. A zero value still
        // gets an empty span, so arc indices stay aligned with value indices.
        const double startFraction = running / total;
        running += value;
        const double endFraction = running / total;
        arcs.append({startFraction * 360.0 - 90.0, endFraction * 360.0 - 90.0});
    }
    return arcs;
}

double sweptEnd(const ArcSpan& arc, double progress) { return arc.start + arc.sweep() * progress; }

double clockwiseAngleFromTwelve(QPointF center, QPointF point) {
    // A point straight below the centre gives atan2 of 90°, which is six o'clock. A point up and
    // to the left gives −135°, which the next line turns into 225°.
    const double degrees = std::atan2(point.y() - center.y(), point.x() - center.x()) * 180.0 / std::numbers::pi;
    // atan2 with y down already grows clockwise on screen; bring it into [−90, 270).
    return degrees < -90.0 ? degrees + 360.0 : degrees;
}

namespace {
// Spans are half-open, so a shared boundary belongs to the later arc. An empty span never matches
// in the loop.
std::optional<int> arcAt(const QList<ArcSpan>& arcs, double angle) {
    for (int i = 0; i < arcs.size(); ++i) {
        if (angle >= arcs[i].start && angle < arcs[i].end)
            return i;
    }
    // The closing edge at exactly 270 belongs to the last arc.
    if (!arcs.isEmpty() && angle >= arcs.last().end - 1e-9 && arcs.last().sweep() > 0.0)
        return int(arcs.size()) - 1;
    return std::nullopt;
}
}  // namespace

std::optional<int> ringHitIndex(const QList<ArcSpan>& arcs, QPointF center, double radius, double thickness,
                                QPointF point) {
    // The thickness is centred on the radius: radius 50 with thickness 10 hits between 45 and 55
    // inclusive.
    return sectorHitIndex(arcs, center, radius - thickness / 2.0, radius + thickness / 2.0, point);
}

std::optional<int> sectorHitIndex(const QList<ArcSpan>& arcs, QPointF center, double innerRadius,
                                  double outerRadius, QPointF point) {
    const double distance = std::hypot(point.x() - center.x(), point.y() - center.y());
    if (distance < innerRadius || distance > outerRadius)
        return std::nullopt;
    return arcAt(arcs, clockwiseAngleFromTwelve(center, point));
}

std::optional<int> strokedArcAt(const QList<StrokedArc>& arcs, QPointF center, QPointF point) {
    const double distance = std::hypot(point.x() - center.x(), point.y() - center.y());
    const double angle = clockwiseAngleFromTwelve(center, point);
    const auto at = [&](double radius, double degrees) {
        const double rad = degrees * std::numbers::pi / 180.0;
        return QPointF(center.x() + radius * std::cos(rad), center.y() + radius * std::sin(rad));
    };
    // The list is walked from last to first, so where strokes overlap, the one drawn on top is
    // found first.
    for (qsizetype i = arcs.size() - 1; i >= 0; --i) {
        const StrokedArc& arc = arcs[i];
        const double sweep = arc.span.sweep();
        if (!(sweep > 0.0) || !(arc.width > 0.0))
            continue;
        const double half = arc.width / 2.0;
        // Along the arc: the distance to its circle; past its ends: the distance to the nearer end.
        const double along = std::fmod(angle - arc.span.start + 720.0, 360.0);
        double reach;
        // A sweep of 360° or more is a full ring, so every angle lies along it.
        if (sweep >= 360.0 || along <= sweep) {
            reach = std::abs(distance - arc.radius);
        } else {
            // The end points use the same angle convention as clockwiseAngleFromTwelve (cos and
            // sin with y down), so they match the drawn caps.
            const QPointF a = at(arc.radius, arc.span.start), b = at(arc.radius, arc.span.end);
            reach = std::min(std::hypot(point.x() - a.x(), point.y() - a.y()), std::hypot(point.x() - b.x(), point.y() - b.y()));
        }
        if (reach <= half)
            return int(i);
    }
    return std::nullopt;
}

double angularInsetDegrees(double halfGap, double radius, double sweepDegrees) {
    if (!(radius > 0.0) || !(halfGap > 0.0))
        return 0.0;
    // This converts arc length to degrees: a halfGap of 2 at radius 100 is about 1.15°. The cap at
    // half the sweep makes a thin sector's edges meet rather than cross.
    const double degrees = halfGap / radius * 180.0 / std::numbers::pi;
    return std::min(degrees, std::max(0.0, sweepDegrees) / 2.0);
}

int Paging::pageCount() const {
    if (count <= 0 || pageSize <= 0)
        return 0;
    // This is ceiling division: 15 points in pages of 7 give 3 pages.
    return (count + pageSize - 1) / pageSize;
}

// An empty series still has page 0 to show.
int Paging::lastPageIndex() const { return std::max(pageCount(), 1) - 1; }

int Paging::pageStart(int page) const {
    if (page < 0 || pageSize <= 0)
        return 0;
    // The 64-bit product keeps a huge page number from overflowing int. Clamping to count makes
    // pages past the data empty: with 15 points, page 3 starts and ends at 15.
    return int(std::min<qint64>(qint64(page) * pageSize, count));
}

int Paging::pageEnd(int page) const {
    if (page < 0 || pageSize <= 0)
        return 0;
    return int(std::min<qint64>(qint64(page) * pageSize + pageSize, count));
}

// The clamp is well formed because lastPageIndex is never below 0.
int Paging::clamp(int page) const { return std::clamp(page, 0, lastPageIndex()); }

}  // namespace quillmoor::charts
