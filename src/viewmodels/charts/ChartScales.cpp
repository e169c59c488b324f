/*
 * Builds the scales and tick sets of the chart axes. BandScale removes duplicate categories and
 * splits its range into equal steps. LinearScale maps values proportionally and falls back to a
 * range end on degenerate spans. niceTicks and axisTicks pick a step with niceStep and pass it to
 * stepped, which snaps both ends outward to multiples of the step. The resulting Ticks min and max
 * are what an axis domain uses.
 */
#include "viewmodels/charts/ChartScales.h"

#include <algorithm>
#include <cmath>

namespace quillmoor::charts {

namespace {
double finiteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

// Multiples of `step` from the one at or below `lo` to the one at or above `hi`.
Ticks stepped(double lo, double hi, double step) {
    Ticks ticks;
    ticks.step = step;
    // The 1e-9 nudge stops rounding error from moving an exact multiple one step outward: 0.3 /
    // 0.1 is 2.9999999999999996, which floor alone would take to 2. For lo 0, hi 87 and step 20,
    // the ticks run from 0 to 100.
    const double first = std::floor(lo / step + 1e-9);
    const double last = std::ceil(hi / step - 1e-9);
    ticks.min = first * step;
    ticks.max = last * step;
    // The cap keeps a tiny step over a wide range to at most 1001 values.
    const int count = int(std::min(1000.0, last - first)) + 1;
    for (int i = 0; i < count; ++i)
        ticks.values.append((first + i) * step);
    return ticks;
}
}  // namespace

BandScale::BandScale(const QStringList& categories, double start, double end, double paddingInner,
                     double paddingOuter)
    : m_start(start), m_end(end), m_paddingInner(std::clamp(paddingInner, 0.0, 0.95)),
      m_paddingOuter(std::max(0.0, paddingOuter)) {
    for (const QString& c : categories) {
        if (!m_categories.contains(c))
            m_categories.append(c);
    }
    const int n = count();
    if (n > 0) {
        // n steps plus the outer paddings; the inner padding of the outer steps counts as outer room.
        const double units = n + 2.0 * m_paddingOuter;
        // A reversed range gives a step of 0, which indexAt then rejects.
        m_step = std::max(0.0, (end - start) / units);
    }
}

double BandScale::bandStart(int index) const {
    return m_start + m_step * (m_paddingOuter + index + m_paddingInner / 2.0);
}

double BandScale::center(int index) const { return m_start + m_step * (m_paddingOuter + index + 0.5); }

std::optional<int> BandScale::indexAt(double x) const {
    if (m_categories.isEmpty() || !(m_step > 0.0) || !std::isfinite(x))
        return std::nullopt;
    // position counts steps from the first step's left edge: x = 250 with step 100 gives 2.5, so
    // the index is 2.
    const double position = (x - m_start) / m_step - m_paddingOuter;
    if (position < 0.0)
        return std::nullopt;
    const double index = std::floor(position);
    // This rejects points in the right outer padding or beyond it.
    if (index >= count())
        return std::nullopt;
    return int(index);
}

LinearScale::LinearScale(double d0, double d1, double r0, double r1) : m_d0(d0), m_d1(d1), m_r0(r0), m_r1(r1) {}

double LinearScale::map(double value) const {
    const double span = m_d1 - m_d0;
    // A degenerate or non-finite domain maps everything to r0. Otherwise, domain [0, 100] onto
    // [300, 0] maps 25 to 225.
    if (!std::isfinite(value) || !(std::abs(span) > 0.0) || !std::isfinite(span))
        return m_r0;
    return m_r0 + (value - m_d0) / span * (m_r1 - m_r0);
}

double LinearScale::invert(double pixel) const {
    const double span = m_r1 - m_r0;
    // A zero pixel range cannot be inverted, so every pixel maps to d0.
    if (!(std::abs(span) > 0.0))
        return m_d0;
    return m_d0 + (pixel - m_r0) / span * (m_d1 - m_d0);
}

double niceStep(double span, int desired) {
    if (!(span > 0.0) || !std::isfinite(span))
        return 1.0;
    const double raw = span / std::max(1, desired);
    // For a span of 87 over 5 ticks, raw is 17.4, magnitude is 10 and fraction is 1.74. That
    // rounds up to the candidate 2, giving a step of 20.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    double nice = 10.0;
    for (double candidate : {1.0, 2.0, 2.5, 5.0}) {
        // fraction lies in [1, 10). Anything above 5 falls through to 10, which is the next power
        // of ten.
        if (fraction <= candidate + 1e-9) {
            nice = candidate;
            break;
        }
    }
    return nice * magnitude;
}

Ticks niceTicks(double lo, double hi, int desired, bool includeZero) {
    lo = finiteOr0(lo);
    hi = finiteOr0(hi);
    if (lo > hi)
        std::swap(lo, hi);
    if (includeZero) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    }
    // With includeZero on, lo and hi can only be equal when both are 0. Otherwise [10, 10] widens
    // to [5, 15].
    if (lo == hi) {
        if (lo == 0.0) {
            hi = 1.0;
        } else {
            const double half = std::abs(lo) / 2.0;
            lo -= half;
            hi += half;
        }
    }
    return stepped(lo, hi, niceStep(hi - lo, desired));
}

Ticks axisTicks(double largest, double unit, int desired) {
    unit = (std::isfinite(unit) && unit > 0.0) ? unit : 1.0;
    double lo = std::min(0.0, finiteOr0(largest));
    double hi = std::max(0.0, finiteOr0(largest));
    // Forcing a span of at least one unit is what lets an all-zero series still get two distinct
    // labels.
    hi = std::max(hi, lo + unit);
    double units = niceStep(hi - lo, desired) / unit;
    if (units < 1.0)
        units = 1.0;
    else if (std::abs(units - std::round(units)) > 1e-9)
        units = 5.0;  // the only nice step with a fraction is 2.5
    // For largest 9, unit 1 and 4 ticks, niceStep gives 2.5. Since that is not a whole number of
    // units it becomes 5, and the ticks are 0, 5 and 10.
    return stepped(lo, hi, std::round(units) * unit);
}

QList<double> evenTicks(double bound, int parts) {
    QList<double> values;
    // Fewer than one part is treated as one, so the result is always at least 0 and bound.
    parts = std::max(1, parts);
    for (int i = 0; i <= parts; ++i)
        values.append(i * bound / parts);
    return values;
}

}  // namespace quillmoor::charts
