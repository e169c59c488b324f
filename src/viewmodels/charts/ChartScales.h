#pragma once
// Scales of the dashboard's chart kit (plain geometry, no drawing): a band scale for categorical x
// axes, a linear scale for values, and "nice" tick values (1, 2, 2.5 or 5 times a power of ten).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillmoor::charts {

// Categories laid out left to right in equal steps over [start, end]. Each category owns a step; its
// band (where a bar stands) is the step less the inner padding, centred in the step.
class BandScale {
public:
    BandScale() = default;
    // `categories` are made unique in order of first appearance. Paddings are fractions of a step.
    BandScale(const QStringList& categories, double start, double end, double paddingInner = 0.3,
              double paddingOuter = 0.0);

    const QStringList& categories() const { return m_categories; }
    int count() const { return int(m_categories.size()); }
    double step() const { return m_step; }
    double bandwidth() const { return m_step * (1.0 - m_paddingInner); }

    // Left edge of the band of category i, and its centre.
    double bandStart(int index) const;
    double center(int index) const;
    // Index of a category text; -1 when absent.
    int indexOf(const QString& category) const { return int(m_categories.indexOf(category)); }
    // The category whose step contains x (the band plus half the inner padding on each side);
    // nullopt left of the first or right of the last step, or with no categories.
    std::optional<int> indexAt(double x) const;

private:
    QStringList m_categories;
    double m_start = 0.0;
    double m_end = 0.0;
    double m_step = 0.0;
    double m_paddingInner = 0.0;
    double m_paddingOuter = 0.0;
};

// Maps a value domain [d0, d1] onto a pixel range [r0, r1] (r1 < r0 for a y axis growing upwards).
class LinearScale {
public:
    LinearScale() = default;
    LinearScale(double d0, double d1, double r0, double r1);

    double operator()(double value) const { return map(value); }
    double map(double value) const;
    double invert(double pixel) const;
    double domainMin() const { return m_d0; }
    double domainMax() const { return m_d1; }

private:
    double m_d0 = 0.0;
    double m_d1 = 1.0;
    double m_r0 = 0.0;
    double m_r1 = 1.0;
};

struct Ticks {
    double min = 0.0;     // first tick (the domain's lower end)
    double max = 1.0;     // last tick (the domain's upper end)
    double step = 1.0;
    QList<double> values; // min + i × step, each computed by multiplication
};

// About `desired` nice ticks covering [lo, hi]. Non-finite ends count as 0; ends given in the wrong
// order are swapped. A zero range is widened: [0, 0] becomes [0, 1]; [v, v] covers 0 and v when
// `includeZero`, else v ± |v|/2.
Ticks niceTicks(double lo, double hi, int desired = 5, bool includeZero = true);
// The nice step (1, 2, 2.5, 5 × 10^k) nearest above span / desired.
double niceStep(double span, int desired);

// The value axes' rule: ticks over [0, largest] (about `desired` of them) for labels that show whole
// `unit`s of the value (1 for counts and whole dollars, 1000 for "$Nk"). The step is a whole number of
// units (a nice step below one unit becomes one unit, 2.5 units become 5) and the range spans at
// least one unit, so no two labels read alike: a largest count of 1 gives 0 and 1; revenue of 1,900
// labelled in thousands gives $0k, $1k, $2k; nothing at all gives 0 and one unit.
Ticks axisTicks(double largest, double unit, int desired = 4);

// Ticks at fixed fractions of a bound: i × bound / parts for i = 0 … parts.
QList<double> evenTicks(double bound, int parts);

}  // namespace quillmoor::charts
