#include "api/OrderAPI.h"

#include "api/Http.h"
#include "api/ServiceConfig.h"
#include "api/TransportError.h"
#include "records/ApiOrder.h"
#include "records/WireText.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QThread>

#include <atomic>

namespace quillmoor {

// ---- OrderAPIError ----

OrderAPIError::OrderAPIError(Kind kind, int statusCode, QString underlying, int underlyingCode)
    : m_kind(kind), m_statusCode(statusCode), m_underlying(std::move(underlying)), m_underlyingCode(underlyingCode) {
    m_what = description().toStdString();
}

OrderAPIError OrderAPIError::serverError(int statusCode) { return OrderAPIError(Kind::serverError, statusCode, {}, 0); }

OrderAPIError OrderAPIError::networkError(const QString& underlyingDescription, int underlyingCode) {
    return OrderAPIError(Kind::networkError, 0, underlyingDescription, underlyingCode);
}

OrderAPIError OrderAPIError::decodingError(const QString& underlyingDescription) {
    return OrderAPIError(Kind::decodingError, 0, underlyingDescription, 0);
}

OrderAPIError OrderAPIError::invalidURL() { return OrderAPIError(Kind::invalidURL, 0, {}, 0); }

QString OrderAPIError::description() const {
    switch (m_kind) {
    case Kind::serverError:
        return QStringLiteral("Server returned an error (HTTP ") + QString::number(m_statusCode) + QStringLiteral(").");
    case Kind::networkError: return m_underlying;
    case Kind::decodingError: return QStringLiteral("Could not parse server response: ") + m_underlying;
    case Kind::invalidURL: return QStringLiteral("Invalid request URL.");
    }
    return QString();
}

QString OrderAPIError::debugDescription() const {
    switch (m_kind) {
    case Kind::serverError: return QStringLiteral("serverError(") + QString::number(m_statusCode) + u')';
    case Kind::networkError: return QStringLiteral("networkError(\"") + m_underlying + QStringLiteral("\")");
    case Kind::decodingError: return QStringLiteral("decodingError(\"") + m_underlying + QStringLiteral("\")");
    case Kind::invalidURL: return QStringLiteral("invalidURL");
    }
    return QString();
}

// ---- orderDecoder ----

QDateTime OrderDecoder::date(const JsonValue& value) const {
    const QString text = value.toString();  // any other JSON type throws
    if (auto date = wire::parseRfc3339(text))
        return *date;
    throw JsonError(QStringLiteral("Cannot parse date: ") + wire::isolated(text));
}

std::optional<QDateTime> OrderDecoder::optionalDate(const JsonObject& object, std::string_view key) const {
    const std::optional<JsonValue> value = object.optional(key);
    if (!value)
        return std::nullopt;
    try {
        return date(*value);
    } catch (const JsonError& e) {
        throw JsonError(QString::fromUtf8(key.data(), qsizetype(key.size())) + QStringLiteral(": ") + e.message());
    }
}

const OrderDecoder& orderDecoder() {
    static const OrderDecoder decoder;  // one-time initialisation is thread-safe
    return decoder;
}

// ---- requestSingle ----

namespace {

// One subscription. Lives as long as its request or its Disposable, whichever is longer.
struct Subscription {
    std::function<void(QByteArray)> onBody;
    std::function<void(OrderAPIError)> onFailure;
    std::atomic<bool> disposed{false};
    QPointer<QObject> token;  // deleting it aborts the request (on the manager's thread)
};

QCoro::Task<void> fetch(std::shared_ptr<Subscription> sub, QNetworkAccessManager* manager, QByteArray method,
                        QNetworkRequest request, QByteArray body) {
    Http::Result result = co_await Http::send(*manager, method, std::move(request), std::move(body), sub->token);
    if (sub->token)
        sub->token->deleteLater();
    if (sub->disposed)
        co_return;
    // Take the callbacks out: nothing of the subscriber stays referenced once it has its outcome.
    const auto onBody = std::exchange(sub->onBody, nullptr);
    const auto onFailure = std::exchange(sub->onFailure, nullptr);

    // The rules in order; the first that applies gives the outcome. A transport failure wins over a
    // status that may have arrived before it.
    if (const auto transport = TransportError::from(result)) {
        onFailure(OrderAPIError::networkError(transport->description(), transport->code()));
        co_return;
    }
    if (result.hasStatus() && (result.status < 200 || result.status > 299)) {
        onFailure(OrderAPIError::serverError(result.status));
        co_return;
    }
    // Qt does not tell a reply without body data from a zero-byte one: both reach the decoder, which
    // refuses an empty text (serverError(0) never arises here).
    // Handed over whole: the worker that decodes the body is the only holder, and frees it there.
    onBody(std::move(result.body));
}

}  // namespace

namespace detail {

QNetworkAccessManager* managerOrShared(QNetworkAccessManager* manager) { return manager ? manager : &Http::manager(); }

Disposable startOrderRequest(const ServiceConfig& cfg, QNetworkAccessManager* nam, const QString& path,
                             const QByteArray& method, const std::optional<QJsonObject>& body,
                             std::function<void(QByteArray)> onBody, std::function<void(OrderAPIError)> onFailure) {
    const std::optional<QUrl> url = fetchableUrl(cfg.apiBaseText() + path);
    if (!url) {
        onFailure(OrderAPIError::invalidURL());
        return Disposable();
    }
    QNetworkRequest request = Http::request(*url, Http::Header::ContentTypeJson | Http::Header::ProxyKey, cfg);
    const QByteArray payload = body ? QJsonDocument(*body).toJson(QJsonDocument::Compact) : QByteArray();

    auto sub = std::make_shared<Subscription>();
    sub->onBody = std::move(onBody);
    sub->onFailure = std::move(onFailure);
    auto start = [sub, nam, method, request, payload] {
        if (sub->disposed)
            return;
        sub->token = new QObject();  // on the manager's thread
        fetch(sub, nam, method, request, payload);
    };
    // The manager's replies belong to its thread: start there.
    if (QThread::currentThread() == nam->thread())
        start();
    else
        QMetaObject::invokeMethod(nam, start, Qt::QueuedConnection);

    return Disposable([sub, nam] {
        if (sub->disposed.exchange(true))
            return;
        auto cancel = [sub] {
            sub->onBody = nullptr;
            sub->onFailure = nullptr;
            delete sub->token.data();  // aborts the reply at once
        };
        if (QThread::currentThread() == nam->thread())
            cancel();
        else
            QMetaObject::invokeMethod(nam, cancel, Qt::QueuedConnection);
    });
}

}  // namespace detail

Single<QByteArray, OrderAPIError> requestBody(const QString& path, const QByteArray& method,
                                              const std::optional<QJsonObject>& body, const ServiceConfig* config,
                                              QNetworkAccessManager* manager) {
    const ServiceConfig cfg = config ? *config : ServiceConfig::shared();
    QNetworkAccessManager* nam = detail::managerOrShared(manager);
    using Result = Single<QByteArray, OrderAPIError>;
    return Result([cfg, nam, path, method, body](Result::SuccessFn onSuccess, Result::FailureFn onFailure) {
        return detail::startOrderRequest(cfg, nam, path, method, body, std::move(onSuccess), std::move(onFailure));
    });
}

Single<OrderListResponse, OrderAPIError> requestSingle(const QString& path, const QByteArray& method,
                                                       const std::optional<QJsonObject>& body,
                                                       const ServiceConfig* config, QNetworkAccessManager* manager) {
    return requestDecoded<OrderListResponse>(
        path, [](QByteArray data) { return orderDecoder().decode<OrderListResponse>(std::move(data)); }, method, body,
        config, manager);
}

}  // namespace quillmoor
