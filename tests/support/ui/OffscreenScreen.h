#pragma once
// The offscreen platform's screen as a test sets it: its size in points and its device pixels a
// point, and what a window shows on it.

#include <QImage>
#include <QSize>

class QWidget;

namespace quillmoor::test {

// Sets the offscreen platform's one screen to `points` at `dpr` device pixels a point, and waits
// until the program sees it so.
void setOffscreenScreen(const QSize& points, double dpr);

// Scales the program's screen by `factor` as a user's scale setting does (QT_SCALE_FACTOR): windows
// take `factor` device pixels a point and backing stores of that many pixels.
void setScaleFactor(double factor);

// What the window of `widget` shows: its backing store's picture as it stands (at device pixels),
// opaque, not a fresh render of its widgets.
QImage windowPicture(QWidget* widget);

}  // namespace quillmoor::test
