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
    // `baseURL` is the full address of the sign-in endpoint (site root + "/api/login"); the proxy key,
    // time-outs and bounds are `config`'s.
    LoginAPIService(QString baseURL, const ServiceConfig& config, QNetworkAccessManager* manager = nullptr);

    const QString baseURL;
    const QString proxyKey;

    // Returns at once. `completion` is called exactly once: on the calling thread (before returning)
    // for an unusable address, else on the main thread when the exchange ends.
    void login(const QString& username, const QString& password, std::function<void(LoginResult)> completion) const;

    // The log's own redaction rule (platform/LogRedaction.h) on a text in hand: the value of every
    // member with a secret name and the other secret shapes become "<redacted>"; JSON stays JSON.
    // For texts that are wrapped before they are logged (an error's case text quotes its payload).
    static QString redactSecrets(const QString& text);
    // A name that holds a credential (log::isSecretName).
    static bool isSecretName(QStringView name);

private:
    ServiceConfig m_config;
    QNetworkAccessManager* m_manager;
};

}  // namespace quillmoor
