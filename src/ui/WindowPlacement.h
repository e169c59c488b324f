#pragma once
// Where a top-level window goes on its screen. A window's frame (its content plus the window manager's
// frame margins: title bar, borders) stays whole on the screen's available area, title bar included:
// a window larger than that area is made smaller, its minimum size lowered where needed (the screen
// wins over a minimum that cannot fit).

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace quillmoor::ui {

// The content geometry of a window whose content wants `wanted` (position and size), moved the least
// distance that keeps its whole frame on `available`, and first made smaller where its frame does not
// fit there.
QRect keepFrameOnScreen(const QRect& available, const QMargins& frame, const QRect& wanted);

// The content geometry of a window of `size` whose frame is centred on `available`, kept on it as above.
QRect centredOnScreen(const QRect& available, const QMargins& frame, const QSize& size);

// The largest content size whose frame fits on `available`.
QSize largestContentSize(const QRect& available, const QMargins& frame);

// The frame margins the window manager gives `window`; while the window has no frame yet (before it is
// first shown) the frame the window manager said it would give it (askFrameMargins), else a typical
// title bar and border.
QMargins frameMargins(const QWidget* window);

// Before `window` is first shown: asks the window manager which frame it would give the window as it
// stands (its size bounds and flags decide it: a window of fixed size gets no grip below), for
// frameMargins to place it with, so that the window is shown at the size that fits and not made
// larger once framed. Creates the native window (a platform that knows a window's frame before it is
// shown, as offscreen does, gives it from then on); under X11 asks a window manager that answers
// _NET_REQUEST_FRAME_EXTENTS, waiting at most half a second for the answer. Set the window's size
// bounds first.
void askFrameMargins(QWidget* window);

// The available area of the screen `window` is on (the primary screen while it has none).
QRect availableArea(const QWidget* window);

// Places the top-level `window` at `content` (its content geometry, as from the functions above),
// lowering its minimum size where the screen is smaller than that minimum.
void placeWindow(QWidget* window, const QRect& content);

// Keeps the top-level `window` whole on the available area of its screen from now on. Once the
// window manager has framed it (after each time it is shown), a frame that does not lie on that area
// is brought onto it, as placeWindow does (once, so a window the user moves later stays where it is
// put); whenever the window moves to another screen or its screen's available area changes, a frame
// larger than that area is made smaller and brought whole onto it.
void keepOnScreen(QWidget* window);

// As above, and the window's size bounds are `minimum` and `maximum` wherever its screen holds them:
// on a screen smaller than `minimum` the minimum is lowered to the largest size whose frame fits
// there, and raised again on a screen that holds it (a window of fixed size, `minimum` equal to
// `maximum`, stays fixed at that size that fits). Set now and each time the screen changes; calling
// it again changes the bounds.
void keepOnScreen(QWidget* window, const QSize& minimum, const QSize& maximum);

}  // namespace quillmoor::ui
