#include "shell/QuitShortcut.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace quillmoor {

namespace {

// The platform's Quit key, and Ctrl+Q wherever the platform names none (a platform without a
// desktop theme, such as the offscreen one, binds no Quit key at all).
bool isQuitKey(const QKeyEvent* event) {
    return event->matches(QKeySequence::Quit) ||
           event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Q);
}

}  // namespace

QuitShortcut::QuitShortcut(QWidget* window) : QObject(window), m_window(window) { qApp->installEventFilter(this); }

bool QuitShortcut::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isQuitKey(static_cast<QKeyEvent*>(event)))
        return QObject::eventFilter(watched, event);
    // The key goes no further (it would travel on to the parents of the widget that got it).
    if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        QPointer<QWidget> window = m_window;
        // After the key's own handling has unwound: closing destroys sheets that may be handling it.
        // The window closes as its close button closes it (it may refuse); then the application
        // ends, also when a sheet over the window would have kept it running.
        QTimer::singleShot(0, this, [window] {
            if (window && window->close())
                QCoreApplication::quit();
        });
    }
    return true;
}

}  // namespace quillmoor

#include "moc_QuitShortcut.cpp"
