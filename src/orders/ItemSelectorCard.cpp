/*
 * Paints one item's selector card: a disc with the pet name's initial, the running number and the
 * name on the left, and the price above a badge at 85 % on the right. m_selection blends every
 * colour between the unselected and selected looks and sets the shadow's tint. m_statusEase
 * crossfades the badge when the item's status differs from the one last painted. setSingle
 * switches between a fixed width and an expanding width of at least the same 210.
 */
#include "orders/ItemSelectorCard.h"

#include "orders/OrderStyle.h"
#include "records/OrderItem.h"
#include "ui/AnimatedValue.h"
#include "ui/Card.h"
#include "ui/Cursor.h"
#include "ui/DropShadow.h"
#include "ui/FocusRing.h"
#include "viewmodels/OrderDetailLogic.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

namespace od = orderdetail;

namespace {
constexpr double kSelectorWidth = 210;
// The tallest of the 36 disc, the left text column and the right price-and-badge column, plus 18
// for the 9 inset top and bottom used in paintEvent; the badge is measured with the pending look.
double selectorHeight() {
    const double left = lineHeight(typeface(9, QFont::Bold)) + 3 + lineHeight(typeface(13, QFont::DemiBold));
    const double right = lineHeight(typeface(12, QFont::Bold)) + 4 + badgeSize(itemStatusBadgeLook(ItemStatus::pending)).height() * 0.85;
    return std::ceil(std::max({36.0, left, right}) + 18);
}
}  // namespace

