#pragma once
// The order screens' entrances.

class QWidget;

namespace quillmoor::orders {

// A widget that has just come on screen fades in (and moves from `offsetY` points) after `delay`.
void enterOnce(QWidget* widget, double offsetY, double delay = 0.0);
// A widget that replaces another fades in while it slides `distance` points in from the right.
void slideInFromTrailing(QWidget* widget, double distance);

}  // namespace quillmoor::orders
