#include "ui/RefreshSpin.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/FrameClock.h"

#include <cmath>

namespace quillmoor::ui {

void setRefreshSpinning(AnimatedValue* angle, QPointer<QObject>& ticker, bool spinning, double turnSeconds) {
    if (!spinning) {
        delete ticker.data();
        angle->animateTo(0.0, 0.25, easeOut());
        return;
    }
    if (ticker || !Animations::enabled())
        return;
    auto* subscription = new QObject(angle);
    ticker = subscription;
    const double start = FrameClock::shared().now();
    FrameClock::shared().subscribe(subscription, [angle, start, turnSeconds](double now) {
        angle->setValue(std::fmod((now - start) / turnSeconds, 1.0) * 360.0);
    });
}

}  // namespace quillmoor::ui
