#pragma once
// The QPainter side of the dashboard's chart kit: paths for smoothed lines and areas, and painting of
// bars (rounded, gradient), lines, points sized by area, rules and grid lines, bands, sectors with an
// inset and rounded corners, and stroked arcs. Geometry comes from viewmodels/charts.
//
// Pens: Qt measures dash lengths in pen widths, so dashed() converts the design's point lengths; butt
// caps are Qt::FlatCap; lines use miter joins with a limit of 10.

#include "viewmodels/charts/CatmullRom.h"
#include "viewmodels/charts/ChartGeometry.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>

class QPainter;

namespace quillmoor::ui::charts {

// A solid pen with butt caps and miter joins (limit 10).
QPen linePen(const QBrush& brush, double width);
// The same pen dashed `on` points, `off` points (lengths in points, converted to pen widths).
QPen dashedPen(const QBrush& brush, double width, double on, double off, double phase = 0.0);

// The smoothed line through `points` (Catmull-Rom, alpha 0.5); a single point gives a bare move.
QPainterPath smoothLinePath(const QList<QPointF>& points);
// The area under the smoothed line down to `baselineY`, closed.
QPainterPath smoothAreaPath(const QList<QPointF>& points, double baselineY);
// One smoothed series through `points` whose stretches between two `solid` points are drawn solid
// over an area down to `baselineY`, and every other stretch (into, out of and between the other
// points) dashed.
struct SplitSeries {
    QPainterPath solid;
    QPainterPath dashed;
    QPainterPath area;
};
SplitSeries splitSmoothSeries(const QList<QPointF>& points, const QList<bool>& solid, double baselineY);

// A polyline (straight segments).
QPainterPath polylinePath(const QList<QPointF>& points);

// A bar with all four corners rounded (radius clamped to the bar), filled with `brush`.
void paintBar(QPainter& painter, const QRectF& rect, double cornerRadius, const QBrush& brush);
// A vertical gradient for a bar from `bottom` (at the bar's foot) to `top`.
QBrush verticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom);

// A filled circle whose area is `area` square points, centred on `center`.
void paintPoint(QPainter& painter, QPointF center, double area, const QColor& color);
double pointDiameter(double area);

// A horizontal rule across [x0, x1] at y (a grid line), and a vertical one across [y0, y1] at x.
void paintHorizontalRule(QPainter& painter, double y, double x0, double x1, const QPen& pen);
void paintVerticalRule(QPainter& painter, double x, double y0, double y1, const QPen& pen);

// A filled band (e.g. behind a projected month).
void paintBand(QPainter& painter, const QRectF& rect, const QColor& color);

// The outline of a ring sector between two radii from `startDeg` to `endDeg` (clockwise on screen,
// 0 = three o'clock), its edges moved in by `halfGap` points and its corners rounded by
// `cornerRadius`. Empty when nothing is left after the inset.
QPainterPath sectorPath(QPointF center, double innerRadius, double outerRadius, double startDeg, double endDeg,
                        double halfGap, double cornerRadius);
void paintSector(QPainter& painter, QPointF center, double innerRadius, double outerRadius, double startDeg,
                 double endDeg, double halfGap, double cornerRadius, const QColor& color);

// An open circular arc (to be stroked) around `center` from `startDeg` to `endDeg`, clockwise on screen.
QPainterPath arcPath(QPointF center, double radius, double startDeg, double endDeg);

// Axis and annotation text.
void paintText(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text,
               const QFont& font, const QColor& color);
double textWidth(const QFont& font, const QString& text);

// A capsule filled with `fill` (and stroked when `stroke` is valid), corner radius half its height.
void paintCapsule(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& stroke = {},
                  double strokeWidth = 1.0);

// The symbol-and-message placeholder of a chart with nothing to draw, centred in `rect`.
void paintEmptyState(QPainter& painter, const QRectF& rect, const QString& symbol, const QString& message);

}  // namespace quillmoor::ui::charts
