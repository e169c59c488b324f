#include "shell/ShellServices.h"

#include "api/UploadNotificationManager.h"
#include "platform/Log.h"

namespace quillmoor {

QString pollerName(Poller poller) {
    switch (poller) {
    case Poller::Orders: return QStringLiteral("orders");
    case Poller::PrintOnDemand: return QStringLiteral("printondemand");
    case Poller::Users: return QStringLiteral("users");
    case Poller::Items: return QStringLiteral("items");
    }
    return {};
}

namespace {

// The application's services: desktop notices through the shared upload-notice manager; push
// registration and the pollers plug in here (a service that is not part of this build is a no-op).
class AppShellServices final : public ShellServices {
public:
    // The notice manager presents every notice itself while the program is in front; there is no
    // separate delegate to install on this platform.
    void setNotificationDelegate() override {}
    void requestNotificationPermission() override { UploadNotificationManager::shared().requestAuthorization(); }
    void clearBadge() override { UploadNotificationManager::shared().clearBadge(); }
    void registerForRemoteNotifications() override {}
    void unregisterDeviceToken() override {}
    void registerDeviceToken(const QByteArray&) override {}
    void handleRegistrationError(const QString& description) override {
        log::line(QStringLiteral("⚠️ [APNs] Registration failed: ") + description);
    }
    void handleRemoteNotification(const QVariantMap&) override {}
    void startPoller(Poller) override {}
    void stopPoller(Poller) override {}
    void clearPollerSnapshots(Poller) override {}
};

}  // namespace

ShellServices& ShellServices::shared() {
    static AppShellServices services;
    return services;
}

}  // namespace quillmoor
