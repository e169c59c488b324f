/*
 * Implements the shared block and restrict call: its error texts, the lenient reading of a reply
 * body, and the sending. send checks the address, builds the request and compact JSON payload, and
 * returns a cold single. Each subscription creates a Subscription and starts the exchange
 * coroutine. exchange awaits Http::send and turns the result into a TransportError, an answerLost
 * failure, or mapReply's reply or AccountCallError. The coroutine and the returned Disposable
 * share the Subscription. Its disposed flag and cleared callbacks keep a disposed subscription
 * from hearing anything.
 */
#include "api/AccountCall.h"

#include "api/Http.h"
#include "api/ServiceConfig.h"
#include "platform/Log.h"
#include "records/Json.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QStringDecoder>

namespace quillmoor {

// description() reads m_kind and m_status, which are declared and so set before m_utf8.
AccountCallError::AccountCallError(Kind kind, qint64 status)
    : m_kind(kind), m_status(status), m_utf8(description().toStdString()) {}

QString AccountCallError::description() const {
    // There are only two kinds, so every non-serverError value takes the "Invalid URL" branch.
    if (m_kind == Kind::serverError)
        return QStringLiteral("Server error (code %1)").arg(m_status);
    return QStringLiteral("Invalid URL");
}

QString AccountCallError::caseText() const {
    if (m_kind == Kind::serverError)
        return QStringLiteral("serverError(%1)").arg(m_status);
    return QStringLiteral("invalidURL");
}

// Only building the document or taking its root as an object can throw JsonError. Both lookups
// return nullopt for a missing key or a wrong type, so no key can fail the reading.
AccountCallReply AccountCallReply::decode(const QByteArray& body) {
    const JsonDocument document(body);
    const JsonObject object = document.root().toObject();
    AccountCallReply reply;
    auto boolAt = [&](std::string_view key) -> std::optional<bool> {
        const auto value = object.find(key);
        if (value && value->isBool())
            return value->toBool();
        return std::nullopt;
    };
    auto textAt = [&](std::string_view key) -> std::optional<QString> {
        const auto value = object.find(key);
        if (value && value->isString())
            return value->toString();
        return std::nullopt;
    };
    // Booleans beat texts, and "success" beats "status". For example,
    // {"success":"yes","status":true} gives true from the boolean "status". {"status":"TRUE"} also
    // gives true, through the last branch. When none of the four match, success keeps its default
    // of false.
    if (const auto b = boolAt("success"))
        reply.success = *b;
    else if (const auto b = boolAt("status"))
        reply.success = *b;
    else if (const auto t = textAt("success"))
        reply.success = t->toLower() == QLatin1String("true");
    else if (const auto t = textAt("status"))
        reply.success = t->toLower() == QLatin1String("true");
    // "msg" is read only when "message" is absent or is not text.
    reply.message = textAt("message");
    if (!reply.message)
        reply.message = textAt("msg");
    return reply;
}

QJsonObject AccountCallReply::toJson() const {
    QJsonObject object{{QStringLiteral("success"), success}};
    if (message)
        object.insert(QStringLiteral("message"), *message);
    return object;
}

QString describe(const AccountCallFailure& failure) {
    // Both alternatives of the variant have description(), so one generic lambda serves either.
    return std::visit([](const auto& e) { return e.description(); }, failure);
}

namespace accountcall {

using ReplySingle = Single<AccountCallReply, AccountCallFailure>;

std::variant<AccountCallReply, AccountCallError> mapReply(int status, const QByteArray& body, bool logDecodingError) {
    log::line(QStringLiteral("Status Code: %1").arg(status));
    // A body that is not valid UTF-8 is logged as "EMPTY" rather than as its garbled decoding. The
    // mapping below still uses the raw bytes.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(body);
    log::line(QStringLiteral("Raw Response: ") + (utf8.hasError() ? QStringLiteral("EMPTY") : text));
    // Any status outside 200…299 is a serverError, whatever the body says. For example, 404 gives
    // serverError(404).
    if (status < 200 || status > 299)
        return AccountCallError::serverError(status);
    if (body.isEmpty())
        return AccountCallReply{true, QStringLiteral("Operation successful")};
    // An undecodable 2xx body is not an error. It becomes a reply with success false, so the
    // caller's success callback receives it.
    try {
        return AccountCallReply::decode(body);
    } catch (const JsonError& e) {
        if (logDecodingError)
            log::line(QStringLiteral("Decoding Error: ") + e.message());
        return AccountCallReply{false, QStringLiteral("Invalid server response")};
    }
}

namespace {

// The body of a 2xx says whether the service did the change ({"success": false, …} is a refusal),
// so a 2xx whose body was lost after its status, or ended by a close without reading whole (an
// empty or cut body ended so looks like one the service meant), says nothing: neither done nor
// refused. A whole empty body with a length (or a 204) is still a success.
bool answerLost(const Http::Result& result) {
    // Non-2xx answers are never treated as lost, because mapReply turns them into serverError
    // whatever their body.
    if (result.status < 200 || result.status > 299)
        return false;
    if (result.answerCut)
        return true;
    // Only a body delimited by the connection's close is in doubt. If it still decodes as an
    // object, it is taken as whole.
    if (!result.endedWithTheConnection)
        return false;
    try {
        AccountCallReply::decode(result.body);
        return false;
    } catch (const JsonError&) {
        return true;
    }
}

// One subscription: its callbacks, and the object whose deletion aborts its request.
struct Subscription {
    ReplySingle::SuccessFn onSuccess;
    ReplySingle::FailureFn onFailure;
    bool disposed = false;
    // Passed to Http::send. Deleting it aborts the request, which is how disposal stops the
    // exchange.
    QPointer<QObject> token;
};

QCoro::Task<> exchange(std::shared_ptr<Subscription> sub, QNetworkAccessManager* manager, QByteArray method,
                       QNetworkRequest request, QByteArray body, bool logDecodingError) {
    const Http::Result result = co_await Http::send(*manager, method, std::move(request), std::move(body), sub->token);
    // The request has ended, so the token is released whether or not the subscription was
    // disposed.
    if (sub->token)
        sub->token->deleteLater();
    if (sub->disposed)
        co_return;
    // The callbacks are taken out of the Subscription, so neither can run a second time and their
    // captured state is released after this call.
    const auto onSuccess = std::exchange(sub->onSuccess, nullptr);
    const auto onFailure = std::exchange(sub->onFailure, nullptr);

    if (auto transport = TransportError::from(result)) {
        onFailure(std::move(*transport));
        co_return;
    }
    // A result that is neither a transport failure nor carries a status code gets a TransportError
    // with code 0.
    if (!result.hasStatus()) {
        onFailure(TransportError(0, QStringLiteral("The server's answer was not an HTTP response."), false));
        co_return;
    }
    // Only the status is logged here, because the body cannot be trusted.
    if (answerLost(result)) {
        log::line(QStringLiteral("Status Code: %1").arg(result.status));
        onFailure(TransportError::answerLost());
        co_return;
    }
    auto mapped = mapReply(result.status, result.body, logDecodingError);
    if (auto* reply = std::get_if<AccountCallReply>(&mapped))
        onSuccess(std::move(*reply));
    else
        onFailure(std::get<AccountCallError>(std::move(mapped)));
}

}  // namespace

ReplySingle send(const QString& urlText, const QByteArray& method, const QJsonObject& body, const ServiceConfig& config,
                 QNetworkAccessManager* manager, bool logDecodingError) {
    // An address that fetchableUrl rejects fails before any subscription, and nothing is sent.
    const std::optional<QUrl> url = fetchableUrl(urlText);
    if (!url)
        return ReplySingle::failure(AccountCallError::invalidURL());
    QNetworkAccessManager* nam = manager ? manager : &Http::manager();
    const QNetworkRequest request =
        Http::request(*url, Http::Header::ContentTypeJson | Http::Header::AcceptJson | Http::Header::ProxyKey, config);
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);

    // Nothing is sent until subscription. Each subscription sends its own request from the values
    // captured here.
    return ReplySingle([nam, method, request, payload, logDecodingError](ReplySingle::SuccessFn onSuccess,
                                                                          ReplySingle::FailureFn onFailure) {
        auto sub = std::make_shared<Subscription>();
        sub->onSuccess = std::move(onSuccess);
        sub->onFailure = std::move(onFailure);
        sub->token = new QObject();
        exchange(sub, nam, method, request, payload, logDecodingError);
        return Disposable([sub] {
            // The flag makes disposal idempotent. A second call finds it already true and returns.
            if (std::exchange(sub->disposed, true))
                return;
            // Clearing the callbacks drops what they capture, even while the coroutine is still
            // suspended in Http::send.
            sub->onSuccess = nullptr;
            sub->onFailure = nullptr;
            delete sub->token.data();  // aborts the request at once
        });
    });
}

}  // namespace accountcall

}  // namespace quillmoor
