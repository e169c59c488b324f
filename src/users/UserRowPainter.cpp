/*
 * Paints the users list's cards, their loading placeholders and section headers with QPainter.
 * paintUserRow takes its sizes from rowMetrics, grows a hovered card about its centre, then draws
 * the shadow and the fill and stroke, both blended by the hover and selection amounts. It then
 * draws the avatar through paintAvatar, and the name, role badge and status marks: dots on one
 * line when compact, labelled pips under the name with a chevron otherwise. paintSkeletonRow draws
 * grey blocks and adds a sliding light band clipped to the card. Each function saves and restores
 * the painter, so the caller's pen, clip and transform are unchanged afterwards.
 */
#include "users/UserRowPainter.h"

#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Symbols.h"
#include "users/UserStyle.h"
#include "viewmodels/UserListLogic.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillmoor::users {

namespace {

// Linear blend: t = 0 gives a, t = 1 gives b, t = 0.5 the midpoint; t outside 0…1 extrapolates,
// which is why the row painter clamps hover and selection first.
double mix(double a, double b, double t) { return a + (b - a) * t; }

// Blends each channel, alpha included, in floating point: black to white at t = 0.25 gives a grey
// at 0.25 in each colour channel.
QColor mixColor(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(mix(a.redF(), b.redF(), t)), float(mix(a.greenF(), b.greenF(), t)),
                            float(mix(a.blueF(), b.blueF(), t)), float(mix(a.alphaF(), b.alphaF(), t)));
}

// The standard grey of the skeleton blocks.
QColor skeletonGrey() { return ui::withOpacity(ui::SystemColor::gray(), 0.13); }

// Width is 7 of left padding, the 5-wide dot, a 3 gap, the text, and 7 of right padding; height is
// the text height plus 3 above and 3 below. paintPip places the dot and the text at these same
// offsets.
QSizeF pipSize(const QString& label, const QFont& text) {
    return {7.0 + 5.0 + 3.0 + textWidth(text, label) + 7.0, QFontMetricsF(text).height() + 6.0};
}

void paintPip(QPainter& painter, const QRectF& rect, const QString& label, const QColor& color, const QFont& text) {
    // The capsule is the mark's colour at 10% opacity; the dot and the text use the full colour.
    fillRounded(painter, rect, capsuleRadius(rect), ui::withOpacity(color, 0.1));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(rect.left() + 7.0, rect.center().y() - 2.5, 5.0, 5.0));
    painter.setFont(text);
    painter.setPen(color);
    // The text starts at 15 = 7 + 5 + 3, just past the dot and its gap, matching pipSize.
    painter.drawText(QRectF(rect.left() + 15.0, rect.top(), rect.width(), rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    painter.restore();
}

}  // namespace

// cardHeight from these values: compact 32 + 2·6 = 44, comfortable 44 + 2·10 = 64.
RowMetrics rowMetrics(bool compact) {
    if (compact)
        return {32, 8, 6, 12, 13, 16};
    return {44, 16, 10, 16, 17, 22};
}

void paintAvatar(QPainter& painter, const QRectF& rect, const QPixmap& picture, double iconSize,
                 double placeholderOpacity) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(rect);
    // IntersectClip keeps any clip the caller already set and narrows it to the circle.
    painter.setClipPath(circle, Qt::IntersectClip);
    if (!picture.isNull()) {
        // Aspect fill: cover the circle, cut the overflow.
        const QSizeF size = picture.deviceIndependentSize();
        // The larger ratio makes the picture cover both axes: a 100×50 picture in a 44×44 circle
        // gives scale 0.88, drawn 88×44 and centred, so 22 is cut off on each side.
        const double scale = std::max(rect.width() / size.width(), rect.height() / size.height());
        const QSizeF drawn = size * scale;
        // The target uses the device-independent size while the source is the full pixel size, so
        // high-density pixmaps are drawn whole.
        painter.drawPixmap(QRectF(rect.center().x() - drawn.width() / 2, rect.center().y() - drawn.height() / 2,
                                  drawn.width(), drawn.height()),
                           picture, QRectF(QPointF(0, 0), picture.size()));
    } else {
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        gradient.setColorAt(0.0, purple(placeholderOpacity));
        gradient.setColorAt(1.0, pink(placeholderOpacity));
        painter.fillRect(rect, gradient);
        ui::Symbols::paint(painter, rect, u"person.fill", ui::white(0.7), iconSize);
    }
    painter.restore();
}

