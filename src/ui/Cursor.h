#pragma once
// Every clickable custom widget shows the pointing hand while hovered. Each widget sets the cursor on
// itself, so a widget that disappears under the pointer can never leave a stale cursor behind.

class QWidget;

namespace quillmoor::ui {

void setPointingHandCursor(QWidget* widget);

}  // namespace quillmoor::ui
