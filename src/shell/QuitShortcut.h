#pragma once
// The Quit command: the platform's Quit key (Ctrl+Q here) closes the application's window from any
// screen, sheet or confirmation, as closing the window does, and the application then ends.
//
// An application-wide event filter rather than a QShortcut: a shortcut of the main window does not
// fire while a window-modal sheet blocks it.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quillmoor {

class QuitShortcut final : public QObject {
    Q_OBJECT
public:
    // Watches the keys of the whole application for as long as `window` lives.
    explicit QuitShortcut(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
};

}  // namespace quillmoor
