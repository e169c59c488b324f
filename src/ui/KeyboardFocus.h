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
// brings into view whatever inside it takes the focus, however the focus came there, and it scrolls
// by the keys that no control takes.
//
// The rules every window follows (see installKeyboardRules): the ring is on a real, visible control
// that the next key acts on, no key acts on a control the user cannot see, Return presses what Space
// presses, and the view moves when the user moves the focus, not when the layout changes.

#include <QKeyCombination>
#include <QList>

#include <functional>

class QAbstractItemView;
class QAbstractScrollArea;
class QMargins;
class QScrollArea;
class QWidget;

namespace quillmoor::ui {

void setInert(QWidget* widget, bool inert);
bool isInert(const QWidget* widget);
// Enabled and not inert: what a control's painting asks before it draws its live look.
bool looksEnabled(const QWidget* widget);

// The application-wide part of the keyboard, installed once (every focus ring and every scroll area
// that follows the focus installs it; calling it again does nothing):
// - Return and Enter press the focused button as Space does (a push button in a dialog is left to
//   the dialog, which presses it itself);
// - remembers whether the user's last input came from the keyboard or the pointer;
// - a focus that Qt hands on because its holder went away (hidden or disabled) after the pointer
//   acted goes to nothing: no control is left holding a focus that shows no ring, which the next
//   Space would press unseen. After the keyboard acted, the control Qt chose shows its ring;
// - Up, Down, Page Up, Page Down, Home, End and Space that no control takes scroll the window's page:
//   the scroll area (one made with scrollToFocus) that holds the focus, or the list that the part
//   holding the focus names its page (setKeyPage), else the largest of them shown;
// - a key acts only on a control whose ring the user sees. A key that would act on the focused
//   control while it is scrolled out of view (wholly or in part), or while it shows no ring (a click
//   gave it the focus), first brings it into view and shows its ring, and does nothing else; the next
//   one acts. That holds for every key the control acts with, with whatever modifiers it takes it (a
//   button's Space and Return, a list's keys, a picker's arrows); keys the control does not take (a
//   button's arrows, a one-line field's Up, Down, Page Up and Page Down) scroll the page as before,
//   on and on. Out of view is judged by the control's face (see setFaceMargins), not by the room it
//   keeps around it for a shadow or a glow. A list's current row counts as out of view while any of
//   it lies under what covers the list's top (see setCoveredTop); in a list no higher than that, no
//   row shows.
// - typing is never held back: a focused field takes at once every key that edits its text or moves
//   its caret (characters, Space, Backspace, Delete, the arrows, Home and End, with their modifiers,
//   paste, undo, a spin box's steps) and text from an input method, and comes into view as it takes
//   them. Return and Enter in a field of one line submit: they follow the rule above.
// - a window opens at its top: the focus it opens with (a sheet's first field) moves no page; the
//   first key on it, where it lies out of view, brings it into view as above (and types, in a field).
// - the keys that no control takes in a part with a page of its own (setKeyPage) scroll that page
//   only: where it cannot move, a field's Up, Down and page keys move nothing.
void installKeyboardRules();

// The keys `control` acts on, each with the modifiers it takes it with (a plain Qt::Key_Left is Left
// alone), for the rule above, where its kind says otherwise: a control that is no button, list or
// field counts as acting on Space, Return, Enter, the arrows, Home and End, without modifiers.
void setActingKeys(QWidget* control, const QList<QKeyCombination>& keys);

// Says that `control` keeps `room` around its face, inside itself, for what it paints beyond it (a
// shadow, a glow): the user sees the control, and its ring, in the rest. Whether it is in view, for
// the rule above, is judged by that rest.
void setFaceMargins(QWidget* control, const QMargins& room);

// Says that the ring of `control` runs around `box`, a widget around it (a search field's box): the
// user sees the control where the box is, and it is in view, for the rule above and when the focus is
// brought into view, only with the whole box.
void setRingAround(QWidget* control, QWidget* box);

// Names `page` (a list) the page of `holder` (the screen around it): the keys that no control inside
// `holder` takes scroll it (a list screen's search field: its Up, Down, Page Up and Page Down move the
// rows, the focus staying in the field; where the list cannot move, they do nothing). Keys the list
// itself takes stay its own.
void setKeyPage(QWidget* holder, QAbstractScrollArea* page);

// Says that something painted over the top of `view`'s rows (a pinned section header) covers the
// height `covered` gives at the time: a current row under it is out of view for the rule above.
void setCoveredTop(QAbstractItemView* view, std::function<int()> covered);

// How high what covers the top of `view`'s rows is now (see setCoveredTop); 0 where nothing does.
int coveredTop(const QAbstractItemView* view);

// Whether the user's last input (a key or a button press) came from the keyboard.
bool lastInputFromKeyboard();

// True while `widget` holds a focus that Qt handed on to it after its holder went away under the
// pointer (it shows no ring and is about to lose the focus again).
bool holdsStrayFocus(const QWidget* widget);

// Hands the focus to `target` after the control that held it went away (replaced, hidden): after the
// keyboard acted, as Tab gives it (with its ring), and brings it into view as Tab does, in every
// scroll area around it up to the window, also once what changed with it is laid out; after the
// pointer, to nothing, so that no control holds a focus it does not show. A null target clears the
// focus.
void handFocusTo(QWidget* target);

// Once `sheet` closes by the keyboard (Escape, Return or Space on its close or cancel button), hands
// the focus to the control that `opener` gives (made ready by it: a list's row made current), with its
// ring, as Qt gives it back to a control that opened the sheet by key and so held the focus. For a
// sheet that a click opened: the click left the focus where it was (often nowhere), which is where Qt
// would put it back. After a close by the pointer Qt puts the focus back as it does. Once: the next
// opening says it again. A null or no longer focusable control leaves the focus to Qt. The control
// comes into view as handFocusTo brings it.
void returnFocusOnKeyboardClose(QWidget* sheet, std::function<QWidget*()> opener);

// The first control inside `container` that Tab reaches (shown, enabled, taking Tab), or nullptr.
QWidget* firstTabStop(QWidget* container);

// Takes `area` out of the Tab chain, scrolls it to each widget inside it that takes the focus, with
// `margin` pixels to spare where there is room, and lets the keys that no control takes scroll it.
// The view moves when the focus moves, never because the content changed size, nor when the focus
// only comes back with its window (the user went to another window and returned) or after a menu,
// nor when it comes as the window opens (the page stays at its top).
// A control that acted on a key is kept in view while what it did settles (a key it ignored, such as
// Escape or a letter on a button, keeps nothing).
void scrollToFocus(QScrollArea* area, int margin = 16);

// Keeps the focus inside `area` in view wherever it moves (Tab, a focus the program hands over, one
// given back as a sheet closes), in every scroll area inside it too, with the ring's place whole (a
// list's current row); and while the content settles after the move, until the user scrolls (the
// wheel, a scroll bar) or the focus moves on. For a holder that takes no keys of its own (the main
// window's): unlike scrollToFocus, the keys that no control takes stay the page's inside it.
void followFocus(QScrollArea* area);

// Brings `widget` inside `area` into view (the outcome of what the user just did) and keeps it there
// while the content changes size, until the focus moves or the widget goes.
void showUntilFocusMoves(QScrollArea* area, QWidget* widget, int margin = 8);

// Puts `widgets` one after the other in the Tab chain, in this order (null entries are skipped).
// Widgets made after the screen was built (rebuilt rows, buttons of a new state) otherwise come
// last in the chain, wherever they show.
void chainTabOrder(const QList<QWidget*>& widgets);

}  // namespace quillmoor::ui
