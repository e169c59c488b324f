/*
 * Paints a checkable button as a capsule track with a sliding knob. Each toggle, whether by click
 * or by setChecked, starts the knob value easing toward 1 or 0, and every step of that repaints.
 * paintEvent takes both the track colour and the knob position from that single value, so the two
 * always move together.
 */
#include "ui/Switch.h"

#include "ui/AnimatedValue.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/KeyboardFocus.h"

#include <QPainter>

namespace quillmoor::ui {

Switch::Switch(QWidget* parent) : QAbstractButton(parent), m_tint(SystemColor::green()), m_knob(new AnimatedValue(0.0, this)),
      m_focusRing(new FocusRing(this)) {
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setPointingHandCursor(this);
    connect(m_knob, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { m_knob->animateTo(on ? 1.0 : 0.0, 0.2); });
}

void Switch::setTint(const QColor& tint) {
    m_tint = tint;
    update();
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_knob->value();
    // The half-pixel inset keeps the antialiased outline inside the widget.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor off = white(0.16);
    QColor on = m_tint;
    // Blends each channel, alpha included, linearly from the off colour to the tint; at t = 0.5
    // the fill is the average of the two colours.
    QColor fill = QColor::fromRgbF(float(off.redF() + (on.redF() - off.redF()) * t),
                                   float(off.greenF() + (on.greenF() - off.greenF()) * t),
                                   float(off.blueF() + (on.blueF() - off.blueF()) * t),
                                   float(off.alphaF() + (on.alphaF() - off.alphaF()) * t));
    if (!looksEnabled(this))
        fill = withOpacity(fill, 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double d = track.height() - 4.0;
    // At the default 38 by 22, the track is 37 by 21 and the knob is 17 across. The knob's left
    // edge runs from 2.5 at t = 0 to 18.5 at t = 1, which leaves 2 points of track on each side.
    const double x = track.left() + 2.0 + (track.width() - 4.0 - d) * t;
    // A dark copy half a point lower shows under the knob as its shadow.
    p.setBrush(black(0.25));
    p.drawEllipse(QRectF(x, track.top() + 2.5, d, d));
    p.setBrush(looksEnabled(this) ? QColor(Qt::white) : white(0.6));
    p.drawEllipse(QRectF(x, track.top() + 2.0, d, d));
    m_focusRing->paint(p, QRectF(rect()), height() / 2.0);
}

}  // namespace quillmoor::ui

#include "moc_Switch.cpp"
