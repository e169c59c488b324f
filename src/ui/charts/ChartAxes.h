#pragma once
// Axes of the cartesian charts: the plot rectangle left after the leading value labels and the bottom
// category labels, dashed horizontal grid lines with their labels, and category labels under bands.

#include "viewmodels/charts/ChartScales.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <optional>

class QPainter;

namespace quillmoor::ui::charts {

struct ValueAxis {
    QList<double> ticks;
    QStringList labels;  // one per tick
    QFont font;
    QColor color;
    QPen gridPen;
    double labelGap = 6.0;  // between the labels and the plot
    // Width of the label column.
    double labelColumnWidth() const;
    // The value domain the ticks span (0 … 1 without ticks).
    double domainMin() const { return ticks.isEmpty() ? 0.0 : ticks.first(); }
    double domainMax() const { return ticks.isEmpty() ? 1.0 : ticks.last(); }
};

// The value axis of the dashboard's charts over [0, largest]: ticks by the axis rule
// (quillmoor::charts::axisTicks, whole `unit`s of what `label` shows, so no two labels repeat), in
// 10-point labels of the tertiary text colour, with dashed hairline grid lines.
ValueAxis dashboardValueAxis(double largest, double unit, const std::function<QString(double)>& label);
// The same look over ticks the caller chose.
ValueAxis dashboardValueAxis(const QList<double>& ticks, const std::function<QString(double)>& label);

struct CategoryAxis {
    QStringList labels;  // one per category; an empty text is skipped
    QFont font;
    QColor color;
    double labelGap = 6.0;  // between the plot and the labels
    QPen gridPen = QPen(Qt::NoPen);  // vertical grid lines at labelled categories, when set
    double rowHeight() const;
};

// The plot inside `rect` with room for the value labels on the leading side (when `values` is given)
// and the category labels below (when `categories` is given).
QRectF plotRect(const QRectF& rect, const ValueAxis* values, const CategoryAxis* categories);

// Grid lines across the plot at each tick, labels right-aligned left of the plot, centred on the line.
void paintValueAxis(QPainter& painter, const QRectF& plot, const quillmoor::charts::LinearScale& y,
                    const ValueAxis& axis);
// Where the category labels go: each centred under its band, moved inward where it would cross an
// edge of `bounds` (when given: the chart's own rectangle); a label that would overlap the previous one
// is skipped. One entry per label shown, in category order.
struct PlacedLabel {
    int index;    // the category
    QRectF rect;  // the text's box
};
QList<PlacedLabel> placeCategoryLabels(const QRectF& plot, const quillmoor::charts::BandScale& x,
                                       const CategoryAxis& axis, const std::optional<QRectF>& bounds = std::nullopt);
// Category labels as placeCategoryLabels puts them (with the grid lines at their bands, when set).
void paintCategoryAxis(QPainter& painter, const QRectF& plot, const quillmoor::charts::BandScale& x,
                       const CategoryAxis& axis, const std::optional<QRectF>& bounds = std::nullopt);

}  // namespace quillmoor::ui::charts
