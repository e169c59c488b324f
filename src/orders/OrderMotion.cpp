/*
 * Two one-shot entrances on ui::Reveal: each builds a local Reveal, registers one widget with its
 * timing and offset, and starts it.
 */
#include "orders/OrderMotion.h"

#include "ui/Reveal.h"

namespace quillmoor::orders {

void enterOnce(QWidget* widget, double offsetY, double delay) {
    ui::Reveal reveal;
    reveal.add(widget, {delay, offsetY, 1.0});
    reveal.start({0.35, 0.9});
}

void slideInFromTrailing(QWidget* widget, double distance) {
    ui::Reveal reveal;
    reveal.add(widget, {0.0, 0.0, 1.0, distance});
    reveal.start({0.3, 0.75});
}

}  // namespace quillmoor::orders
