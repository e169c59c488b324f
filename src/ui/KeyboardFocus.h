#pragma once
// Keyboard helpers shared by the screens.
//
// A busy control stays where the keyboard user left it: instead of being disabled (Qt moves the
// focus of a disabled widget on to the next one, so a second Space would press whatever lies there)
// it is made inert: it keeps the focus and its ring, draws its disabled look, and takes no click
// and no Space, Return or Enter until it is made live again. Tab, Backtab, Escape and shortcuts pass
// on as usual.
//
// A scroll area is no Tab stop of its own (it would hold the focus and show nothing); instead it
// brings into view whatever inside it takes the focus, however the focus came there.

#include <QList>

class QScrollArea;
class QWidget;

namespace quillmoor::ui {

void setInert(QWidget* widget, bool inert);
bool isInert(const QWidget* widget);
// Enabled and not inert: what a control's painting asks before it draws its live look.
bool looksEnabled(const QWidget* widget);

// Takes `area` out of the Tab chain and scrolls it to each widget inside it that takes the focus,
// with `margin` pixels to spare where there is room.
void scrollToFocus(QScrollArea* area, int margin = 16);

// Brings `widget` inside `area` into view (a banner that reports a failure) and keeps it there while
// the content changes size, until the focus moves; then the area follows the focus again.
void showUntilFocusMoves(QScrollArea* area, QWidget* widget, int margin = 8);

// Puts `widgets` one after the other in the Tab chain, in this order (null entries are skipped).
// Widgets made after the screen was built (rebuilt rows, buttons of a new state) otherwise come
// last in the chain, wherever they show.
void chainTabOrder(const QList<QWidget*>& widgets);

}  // namespace quillmoor::ui
