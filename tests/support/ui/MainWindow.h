#pragma once
// The main window of the screen tests, built as the program builds it for a signed-in session: its
// users list read from the service at `config`, a user's detail made against the same service.

#include <QObject>
#include <QTest>
#include <QWidget>

#include <memory>

namespace quillmoor {
class BackgroundSessionManager;
class OrderViewModel;
class SessionManager;
class SettingsStore;
class UploadNotificationManager;
class UserListRootView;
struct ServiceConfig;
namespace ui {
class RemoteImageLoader;
}
}  // namespace quillmoor

namespace quillmoor::test {

std::unique_ptr<UserListRootView> mainWindow(SessionManager& session, const ServiceConfig& config,
                                             SettingsStore& settings, ui::RemoteImageLoader* images);

// The order list's view model against `config`, through the shared network manager (for
// UserListRootView::setOrderViewModel).
OrderViewModel* orderViewModel(const ServiceConfig& config, BackgroundSessionManager* uploads,
                               UploadNotificationManager* notices);

// The visible child of type T of `parent`, once it shows (null if none does within `timeoutMs`):
// a message box or a file dialog opened over a window.
template <typename T>
T* shownChild(QWidget* parent, int timeoutMs) {
    T* child = nullptr;
    const bool shown = QTest::qWaitFor([&] { return (child = parent->findChild<T*>()) && child->isVisible(); }, timeoutMs);
    return shown ? child : nullptr;
}

}  // namespace quillmoor::test
