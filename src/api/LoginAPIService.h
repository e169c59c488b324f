#pragma once
// The sign-in exchange: one POST of the credentials with the role "admin" to the sign-in endpoint,
// and the reading of its reply. The password is never logged, and the session token in the reply is
// shown as "<redacted>" wherever the exchange is logged.

#include "api/LoginAPIError.h"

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
    LoginAPIService(QString baseURL, QString proxyKey, QNetworkAccessManager* manager = nullptr);

    const QString baseURL;
    const QString proxyKey;

    // Returns at once. `completion` is called exactly once: on the calling thread (before returning)
    // for an unusable address, else on the main thread when the exchange ends.
    void login(const QString& username, const QString& password, std::function<void(LoginResult)> completion) const;

    // Replaces the value of every key whose name contains "token" (any case) with "<redacted>",
    // leaving the rest of the text as it was. Works on any text, JSON or not, whole or cut short.
    static QString redactTokens(const QString& text);

private:
    QNetworkAccessManager* m_manager;
};

}  // namespace quillmoor
