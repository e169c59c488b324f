#pragma once
// Colours, fonts and painted pieces shared by the order screens: the order and item status colours,
// capsules and badges, circles, the card header (icon tile, tracked title, trailing chip), detail rows
// and dividers, and the lifted card fill with its painted shadow.

#include "records/OrderEnums.h"
#include "ui/Labels.h"
#include "ui/LiftLook.h"
#include "ui/Palette.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace quillmoor::orders {

using namespace ui::palette;
using ui::makeLabel;
using ui::setLabelColor;

QColor hexColor(QStringView hex, double opacity = 1.0);
// "#A78BFA", the accent of the image cards and the art-style rows.
QColor lavender(double opacity = 1.0);
QColor orderStatusColor(OrderStatus status, double opacity = 1.0);
QColor itemStatusColor(ItemStatus status, double opacity = 1.0);
QFont monoFont(double size, QFont::Weight weight);
// `font` with letter tracking in points.
QFont tracked(QFont font, double tracking);
double lineHeight(const QFont& font);

// A capsule of a symbol and a label in one colour, on its tint (0.12) with a ring (0.3).
struct BadgeLook {
    QString symbol;
    QString label;
    QColor color;
    double symbolSize;
    double textSize;
    double spacing;
    double padX;
    double padY;
};
BadgeLook orderStatusBadgeLook(OrderStatus status);
BadgeLook itemStatusBadgeLook(ItemStatus status);
QSizeF badgeSize(const BadgeLook& look);
void paintBadge(QPainter& painter, const QRectF& rect, const BadgeLook& look);
// A badge on its way from one look to another (`t` 0…1): the size between the two, the colours
// mixed, and the two contents cross-fading inside the capsule (neither runs past its edge).
QSizeF badgeSizeBetween(const BadgeLook& from, const BadgeLook& to, double t);
void paintBadgeChange(QPainter& painter, const QRectF& rect, const BadgeLook& from, const BadgeLook& to, double t);

// A text capsule: the text on `fill`, padded.
QSizeF textCapsuleSize(const QString& text, const QFont& font, double padX, double padY);
void paintTextCapsule(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                      const QColor& textColor, const QColor& fill);

// The card header: icon tile, upper-case tracked title, optional trailing chip; then the divider.
constexpr double kCardHeaderHeight = 52.0;  // 16 + 28 + 8
struct HeaderChip {
    QString text;
    double fontSize;
    QColor color;
    double fillOpacity;
};
void paintCardHeader(QPainter& painter, const QRectF& card, const QString& symbol, const QColor& accent,
                     const QString& title, const std::optional<HeaderChip>& chip = std::nullopt);
// A filled circle with an optional ring inside its edge.
void paintCircle(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& ring = Qt::transparent,
                 double ringWidth = 1.0);
// A 1-point hairline across `width` at `y`.
void paintDivider(QPainter& painter, double left, double right, double y);

// A detail row: symbol (18-point column), label (110-point column, may wrap), value at the trailing
// side (right-aligned, at most two lines). Insets 16 left and right, 9 top and bottom.
double detailRowHeight(double width, const QString& label, const QString& value);
void paintDetailRow(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color,
                    const QString& label, const QString& value);

// The frame of a lifted card: its shadow (at rest or hovered, 0…1), the surface fill and the ring.
using CardFrameLook = ui::LiftLook;
// Room around a card for its shadow.
constexpr int kShadowMargin = 14;
void paintCardFrame(QPainter& painter, const QRectF& card, const CardFrameLook& look, double hover);

}  // namespace quillmoor::orders
