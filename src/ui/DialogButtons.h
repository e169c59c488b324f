#pragma once
// Buttons of confirmation dialogs: the destructive action ("Log Out", "Delete", "Cancel Order") is drawn
// in the system red so it reads as the dangerous choice, as the platform's confirmation dialogs do.

class QAbstractButton;

namespace quillmoor::ui {

void styleDestructiveButton(QAbstractButton* button);

}  // namespace quillmoor::ui
