/*
 * Turns chart values into axis, label and figure-card texts. Whole numbers go through
 * truncatedInteger, so a non-finite value or one outside 64 bits prints as 0 instead of reaching
 * an undefined cast. Thousands with decimals go through wire::fixed.
 */
#include "viewmodels/charts/ChartLabels.h"

#include "records/WireText.h"

#include <QLocale>

#include <cmath>

namespace quillmoor::charts {

std::optional<qint64> truncatedInteger(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // Truncation goes toward zero: −12.7 becomes −12.
    const double whole = std::trunc(value);
    // ±2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(whole > -0x1.0p63 && whole < 0x1.0p63))
        return std::nullopt;
    // This cast is defined only because the range was checked just above.
    return qint64(whole);
}

QString integerText(double value) { return QString::number(truncatedInteger(value).value_or(0)); }

QString thousandsLabel(double value) {
    // 12 500 becomes 12.5, which integerText truncates to "$12k". −500 becomes −0.5 and reads
    // "$0k".
    const double thousands = std::isfinite(value) ? value / 1000.0 : 0.0;
    return QStringLiteral("$") + integerText(thousands) + QStringLiteral("k");
}

QString compactDollarLabel(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("$0");
    // Negative values never reach the thousands branch: −1500 prints as "$-1500".
    if (value >= 1000.0)
        return QStringLiteral("$") + wire::fixed(value / 1000.0, 0) + QStringLiteral("k");
    return QStringLiteral("$") + integerText(value);
}

QString compactAmount(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value >= 1000.0)
        return wire::fixed(value / 1000.0, 1) + QStringLiteral("k");
    return integerText(value);
}

// −0.5 truncates to 0 and reads "0%".
QString percentText(double value) { return integerText(value) + QStringLiteral("%"); }

QString formattedKPIValue(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // std::nearbyint rounds half to even in the default rounding mode.
    const double rounded = std::nearbyint(value);
    const QLocale locale;
    if (const auto whole = truncatedInteger(rounded))
        return locale.toString(*whole);
    // This branch is reached only when the rounded value lies outside 64 bits, so it is formatted
    // as a double with no decimals.
    return locale.toString(rounded, 'f', 0);
}

}  // namespace quillmoor::charts
