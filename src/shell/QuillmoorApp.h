#pragma once
// The application object: the delegate, the model container, the shared session and the window. The
// container is made first: when it cannot be, the program stops before any window is shown, saying why
// (StartFailure).

#include <QObject>

#include <memory>

class QApplication;

namespace quillmoor {

class AppDelegate;
class AppWindow;
class ModelContainer;
class SessionManager;

class QuillmoorApp final : public QObject {
    Q_OBJECT
public:
    explicit QuillmoorApp(QApplication& app);
    ~QuillmoorApp() override;

    AppDelegate& delegate() const { return *m_delegate; }
    // The window, once exec() has made it.
    AppWindow* window() const { return m_window.get(); }

    // Makes the model container, then shows the window and runs the event loop until the application
    // quits. When the container cannot be made, returns 1 at once, having shown no window but the
    // one that says why.
    int exec();

private:
    QApplication& m_app;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<ModelContainer> m_container;
    SessionManager& m_session;
    std::unique_ptr<AppWindow> m_window;
};

}  // namespace quillmoor
