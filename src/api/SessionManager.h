#pragma once
// The signed-in state of the program: `isLoggedIn`, which the root view watches to choose between
// the sign-in screen and the main window, and `token`, the session token of the last accepted
// sign-in (kept, never sent, never logged). Nothing is persisted: every start is signed out.
// Main thread only.

#include "api/LoginAPIService.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QNetworkAccessManager;

namespace quillmoor {

struct ServiceConfig;

class SessionManager final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn WRITE setIsLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(std::optional<QString> token READ token WRITE setToken NOTIFY tokenChanged)

public:
    // Signs in at `config`'s site root + "/api/login" with its proxy key.
    explicit SessionManager(const ServiceConfig& config, QNetworkAccessManager* manager = nullptr,
                            QObject* parent = nullptr);
    ~SessionManager() override;

    // The process-wide instance, made on first use from ServiceConfig::shared().
    static SessionManager& shared();

    bool isLoggedIn() const { return m_isLoggedIn; }
    // `isLoggedInChanged` is emitted only when the value really changes: sign-out writes false
    // from more than one place, and whoever reacts to it must do so once.
    void setIsLoggedIn(bool value);

    const std::optional<QString>& token() const { return m_token; }
    // Notifies on every assignment.
    void setToken(std::optional<QString> value);

    const LoginAPIService& loginService() const { return m_loginService; }

    // Signs in. true: the service accepted the credentials, and `token` then `isLoggedIn` were set
    // before this returns. false: nothing changed. Never throws.
    //
    // Accepted means: an HTTP 200 whose "message" holds a word (a maximal run of letters) that
    // begins with "success" in any letter case — "Success", "Login successful", "successfully" —
    // so "Login unsuccessful" does not sign in.
    QCoro::Task<bool> login(QString username, QString password);

    // The acceptance rule above, on a decoded message.
    static bool messageMeansSuccess(const std::optional<QString>& message);

Q_SIGNALS:
    void isLoggedInChanged(bool isLoggedIn);
    void tokenChanged();

private:
    bool m_isLoggedIn = false;
    std::optional<QString> m_token;
    LoginAPIService m_loginService;
};

}  // namespace quillmoor
