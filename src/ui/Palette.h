#pragma once
// The palette of the screens: the theme's colours as QColor at a given opacity, the type faces by size,
// and the few drawing helpers every screen uses (a line of text, a rounded fill with its ring).
// The names sit in `ui::palette`, an inline namespace: a screen folder brings them in with
// `using namespace ui::palette;`, and elsewhere they read as `ui::purple()`.

#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QFontMetricsF;
class QPainter;

namespace quillmoor::ui {

inline namespace palette {

inline QColor themeColor(const Color& color, double opacity = 1.0) {
    return withOpacity(toQColor(color), opacity);
}
inline QColor purple(double o = 1.0) { return themeColor(Theme::purple(), o); }
inline QColor pink(double o = 1.0) { return themeColor(Theme::pink(), o); }
inline QColor amber(double o = 1.0) { return themeColor(Theme::amber(), o); }
inline QColor background(double o = 1.0) { return themeColor(Theme::background(), o); }
inline QColor surface(double o = 1.0) { return themeColor(Theme::surface(), o); }
inline QColor hairline(double o = 1.0) { return themeColor(Theme::hairline(), o); }
inline QColor textPrimary(double o = 1.0) { return themeColor(Theme::textPrimary(), o); }
inline QColor textSecondary(double o = 1.0) { return themeColor(Theme::textSecondary(), o); }
inline QColor textTertiary(double o = 1.0) { return themeColor(Theme::textTertiary(), o); }
inline QColor red(double o = 1.0) { return themeColor(Theme::red(), o); }
inline QColor green(double o = 1.0) { return themeColor(Theme::green(), o); }
inline QColor warningAmber(double o = 1.0) { return themeColor(Theme::warningAmber(), o); }

inline QFont typeface(double size, QFont::Weight weight = QFont::Normal, FontDesign design = FontDesign::Default) {
    return Fonts::font(int(size + 0.5), weight, design);
}
inline QFont roundedFont(double size, QFont::Weight weight) { return typeface(size, weight, FontDesign::Rounded); }

// Width of `text` in `font`, as a line shows it (of a text from the service, what a line lays out:
// wire::bounded to wire::kShownLine).
double textWidth(const QFont& font, const QString& text);
// `text` as one line `width` wide shows it: bounded (wire::bounded to wire::kShownLine), elided, then
// isolated (wire::isolated), so that text from the service costs no more than a line to lay out, shows
// as it is and reorders nothing around it.
QString elidedLine(const QFontMetricsF& metrics, const QString& text, double width,
                   Qt::TextElideMode mode = Qt::ElideRight);
// Paints one line of text vertically centred in `rect` (elided at the right when too long), as
// elidedLine shows it.
void paintLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// Fills (and optionally strokes, `strokeWidth` inside its edge) a rounded rectangle or capsule.
void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                 const QColor& stroke = Qt::transparent, double strokeWidth = 1.0);
// Fills a rounded rectangle and strokes its ring along one outline, `strokeWidth / 2` inside `rect`: the
// ring's outer half lies over what is behind the shape.
void fillOutlined(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& stroke,
                  double strokeWidth = 1.0);
inline double capsuleRadius(const QRectF& rect) { return rect.height() / 2.0; }

// `a` moved towards `b` by `t` (0…1), alpha included.
QColor mixColor(const QColor& a, const QColor& b, double t);

}  // namespace palette

}  // namespace quillmoor::ui
