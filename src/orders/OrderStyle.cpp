/*
 * Paints the shared pieces of the order screens with a QPainter and works out their sizes, so a
 * widget can ask for a size first and then paint into the rect it is given. Badges are described
 * by one BadgeLook value that both badgeSize and the painters read, which keeps measured and
 * painted layout in step. Detail rows share their column constants between detailRowHeight and
 * paintDetailRow in the same way. Each function here that changes clip, pen or opacity wraps the
 * change in save and restore, so the caller's painter comes back as it was.
 */
#include "orders/OrderStyle.h"

#include "records/Color.h"
#include "records/Theme.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/WrappedText.h"
#include "viewmodels/OrderDetailLogic.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

// Parses the hex string through Color into a QColor, then applies `opacity` on top.
QColor hexColor(QStringView hex, double opacity) { return ui::withOpacity(ui::toQColor(Color::fromHex(hex)), opacity); }

QColor lavender(double opacity) { return hexColor(u"#A78BFA", opacity); }

// Maps each order status to a palette colour. The return after the switch only runs for a value
// outside the four enumerators, and falls back to the active colour.
QColor orderStatusColor(OrderStatus status, double opacity) {
    switch (status) {
    case OrderStatus::active: return purple(opacity);
    case OrderStatus::ongoing: return pink(opacity);
    case OrderStatus::completed: return green(opacity);
    case OrderStatus::cancelled: return red(opacity);
    }
    return purple(opacity);
}

QColor itemStatusColor(ItemStatus status, double opacity) {
    return hexColor(orderdetail::itemStatusHex(status), opacity);
}

QFont monoFont(double size, QFont::Weight weight) { return typeface(size, weight, ui::FontDesign::Monospaced); }

QFont tracked(QFont font, double tracking) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

double lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

// Order badges use the larger size. In BadgeLook's field order this is symbol 10, text 11, spacing
// 5, padX 10 and padY 5.
BadgeLook orderStatusBadgeLook(OrderStatus status) {
    return {orderdetail::orderStatusSymbol(status), orderdetail::orderStatusLabel(status), orderStatusColor(status),
            10, 11, 5, 10, 5};
}

// Item badges are one step smaller in each field: 9, 10, 4, 8 and 3.
BadgeLook itemStatusBadgeLook(ItemStatus status) {
    return {orderdetail::itemStatusSymbol(status), orderdetail::itemStatusLabel(status), itemStatusColor(status),
            9, 10, 4, 8, 3};
}

// Width is both side paddings plus glyph, spacing and label. Height is the taller of glyph and
// text line plus both vertical paddings, so a glyph of 12, a 13-point line and padY 5 give 23.
QSizeF badgeSize(const BadgeLook& look) {
    const QFont text = typeface(look.textSize, QFont::Bold);
    const double glyph = ui::Symbols::glyphPixelSize(look.symbolSize);
    const double height = std::max(glyph, lineHeight(text)) + 2 * look.padY;
    return {2 * look.padX + glyph + look.spacing + textWidth(text, look.label), height};
}

namespace {

// Places the symbol at padX from the left and the label after it plus spacing, both over the full
// height. The label rect takes the whole rect width from that offset, so in paintBadgeChange the
// capsule clip is what bounds it.
void paintBadgeContent(QPainter& painter, const QRectF& rect, const BadgeLook& look) {
    const double glyph = ui::Symbols::glyphPixelSize(look.symbolSize);
    ui::Symbols::paint(painter, QRectF(rect.left() + look.padX, rect.top(), glyph, rect.height()), look.symbol,
                       look.color, look.symbolSize);
    paintLine(painter, QRectF(rect.left() + look.padX + glyph + look.spacing, rect.top(), rect.width(), rect.height()),
              look.label, typeface(look.textSize, QFont::Bold), look.color);
}

}  // namespace

void paintBadge(QPainter& painter, const QRectF& rect, const BadgeLook& look) {
    // The tint is 12 % and the ring 30 % of the badge colour, and the symbol and label are drawn
    // at full colour over them.
    fillRounded(painter, rect, capsuleRadius(rect), ui::withOpacity(look.color, 0.12), ui::withOpacity(look.color, 0.3));
    paintBadgeContent(painter, rect, look);
}

// Interpolates width and height linearly, so t=0.5 between 80×20 and 100×24 gives 90×22. `t` is
// not clamped, so values outside 0…1 extrapolate.
QSizeF badgeSizeBetween(const BadgeLook& from, const BadgeLook& to, double t) {
    const QSizeF a = badgeSize(from);
    const QSizeF b = badgeSize(to);
    return {a.width() + (b.width() - a.width()) * t, a.height() + (b.height() - a.height()) * t};
}

