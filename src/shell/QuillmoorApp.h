#pragma once
// The application object: the delegate, the model container, the shared session and the window.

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
    AppWindow& window() const { return *m_window; }

    // Shows the window and runs the event loop until the application quits.
    int exec();

private:
    QApplication& m_app;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<ModelContainer> m_container;
    SessionManager& m_session;
    std::unique_ptr<AppWindow> m_window;
};

}  // namespace quillmoor