ItemSelectorCard::ItemSelectorCard(OrderItemPtr item, qsizetype index, QWidget* parent)
    : QAbstractButton(parent),
      m_item(std::move(item)),
      m_index(index),
      m_selection(new ui::AnimatedValue(0.0, this)),
      m_shownStatus(m_item->status()),
      m_fromStatus(m_shownStatus),
      m_statusEase(new ui::AnimatedValue(1.0, this)),
      m_focusRing(new ui::FocusRing(this)) {
    // The handler below checks the shadow before retinting it on each selection frame.
    m_shadow = ui::DropShadow::attach(this, {shadowColor(), 6, QPointF(0, 2)}, 16);
    connect(m_selection, &ui::AnimatedValue::valueChanged, this, [this] {
        if (m_shadow)
            m_shadow->setSpec({shadowColor(), 6, QPointF(0, 2)});
        update();
    });
    connect(m_statusEase, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    setText(m_item->petName());
    // The accessible name is the running number, while the button text is the pet name.
    setAccessibleName(od::runningNumber(index));
    setFocusPolicy(Qt::TabFocus);
    ui::setPointingHandCursor(this);
    setSingle(false);
}

void ItemSelectorCard::setSelected(bool selected) {
    // Setting the same state again starts no animation.
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_selection->animateTo(selected ? 1.0 : 0.0, 0.15);
}

// Clamped to 0..1 so the blended colours and the shadow alpha stay in range.
double ItemSelectorCard::selectionAmount() const { return std::clamp(m_selection->value(), 0.0, 1.0); }

QColor ItemSelectorCard::shadowColor() const { return purple(0.08 * selectionAmount()); }

void ItemSelectorCard::setSingle(bool single) {
    m_single = single;
    setSizePolicy(single ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A single card expands from 210 upward; otherwise it is exactly 210 wide. The height is fixed
    // in both cases.
    if (single) {
        setMinimumWidth(int(kSelectorWidth));
        setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        setFixedWidth(int(kSelectorWidth));
    }
    setFixedHeight(int(selectorHeight()));
    updateGeometry();
}

QSize ItemSelectorCard::sizeHint() const { return {int(kSelectorWidth), int(selectorHeight())}; }
QSize ItemSelectorCard::minimumSizeHint() const { return sizeHint(); }

void ItemSelectorCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool s = m_selected;
    const double t = std::clamp(m_selection->value(), 0.0, 1.0);
    // Blends from the unselected colour to the selected one by t: 0 gives the unselected look, 1
    // the selected one, 0.5 halfway.
    auto pick = [t](const QColor& on, const QColor& off) { return mixColor(off, on, t); };
    const QRectF r = rect();
    fillRounded(p, r, 16, pick(purple(0.07), surface()), pick(purple(0.45), hairline()));
    const QRectF inner = r.adjusted(10, 9, -10, -9);
    const QRectF disc(inner.left(), inner.center().y() - 18, 36, 36);
    paintCircle(p, disc, pick(pink(0.22), background()), pick(pink(0.55), hairline()), 1.2);
    const QString name = m_item->petName();
    // The disc's initial is drawn only when there is a name.
    if (!name.isEmpty())
        paintLine(p, disc, name.left(1).toUpper(), typeface(14, QFont::Bold, ui::FontDesign::Rounded),
                  pick(pink(), textTertiary()), Qt::AlignCenter);

    const QFont priceFont = typeface(12, QFont::Bold);
    const QString price = od::money(m_item->totalPrice());
    // The status change is noticed while painting: the last painted status becomes the starting
    // point and the ease restarts from 0 to 1, so the crossfade begins at the first repaint after
    // the change.
    if (m_item->status() != m_shownStatus) {
        m_fromStatus = m_shownStatus;
        m_shownStatus = m_item->status();
        m_statusEase->setValue(0.0);
        m_statusEase->animateTo(1.0, 0.2);
    }
    const double e = std::clamp(m_statusEase->value(), 0.0, 1.0);
    const BadgeLook badge = itemStatusBadgeLook(m_shownStatus);
    const BadgeLook fromBadge = itemStatusBadgeLook(m_fromStatus);
    // The badge's size moves from the old look's size to the new one's as e goes from 0 to 1.
    const QSizeF badgeFull = badgeSizeBetween(fromBadge, badge, e);
    // Right column width is the wider of the price and the badge scaled to 85 %.
    const double rightWidth = std::max(textWidth(priceFont, price), badgeFull.width() * 0.85);
    const double rightHeight = lineHeight(priceFont) + 4 + badgeFull.height() * 0.85;
    double ry = inner.center().y() - rightHeight / 2;
    paintLine(p, QRectF(inner.right() - rightWidth, ry, rightWidth, lineHeight(priceFont)), price, priceFont,
              pick(green(), textTertiary()), Qt::AlignRight | Qt::AlignVCenter);
    ry += lineHeight(priceFont) + 4;
    p.save();
    // After translating to the right edge and scaling by 0.85, a rect from −width to 0 puts the
    // shrunken badge flush with the right edge under the price.
    p.translate(inner.right(), ry);
    p.scale(0.85, 0.85);
    paintBadgeChange(p, QRectF(-badgeFull.width(), 0, badgeFull.width(), badgeFull.height()), fromBadge, badge, e);
    p.restore();

    const double x = disc.right() + 8;
    // Whatever is left between the disc and the right column, never negative, for the number and
    // the name.
    const double w = std::max(0.0, inner.right() - rightWidth - 8 - x);
    const QFont numberFont = tracked(typeface(9, QFont::Bold), 0.6);
    const QFont nameFont = typeface(13, QFont::DemiBold);
    const double textHeight = lineHeight(numberFont) + 3 + lineHeight(nameFont);
    double y = inner.center().y() - textHeight / 2;
    const QString number = od::runningNumber(m_index).toUpper();
    paintLine(p, QRectF(x, y, w, lineHeight(numberFont)), number, numberFont, pick(purple(), textTertiary()));
    // The dot after the running number shows while selected and while the selection is still
    // fading out, with t as its alpha.
    if (s || t > 0)
        paintCircle(p, QRectF(x + textWidth(numberFont, number) + 4, y + lineHeight(numberFont) / 2 - 2, 4, 4), purple(t));
    y += lineHeight(numberFont) + 3;
    paintLine(p, QRectF(x, y, w, lineHeight(nameFont)), name, nameFont, pick(textPrimary(), textSecondary()));
    m_focusRing->paint(p, r, 16);
}

}  // namespace quillmoor::orders

#include "moc_ItemSelectorCard.cpp"