void paintBadgeChange(QPainter& painter, const QRectF& rect, const BadgeLook& from, const BadgeLook& to, double t) {
    // At the end of the change the plain badge is painted without clip or opacity work, so a
    // finished change looks the same as paintBadge.
    if (t >= 1.0) {
        paintBadge(painter, rect, to);
        return;
    }
    // Only the capsule's fill and ring use the mixed colour. Each content keeps its own colour and
    // fades instead.
    const QColor color = mixColor(from.color, to.color, t);
    fillRounded(painter, rect, capsuleRadius(rect), ui::withOpacity(color, 0.12), ui::withOpacity(color, 0.3));
    painter.save();
    // Clips to the capsule so the wider of the two contents cannot paint past the interpolated
    // edge. The restore drops the clip and the opacity again.
    painter.setClipPath(ui::roundedRectPath(rect, capsuleRadius(rect)), Qt::IntersectClip);
    // Multiplies the incoming painter opacity instead of replacing it, so a badge inside an
    // already faded paint stays faded.
    const double base = painter.opacity();
    // The old content fades out as the new one fades in: at t=0.25 the old paints at 0.75 and the
    // new at 0.25. A zero weight is skipped, so t=0 paints only the old content.
    for (const auto& [look, opacity] : {std::pair{&from, 1.0 - t}, std::pair{&to, t}}) {
        if (opacity <= 0.0)
            continue;
        painter.setOpacity(base * opacity);
        paintBadgeContent(painter, rect, *look);
    }
    painter.restore();
}

// Width is the text plus both side paddings, and height is one line plus top and bottom padding.
QSizeF textCapsuleSize(const QString& text, const QFont& font, double padX, double padY) {
    return {textWidth(font, text) + 2 * padX, lineHeight(font) + 2 * padY};
}

void paintTextCapsule(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                      const QColor& textColor, const QColor& fill) {
    fillRounded(painter, rect, capsuleRadius(rect), fill);
    paintLine(painter, rect, text, font, textColor, Qt::AlignCenter);
}

void paintCardHeader(QPainter& painter, const QRectF& card, const QString& symbol, const QColor& accent,
                     const QString& title, const std::optional<HeaderChip>& chip) {
    // The icon tile is 28 square, inset 16 from the card's top left, with radius 10 and the accent
    // tinted at 12 %.
    const QRectF tile(card.left() + 16, card.top() + 16, 28, 28);
    fillRounded(painter, tile, 10, ui::withOpacity(accent, 0.12));
    ui::Symbols::paint(painter, tile, symbol, accent, 12);
    // The title's right limit starts at the 16 inset. When there is a chip it moves left past the
    // chip plus an 8 gap.
    double right = card.right() - 16;
    if (chip) {
        const QFont f = typeface(chip->fontSize, QFont::Bold);
        const QSizeF size = textCapsuleSize(chip->text, f, 7, 2);
        // The chip is right-aligned at the limit and centred vertically on the tile, with 7 by 2
        // padding.
        const QRectF r(right - size.width(), tile.center().y() - size.height() / 2, size.width(), size.height());
        paintTextCapsule(painter, r, chip->text, f, chip->color, ui::withOpacity(chip->color, chip->fillOpacity));
        right = r.left() - 8;
    }
    // The title fills the space from 8 after the tile to the right limit, upper-cased, with 0.8
    // tracking.
    paintLine(painter, QRectF(tile.right() + 8, tile.top(), right - tile.right() - 8, tile.height()), title.toUpper(),
              tracked(typeface(12, QFont::Bold), 0.8), textSecondary());
    // The divider sits kCardHeaderHeight below the card top: the 16 inset, the 28 tile and 8 below
    // it.
    paintDivider(painter, card.left(), card.right(), card.top() + kCardHeaderHeight);
}

void paintCircle(QPainter& p, const QRectF& r, const QColor& fill, const QColor& ring, double ringWidth) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(r);
    // The ring is drawn only for a colour with alpha above 0, so the transparent default gives a
    // plain disc.
    if (ring.alpha() > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ring, ringWidth));
        // Insets the ellipse by half the pen width so the stroke lies inside `r` instead of
        // spreading outside it.
        p.drawEllipse(r.adjusted(ringWidth / 2, ringWidth / 2, -ringWidth / 2, -ringWidth / 2));
    }
    p.restore();
}

void paintDivider(QPainter& painter, double left, double right, double y) {
    // Draws a filled rect 1 high from left to right rather than a stroked line.
    painter.fillRect(QRectF(left, y, right - left, 1), hairline());
}

