#pragma once
// Push: hands the device token to the web service and withdraws it, logs registration failures,
// and turns incoming push payloads into in-process notifications. Raises no notices and starts no
// polls.
//
//  - registerForRemoteNotifications(): on the next turn of the event loop asks the platform's
//    PushRegistrar for a token. The registrar's answer comes back into registerDeviceToken() or
//    handleRegistrationError(). Linux has no push service, so there it always ends in
//    "⚠️ [APNs] Registration failed: Push notifications are not available on this platform.".
//  - registerDeviceToken(bytes): token text = the bytes as lowercase hex pairs ("0aff00"); logged
//    as a short prefix only (tokenPrefix),
//    stored under "quillmoor_apns_device_token" (replacing any earlier one), then POSTed to
//    API base + "/admin/device-token" as {"token", "platform": "macos"}.
//  - unregisterDeviceToken(): with a stored token, removes it from the settings at once and then
//    sends DELETE with {"token"}; without one, does nothing.
//  - handleRemoteNotification(payload): routes "event" to "apns.newOrder", "apns.orderStatusChanged",
//    "apns.itemStatusChanged" ("orderID", and "itemID" for items: the payload's texts or "unknown")
//    and "apns.newUser" (no userInfo).
// Outcomes are only logged; nothing is retried. Both requests carry "Content-Type:
// application/json" and "X-Proxy-Key", with the 60 s time-out, and are aborted if the service goes.
// Main thread only.

#include "api/ServiceConfig.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace quillmoor {

class NotificationCenter;
class PushRegistrar;
class SettingsStore;

// What the push service talks to. Null members mean the shared instances; `config` is copied.
struct PushServices {
    ServiceConfig config = ServiceConfig::shared();
    SettingsStore* settings = nullptr;
    NotificationCenter* center = nullptr;
    PushRegistrar* registrar = nullptr;
    QNetworkAccessManager* network = nullptr;
};

class PushNotificationService : public QObject {
    Q_OBJECT
public:
    static constexpr const char* tokenKey = "quillmoor_apns_device_token";
    static constexpr const char* platformName = "macos";

    static constexpr const char* newOrderNotification = "apns.newOrder";
    static constexpr const char* orderStatusChangedNotification = "apns.orderStatusChanged";
    static constexpr const char* itemStatusChangedNotification = "apns.itemStatusChanged";
    static constexpr const char* newUserNotification = "apns.newUser";

    explicit PushNotificationService(PushServices services = {}, QObject* parent = nullptr);
    ~PushNotificationService() override;

    // The process-wide service, created on first use and never destroyed.
    static PushNotificationService& shared();

    void registerForRemoteNotifications();
    void registerDeviceToken(const QByteArray& token);
    void handleRegistrationError(const QString& description);
    void handleRemoteNotification(const QVariantMap& payload);
    void unregisterDeviceToken();

    // API base of the service.
    QString baseURL() const { return m_baseURL; }
    // The bytes as two lowercase hexadecimal digits each, without separators.
    static QString tokenText(const QByteArray& token);
    // What the log shows of a token text: its first 8 characters (at most half of it) and "…".
    static QString tokenPrefix(const QString& text);

private:
    QCoro::Task<> uploadToken(QString token);
    QCoro::Task<> removeToken(QString token);

    ServiceConfig m_config;
    QString m_baseURL;
    SettingsStore* m_settings;
    NotificationCenter* m_center;
    PushRegistrar* m_registrar;
    QNetworkAccessManager* m_network;
};

}  // namespace quillmoor
