/*
 * Forwards each application callback to the shared ShellServices as it comes: launch sets up
 * notices and asks for permission, every activation clears the badge, and push registration
 * results and payloads are passed straight on.
 */
#include "shell/AppDelegate.h"

#include "shell/ShellServices.h"

#include <QGuiApplication>

namespace quillmoor {

AppDelegate::AppDelegate(ShellServices& services, QObject* parent) : QObject(parent), m_services(services) {}

void AppDelegate::install(QGuiApplication& app) {
    // Only the change to the active state acts; inactive, hidden and suspended states are ignored.
    connect(&app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationDidBecomeActive();
    });
}

QVariantMap AppDelegate::convertPayload(const QVariantMap& payload) {
    QVariantMap converted;
    for (auto it = payload.cbegin(); it != payload.cend(); ++it)
        converted.insert(it.key(), it.value());
    return converted;
}

void AppDelegate::applicationDidFinishLaunching() {
    m_services.setNotificationDelegate();
    m_services.requestNotificationPermission();
}

void AppDelegate::applicationDidBecomeActive() { m_services.clearBadge(); }

void AppDelegate::didRegisterForRemoteNotifications(const QByteArray& deviceToken) {
    m_services.registerDeviceToken(deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotifications(const QString& errorDescription) {
    m_services.handleRegistrationError(errorDescription);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& payload) {
    // The services receive a separate map built from the payload, not the payload itself.
    m_services.handleRemoteNotification(convertPayload(payload));
}

}  // namespace quillmoor

#include "moc_AppDelegate.cpp"
