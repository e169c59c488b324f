#pragma once
// Every sheet and dialog keeps its whole frame on the available area of the screen it opens on, as
// the main window does (ui/WindowPlacement): it opens at the size it asks for where the screen has
// room, else as large as the screen allows (its minimum lowered where the screen is smaller), and its
// content scrolls where it is taller than that (a page of its own, or pageWhereShort around what it
// keeps in place). The rule is applied when the sheet is built (so Qt centres it over its window at
// the size it will have) and again each time it opens, once the window manager's frame is known.

#include <QMargins>
#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

namespace quillmoor::ui {

// The content size of a sheet that asks for `wanted` on `available`, with the window manager's
// `frame` around it.
QSize fittedSheetSize(const QRect& available, const QMargins& frame, const QSize& wanted);

// Sizes the top-level `sheet` to `wanted`, bounded by the screen it opens on (that of the window it
// opens over), and keeps its whole frame on that screen's available area each time it is shown.
// Calling it again changes the size asked for.
void fitToScreen(QWidget* sheet, const QSize& wanted);

// Lets a sheet's page scroll sideways to what its content cannot narrow to: where the sheet is
// narrower than the content's least width (a screen narrower than the sheet asks for), a thin bar
// shows under the page and the focus brings what lies beside the view into it; elsewhere nothing
// changes. A sheet's content lowers its minimums with the sheet where it can; this keeps the rest in
// reach.
void scrollSidewaysWhereNarrow(QScrollArea* page);

// Holds `content`, the whole of a sheet whose parts stay put above what scrolls in it (a bar, a
// header and a search field over a list with a scroll of its own), in a page that scrolls up and down
// only where the sheet is lower than the least height that content's layout asks at the sheet's
// width: there nothing in it is squeezed below its own height, it scrolls with the page instead, and
// the page follows the focus (ui::scrollToFocus). Elsewhere the content fills the page exactly as it
// would fill the sheet. The content is always as wide as the sheet (the page never scrolls sideways),
// and keeps its own background: the page draws none.
QScrollArea* pageWhereShort(QWidget* content, QWidget* parent);

}  // namespace quillmoor::ui
