#include "shell/ShellServices.h"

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

// The application's services. The desktop-notice manager, the push service and the pollers plug in
// here; a service that is not part of this build yet is a no-op.
class AppShellServices final : public ShellServices {
public:
    void setNotificationDelegate() override {}
    void requestNotificationPermission() override {}
    void clearBadge() override {}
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
