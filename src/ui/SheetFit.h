#pragma once
// Every sheet and dialog keeps its whole frame on the available area of the screen it opens on, as
// the main window does (ui/WindowPlacement): it opens at the size it asks for where the screen has
// room, else as large as the screen allows (its minimum lowered where the screen is smaller), and its
// content scrolls where it is taller than that. The rule is applied when the sheet is built (so Qt
// centres it over its window at the size it will have) and again each time it opens, once the window
// manager's frame is known.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace quillmoor::ui {

// The content size of a sheet that asks for `wanted` on `available`, with the window manager's
// `frame` around it.
QSize fittedSheetSize(const QRect& available, const QMargins& frame, const QSize& wanted);

// Sizes the top-level `sheet` to `wanted`, bounded by the screen it opens on (that of the window it
// opens over), and keeps its whole frame on that screen's available area each time it is shown.
// Calling it again changes the size asked for.
void fitToScreen(QWidget* sheet, const QSize& wanted);

}  // namespace quillmoor::ui
