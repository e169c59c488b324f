#pragma once
// Buttons of confirmation dialogs: the destructive action ("Log Out", "Delete", "Cancel Order") is drawn
// in the system red so it reads as the dangerous choice, as the platform's confirmation dialogs do.

class QAbstractButton;
class QMessageBox;

namespace quillmoor::ui {

void styleDestructiveButton(QAbstractButton* button);

// Makes a message box wide enough that the window manager shows its title whole (with the program's
// name that Qt adds to it, beside the title bar's buttons) and that its texts are not wrapped into a
// narrow column: call it once its title and texts are set, before it is shown. Never wider than its
// screen.
void fitMessageBoxToTexts(QMessageBox* box);

}  // namespace quillmoor::ui
