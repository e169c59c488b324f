#pragma once
// Small helpers the dashboard's charts share over their records.

#include "records/AnalyticsRecords.h"
#include "viewmodels/SeasonalForecast.h"

#include <QList>

#include <cmath>

namespace quillmoor::dashboard {

inline double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// The ordered revenue values of a series (a chart replays its rise when these change).
template <typename Record>
QList<double> revenues(const QList<Record>& data) {
    QList<double> values;
    values.reserve(data.size());
    for (const Record& r : data)
        values.append(r.revenue());
    return values;
}

}  // namespace quillmoor::dashboard
