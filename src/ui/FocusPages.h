#pragma once
// Within the widget kit only: what the keyboard rules (KeyboardFocus.cpp) and the pages that keep the
// focus in view (FocusPages.cpp) ask of each other. Screens use KeyboardFocus.h.

class QAbstractScrollArea;
class QScrollArea;
class QWidget;

namespace quillmoor::ui::pages {

// Set on the scroll areas that scrollToFocus looks after: the keys that no control takes scroll them.
extern const char* const kKeyScrollProperty;

// Whether `widget` took the focus as its window opened (it is left where the window put it).
bool focusCameWithWindow(const QWidget* widget);

// The margin `area` keeps around the focus it shows (16 where scrollToFocus was not called on it).
int focusMarginOf(QScrollArea* area);
// A key acted on `focus`: every page around it keeps it in view while what the key did settles.
void keyActedOn(QWidget* focus);
// The user scrolled `area` (the wheel, a scroll key): it stops keeping anything in view.
void userScrolled(QAbstractScrollArea* area);

}  // namespace quillmoor::ui::pages
