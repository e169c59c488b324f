/*
 * Paints one catalogue card with QPainter in a fixed order: shadow and rounded surface, a 54-point
 * thumbnail clipped to rounded corners, the chevron and an optional discount badge on the trailing
 * side, then a text column centred vertically in the card. The trailing pieces are laid out from
 * the right edge leftward, and the text column gets only the width left between the thumbnail and
 * the last trailing piece. A save/restore pair wraps the whole paint, so the hover scale, clip and
 * opacity never reach the caller's painter.
 */
#include "catalogue/ItemRowPainter.h"

#include "catalogue/CatalogueLogic.h"
#include "catalogue/CatalogueStyle.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillmoor::catalogue {

using namespace ui::palette;

void paintThumbPlaceholder(QPainter& painter, const QRectF& rect) {
    painter.fillRect(rect, background());
    ui::Symbols::paint(painter, rect, u"photo", textTertiary(), 18);
}

void paintItemRow(QPainter& painter, const QRectF& card, const QuillmoorItem& item, const ItemRowLook& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // At full hover (h = 1) the card scales by 1.004 and the shadow has alpha 0.26, blur 14 and
    // offset 5; at h = 0 these are 1.0, 0.12, 7 and 2.
    const double h = std::clamp(look.hover, 0.0, 1.0);
    // Hover: the shadow deepens and the card grows by 0.4 %.
    const double scale = 1.0 + 0.004 * h;
    if (h > 0.0) {
        // Scales about the card's centre (translate there, scale, translate back), so the card
        // grows evenly on every side instead of drifting away from the painter's origin.
        painter.translate(card.center());
        painter.scale(scale, scale);
        painter.translate(-card.center());
    }
    const ui::ShadowSpec shadow{ui::black(0.12 + 0.14 * h), 7.0 + 7.0 * h, QPointF(0, 2.0 + 3.0 * h)};
    ui::paintShadow(painter, card, 24.0, shadow);
    fillRounded(painter, card, 24.0, surface(), hairline());

    // Thumbnail.
    const QRectF thumb(card.left() + 10, card.top() + 10, 54, 54);
    painter.save();
    painter.setClipPath(ui::roundedRectPath(thumb, 10.0));
    // The placeholder also stays under a picture whose opacity is below 1, so during the fade-in
    // the tile shows through instead of the bare card surface.
    if (look.thumbnail.isNull() || look.thumbnailOpacity < 1.0)
        paintThumbPlaceholder(painter, thumb);
    if (!look.thumbnail.isNull()) {
        painter.setOpacity(painter.opacity() * std::clamp(look.thumbnailOpacity, 0.0, 1.0));
        const QSizeF source = look.thumbnail.deviceIndependentSize();
        // Cover fit: the larger ratio fills the square and the clip trims what overflows. For
        // example, a 200×100 picture gives fill = max(0.27, 0.54) = 0.54, so it is drawn 108×54
        // and centred, with 27 points cut from each side.
        const double fill = std::max(thumb.width() / source.width(), thumb.height() / source.height());
        const QSizeF drawn = source * fill;
        // The target rectangle uses the logical size from deviceIndependentSize, while the source
        // is the pixmap's full pixel size, so a high-DPI pixmap is drawn whole at its logical
        // size.
        painter.drawPixmap(QRectF(thumb.center().x() - drawn.width() / 2, thumb.center().y() - drawn.height() / 2,
                                  drawn.width(), drawn.height()),
                           look.thumbnail, QRectF(QPointF(0, 0), look.thumbnail.size()));
    } else {
        if (look.thumbnailLoading) {
            // A small spinner in the accent at 60 %.
            const QRectF ring(thumb.center().x() - 6, thumb.center().y() - 6, 12, 12);
            painter.setPen(QPen(mint(0.6), 1.6, Qt::SolidLine, Qt::RoundCap));
            painter.setBrush(Qt::NoBrush);
            // drawArc takes angles in sixteenths of a degree; the negative start angle rotates the
            // 270° arc clockwise as the phase grows.
            painter.drawArc(ring, int(-look.spinnerPhase * 360 * 16), 270 * 16);
        }
    }
    // Drops the thumbnail clip and the fade opacity before the trailing side is painted.
    painter.restore();

    // Trailing side: the chevron, and the badge before it.
    double trailing = card.right() - 10;
    const double chevronWidth = ui::Symbols::glyphPixelSize(11);
    ui::Symbols::paint(painter, QRectF(trailing - chevronWidth, card.top(), chevronWidth, card.height()),
                       u"chevron.right", textTertiary(), 11);
    // trailing moves left past each piece drawn, plus a 16-point gap, so the badge and then the
    // text column end where it stops.
    trailing -= chevronWidth + 16;
    if (const auto badge = pricing::badgeText(item.discount)) {
        const QFont badgeFont = typeface(10, QFont::Bold);
        const QFontMetricsF m(badgeFont);
        // The pill is the text's advance plus 14 wide and the line height plus 6 tall, centred on
        // the card's vertical middle.
        const QSizeF size(m.horizontalAdvance(*badge) + 14, m.height() + 6);
        const QRectF rect(trailing - size.width(), card.center().y() - size.height() / 2, size.width(), size.height());
        fillRounded(painter, rect, 10.0, pink());
        painter.setFont(badgeFont);
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignCenter, *badge);
        trailing = rect.left() - 16;
    }

    // Text column.
    const double left = thumb.right() + 16;
    // Clamped at 0, so a narrow card with a wide badge gives an empty text column instead of a
    // negative width.
    const double width = std::max(0.0, trailing - left);
    const QFont nameFont = typeface(14, QFont::DemiBold);
    const QFont priceFont = typeface(13, QFont::Bold);
    const QFont struckFont = typeface(11);
    const QFont fileFont = typeface(10);
    const double nameH = QFontMetricsF(nameFont).height();
    const double priceH = QFontMetricsF(priceFont).height();
    const bool hasFile = item.fileURL && !item.fileURL->isEmpty();
    const double fileH = QFontMetricsF(fileFont).height();
    // The file line counts toward the block height only when there is a non-empty file URL, so
    // rows with two lines and rows with three are both centred: y starts half the block height
    // above the card's centre.
    const double total = nameH + 4 + priceH + (hasFile ? 4 + fileH : 0.0);
    double y = card.center().y() - total / 2;
    paintLine(painter, QRectF(left, y, width, nameH), item.name, nameFont, textPrimary());
    y += nameH + 4;
    const QString customer = money::aud(pricing::customerPrice(item.price, item.discount));
    paintLine(painter, QRectF(left, y, width, priceH), customer, priceFont, mint());
    if (pricing::isDiscounted(item.discount)) {
        // The struck list price sits 8 points after the customer price, and its width is cut to
        // what is left of the column, never below 0.
        const double x = left + textWidth(priceFont, customer) + 8;
        const QString list = money::aud(item.price);
        const double w = std::min(textWidth(struckFont, list), std::max(0.0, left + width - x));
        QFont struck = struckFont;
        struck.setStrikeOut(true);
        paintLine(painter, QRectF(x, y, w + 1, priceH), list, struck, textTertiary());
    }
    y += priceH + 4;
    if (hasFile) {
        const double icon = ui::Symbols::glyphPixelSize(9);
        ui::Symbols::paint(painter, QRectF(left, y, icon, fileH), u"arrow.down.circle.fill", mint(0.7), 9);
        paintLine(painter, QRectF(left + icon + 3, y, width - icon - 3, fileH), QStringLiteral("File available"),
                  fileFont, textTertiary());
    }
    // Undoes the render hints and the hover transform set at the start.
    painter.restore();
}

}  // namespace quillmoor::catalogue
