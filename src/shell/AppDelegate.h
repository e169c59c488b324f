#pragma once
// The application's callbacks, each forwarded as it comes: at launch the notice set-up and the
// permission request, on every activation the badge clearing, and the push callbacks.

#include <QObject>
#include <QVariantMap>

class QGuiApplication;

namespace quillmoor {

class ShellServices;

class AppDelegate final : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(ShellServices& services, QObject* parent = nullptr);

    // Connects the application's state changes (activation) to the slots below.
    void install(QGuiApplication& app);

    // A copy of the payload with exactly the same keys and values.
    static QVariantMap convertPayload(const QVariantMap& payload);

public Q_SLOTS:
    void applicationDidFinishLaunching();
    void applicationDidBecomeActive();
    void didRegisterForRemoteNotifications(const QByteArray& deviceToken);
    void didFailToRegisterForRemoteNotifications(const QString& errorDescription);
    void didReceiveRemoteNotification(const QVariantMap& payload);

private:
    ShellServices& m_services;
};

}  // namespace quillmoor
