#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quillmoor::ui {

namespace {

// Until the window manager has framed a window, Qt reports no margins: assume a common title bar.
constexpr QMargins kTypicalFrame(1, 28, 1, 1);

// The position in [low, high] nearest to `at`; with no room (high < low) the start wins, so a title
// bar at the top or the left edge stays on screen.
int clampStart(int at, int low, int high) { return high < low ? low : std::clamp(at, low, high); }

}  // namespace

QSize largestContentSize(const QRect& available, const QMargins& frame) {
    return {std::max(1, available.width() - frame.left() - frame.right()),
            std::max(1, available.height() - frame.top() - frame.bottom())};
}

QRect keepFrameOnScreen(const QRect& available, const QMargins& frame, const QRect& wanted) {
    const QSize size = wanted.size().boundedTo(largestContentSize(available, frame)).expandedTo(QSize(1, 1));
    const int x = clampStart(wanted.x(), available.left() + frame.left(),
                             available.left() + available.width() - frame.right() - size.width());
    const int y = clampStart(wanted.y(), available.top() + frame.top(),
                             available.top() + available.height() - frame.bottom() - size.height());
    return {QPoint(x, y), size};
}

QRect centredOnScreen(const QRect& available, const QMargins& frame, const QSize& size) {
    const int frameWidth = size.width() + frame.left() + frame.right();
    const int frameHeight = size.height() + frame.top() + frame.bottom();
    const QPoint frameTopLeft(available.left() + (available.width() - frameWidth) / 2,
                              available.top() + (available.height() - frameHeight) / 2);
    return keepFrameOnScreen(available, frame, QRect(frameTopLeft + QPoint(frame.left(), frame.top()), size));
}

QMargins frameMargins(const QWidget* window) {
    if (!window || !window->isWindow())
        return {};
    const QRect frame = window->frameGeometry();
    const QRect content = window->geometry();
    const QMargins margins(content.left() - frame.left(), content.top() - frame.top(), frame.right() - content.right(),
                           frame.bottom() - content.bottom());
    if (margins.isNull() && !(window->windowFlags() & Qt::FramelessWindowHint) &&
        QGuiApplication::platformName() != QLatin1String("offscreen"))
        return kTypicalFrame;
    return margins;
}

QRect availableArea(const QWidget* window) {
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeWindow(QWidget* window, const QRect& content) {
    if (!window)
        return;
    // A minimum larger than the screen would undo the placement: the screen wins. A window of fixed
    // size stays fixed, at the size that fits.
    const bool fixed = window->minimumSize() == window->maximumSize();
    const QSize minimum = window->minimumSize();
    if (minimum.width() > content.width() || minimum.height() > content.height())
        window->setMinimumSize(minimum.boundedTo(content.size()));
    if (fixed && window->maximumSize() != content.size())
        window->setMaximumSize(content.size().expandedTo(window->minimumSize()));
    window->setGeometry(content);
}

}  // namespace quillmoor::ui
