#include "shell/WindowConfiguration.h"

#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quillmoor {

namespace {

QList<QPointer<QWidget>>& windows() {
    static QList<QPointer<QWidget>> list;
    return list;
}

}  // namespace

WindowSizes windowSizes(bool loggedIn) {
    if (loggedIn)
        return {QSize(900, 600), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), QSize(900, 700)};
    return {QSize(600, 800), QSize(600, 800), QSize(600, 800)};
}

void fitWindow(QWidget* window, bool loggedIn) {
    if (!window)
        return;
    const WindowSizes sizes = windowSizes(loggedIn);
    if (!window->isVisible()) {
        // Not shown yet: the window manager is asked which frame it will give the window, its bounds
        // (fixed or not: a resizable window gets a grip below) set first, so that the window is shown
        // at the size that fits with that frame. Placed with a guessed frame, it was made larger
        // once framed, and the rows it gained showed the window manager's pixels until painted.
        window->setMinimumSize(sizes.minimum);
        window->setMaximumSize(sizes.maximum);
        ui::askFrameMargins(window);
    }
    // The minimum and maximum wherever the screen holds them; on a smaller screen (a laptop at 2×) the
    // minimum is lowered to what fits, its pages scrolling, and raised again on a screen that holds
    // it, as the window moves between screens or its screen changes.
    ui::keepOnScreen(window, sizes.minimum, sizes.maximum);
    window->resize(sizes.content);
    // Centred with its frame, title bar included, on the screen's available area; a screen smaller
    // than the window makes the window smaller.
    if (const QRect available = ui::availableArea(window); !available.isEmpty())
        ui::placeWindow(window, ui::centredOnScreen(available, ui::frameMargins(window), sizes.content));
}

void applyWindowConfiguration(QWidget* window, bool loggedIn) {
    if (!window)
        return;
    fitWindow(window, loggedIn);
    window->setWindowOpacity(1.0);
    window->show();
    window->raise();
    window->activateWindow();
}

void configureWindow(bool loggedIn) {
    QTimer::singleShot(0, qApp, [loggedIn] {
        const QList<QWidget*> list = appWindows();
        if (!list.isEmpty())
            applyWindowConfiguration(list.first(), loggedIn);
    });
}

void registerAppWindow(QWidget* window) {
    if (window && !windows().contains(window))
        windows().append(window);
}

void unregisterAppWindow(QWidget* window) { windows().removeAll(window); }

QList<QWidget*> appWindows() {
    QList<QWidget*> result;
    for (const QPointer<QWidget>& w : std::as_const(windows())) {
        if (w)
            result.append(w);
    }
    return result;
}

}  // namespace quillmoor
