#pragma once
// Colour helpers of the screens: the palette's plain `Color` as QColor, opacity, and the platform's
// named system colours in their dark-appearance values.

#include "records/Color.h"

#include <QColor>

namespace quillmoor::ui {

QColor toQColor(const Color& color);
// `color` with its opacity multiplied by `opacity`.
QColor withOpacity(QColor color, double opacity);
QColor white(double opacity = 1.0);
QColor black(double opacity = 1.0);

// Named system colours (dark appearance).
namespace SystemColor {
QColor red();
QColor orange();
QColor yellow();
QColor green();
QColor mint();
QColor teal();
QColor cyan();
QColor blue();
QColor indigo();
QColor purple();
QColor pink();
QColor brown();
QColor gray();
}  // namespace SystemColor

}  // namespace quillmoor::ui
