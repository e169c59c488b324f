#pragma once
// The texts of the dashboard's charts and figure cards. Numbers are written in the C locale with
// std::to_chars (wire::fixed), so rounding is the C library's half-to-even on the exact value; a
// value that is not a finite number, or whose whole part does not fit 64 bits, is written as 0.

#include <QString>

#include <optional>

namespace quillmoor::charts {

// The whole part of `value` (truncated toward zero); nullopt when it is not finite or does not fit.
std::optional<qint64> truncatedInteger(double value);
// truncatedInteger in plain decimal ("-12"); "0" when there is none.
QString integerText(double value);

// "$" + whole thousands (truncated toward zero) + "k": 999 → "$0k", 12 500 → "$12k".
QString thousandsLabel(double value);

// The paged forecast's amounts: at or above 1000 "$" + (value / 1000 rounded to a whole number) + "k"
// (1500 → "$2k"); below that "$" + the whole part (999.9 → "$999").
QString compactDollarLabel(double value);

// The short money text of the dashboard: at or above 1000 the thousands with one decimal and "k"
// (12 480 → "12.5k"); below that the whole part (999.99 → "999", −12.7 → "−12"); "0" when not finite.
QString compactAmount(double value);

// The whole part of a percentage followed by "%": 33.9 → "33%".
QString percentText(double value);

// A headline figure: whole units (half to even) with the default locale's grouping, "12,480" in
// English; "0" for a value that is not finite.
QString formattedKPIValue(double value);

}  // namespace quillmoor::charts
