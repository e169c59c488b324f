#pragma once
// A window that a sheet blocks hands its activation on to the sheet.
//
// A sheet (a window-modal dialog opened with open()) takes every key while it is open, but a click on
// the window under it lets the window manager make that blocked window active: the keys then go to a
// window that refuses them (Escape, the Quit key, typing), and the keyboard seems dead until the user
// clicks back into the sheet. Once installed, whenever a window that a shown modal window blocks
// becomes active, the sheet over it is made active instead (the topmost one, for a sheet over a sheet).

class QWidget;

namespace quillmoor::ui {

// Installs the rule for the whole application, once (calling it again does nothing).
void installSheetActivation();

// The shown modal window that blocks `window` and is itself not blocked (the one that takes the keys),
// or nullptr when nothing blocks `window`.
QWidget* blockingSheet(QWidget* window);

}  // namespace quillmoor::ui
