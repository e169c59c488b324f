#include "printondemand/PodOrderCard.h"

#include "printondemand/PodStyle.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillmoor::printondemand {

namespace {

constexpr int kPad = 16;
constexpr int kLineGap = 6;
constexpr int kHeaderLine = 18;
constexpr int kCustomerLine = 15;
constexpr int kEmailLine = 14;
constexpr int kDetailsLine = 14;

}  // namespace

int cardHeight(const PrintondemandOrder& order) {
    int h = kPad + kHeaderLine + kLineGap + kCustomerLine + kLineGap + kDetailsLine + kPad;
    if (!order.email.isEmpty())
        h += kEmailLine + kLineGap;
    return h;
}

namespace {

void paintSwipeAction(QPainter& p, const QRectF& card, const PrintondemandOrder& order, double swipe) {
    const auto next = nextStatus(order.status);
    if (!next)
        return;
    const StatusStyle cur = statusStyle(order.status);
    const StatusStyle style = statusStyle(*next);
    const double w = std::min(-swipe, card.width());
    const QRectF area(card.right() - w, card.top(), w, card.height());
    p.fillPath(ui::roundedRectPath(area, 24), themeColor(cur.color));
    p.save();
    p.setClipRect(area);
    const QRectF content(card.right() - std::max<double>(w, kSwipeActionWidth), card.top(),
                         std::max<double>(w, kSwipeActionWidth), card.height());
    const double iconSide = ui::Symbols::glyphPixelSize(15);
    ui::Symbols::paint(p, QRectF(content.center().x() - iconSide / 2, content.center().y() - iconSide - 2, iconSide, iconSide),
                       style.icon, Qt::white, 15);
    p.setPen(Qt::white);
    p.setFont(ui::Fonts::font(11, QFont::DemiBold));
    p.drawText(QRectF(content.left() + 6, content.center().y() + 2, content.width() - 12, 32),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, style.title);
    p.restore();
}

}  // namespace

