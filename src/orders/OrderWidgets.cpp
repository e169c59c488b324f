/*
 * Defines the small order widgets, which size themselves through the OrderStyle measuring helpers
 * and paint themselves in paintEvent. Two entrance helpers hand a widget to ui::Reveal.
 * OrderStatusBadge keeps the old and the new status together with an AnimatedValue, and each step
 * of that value triggers a repaint that cross-fades the two badges. The two buttons draw text() in
 * the font and colour they were built with.
 */
#include "orders/OrderWidgets.h"

#include "orders/OrderStyle.h"
#include "ui/AnimatedValue.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/Reveal.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

void enterOnce(QWidget* widget, double offsetY, double delay) {
    ui::Reveal reveal;
    // Registers the widget with its delay and offset, then starts the reveal with the given timing
    // pair.
    reveal.add(widget, {delay, offsetY, 1.0});
    reveal.start({0.35, 0.9});
}

void slideInFromTrailing(QWidget* widget, double distance) {
    ui::Reveal reveal;
    // Uses the same reveal with no delay and no vertical offset, and the distance in the fourth
    // slot.
    reveal.add(widget, {0.0, 0.0, 1.0, distance});
    reveal.start({0.3, 0.75});
}

// OrderStatusBadge --------------------------------------------------------------------------------

OrderStatusBadge::OrderStatusBadge(OrderStatus status, QWidget* parent)
    : QWidget(parent), m_status(status), m_previous(status), m_change(new ui::AnimatedValue(1.0, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
    connect(m_change, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

QString OrderStatusBadge::text() const { return orderStatusBadgeLook(m_status).label; }

void OrderStatusBadge::setStatus(OrderStatus status) {
    // Setting the same status returns before the animation is touched, so a repeat does not
    // restart the fade.
    if (status == m_status)
        return;
    m_previous = m_status;
    m_status = status;
    setAccessibleName(text());
    // The label, and so the size, may change. updateGeometry lets the layout ask for the new
    // sizeHint.
    updateGeometry();
    // Each change restarts from 0, so the new status fades in over 0.25 s while the previous one
    // fades out.
    m_change->setValue(0.0);
    m_change->animateTo(1.0, 0.25);
}

QSize OrderStatusBadge::sizeHint() const {
    const QSizeF s = badgeSize(orderStatusBadgeLook(m_status));
    // Rounded up so the measured label is never cut off.
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void OrderStatusBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Both badges paint into the same rect, which is sized for the new status. At t=0.3 the old
    // one paints at 0.7 and the new one at 0.3; once t reaches 1, only the new badge is drawn.
    const double t = std::clamp(m_change->value(), 0.0, 1.0);
    if (t < 1.0) {
        p.setOpacity(1.0 - t);
        paintBadge(p, rect(), orderStatusBadgeLook(m_previous));
    }
    p.setOpacity(t);
    paintBadge(p, rect(), orderStatusBadgeLook(m_status));
}

// ItemActionButton --------------------------------------------------------------------------------

ItemActionButton::ItemActionButton(QString icon, QString label, QColor color, bool isDestructive, QWidget* parent)
    : QAbstractButton(parent), m_icon(std::move(icon)), m_color(std::move(color)), m_destructive(isDestructive) {
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
}

QSize ItemActionButton::sizeHint() const {
    const QFont f = typeface(14, QFont::DemiBold);
    // Content height is the taller of the label line and the 14 glyph. The width adds the glyph,
    // an 8 gap and 16 padding on each side, and the height adds 12 above and below.
    const double content = std::max(lineHeight(f), double(ui::Symbols::glyphPixelSize(14)));
    return {int(std::ceil(textWidth(f, text()) + ui::Symbols::glyphPixelSize(14) + 8 + 32)),
            int(std::ceil(content + 24))};
}

// In a layout the width may shrink to 120, but the height stays at the preferred height.
QSize ItemActionButton::minimumSizeHint() const { return {120, sizeHint().height()}; }

void ItemActionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // The tint deepens from 8 % to 14 % while the button is held down.
    fillRounded(p, r, 16, ui::withOpacity(m_color, isDown() ? 0.14 : 0.08), ui::withOpacity(m_color, 0.3));
    const QFont f = typeface(14, QFont::DemiBold);
    const double glyph = ui::Symbols::glyphPixelSize(14);
    // Glyph, gap and label are measured as one group and centred horizontally. The label rect gets
    // 2 extra beyond its measured width.
    const double width = glyph + 8 + textWidth(f, text());
    const double x = r.center().x() - width / 2;
    ui::Symbols::paint(p, QRectF(x, r.top(), glyph, r.height()), m_icon, m_color, 14);
    paintLine(p, QRectF(x + glyph + 8, r.top(), width - glyph - 8 + 2, r.height()), text(), f, m_color);
}

// TextButton --------------------------------------------------------------------------------------

TextButton::TextButton(const QString& text, QFont font, QColor color, bool pointingHand, QWidget* parent)
    : QAbstractButton(parent), m_font(std::move(font)), m_color(std::move(color)) {
    setText(text);
    setAccessibleName(text);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (pointingHand)
        ui::setPointingHandCursor(this);
}

QSize TextButton::sizeHint() const {
    // Adds 4 around the measured text, rounded up.
    return {int(std::ceil(textWidth(m_font, text()))) + 4, int(std::ceil(lineHeight(m_font))) + 4};
}

void TextButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // While pressed, the text is drawn at 60 % of its colour.
    paintLine(p, rect(), text(), m_font, isDown() ? ui::withOpacity(m_color, 0.6) : m_color, Qt::AlignCenter);
}

}  // namespace quillmoor::orders
