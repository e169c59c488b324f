#include "api/LoginAPIService.h"

#include "api/Http.h"
#include "api/ServiceConfig.h"
#include "api/TransportError.h"
#include "platform/KnownSecrets.h"
#include "platform/Log.h"
#include "platform/LogRedaction.h"
#include "records/Json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace quillmoor {

namespace {

QString quoted(const std::optional<QString>& text) {
    return text ? QStringLiteral("\"") + *text + QStringLiteral("\"") : QStringLiteral("nil");
}

void finish(const std::function<void(LoginResult)>& completion, LoginResult result) {
    if (completion)
        completion(std::move(result));
}

QCoro::Task<> exchange(QNetworkAccessManager* manager, QNetworkRequest request, QByteArray body, QString username,
                       std::function<void(LoginResult)> completion) {
    const QString urlText = request.url().toString(QUrl::FullyEncoded);
    const Http::Result result = co_await Http::send(*manager, "POST", request, body);

    log::line(QStringLiteral("📡 LOGIN API CALLED"));
    log::line(QStringLiteral("➡️ URL: ") + urlText);
    log::line(QStringLiteral("➡️ Username: ") + username);

    if (const auto transport = TransportError::from(result)) {
        log::line(QStringLiteral("❌ Network error: ") + transport->description());
        finish(completion, LoginAPIError::serverError(transport->description()));
        co_return;
    }
    if (result.answerCut && result.status == 200) {
        // Signing in changes nothing the service keeps: an answer cut after its status is as lost
        // as any other (its session token is in the body), for whatever became of its body.
        const QString text = result.errorString.isEmpty()
                                 ? QStringLiteral("The connection closed before the whole reply arrived.")
                                 : result.errorString;
        log::line(QStringLiteral("❌ Network error: ") + text);
        finish(completion, LoginAPIError::serverError(text));
        co_return;
    }
    if (!result.hasStatus()) {
        log::line(QStringLiteral("❌ Invalid response"));
        finish(completion, LoginAPIError::unknown());
        co_return;
    }
    log::line(QStringLiteral("📥 Status Code: %1").arg(result.status));

    // The session token the reply gives is never logged, in whatever line it comes back: known
    // before its body is (a sign-in reply is short: read twice).
    if (result.status == 200) {
        try {
            if (const std::optional<QString> token = LoginResponse::decode(result.body).token)
                platform::rememberSecret(*token);
        } catch (const JsonError&) {
        }
    }

    // A completed HTTP exchange always carries a body here (possibly of zero bytes), so the
    // "no data" case of the error set does not arise.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(result.body);
    const bool isUtf8 = !utf8.hasError();
    if (isUtf8) {
        log::line(QStringLiteral("📦 RAW RESPONSE:"));
        log::utf8Line({}, result.body);  // redacted by the log
    }

    if (result.status == 200) {
        try {
            LoginResponse response = LoginResponse::decode(result.body);
            log::line(QStringLiteral("✅ Decoded Response: ") + response.logText());
            finish(completion, std::move(response));
        } catch (const JsonError& e) {
            log::line(QStringLiteral("❌ Decoding error: ") + e.message());
            finish(completion, LoginAPIError::decodingError());
        }
        co_return;
    }
    // A refusal without a text of its own (none, or not UTF-8) still says what it is.
    finish(completion, LoginAPIError::serverError(isUtf8 && !text.isEmpty() ? text : QStringLiteral("Login failed")));
}

}  // namespace

LoginResponse LoginResponse::decode(const QByteArray& body) {
    return decodeJson(body, [](const JsonValue& root) {
        const JsonObject object = root.toObject();
        return LoginResponse{object.optString("message"), object.optString("token")};
    });
}

QString LoginResponse::logText() const {
    return QStringLiteral("LoginResponse(message: ") + quoted(message) + QStringLiteral(", token: ")
           + (token ? QStringLiteral("<redacted>") : QStringLiteral("nil")) + QStringLiteral(")");
}

LoginAPIService::LoginAPIService(QString baseURL, const ServiceConfig& config, QNetworkAccessManager* manager)
    : baseURL(std::move(baseURL)), proxyKey(config.proxyKey), m_config(config), m_manager(manager ? manager : &Http::manager()) {}

void LoginAPIService::login(const QString& username, const QString& password,
                            std::function<void(LoginResult)> completion) const {
    platform::rememberSecret(password);
    platform::rememberSecret(proxyKey);
    const std::optional<QUrl> url = fetchableUrl(baseURL);
    if (!url) {
        finish(completion, LoginAPIError::invalidURL());
        return;
    }
    const QNetworkRequest request =
        Http::request(*url, Http::Header::ContentTypeJson | Http::Header::AcceptJson | Http::Header::ProxyKey, m_config);
    const QJsonObject body{
        {QStringLiteral("username"), username},
        {QStringLiteral("password"), password},
        {QStringLiteral("role"), QStringLiteral("admin")},
    };
    // The coroutine runs on by itself; its task object may go.
    exchange(m_manager, request, QJsonDocument(body).toJson(QJsonDocument::Compact), username, std::move(completion));
}

bool LoginAPIService::isSecretName(QStringView name) { return log::isSecretName(name.toUtf8()); }

QString LoginAPIService::redactSecrets(const QString& text) { return log::redactedText(text); }

}  // namespace quillmoor
