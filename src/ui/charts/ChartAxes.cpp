/*
 * Builds and paints the axes of the cartesian charts. dashboardValueAxis fills a ValueAxis from
 * ticks and a label function, and plotRect shrinks a chart rectangle by that axis's label column
 * and the category label row. paintValueAxis then draws a grid line and a label at the height a
 * LinearScale gives each tick. placeCategoryLabels decides which category labels fit under their
 * bands, and paintCategoryAxis draws exactly those. The painters take the rectangle plotRect
 * returned as `plot`, since labels are placed just outside it.
 */
#include "ui/charts/ChartAxes.h"

#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/charts/ChartPainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui::charts {

// The widest label's advance in the axis font, or 0 when there are no labels.
double ValueAxis::labelColumnWidth() const {
    const QFontMetricsF metrics(font);
    double width = 0.0;
    for (const QString& label : labels)
        width = std::max(width, metrics.horizontalAdvance(label));
    return width;
}

ValueAxis dashboardValueAxis(const QList<double>& ticks, const std::function<QString(double)>& label) {
    ValueAxis axis;
    axis.ticks = ticks;
    // A non-finite tick gets an empty label rather than none, so labels stay index-aligned with
    // ticks, and paintValueAxis skips the empty text.
    for (double t : ticks)
        axis.labels.append(std::isfinite(t) ? label(t) : QString());
    axis.font = ui::Fonts::font(10);
    axis.color = ui::toQColor(Theme::textTertiary());
    axis.gridPen = dashedPen(ui::toQColor(Theme::hairline()), 0.5, 4.0, 4.0);
    return axis;
}

ValueAxis dashboardValueAxis(double largest, double unit, const std::function<QString(double)>& label) {
    return dashboardValueAxis(quillmoor::charts::axisTicks(largest, unit).values, label);
}

double CategoryAxis::rowHeight() const { return QFontMetricsF(font).height(); }

QRectF plotRect(const QRectF& rect, const ValueAxis* values, const CategoryAxis* categories) {
    QRectF plot = rect;
    if (values) {
        // For example, a widest label of 30 points and the default 6-point gap start the plot 36
        // points right of `rect`.
        plot.setLeft(rect.left() + values->labelColumnWidth() + values->labelGap);
        // Room for the top label, which is centred on the top grid line.
        plot.setTop(rect.top() + QFontMetricsF(values->font).height() / 2.0);
    }
    if (categories)
        plot.setBottom(rect.bottom() - categories->rowHeight() - categories->labelGap);
    // A rectangle too small for the labels yields an empty plot rather than a negative size.
    if (plot.width() < 0.0)
        plot.setWidth(0.0);
    if (plot.height() < 0.0)
        plot.setHeight(0.0);
    return plot;
}

void paintValueAxis(QPainter& painter, const QRectF& plot, const quillmoor::charts::LinearScale& y,
                    const ValueAxis& axis) {
    const double lineHeight = QFontMetricsF(axis.font).height();
    for (qsizetype i = 0; i < axis.ticks.size(); ++i) {
        const double py = y(axis.ticks[i]);
        if (axis.gridPen.style() != Qt::NoPen)
            paintHorizontalRule(painter, py, plot.left(), plot.right(), axis.gridPen);
        if (i < axis.labels.size() && !axis.labels[i].isEmpty()) {
            // A fixed 200-point box whose right edge sits labelGap left of the plot. Right
            // alignment puts each label's end against the gap, centred vertically on its grid
            // line.
            const QRectF box(plot.left() - axis.labelGap - 200.0, py - lineHeight / 2.0, 200.0, lineHeight);
            paintText(painter, box, Qt::AlignRight | Qt::AlignVCenter, axis.labels[i], axis.font, axis.color);
        }
    }
}

QList<PlacedLabel> placeCategoryLabels(const QRectF& plot, const quillmoor::charts::BandScale& x,
                                       const CategoryAxis& axis, const std::optional<QRectF>& bounds) {
    const QFontMetricsF metrics(axis.font);
    const double top = plot.bottom() + axis.labelGap;
    QList<PlacedLabel> placed;
    // Starts far to the left so the first label is never skipped.
    double lastRight = -1e9;
    for (int i = 0; i < x.count() && i < axis.labels.size(); ++i) {
        const QString& label = axis.labels[i];
        if (label.isEmpty())
            continue;
        // The box is a point wider than the text on each side, so no glyph is clipped.
        const double width = metrics.horizontalAdvance(label) + 2.0;
        double left = x.center(i) - width / 2.0;
        if (bounds) {
            // The right edge is clamped first and the left edge second, so a label wider than
            // `bounds` keeps its left edge inside.
            left = std::min(left, bounds->right() - width);
            left = std::max(left, bounds->left());
        }
        // The boxes carry one padding point on each side, so this asks for at least 4 points
        // between texts. For example, a previous box at left 10 and width 40 gives lastRight 49,
        // and the next label is kept only if its left edge is at least 52.
        if (left + 1.0 < lastRight + 4.0)
            continue;
        placed.append({i, QRectF(left, top, width, metrics.height())});
        lastRight = left + width - 1.0;
    }
    return placed;
}

void paintCategoryAxis(QPainter& painter, const QRectF& plot, const quillmoor::charts::BandScale& x,
                       const CategoryAxis& axis, const std::optional<QRectF>& bounds) {
    // Grid lines are drawn only at categories whose label was placed, so skipped labels leave no
    // line either.
    for (const PlacedLabel& label : placeCategoryLabels(plot, x, axis, bounds)) {
        if (axis.gridPen.style() != Qt::NoPen)
            paintVerticalRule(painter, x.center(label.index), plot.top(), plot.bottom(), axis.gridPen);
        paintText(painter, label.rect, Qt::AlignCenter, axis.labels[label.index], axis.font, axis.color);
    }
}

}  // namespace quillmoor::ui::charts
