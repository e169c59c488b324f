/*
 * Maps each user role to its capsule label, symbol and colour, measures and paints that capsule,
 * and picks a colour for a status mark's text. roleBadgeSize and paintRoleBadge both start from
 * roleLook and use the same padding and size constants, so the painted capsule fills exactly the
 * size reported for layout.
 */
#include "users/UserStyle.h"

#include "ui/Card.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quillmoor::users {

RoleLook roleLook(UserType type) {
    switch (type) {
    case UserType::artist: return {QStringLiteral("Artist"), QStringLiteral("paintbrush.pointed"), purple()};
    case UserType::user: return {QStringLiteral("Customer"), QStringLiteral("person"), pink()};
    case UserType::admin: return {QStringLiteral("Admin"), QStringLiteral("shield.fill"), amber()};
    case UserType::all: return {QStringLiteral("All"), QStringLiteral("person.2"), textSecondary()};
    // An unknown role, or any value outside the listed cases, leaves the switch and takes the
    // Unknown look below.
    case UserType::unknown: break;
    }
    return {QStringLiteral("Unknown"), QStringLiteral("questionmark"), textTertiary()};
}

namespace {
constexpr double kBadgeSymbol = 9.0;
constexpr double kBadgeText = 10.0;
}  // namespace

QSizeF roleBadgeSize(UserType type) {
    const RoleLook look = roleLook(type);
    const QFont text = typeface(kBadgeText, QFont::Bold);
    const double glyph = ui::Symbols::glyphPixelSize(kBadgeSymbol);
    // The height is the taller of the glyph and the text line, plus 3 above and below. The width
    // is 8 of padding, the glyph, a 3 gap, the label and another 8 of padding.
    const double height = std::max(glyph, QFontMetricsF(text).height()) + 6.0;
    return {8.0 + glyph + 3.0 + textWidth(text, look.label) + 8.0, height};
}

void paintRoleBadge(QPainter& painter, const QPointF& topLeft, UserType type) {
    const RoleLook look = roleLook(type);
    const QRectF rect(topLeft, roleBadgeSize(type));
    fillRounded(painter, rect, capsuleRadius(rect), ui::withOpacity(look.color, 0.12), ui::withOpacity(look.color, 0.25));
    const double glyph = ui::Symbols::glyphPixelSize(kBadgeSymbol);
    ui::Symbols::paint(painter, QRectF(rect.left() + 8.0, rect.top(), glyph, rect.height()), look.symbol, look.color,
                       kBadgeSymbol);
    painter.save();
    painter.setFont(typeface(kBadgeText, QFont::Bold));
    painter.setPen(look.color);
    // The text starts after the padding, glyph and gap. Its rect keeps the whole capsule width, so
    // single-line left alignment places the label right after the glyph.
    painter.drawText(QRectF(rect.left() + 8.0 + glyph + 3.0, rect.top(), rect.width(), rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, look.label);
    painter.restore();
}

QColor statusMarkColor(const QString& mark) {
    if (mark == QLatin1String("Active"))
        return green();
    if (mark == QLatin1String("Blocked"))
        return red();
    if (mark == QLatin1String("Restricted"))
        return warningAmber();
    // Any other text, "Admin" included, takes amber.
    return amber();
}

}  // namespace quillmoor::users
