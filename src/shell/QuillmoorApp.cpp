#include "shell/QuillmoorApp.h"

#include "api/SessionManager.h"
#include "shell/AppDelegate.h"
#include "shell/AppWindow.h"
#include "shell/ModelContainer.h"
#include "shell/NetworkMonitor.h"
#include "shell/ShellServices.h"
#include "shell/StartFailure.h"
#include "platform/ReachabilitySource.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

namespace quillmoor {

namespace {

// Calls `work` once `window` has drawn its first picture: after its first expose has been handled (or
// after a second, for a platform that never exposes it).
class AfterFirstFrame final : public QObject {
public:
    AfterFirstFrame(QWindow* window, std::function<void()> work) : QObject(window), m_work(std::move(work)) {
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, &AfterFirstFrame::run);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Queued: the expose is painted and flushed first.
            QTimer::singleShot(0, this, &AfterFirstFrame::run);
        }
        return false;
    }

private:
    void run() {
        if (m_work)
            std::exchange(m_work, {})();
        deleteLater();
    }

    std::function<void()> m_work;
};

}  // namespace

QuillmoorApp::QuillmoorApp(QApplication& app)
    : m_app(app),
      m_delegate(std::make_unique<AppDelegate>(ShellServices::shared())),
      m_session(SessionManager::shared()) {
    m_delegate->install(app);
}

QuillmoorApp::~QuillmoorApp() = default;

int QuillmoorApp::exec() {
    // The store before any window: a program that cannot make it stops without showing one.
    const QString folder = ModelContainer::sharedFolder();
    QString error;
    m_container = ModelContainer::open(folder, &error);
    if (!m_container)
        return stopAtStart(storeNotCreated(folder, error));
    m_window = std::make_unique<AppWindow>(m_session, NetworkMonitor::shared(), ShellServices::shared());
    m_window->show();
    // What the sign-in window does not show waits until it is on screen: the network backend (its
    // plugins and their libraries) and the launch work (the session bus). Done before the first
    // picture, they made the start slower than a bare window's.
    new AfterFirstFrame(m_window->windowHandle(), [this] {
        ReachabilitySource::loadSystemBackend();
        m_delegate->applicationDidFinishLaunching();
    });
    return m_app.exec();
}

}  // namespace quillmoor

#include "moc_QuillmoorApp.cpp"