void paintOrderCard(QPainter& p, const QRectF& cardIn, const PrintondemandOrder& order, const CardLook& look) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (look.swipe < 0)
        paintSwipeAction(p, cardIn, order, look.swipe);
    QRectF card = cardIn.translated(look.swipe, 0);
    const double scale = (1.0 + 0.004 * look.hover) * (1.0 - 0.015 * look.press);
    if (scale != 1.0) {
        const QPointF c = card.center();
        p.translate(c);
        p.scale(scale, scale);
        p.translate(-c);
    }
    // Shadow, fill, outline.
    const ui::ShadowSpec shadow{ui::black(0.12 + 0.14 * look.hover), 6 + 8 * look.hover, QPointF(0, 2 + 3 * look.hover)};
    ui::paintShadow(p, card, 24, shadow);
    const QPainterPath shape = ui::roundedRectPath(card.adjusted(0.5, 0.5, -0.5, -0.5), 24);
    p.fillPath(shape, themeColor(Theme::surface()));
    p.setPen(QPen(themeColor(Theme::hairline()), 1));
    p.drawPath(shape);

    const StatusStyle style = statusStyle(order.status);
    const QColor statusColor = themeColor(style.color);
    const QColor tertiary = themeColor(Theme::textTertiary());
    // Accent bar.
    p.fillPath(ui::roundedRectPath(QRectF(card.left() + 8, card.top() + 8, 3, card.height() - 16), 2), statusColor);

    const double chevronWidth = ui::Symbols::glyphPixelSize(11);
    const double left = card.left() + kPad;
    const double right = card.right() - 16 - chevronWidth - kPad;
    double y = card.top() + kPad;

    // Header: order number, status badge.
    const QFont badgeFont = ui::Fonts::font(10, QFont::DemiBold);
    const QFontMetrics bm(badgeFont);
    const double badgeIcon = ui::Symbols::glyphPixelSize(9);
    const double badgeWidth = 8 + badgeIcon + 4 + bm.horizontalAdvance(style.title) + 8;
    const QRectF badge(right - badgeWidth, y, badgeWidth, kHeaderLine);
    p.fillPath(ui::roundedRectPath(badge, kHeaderLine / 2.0), ui::withOpacity(statusColor, 0.12));
    ui::Symbols::paint(p, QRectF(badge.left() + 8, badge.top(), badgeIcon, badge.height()), style.icon, statusColor, 9);
    p.setFont(badgeFont);
    p.setPen(statusColor);
    p.drawText(QRectF(badge.left() + 8 + badgeIcon + 4, badge.top(), badge.width() - 16 - badgeIcon - 4, badge.height()),
               Qt::AlignVCenter | Qt::AlignLeft, style.title);
    const QFont idFont = ui::Fonts::font(13, QFont::Bold);
    p.setFont(idFont);
    p.setPen(themeColor(Theme::textPrimary()));
    const double idRoom = badge.left() - 8 - left;
    p.drawText(QRectF(left, y, idRoom, kHeaderLine), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(idFont).elidedText(order.orderID, Qt::ElideRight, int(idRoom)));
    y += kHeaderLine + kLineGap;

    // Customer.
    const double sym11 = ui::Symbols::glyphPixelSize(11);
    ui::Symbols::paint(p, QRectF(left, y, sym11, kCustomerLine), u"person", tertiary, 11);
    const QFont nameFont = ui::Fonts::font(12);
    p.setFont(nameFont);
    p.setPen(themeColor(Theme::textSecondary()));
    const double nameLeft = left + sym11 + 5;
    p.drawText(QRectF(nameLeft, y, right - nameLeft, kCustomerLine), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(nameFont).elidedText(order.userName, Qt::ElideRight, int(right - nameLeft)));
    y += kCustomerLine + kLineGap;

    // E-mail.
    const QFont smallFont = ui::Fonts::font(11);
    const QFontMetrics sm(smallFont);
    if (!order.email.isEmpty()) {
        ui::Symbols::paint(p, QRectF(left, y, sym11, kEmailLine), u"envelope", tertiary, 11);
        p.setFont(smallFont);
        p.setPen(tertiary);
        p.drawText(QRectF(nameLeft, y, right - nameLeft, kEmailLine), Qt::AlignVCenter | Qt::AlignLeft,
                   sm.elidedText(order.email, Qt::ElideMiddle, int(right - nameLeft)));
        y += kEmailLine + kLineGap;
    }

    // Details: courier, tracking number, last update.
    const QFont dateFont = ui::Fonts::font(10);
    const QString date = abbreviatedDate(order.updatedAt);
    const double dateWidth = QFontMetrics(dateFont).horizontalAdvance(date) + 1;
    p.setFont(dateFont);
    p.setPen(tertiary);
    p.drawText(QRectF(right - dateWidth, y, dateWidth, kDetailsLine), Qt::AlignVCenter | Qt::AlignRight, date);
    double x = left;
    const double limit = right - dateWidth - 16;
    const double sym10 = ui::Symbols::glyphPixelSize(10);
    p.setFont(smallFont);
    auto item = [&](QStringView symbol, const QString& text, Qt::TextElideMode mode) {
        if (text.isEmpty() || x >= limit)
            return;
        ui::Symbols::paint(p, QRectF(x, y, sym10, kDetailsLine), symbol, tertiary, 10);
        x += sym10 + 4;
        const double room = std::max(0.0, limit - x);
        const QString shown = sm.elidedText(text, mode, int(room));
        p.setPen(tertiary);
        p.drawText(QRectF(x, y, room, kDetailsLine), Qt::AlignVCenter | Qt::AlignLeft, shown);
        x += sm.horizontalAdvance(shown) + 16;
    };
    item(u"truck.box", order.courierName, Qt::ElideRight);
    item(u"barcode.viewfinder", order.trackingNumber, Qt::ElideMiddle);

    // Chevron.
    ui::Symbols::paint(p, QRectF(card.right() - 16 - chevronWidth, card.top(), chevronWidth, card.height()),
                       u"chevron.right", ui::withOpacity(tertiary, 0.5), 11);
    p.restore();
}

}  // namespace quillmoor::printondemand
