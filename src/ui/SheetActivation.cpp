#include "ui/SheetActivation.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace quillmoor::ui {

namespace {

// The window that `window` stands over (its parent's window), or nullptr for an independent one.
QWidget* windowBelow(const QWidget* window) {
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

// Whether `window` is `over` or stands over it, through any number of windows between.
bool standsOver(const QWidget* window, const QWidget* over) {
    for (const QWidget* w = window; w; w = windowBelow(w)) {
        if (w == over)
            return true;
    }
    return false;
}

// Whether the shown modal window `sheet` keeps the input from `window`.
bool blocks(const QWidget* sheet, const QWidget* window) {
    if (sheet == window || !sheet->isVisible() || standsOver(window, sheet))
        return false;
    switch (sheet->windowModality()) {
    case Qt::ApplicationModal: return true;
    case Qt::WindowModal: return windowBelow(sheet) && standsOver(windowBelow(sheet), window);
    case Qt::NonModal: break;
    }
    return false;
}

QWidget* widgetOf(const QWindow* window) {
    if (!window)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == window)
            return w;
    }
    return nullptr;
}

void handOnActivation(QWindow* activated) {
    QWidget* window = widgetOf(activated);
    if (!window)
        return;
    QPointer<QWidget> sheet = blockingSheet(window);
    if (!sheet)
        return;
    // After Qt has finished taking in this activation.
    QTimer::singleShot(0, sheet, [sheet] {
        if (!sheet || !sheet->isVisible())
            return;
        sheet->raise();
        sheet->activateWindow();
    });
}

}  // namespace

QWidget* blockingSheet(QWidget* window) {
    if (!window)
        return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    QWidget* target = window;
    // A sheet over the sheet blocks it in turn; the bound only guards against a cycle.
    for (int depth = 0; depth < windows.size(); ++depth) {
        QWidget* over = nullptr;
        for (QWidget* w : windows) {
            if (w->windowModality() != Qt::NonModal && blocks(w, target)) {
                over = w;
                break;
            }
        }
        if (!over)
            break;
        target = over;
    }
    return target == window ? nullptr : target;
}

void installSheetActivation() {
    static bool installed = false;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (installed || !app)
        return;
    installed = true;
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, &handOnActivation);
}

}  // namespace quillmoor::ui
