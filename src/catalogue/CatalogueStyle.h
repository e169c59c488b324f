#pragma once
// The catalogue screens' own look: their accents, the round close button of a sheet's toolbar, the
// screen background (Theme.background under a radial glow of the mint accent from the top centre),
// the scrolling column of a sheet, and the style of their text inputs.

#include "ui/Labels.h"

#include <QColor>

class QLineEdit;
class QPainter;
class QRect;
class QScrollArea;
class QWidget;

namespace quillmoor::ui {
class PaintedButton;
}

namespace quillmoor::catalogue {

// The catalogue's accents: "#34D399" and the violet "#A78BFA".
QColor mint(double opacity = 1.0);
QColor violet(double opacity = 1.0);

ui::PaintedButton* sheetCloseButton(QWidget* parent);
void paintScreenBackground(QPainter& painter, const QRect& rect, double glowOpacity, double glowRadius);
// The scrolling column of a sheet: `page` goes into a scroll area without indicators and paints the
// part of the window's background it covers (aligned with the window as it scrolls).
QScrollArea* sheetScrollArea(QWidget* page, QWidget* parent, double glowOpacity, double glowRadius);
// A borderless input on a transparent ground: primary text, tertiary placeholder, selection in `tint`.
void styleLineEdit(QLineEdit* input, const QFont& font, const QColor& tint);
// The same input with the look of a plain text field: a sunken fill inside a thin rounded border that
// takes `tint` while the input has the focus.
void styleFieldLineEdit(QLineEdit* input, const QFont& font, const QColor& tint);

// A label with a fixed font and colour, plain text.
using ui::makeLabel;

}  // namespace quillmoor::catalogue