namespace {

// Used by both detailRowHeight and paintDetailRow, so a change here moves measuring and painting
// together.
constexpr double kRowPadX = 16;
constexpr double kRowPadY = 9;
constexpr double kSymbolColumn = 18;
constexpr double kLabelColumn = 110;
constexpr double kRowSpacing = 16;

// Lines of `text` wrapped to `width`, at most `maxLines` (the last one elided); one empty line for
// no text.
QStringList wrapped(const QString& text, const QFont& font, double width, int maxLines) {
    if (text.isEmpty())
        return {QString()};
    return ui::wrapLines(text, font, width, maxLines);
}

// The value column is what remains after both paddings, the symbol column, the label column and
// two 16 gaps, and never goes below 20. A 400-wide row gives 400-32-18-16-110-16 = 208.
double valueWidth(double width) {
    return std::max(20.0, width - 2 * kRowPadX - kSymbolColumn - kRowSpacing - kLabelColumn - kRowSpacing);
}

}  // namespace

// Height is the taller of the value (up to 2 lines) and the label (up to 3 lines in its 110
// column), plus top and bottom padding, rounded up. An empty text still counts as one line.
double detailRowHeight(double width, const QString& label, const QString& value) {
    const QFont valueFont = typeface(12);
    const QFont labelFont = typeface(12, QFont::Medium);
    const int valueLines = int(wrapped(value, valueFont, valueWidth(width), 2).size());
    const int labelLines = int(wrapped(label, labelFont, kLabelColumn, 3).size());
    const double content = std::max(valueLines * lineHeight(valueFont), labelLines * lineHeight(labelFont));
    return std::ceil(content + 2 * kRowPadY);
}

void paintDetailRow(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color,
                    const QString& label, const QString& value) {
    const QRectF inner = rect.adjusted(kRowPadX, kRowPadY, -kRowPadX, -kRowPadY);
    ui::Symbols::paint(painter, QRectF(inner.left(), inner.top(), kSymbolColumn, inner.height()), symbol, color, 12);
    const QFont labelFont = typeface(12, QFont::Medium);
    const QStringList labelLines = wrapped(label, labelFont, kLabelColumn, 3);
    // The label block is centred vertically on the inner rect. With 2 lines of 15, it starts 15
    // above the centre.
    double y = inner.center().y() - labelLines.size() * lineHeight(labelFont) / 2;
    for (const QString& line : labelLines) {
        paintLine(painter, QRectF(inner.left() + kSymbolColumn + kRowSpacing, y, kLabelColumn, lineHeight(labelFont)),
                  line, labelFont, textTertiary());
        y += lineHeight(labelFont);
    }
    const QFont valueFont = typeface(12);
    // The full rect width goes in because valueWidth subtracts the side padding itself, matching
    // detailRowHeight's call with the outer width.
    const double width = valueWidth(rect.width());
    const QStringList valueLines = wrapped(value, valueFont, width, 2);
    y = inner.center().y() - valueLines.size() * lineHeight(valueFont) / 2;
    for (const QString& line : valueLines) {
        // Each value line takes the rightmost `width` of the inner rect and is right-aligned
        // there.
        paintLine(painter, QRectF(inner.right() - width, y, width, lineHeight(valueFont)), line, valueFont,
                  textPrimary(), Qt::AlignRight | Qt::AlignVCenter);
        y += lineHeight(valueFont);
    }
}

void paintCardFrame(QPainter& painter, const QRectF& card, const CardFrameLook& look, double hover) {
    // Clamped so that an overshooting ease never goes past the hovered look.
    hover = std::clamp(hover, 0.0, 1.0);
    // Opacity, blur radius and offset are each a straight mix of rest and hover. With rest 0.12,
    // hover 0.26 and hover at 0.5, the opacity is 0.19.
    const double opacity = look.restOpacity + (look.hoverOpacity - look.restOpacity) * hover;
    // Whole-point blur radii keep the number of cached shadow pictures small while it eases.
    const double radius = std::round(look.restRadius + (look.hoverRadius - look.restRadius) * hover);
    const double y = look.restY + (look.hoverY - look.restY) * hover;
    // At the pixels of the painter's device (a row's picture is made at the screen's pixel ratio).
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    // The shadow colour goes in at full alpha, because its strength is already set through the
    // painter opacity.
    ui::paintShadow(painter, card, look.radius, ui::ShadowSpec{ui::withOpacity(look.shadowColor, 1.0), radius, QPointF(0, y)});
    painter.restore();
    // The surface and border are filled after the shadow, on top of it. This happens outside the
    // save/restore, so the reduced opacity does not touch them.
    fillRounded(painter, card, look.radius, surface(), look.border);
}

}  // namespace quillmoor::orders
