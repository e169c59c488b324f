#include "shell/ShellServices.h"

#include "api/UploadNotificationManager.h"
#include "polling/ItemPollingService.h"
#include "polling/OrderPollingService.h"
#include "polling/PrintOnDemandPollingService.h"
#include "polling/PushNotificationService.h"
#include "polling/UserPollingService.h"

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

// The shared poller behind each entry of the session's poller list.
ChangePoller& sharedPoller(Poller poller) {
    switch (poller) {
    case Poller::Orders: return OrderPollingService::shared();
    case Poller::PrintOnDemand: return PrintOnDemandPollingService::shared();
    case Poller::Users: return UserPollingService::shared();
    case Poller::Items: return ItemPollingService::shared();
    }
    Q_UNREACHABLE();
}

// The application's services: desktop notices through the shared upload-notice manager, push
// registration and the change pollers through their shared instances.
class AppShellServices final : public ShellServices {
public:
    // The notice manager presents every notice itself while the program is in front; there is no
    // separate delegate to install on this platform.
    void setNotificationDelegate() override {}
    void requestNotificationPermission() override { UploadNotificationManager::shared().requestAuthorization(); }
    void clearBadge() override { UploadNotificationManager::shared().clearBadge(); }
    // Push and the pollers: the shared instances of src/polling.
    void registerForRemoteNotifications() override { PushNotificationService::shared().registerForRemoteNotifications(); }
    void unregisterDeviceToken() override { PushNotificationService::shared().unregisterDeviceToken(); }
    void registerDeviceToken(const QByteArray& token) override { PushNotificationService::shared().registerDeviceToken(token); }
    void handleRegistrationError(const QString& description) override {
        PushNotificationService::shared().handleRegistrationError(description);
    }
    void handleRemoteNotification(const QVariantMap& payload) override {
        PushNotificationService::shared().handleRemoteNotification(payload);
    }
    void startPoller(Poller poller) override { sharedPoller(poller).start(); }
    void stopPoller(Poller poller) override { sharedPoller(poller).stop(); }
    void clearPollerSnapshots(Poller poller) override { sharedPoller(poller).clearSnapshots(); }
};

}  // namespace

ShellServices& ShellServices::shared() {
    static AppShellServices services;
    return services;
}

}  // namespace quillmoor
