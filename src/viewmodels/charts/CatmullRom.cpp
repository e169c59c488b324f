/*
 * Builds cubic Bézier segments through consecutive points along a Catmull-Rom spline. Alpha sets
 * how the knots are spaced. distancePow returns the squared distance raised to `exponent`, that is
 * |ab|^(2·exponent). Each segment's inner controls are derived from its outer neighbours.
 */
#include "viewmodels/charts/CatmullRom.h"

#include <cmath>

namespace quillmoor::charts {

namespace {
constexpr double kEpsilon = 1e-12;

double distancePow(QPointF a, QPointF b, double exponent) {
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return std::pow(dx * dx + dy * dy, exponent);
}
}  // namespace

// Bernstein form: t = 0 gives from, t = 1 gives to.
QPointF CubicSegment::at(double t) const {
    const double u = 1.0 - t;
    return from * (u * u * u) + control1 * (3 * u * u * t) + control2 * (3 * u * t * t) + to * (t * t * t);
}

QList<CubicSegment> catmullRomSegments(const QList<QPointF>& points, double alpha) {
    QList<CubicSegment> segments;
    const qsizetype n = points.size();
    // Fewer than two points give no segments.
    if (n < 2)
        return segments;
    segments.reserve(n - 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF p1 = points[i];
        const QPointF p2 = points[i + 1];
        // Without a neighbour (the first or last segment) or with a coincident one (distance ≤
        // kEpsilon), the control stays on the endpoint.
        QPointF c1 = p1;
        QPointF c2 = p2;
        // |p1 p2|^alpha and its square; likewise for the outer neighbours.
        const double l12_2a = distancePow(p1, p2, alpha);
        const double l12_a = std::sqrt(l12_2a);
        if (i > 0) {
            const QPointF p0 = points[i - 1];
            const double l01_2a = distancePow(p0, p1, alpha);
            const double l01_a = std::sqrt(l01_2a);
            if (l01_a > kEpsilon) {
                const double a = 2 * l01_2a + 3 * l01_a * l12_a + l12_2a;
                const double m = 3 * l01_a * (l01_a + l12_a);
                // With alpha 0 every length is 1, so a = 6 and m = 6, giving c1 = p1 + (p2 −
                // p0)/6.
                c1 = (p1 * a - p0 * l12_2a + p2 * l01_2a) / m;
            }
        }
        if (i + 2 < n) {
            const QPointF p3 = points[i + 2];
            const double l23_2a = distancePow(p2, p3, alpha);
            const double l23_a = std::sqrt(l23_2a);
            if (l23_a > kEpsilon) {
                const double b = 2 * l23_2a + 3 * l23_a * l12_a + l12_2a;
                const double m = 3 * l23_a * (l23_a + l12_a);
                c2 = (p2 * b + p1 * l23_2a - p3 * l12_2a) / m;
            }
        }
        segments.append({p1, c1, c2, p2});
    }
    return segments;
}

}  // namespace quillmoor::charts
