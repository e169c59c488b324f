/*
 * Turns chart geometry into QPainter paths and fills. The path builders (smoothed lines and areas,
 * split series, polylines, ring sectors and arcs) only return a QPainterPath. The paint functions
 * set the painter's pen, brush or font themselves and leave them set, so a caller must set its own
 * before drawing anything else. Angles come in as degrees clockwise on screen from three o'clock
 * and are negated wherever they go to Qt, which measures them counter-clockwise.
 */
#include "ui/charts/ChartPainter.h"

#include "records/Theme.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillmoor::ui::charts {

QPen linePen(const QBrush& brush, double width) {
    QPen pen(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Keeps sharp joins pointed out to ten pen widths before Qt bevels them.
    pen.setMiterLimit(10.0);
    return pen;
}

QPen dashedPen(const QBrush& brush, double width, double on, double off, double phase) {
    QPen pen = linePen(brush, width);
    // QPen dash lengths are multiples of the pen width. For example, a 0.5-wide pen dashed 4 on
    // and 4 off becomes a pattern of 8 and 8 widths, which is still 4 points each. A width of 0 is
    // divided by 1 instead.
    const double unit = width > 0.0 ? width : 1.0;
    pen.setDashPattern({on / unit, off / unit});
    pen.setDashOffset(phase / unit);
    return pen;
}

QPainterPath smoothLinePath(const QList<QPointF>& points) {
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    // Each segment continues from the current point, so consecutive segments have to join end to
    // start. One point yields no segments and leaves only the move.
    for (const quillmoor::charts::CubicSegment& s : quillmoor::charts::catmullRomSegments(points))
        path.cubicTo(s.control1, s.control2, s.to);
    return path;
}

QPainterPath smoothAreaPath(const QList<QPointF>& points, double baselineY) {
    QPainterPath path = smoothLinePath(points);
    if (points.isEmpty())
        return path;
    // The path drops from the last point to the baseline, runs back under the first point and
    // closes. A single point gives a zero-width shape.
    path.lineTo(points.last().x(), baselineY);
    path.lineTo(points.first().x(), baselineY);
    path.closeSubpath();
    return path;
}

SplitSeries splitSmoothSeries(const QList<QPointF>& points, const QList<bool>& solid, double baselineY) {
    SplitSeries series;
    const QList<quillmoor::charts::CubicSegment> segments = quillmoor::charts::catmullRomSegments(points);
    // Flags missing beyond the end of `solid` count as not solid.
    const auto isSolid = [&solid](qsizetype i) { return i < solid.size() && solid[i]; };
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const quillmoor::charts::CubicSegment& s = segments[i];
        // Segment i joins points i and i+1 and is solid only when both are solid. For example,
        // flags true, true, false make segment 0 solid and segment 1 dashed.
        const bool solidStretch = isSolid(i) && isSolid(i + 1);
        QPainterPath& path = solidStretch ? series.solid : series.dashed;
        // A fresh subpath starts whenever this path's last point is not this segment's start, that
        // is, after a stretch of the other kind.
        if (path.isEmpty() || path.currentPosition() != s.from)
            path.moveTo(s.from);
        path.cubicTo(s.control1, s.control2, s.to);
        if (!solidStretch)
            continue;
        // A new solid run opens its area at the baseline under its first point.
        if (series.area.isEmpty() || series.area.currentPosition() != s.from) {
            series.area.moveTo(s.from.x(), baselineY);
            series.area.lineTo(s.from);
        }
        series.area.cubicTo(s.control1, s.control2, s.to);
        // The area closes where the next segment will not be solid. With three all-solid points,
        // segment 0 continues because point 2 is solid, and segment 1 closes because there is no
        // point 3. The size check covers a `solid` list longer than `points`.
        if (!isSolid(i + 2) || i + 2 >= points.size()) {
            series.area.lineTo(s.to.x(), baselineY);
            series.area.closeSubpath();
        }
    }
    return series;
}

