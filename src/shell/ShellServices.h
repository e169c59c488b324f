#pragma once
// The session services the shell drives: desktop-notice set-up and the badge, push registration and
// the four change pollers. RootView and AppDelegate call only this interface, so the sign-in and
// sign-out sequences are tested against a recording double. `ShellServices::shared()` is the
// application's own implementation.

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace quillmoor {

// The change pollers, in the order in which the session starts and stops them.
enum class Poller { Orders, PrintOnDemand, Users, Items };
inline constexpr Poller kPollerOrder[] = {Poller::Orders, Poller::PrintOnDemand, Poller::Users, Poller::Items};
QString pollerName(Poller poller);  // "orders", "printondemand", "users", "items"

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // Notices: make the upload-notice manager the notice delegate, ask for permission (the answer is
    // only logged), clear the badge and the failure counter.
    virtual void setNotificationDelegate() = 0;
    virtual void requestNotificationPermission() = 0;
    virtual void clearBadge() = 0;

    // Push: registration, the stored device token, and the callbacks of the platform.
    virtual void registerForRemoteNotifications() = 0;
    virtual void unregisterDeviceToken() = 0;
    virtual void registerDeviceToken(const QByteArray& token) = 0;
    virtual void handleRegistrationError(const QString& description) = 0;
    virtual void handleRemoteNotification(const QVariantMap& payload) = 0;

    // Pollers: `start` does nothing for a running poller.
    virtual void startPoller(Poller poller) = 0;
    virtual void stopPoller(Poller poller) = 0;
    virtual void clearPollerSnapshots(Poller poller) = 0;

    static ShellServices& shared();
};

}  // namespace quillmoor
