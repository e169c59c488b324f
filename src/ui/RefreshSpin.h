#pragma once
// The refresh button's spinning symbol: while a load runs, `angle` (degrees) turns once every
// `turnSeconds` on the frame clock; when it ends, the symbol settles back upright over 0.25 s. `ticker`
// holds the running subscription between calls. Nothing turns while animations are off.

#include <QPointer>

namespace quillmoor::ui {

class AnimatedValue;

void setRefreshSpinning(AnimatedValue* angle, QPointer<QObject>& ticker, bool spinning, double turnSeconds = 0.6);

}  // namespace quillmoor::ui
