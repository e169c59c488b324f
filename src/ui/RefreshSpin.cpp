/*
 * Drives a refresh button's spin and colour. The angle comes from a frame-clock subscription kept
 * in a QPointer between calls, and the colours come from a second AnimatedValue running from 0
 * (rest) to 1 (spinning).
 */
#include "ui/RefreshSpin.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/FrameClock.h"
#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"
#include "ui/SymbolButton.h"

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

void setRefreshSpinning(AnimatedValue* angle, QPointer<QObject>& ticker, bool spinning, double turnSeconds) {
    if (!spinning) {
        // Deleting the subscription object clears the QPointer, so the next start subscribes
        // afresh; with no ticker this deletes nothing.
        delete ticker.data();
        angle->animateTo(0.0, 0.25, easeOut());
        return;
    }
    // A start while already turning keeps the running subscription and its start time.
    if (ticker || !Animations::enabled())
        return;
    // Parented to `angle`, so it goes away with the value it drives.
    auto* subscription = new QObject(angle);
    ticker = subscription;
    const double start = FrameClock::shared().now();
    FrameClock::shared().subscribe(subscription, [angle, start, turnSeconds](double now) {
        // The angle wraps every turn. Example: 0.9 s after start at 0.6 s a turn gives 1.5 turns,
        // fmod 0.5, 180°.
        angle->setValue(std::fmod((now - start) / turnSeconds, 1.0) * 360.0);
    });
}

RefreshSpin::RefreshSpin(SymbolButton* button, const Look& look)
    : QObject(button), m_button(button), m_look(look), m_angle(new AnimatedValue(0.0, this)),
      m_tint(new AnimatedValue(0.0, this)) {
    connect(m_angle, &AnimatedValue::valueChanged, button, &SymbolButton::setRotation);
    connect(m_tint, &AnimatedValue::valueChanged, this, &RefreshSpin::applyTint);
    applyTint(0.0);
}

double RefreshSpin::tintAmount() const { return m_tint->value(); }

void RefreshSpin::applyTint(double amount) {
    const double t = std::clamp(amount, 0.0, 1.0);
    m_button->setColor(mixColor(textSecondary(), m_look.accent, t));
    if (m_look.ringed)
        m_button->setBackground(surface(), m_button->width() / 2.0, mixColor(hairline(), withOpacity(m_look.accent, 0.4), t));
}

void RefreshSpin::setSpinning(bool spinning) {
    // Only a real change starts the colour animation, so repeated calls don't restart it.
    if (spinning != m_spinning)
        m_tint->animateTo(spinning ? 1.0 : 0.0, 0.2);
    m_spinning = spinning;
    if (m_look.disabledWhileSpinning)
        setInert(m_button, spinning);  // keeps the focus of a keyboard refresh
    // Called even when nothing changed; a second start is ignored there, and the default 0.6 s
    // turn applies.
    setRefreshSpinning(m_angle, m_ticker, spinning);
}

}  // namespace quillmoor::ui

#include "moc_RefreshSpin.cpp"
