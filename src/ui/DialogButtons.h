#pragma once
// Buttons of confirmation dialogs: the destructive action ("Log Out", "Delete", "Cancel Order") is drawn
// in the system red so it reads as the dangerous choice, as the platform's confirmation dialogs do.

#include <QString>

class QAbstractButton;
class QMessageBox;

namespace quillmoor::ui {

void styleDestructiveButton(QAbstractButton* button);

// Makes a message box wide enough that the window manager shows its title whole (with the program's
// name that Qt adds to it, beside the title bar's buttons) and that its texts are not wrapped into a
// narrow column: call it once its title and texts are set, before it is shown. Never wider than its
// screen.
void fitMessageBoxToTexts(QMessageBox* box);

// A message box's texts wrap past this width.
constexpr int kWidestMessageText = 460;

// A served name or number as a message box's title quotes it ("Cancel Order …?", "Delete "…"?"): whole
// when the whole title fits on one line of the box's widest text, else shortened in the middle to the
// room the title's own words (`wordsAround`: the title with nothing quoted, as "Delete \"\"?") leave on
// that line, measured in the box's font; so that however long it is, the box keeps to a title's width
// and shows it whole. Bounded as a line is (wire::bounded), not yet isolated: the title that quotes it
// isolates it where it is composed.
QString quotedInTitle(const QString& served, const QString& wordsAround);

}  // namespace quillmoor::ui
