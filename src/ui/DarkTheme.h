#pragma once
// The application's look: Fusion style with a dark palette built from Theme, and the default font.

class QApplication;
class QPalette;

namespace quillmoor::ui {

QPalette darkPalette();
// Sets the style, the palette and the default font; loads the application fonts.
void applyDarkTheme(QApplication& app);

}  // namespace quillmoor::ui
