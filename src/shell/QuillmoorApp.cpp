#include "shell/QuillmoorApp.h"

#include "api/SessionManager.h"
#include "shell/AppDelegate.h"
#include "shell/AppWindow.h"
#include "shell/ModelContainer.h"
#include "shell/NetworkMonitor.h"
#include "shell/ShellServices.h"

#include <QApplication>
#include <QTimer>

namespace quillmoor {

QuillmoorApp::QuillmoorApp(QApplication& app)
    : m_app(app),
      m_delegate(std::make_unique<AppDelegate>(ShellServices::shared())),
      m_container(ModelContainer::makeShared()),
      m_session(SessionManager::shared()) {
    m_delegate->install(app);
    m_window = std::make_unique<AppWindow>(m_session, NetworkMonitor::shared(), ShellServices::shared());
}

QuillmoorApp::~QuillmoorApp() = default;

int QuillmoorApp::exec() {
    QTimer::singleShot(0, m_delegate.get(), &AppDelegate::applicationDidFinishLaunching);
    m_window->show();
    return m_app.exec();
}

}  // namespace quillmoor