QPainterPath polylinePath(const QList<QPointF>& points) {
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

void paintBar(QPainter& painter, const QRectF& rect, double cornerRadius, const QBrush& brush) {
    // Bars with no width or height paint nothing.
    if (rect.width() <= 0.0 || rect.height() <= 0.0)
        return;
    const double radius = quillmoor::charts::clampedCornerRadius(rect, cornerRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    if (radius > 0.0)
        painter.drawRoundedRect(rect, radius, radius);
    else
        painter.drawRect(rect);
}

QBrush verticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom) {
    // Stop 0 sits at the bar's bottom and stop 1 at its top. Only the y coordinate varies, so the
    // x used is irrelevant.
    QLinearGradient gradient(rect.left(), rect.bottom(), rect.left(), rect.top());
    gradient.setColorAt(0.0, bottom);
    gradient.setColorAt(1.0, top);
    return QBrush(gradient);
}

double pointDiameter(double area) {
    // Zero, negative, NaN and infinite areas all give 0, and NaN fails the first test.
    if (!(area > 0.0) || !std::isfinite(area))
        return 0.0;
    // From area = π·(d/2)², so an area of about 28.27 gives a diameter of 6.
    return 2.0 * std::sqrt(area / std::numbers::pi);
}

void paintPoint(QPainter& painter, QPointF center, double area, const QColor& color) {
    const double d = pointDiameter(area);
    if (d <= 0.0)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(center, d / 2.0, d / 2.0);
}

void paintHorizontalRule(QPainter& painter, double y, double x0, double x1, const QPen& pen) {
    painter.setPen(pen);
    painter.drawLine(QPointF(x0, y), QPointF(x1, y));
}

void paintVerticalRule(QPainter& painter, double x, double y0, double y1, const QPen& pen) {
    painter.setPen(pen);
    painter.drawLine(QPointF(x, y0), QPointF(x, y1));
}

void paintBand(QPainter& painter, const QRectF& rect, const QColor& color) {
    if (rect.isEmpty())
        return;
    painter.fillRect(rect, color);
}

namespace {
QPointF polar(QPointF center, double radius, double degrees) {
    // Screen y grows downward, so increasing degrees turn clockwise from three o'clock.
    const double rad = degrees * std::numbers::pi / 180.0;
    return center + QPointF(std::cos(rad) * radius, std::sin(rad) * radius);
}

// Adds an arc of `radius` from `a0` to `a1` degrees (clockwise on screen) to `path`, continuing it.
void arcTo(QPainterPath& path, QPointF center, double radius, double a0, double a1) {
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    // Qt's angles grow counter-clockwise on screen.
    path.arcTo(box, -a0, -(a1 - a0));
}
}  // namespace

QPainterPath sectorPath(QPointF center, double innerRadius, double outerRadius, double startDeg, double endDeg,
                        double halfGap, double cornerRadius) {
    QPainterPath path;
    const double sweep = endDeg - startDeg;
    if (!(sweep > 0.0) || !(outerRadius > innerRadius))
        return path;
    // The corners are rounded by filling and stroking a shape shrunk by the corner radius.
    const double r = std::clamp(cornerRadius, 0.0, (outerRadius - innerRadius) / 2.0);
    const double outer = outerRadius - r;
    const double inner = std::max(0.0, innerRadius + r);
    // A full uninset ring is two circles with odd-even fill, which makes the inner disc a hole. It
    // gets no corner rounding.
    const bool fullCircle = sweep >= 360.0 - 1e-9 && halfGap <= 0.0;
    if (fullCircle) {
        path.addEllipse(center, outerRadius, outerRadius);
        if (innerRadius > 0.0)
            path.addEllipse(center, innerRadius, innerRadius);
        path.setFillRule(Qt::OddEvenFill);
        return path;
    }
    // The inset is computed separately at each radius from the same halfGap + r distance. An inner
    // radius of 0 gets none.
    const double outerInset = quillmoor::charts::angularInsetDegrees(halfGap + r, outer, sweep);
    const double innerInset = inner > 0.0 ? quillmoor::charts::angularInsetDegrees(halfGap + r, inner, sweep) : 0.0;
    const double o0 = startDeg + outerInset;
    const double o1 = endDeg - outerInset;
    // Empty when the outer inset eats the whole sweep.
    if (!(o1 > o0))
        return path;
    path.arcMoveTo(QRectF(center.x() - outer, center.y() - outer, 2 * outer, 2 * outer), -o0);
    arcTo(path, center, outer, o0, o1);
    const double i0 = startDeg + innerInset;
    const double i1 = endDeg - innerInset;
    // The inner edge runs back from i1 to i0. When the inner radius is 0 or its inset leaves no
    // sweep, both edges meet at the centre instead, giving a wedge.
    if (inner > 0.0 && i1 > i0) {
        path.lineTo(polar(center, inner, i1));
        arcTo(path, center, inner, i1, i0);
    } else {
        path.lineTo(center);
    }
    path.closeSubpath();
    // Uniting the shape with a round-joined stroke of width 2r grows it back by r on every side,
    // with every corner rounded to r.
    if (r > 0.0) {
        QPainterPathStroker stroker;
        stroker.setWidth(2.0 * r);
        stroker.setJoinStyle(Qt::RoundJoin);
        stroker.setCapStyle(Qt::RoundCap);
        path = path.united(stroker.createStroke(path));
    }
    return path;
}

void paintSector(QPainter& painter, QPointF center, double innerRadius, double outerRadius, double startDeg,
                 double endDeg, double halfGap, double cornerRadius, const QColor& color) {
    const QPainterPath path = sectorPath(center, innerRadius, outerRadius, startDeg, endDeg, halfGap, cornerRadius);
    // Nothing is drawn when the sector is empty, and the painter's pen and brush are left
    // untouched.
    if (path.isEmpty())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
}

QPainterPath arcPath(QPointF center, double radius, double startDeg, double endDeg) {
    // Starts exactly where Qt's arc starts: a stray hair-thin segment before the arc would carry a
    // mitre spike as long as ten pen widths.
    QPainterPath path;
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    path.arcMoveTo(box, -startDeg);
    // Equal angles give only the move, with no zero-length arc.
    if (endDeg != startDeg)
        path.arcTo(box, -startDeg, -(endDeg - startDeg));
    return path;
}

void paintText(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text,
               const QFont& font, const QColor& color) {
    painter.setFont(font);
    painter.setPen(color);
    // Single-line drawing means a line break in `text` never adds a row.
    painter.drawText(rect, int(alignment) | Qt::TextSingleLine, text);
}

double textWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

void paintCapsule(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& stroke, double strokeWidth) {
    const double radius = rect.height() / 2.0;
    painter.setBrush(fill);
    if (stroke.isValid() && strokeWidth > 0.0) {
        painter.setPen(QPen(stroke, strokeWidth));
        // A pen is centred on the outline, so insetting by half its width keeps the stroke inside
        // `rect`. The radius is recomputed from the inset rectangle so the ends stay fully round.
        const double inset = strokeWidth / 2.0;
        const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
        painter.drawRoundedRect(r, r.height() / 2.0, r.height() / 2.0);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(rect, radius, radius);
    }
}

void paintEmptyState(QPainter& painter, const QRectF& rect, const QString& symbol, const QString& message) {
    const QColor color = toQColor(Theme::textTertiary());
    const QFont font = Fonts::font(12);
    const double symbolBox = Symbols::glyphPixelSize(28);
    const double textHeight = QFontMetricsF(font).height();
    // The symbol, an 8-point gap and one text line form a stack centred vertically in `rect`. For
    // example, a 28-point symbol box and 16-point text make 52, so the stack starts 26 above the
    // centre.
    const double total = symbolBox + 8.0 + textHeight;
    const double top = rect.center().y() - total / 2.0;
    Symbols::paint(painter, QRectF(rect.left(), top, rect.width(), symbolBox), symbol, color, 28);
    paintText(painter, QRectF(rect.left(), top + symbolBox + 8.0, rect.width(), textHeight), Qt::AlignCenter, message,
              font, color);
}

}  // namespace quillmoor::ui::charts
