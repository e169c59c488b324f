/*
 * Turns the palette's Color into a QColor with each channel clamped to 0..1, scales an existing
 * opacity, builds white and black at a given opacity, and returns fixed RGB values for the named
 * system colours.
 */
#include "ui/Colors.h"

#include <algorithm>

namespace quillmoor::ui {

QColor toQColor(const Color& color) {
    // A component outside 0..1 is clamped, so 1.2 becomes 1.0 and −0.1 becomes 0.
    return QColor::fromRgbF(float(std::clamp(color.red, 0.0, 1.0)), float(std::clamp(color.green, 0.0, 1.0)),
                            float(std::clamp(color.blue, 0.0, 1.0)), float(std::clamp(color.opacity, 0.0, 1.0)));
}

QColor withOpacity(QColor color, double opacity) {
    // Multiplies the alpha already there: alpha 0.5 with opacity 0.4 gives 0.2. The product is
    // clamped, so a factor above 1 raises it at most to 1.
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

QColor white(double opacity) { return withOpacity(QColor(255, 255, 255), opacity); }
QColor black(double opacity) { return withOpacity(QColor(0, 0, 0), opacity); }

namespace SystemColor {
QColor red() { return QColor(0xFF, 0x45, 0x3A); }
QColor orange() { return QColor(0xFF, 0x9F, 0x0A); }
QColor yellow() { return QColor(0xFF, 0xD6, 0x0A); }
QColor green() { return QColor(0x30, 0xD1, 0x58); }
QColor mint() { return QColor(0x63, 0xE6, 0xE2); }
QColor teal() { return QColor(0x40, 0xC8, 0xE0); }
QColor cyan() { return QColor(0x64, 0xD2, 0xFF); }
QColor blue() { return QColor(0x0A, 0x84, 0xFF); }
QColor indigo() { return QColor(0x5E, 0x5C, 0xE6); }
QColor purple() { return QColor(0xBF, 0x5A, 0xF2); }
QColor pink() { return QColor(0xFF, 0x37, 0x5F); }
QColor brown() { return QColor(0xAC, 0x8E, 0x68); }
QColor gray() { return QColor(0x8E, 0x8E, 0x93); }
}  // namespace SystemColor

}  // namespace quillmoor::ui
