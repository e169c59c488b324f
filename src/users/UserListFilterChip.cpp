/*
 * Draws a capsule filter chip whose fill, border and text colours blend from the neutral theme
 * colours toward the chip's own colour as an animated selection value moves between 0 and 1.
 * setSelected only starts that animation, each animation step repaints the chip, and paintEvent
 * reads the current value.
 */
#include "users/UserListFilterChip.h"

#include "ui/AnimatedValue.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "users/UserStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::users {

UserListFilterChip::UserListFilterChip(QString label, QColor color, QWidget* parent)
    : QAbstractButton(parent), m_color(std::move(color)), m_selection(new ui::AnimatedValue(0.0, this)),
      m_focusRing(new ui::FocusRing(this)) {
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
    // Every animation step calls update(), so the whole 0.15-second change repaints frame by
    // frame; qOverload picks the no-argument update() among QWidget's overloads.
    connect(m_selection, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void UserListFilterChip::setLabel(const QString& label) {
    if (label == text())
        return;
    setText(label);
    setAccessibleName(label);
    // The size hint depends on the text width, so the layout is told to ask for it again.
    updateGeometry();
    update();
}

void UserListFilterChip::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_selection->animateTo(selected ? 1.0 : 0.0, 0.15);
}

QSize UserListFilterChip::sizeHint() const {
    const QFont f = typeface(12, QFont::DemiBold);
    // The text is padded by 12 on each side and 6 above and below, then rounded up; text 40.3 wide
    // with a font 15 high gives 65 by 27.
    return {int(std::ceil(textWidth(f, text()) + 24.0)), int(std::ceil(QFontMetricsF(f).height() + 12.0))};
}

void UserListFilterChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The clamp keeps the blend factor within 0..1 whatever value the animation reports.
    const double s = std::clamp(m_selection->value(), 0.0, 1.0);
    const QRectF r = rect();
    fillRounded(p, r, capsuleRadius(r), mixColor(surface(), ui::withOpacity(m_color, 0.15), s),
                mixColor(hairline(), ui::withOpacity(m_color, 0.45), s));
    paintLine(p, r, text(), typeface(12, QFont::DemiBold), mixColor(textTertiary(), m_color, s), Qt::AlignCenter);
    m_focusRing->paint(p, r, capsuleRadius(r));
}

}  // namespace quillmoor::users

#include "moc_UserListFilterChip.cpp"
