#pragma once
// The global animation switch and the easing curves the screens share. Tests and screenshot runs turn
// animations off (or set QUILLMOOR_NO_ANIMATIONS=1): every animated change then lands at once and no
// ambient animation (backdrop, logo pulse, spinner) ticks.

#include <QEasingCurve>

namespace quillmoor::ui {

class Animations {
public:
    Animations() = delete;

    static bool enabled();
    static void setEnabled(bool enabled);

    // Milliseconds for an animation of `seconds`, or 0 while animations are off.
    static int durationMs(double seconds);
};

// The cubic curves of the design: ease in-out (0.42, 0, 0.58, 1), ease in (0.42, 0, 1, 1),
// ease out (0, 0, 0.58, 1).
QEasingCurve easeInOut();
QEasingCurve easeIn();
QEasingCurve easeOut();

// The same curves as plain functions of progress 0…1 (for painted animations driven by a clock).
double easeInOutValue(double progress);

// A triangle wave for autoreversing repeats: 0 → 1 over one leg, back to 0 over the next.
double autoreverse(double seconds, double legSeconds);

}  // namespace quillmoor::ui
