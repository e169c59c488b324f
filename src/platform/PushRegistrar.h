#pragma once
// The platform's push registration: asked for a device token, it answers later, once, with the
// token bytes (`tokenReceived`) or a failure (`registrationFailed`, with the error's description).
//
// Linux has no platform push service, so the registrar the program uses there,
// UnavailablePushRegistrar, answers every request with a failure. ManualPushRegistrar lets tests
// answer as they like.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace quillmoor {

class PushRegistrar : public QObject {
    Q_OBJECT
public:
    explicit PushRegistrar(QObject* parent = nullptr);
    ~PushRegistrar() override;

    // Asks for a device token. Returns at once; the answer is one of the two signals, later.
    virtual void registerForRemoteNotifications() = 0;

    // The registrar of this platform (UnavailablePushRegistrar), created on first use.
    static PushRegistrar& shared();

Q_SIGNALS:
    void tokenReceived(const QByteArray& token);
    void registrationFailed(const QString& description);
};

// No push service: each request fails on the next turn of the event loop with `unavailableText`.
class UnavailablePushRegistrar final : public PushRegistrar {
    Q_OBJECT
public:
    static constexpr const char* unavailableText = "Push notifications are not available on this platform.";

    explicit UnavailablePushRegistrar(QObject* parent = nullptr);
    void registerForRemoteNotifications() override;
};

// Counts the requests and answers only when told to. For tests.
class ManualPushRegistrar final : public PushRegistrar {
    Q_OBJECT
public:
    explicit ManualPushRegistrar(QObject* parent = nullptr);
    void registerForRemoteNotifications() override;

    int requests() const { return m_requests; }
    void answerWithToken(const QByteArray& token) { Q_EMIT tokenReceived(token); }
    void answerWithError(const QString& description) { Q_EMIT registrationFailed(description); }

private:
    int m_requests = 0;
};

}  // namespace quillmoor
