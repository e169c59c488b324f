#pragma once
// The sign-in exchange: one POST of the credentials with the role "admin" to the sign-in endpoint,
// and the reading of its reply. The password is never logged, and the session token (and any other
// credential) in the reply is shown as "<redacted>" wherever the exchange is logged.

#include "api/LoginAPIError.h"
#include "api/ServiceConfig.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>

class QByteArray;
class QNetworkAccessManager;

namespace quillmoor {

// {"message": text?, "token": text?}: absent and null alike give nullopt; a present value that is
// not text fails the reply; other keys are ignored.
struct LoginResponse {
    std::optional<QString> message;
    std::optional<QString> token;

    static LoginResponse decode(const QByteArray& body);  // throws JsonError
    // For the log: the token shows as <redacted>.
    QString logText() const;

    friend bool operator==(const LoginResponse&, const LoginResponse&) = default;
};

using LoginResult = std::variant<LoginResponse, LoginAPIError>;

class LoginAPIService {
public:
    // `baseURL` is the full address of the sign-in endpoint (site root + "/api/login").
    LoginAPIService(QString baseURL, QString proxyKey, QNetworkAccessManager* manager = nullptr,
                    int requestTimeoutMs = ServiceConfig::defaultRequestTimeoutMs,
                    int callDeadlineMs = ServiceConfig::defaultCallDeadlineMs);

    const QString baseURL;
    const QString proxyKey;

    // Returns at once. `completion` is called exactly once: on the calling thread (before returning)
    // for an unusable address, else on the main thread when the exchange ends.
    void login(const QString& username, const QString& password, std::function<void(LoginResult)> completion) const;

    // Replaces the whole value of every key with a secret name (isSecretName), at any depth and of
    // any kind (text, number, literal, object, array), with the text "<redacted>", and the token after
    // every "Bearer" (any letter case) anywhere in the text, leaving the rest of the text as it was:
    // JSON stays JSON. Works on any text, JSON or not, whole or cut short.
    static QString redactSecrets(const QString& text);
    // A key name that holds a credential: it contains "token", "jwt", "session", "auth" (so
    // "authorization"), "secret", "password", "key", "cookie" or "bearer", in any letter case.
    static bool isSecretName(QStringView name);

private:
    static QString redactSecretValues(const QString& text);
    static QString redactBearerTokens(const QString& text);

    QNetworkAccessManager* m_manager;
    int m_requestTimeoutMs;
    int m_callDeadlineMs;
};

}  // namespace quillmoor