void paintUserRow(QPainter& painter, const QRectF& cardRect, const User& user, const UserRowState& state,
                  const QPixmap& avatar) {
    const RowMetrics m = rowMetrics(state.compact);
    const double hover = std::clamp(state.hover, 0.0, 1.0);
    const double selected = std::clamp(state.selected, 0.0, 1.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Hover grows an unselected row a little, about its centre.
    const double scale = 1.0 + 0.005 * hover * (1.0 - selected);
    if (scale != 1.0) {
        const QPointF c = cardRect.center();
        painter.translate(c);
        painter.scale(scale, scale);
        painter.translate(-c);
    }
    const QRectF card = cardRect;
    ui::ShadowSpec shadow;
    shadow.color = ui::black(mix(0.1, 0.22, hover));
    // The shadow radius is rounded to the nearest half: hover 0.35 gives 4.75, which rounds to
    // 5.0.
    shadow.radius = std::round(mix(3.0, 8.0, hover) * 2.0) / 2.0;
    shadow.offset = QPointF(0, mix(1.0, 4.0, hover));
    ui::paintShadow(painter, card, m.cornerRadius, shadow);

    // The inner blend moves the hairline toward purple with hover; the outer one forces purple as
    // selection reaches 1, so a selected row keeps the purple stroke whether or not it is hovered.
    const QColor stroke = mixColor(mixColor(hairline(), purple(0.35), hover), purple(0.35), selected);
    fillRounded(painter, card, m.cornerRadius, mixColor(surface(), purple(0.1), selected), stroke);

    const double left = card.left() + 16.0;
    const double right = card.right() - 16.0;
    const QRectF avatarRect(left, card.center().y() - m.avatar / 2, m.avatar, m.avatar);
    paintAvatar(painter, avatarRect, avatar, m.placeholderIcon);
    const double x = avatarRect.right() + m.spacing;
    const QStringList marks = UserListLogic::statusMarks(user);
    const QSizeF badge = roleBadgeSize(user.type);

    if (state.compact) {
        const QFont nameFont = typeface(13, QFont::DemiBold);
        // Each dot is 6 wide with 3 between dots: two marks take 6·2 + 3 = 15.
        const double dotsWidth = marks.size() * 6.0 + (marks.size() - 1) * 3.0;
        // Room left for the name after the badge, the dots and two spacings; clamped at 0 below so
        // a narrow card never gives a negative width.
        const double available = right - x - m.spacing - badge.width() - m.spacing - dotsWidth;
        const double nameWidth = std::min(textWidth(nameFont, user.name), std::max(0.0, available));
        paintLine(painter, QRectF(x, card.top(), nameWidth + 1, card.height()), user.name, nameFont, textPrimary());
        paintRoleBadge(painter, QPointF(x + nameWidth + m.spacing, card.center().y() - badge.height() / 2), user.type);
        // The dots are right-aligned at the card's inner edge and step 9 each (6 dot + 3 gap).
        double dx = right - dotsWidth;
        painter.setPen(Qt::NoPen);
        for (const QString& mark : marks) {
            painter.setBrush(statusMarkColor(mark));
            painter.drawEllipse(QRectF(dx, card.center().y() - 3.0, 6.0, 6.0));
            dx += 9.0;
        }
    } else {
        const QFont nameFont = typeface(14, QFont::DemiBold);
        const QFont pipFont = typeface(10, QFont::DemiBold);
        const double chevron = ui::Symbols::glyphPixelSize(11);
        const double textRight = right - chevron - m.spacing;
        const double line1 = std::max(QFontMetricsF(nameFont).height(), badge.height());
        const double line2 = QFontMetricsF(pipFont).height() + 6.0;
        // The name line (the taller of the name and the badge), a 4 gap and the pip line are
        // centred together in the card.
        const double top = card.center().y() - (line1 + 4.0 + line2) / 2.0;
        const double nameWidth =
            std::min(textWidth(nameFont, user.name), std::max(0.0, textRight - x - 6.0 - badge.width()));
        paintLine(painter, QRectF(x, top, nameWidth + 1, line1), user.name, nameFont, textPrimary());
        paintRoleBadge(painter, QPointF(x + nameWidth + 6.0, top + (line1 - badge.height()) / 2), user.type);
        double px = x;
        for (const QString& mark : marks) {
            const QSizeF size = pipSize(mark, pipFont);
            paintPip(painter, QRectF(QPointF(px, top + line1 + 4.0), size), mark, statusMarkColor(mark), pipFont);
            px += size.width() + 4.0;
        }
        ui::Symbols::paint(painter, QRectF(right - chevron, card.top(), chevron, card.height()), u"chevron.right",
                           textTertiary(0.5), 11);
    }
    painter.restore();
}

void paintSkeletonRow(QPainter& painter, const QRectF& card, bool compact, double shimmerPhase) {
    const RowMetrics m = rowMetrics(compact);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ui::roundedRectPath(card, m.cornerRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(surface());
    painter.drawPath(shape);

    const QColor grey = skeletonGrey();
    const double left = card.left() + 16.0;
    painter.setBrush(grey);
    // skeletonRadius is half the avatar size (16 for 32, 22 for 44), so this block is a circle.
    painter.drawPath(ui::roundedRectPath(QRectF(left, card.center().y() - m.avatar / 2, m.avatar, m.avatar), m.skeletonRadius));
    const double x = left + m.avatar + 12.0;
    auto bar = [&](double bx, double by, double w, double h) { painter.drawPath(ui::roundedRectPath(QRectF(bx, by, w, h), 4.0)); };
    if (compact) {
        bar(x, card.center().y() - 6.0, 110, 12);
    } else {
        // The two bars, 13 and 11 high with a 6 gap, total 30 and are centred; the second line
        // sits at top + 19 = 13 + 6.
        const double top = card.center().y() - (13.0 + 6.0 + 11.0) / 2.0;
        bar(x, top, 130, 13);
        bar(x, top + 19.0, 55, 11);
        // Starts 6 past the end of the 55-wide bar to its left.
        bar(x + 61.0, top + 19.0, 75, 11);
    }

    // The light band: a vertical gradient rotated by 30°, sliding across, only inside the row.
    painter.setClipPath(shape);
    // Additive blending only lightens what is under the band, and the clip above keeps it inside
    // the card.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    const double w = card.width();
    const double h = card.height();
    // Phase −1 puts the band's centre 2·width left of the card's centre, fully outside; 0 centres
    // it on the card; 1 puts it 2·width to the right.
    painter.translate(card.center().x() + shimmerPhase * w * 2.0, card.center().y());
    painter.rotate(30.0);
    QLinearGradient band(0, -h / 2, 0, h / 2);
    band.setColorAt(0.0, ui::white(0.0));
    band.setColorAt(0.5, ui::white(0.06));
    band.setColorAt(1.0, ui::white(0.0));
    painter.fillRect(QRectF(-w / 2, -h / 2, w, h), band);
    // Also undoes the clip, the composition mode and the rotation before returning.
    painter.restore();
}

void paintSectionHeader(QPainter& painter, const QRectF& rect, const QString& letter, int count) {
    painter.save();
    // Near-opaque fill, so when the list paints this as the pinned header over rows, the rows
    // beneath show only faintly.
    painter.fillRect(rect, background(0.97));
    const QRectF badge(rect.left() + 16.0, rect.center().y() - 10.0, 20.0, 20.0);
    fillRounded(painter, badge, 5.0, purple(0.15));
    painter.setFont(roundedFont(12, QFont::Bold));
    painter.setPen(purple());
    painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, letter);
    // The count text starts 8 past the badge and ends 16 before the right edge (the width
    // subtracts 8 + 16).
    paintLine(painter, QRectF(badge.right() + 8.0, rect.top(), rect.right() - badge.right() - 24.0, rect.height()),
              UserListLogic::userCountText(count), typeface(11), textTertiary());
    painter.restore();
}

}  // namespace quillmoor::users
