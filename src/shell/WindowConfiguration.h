#pragma once
// Window sizing for the sign-in state. Signed out the window is fixed at 600 × 800; signed in it opens
// at 900 × 700 and can be resized down to 900 × 600 with no upper limit. Only the application's first
// window is ever sized. Centring works where the window system lets a program place its windows (X11);
// on native Wayland the compositor places them.

#include <QList>
#include <QSize>

class QWidget;

namespace quillmoor {

struct WindowSizes {
    QSize minimum;
    QSize maximum;
    QSize content;
};

WindowSizes windowSizes(bool loggedIn);

// Sets the minimum, maximum and content size and centres the window on its screen, as below, without
// showing it. Before the window is first shown it asks the window manager for the frame it will give
// it (ui::askFrameMargins), so that the window is first shown at the size that fits and stays so.
void fitWindow(QWidget* window, bool loggedIn);

// Sets the minimum, maximum and content size, centres the window on its screen (its whole frame on
// the available area, the screen winning over sizes that do not fit: the minimum is lowered to what
// the screen holds, and follows the window's screen from then on), makes it opaque, shows it and
// brings it to the front.
void applyWindowConfiguration(QWidget* window, bool loggedIn);

// Schedules applyWindowConfiguration for the application's first window on the next turn of the main
// loop and returns at once; with no window it does nothing.
void configureWindow(bool loggedIn);

// The application's windows in the order they were opened.
void registerAppWindow(QWidget* window);
void unregisterAppWindow(QWidget* window);
QList<QWidget*> appWindows();

}  // namespace quillmoor
