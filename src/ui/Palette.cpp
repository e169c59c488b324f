/*
 * Implements the palette's text and shape helpers. Text is cut to the shown-line bound before it
 * is measured or elided, and the elided result is wrapped in an isolate. Rounded shapes are drawn
 * through roundedRectPath, and colours are mixed channel by channel. Each painting helper saves
 * and restores the painter, so the caller's font, pen, brush and hints survive.
 */
#include "ui/Palette.h"

#include "records/WireText.h"
#include "ui/Card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillmoor::ui {

inline namespace palette {

double textWidth(const QFont& font, const QString& text) {
    // Measures the same bounded text that elidedLine and paintLine show, so a width taken here
    // agrees with what they paint.
    return QFontMetricsF(font).horizontalAdvance(wire::bounded(text, wire::kShownLine));
}

QString elidedLine(const QFontMetricsF& metrics, const QString& text, double width, Qt::TextElideMode mode) {
    // Bounded before eliding (eliding lays the whole text out), isolated after: the isolate always closes.
    return wire::isolated(metrics.elidedText(wire::bounded(text, wire::kShownLine), mode, std::max(0.0, width)));
}

void paintLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
               Qt::Alignment alignment) {
    const QString shown = elidedLine(QFontMetricsF(font), text, rect.width());
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, int(alignment) | Qt::TextSingleLine, shown);
    painter.restore();
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& stroke,
                 double strokeWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(roundedRectPath(rect, radius));
    if (stroke.alpha() > 0) {
        painter.setBrush(Qt::NoBrush);
        // The ring is stroked on an outline inset by half the pen, so the whole stroke stays
        // inside `rect`. The radius shrinks by that half (floored at 0) to stay concentric: radius
        // 8 and width 2 give an inset of 1 and a radius of 7.
        const double half = strokeWidth / 2.0;
        painter.setPen(QPen(stroke, strokeWidth));
        painter.drawPath(roundedRectPath(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half)));
    }
    painter.restore();
}

void fillOutlined(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& stroke,
                  double strokeWidth) {
    const double half = strokeWidth / 2.0;
    // Fill and stroke share this one inset outline with the full radius.
    const QPainterPath outline = roundedRectPath(rect.adjusted(half, half, -half, -half), radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, fill);
    if (stroke.alpha() > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(stroke, strokeWidth));
        painter.drawPath(outline);
    }
    painter.restore();
}

QColor mixColor(const QColor& a, const QColor& b, double t) {
    // Out-of-range `t` gives exactly `a` or `b`. For example, t 0.5 between alpha 1 and alpha 0
    // gives alpha 0.5.
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(m(a.redF(), b.redF()), m(a.greenF(), b.greenF()), m(a.blueF(), b.blueF()),
                            m(a.alphaF(), b.alphaF()));
}

}  // namespace palette

}  // namespace quillmoor::ui
