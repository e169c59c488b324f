#pragma once
// What the portrait-order calls share: their error type, the one JSON decoder of their replies
// with its date rule, and requestSingle, the cold single-reply fetch of the order list.
//
// OrderAPIError texts (description()):
//   serverError(code)        "Server returned an error (HTTP <code>)."
//   networkError(underlying) the transport error's own description, unchanged
//   decodingError(underlying) "Could not parse server response: <underlying description>"
//   invalidURL               "Invalid request URL."

#include "api/RequestSingle.h"
#include "api/ServiceConfig.h"
#include "platform/BackgroundWorker.h"
#include "records/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace quillmoor {

struct OrderListResponse;

class OrderAPIError : public std::exception {
public:
    enum class Kind { serverError, networkError, decodingError, invalidURL };

    // serverError with code 0 stands for a reply without body data.
    static OrderAPIError serverError(int statusCode);
    // `underlyingCode` keeps the transport's own error code (QNetworkReply::NetworkError).
    static OrderAPIError networkError(const QString& underlyingDescription, int underlyingCode = 0);
    static OrderAPIError decodingError(const QString& underlyingDescription);
    static OrderAPIError invalidURL();

    Kind kind() const { return m_kind; }
    int statusCode() const { return m_statusCode; }                        // serverError
    const QString& underlyingDescription() const { return m_underlying; }  // network/decoding
    int underlyingCode() const { return m_underlyingCode; }                // networkError

    // The user-facing text.
    QString description() const;
    // The case and its payload for log lines, e.g. serverError(404).
    QString debugDescription() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    OrderAPIError(Kind kind, int statusCode, QString underlying, int underlyingCode);

    Kind m_kind;
    int m_statusCode = 0;
    QString m_underlying;
    int m_underlyingCode = 0;
    std::string m_what;
};

// The shared decoder of portrait-order replies. Stateless and never changed after creation, so it is
// safe to use from several threads at once. Keys are matched exactly as each record gives them.
class OrderDecoder {
public:
    // Parses `data` and decodes one record with Record::decode(const JsonValue&). Throws JsonError for
    // text that is not JSON (an empty body included) and for any record failure.
    // The document holds its own copy of every text: `data` is let go once parsed (freed then when
    // it was moved in).
    template <typename Record>
    Record decode(QByteArray data) const {
        const JsonDocument document(data);
        data = QByteArray();
        return Record::decode(document.root());
    }

    // The date rule: the value must be a JSON string in RFC 3339 internet date-time form, first read
    // with fractional seconds, then without; a zone designator is required. Anything else throws
    // JsonError ("Cannot parse date: <text>" for a string that does not parse).
    QDateTime date(const JsonValue& value) const;
    // Absent and null give nullopt; otherwise as date().
    std::optional<QDateTime> optionalDate(const JsonObject& object, std::string_view key) const;
};

// The process-wide decoder (created once, thread-safe).
const OrderDecoder& orderDecoder();

// The order-list fetch. Sends `method` to the API base followed by `path` (joined as they stand)
// with exactly "Content-Type: application/json" and "X-Proxy-Key", the 60 s time-out and `body` as
// compact JSON when given. Cold: the request goes out on subscribe, one per subscription; disposing
// aborts it. The reply is decoded on the background worker; the outcome arrives on the main thread:
//   API base + path is no URL, or not https   -> invalidURL, at once, nothing sent
//   (plain http only to a loopback host)
//   transport failure (also with a status)    -> networkError (the 60 s time-out included)
//   HTTP status outside 200…299               -> serverError(status), body not read
//   2xx with a body that does not decode      -> decodingError (a zero-byte body included)
//   2xx with a decodable OrderListResponse    -> success
// `config` is copied when requestSingle is called; `manager` defaults to Http::manager().
Single<OrderListResponse, OrderAPIError> requestSingle(const QString& path, const QByteArray& method = "GET",
                                                       const std::optional<QJsonObject>& body = std::nullopt,
                                                       const ServiceConfig* config = nullptr,
                                                       QNetworkAccessManager* manager = nullptr);

namespace detail {
QNetworkAccessManager* managerOrShared(QNetworkAccessManager* manager);
// The request of requestSingle up to the body of a 2xx reply, which goes to `onBody` on the
// manager's thread; every other outcome goes to `onFailure`.
Disposable startOrderRequest(const ServiceConfig& config, QNetworkAccessManager* manager, const QString& path,
                             const QByteArray& method, const std::optional<QJsonObject>& body,
                             std::function<void(QByteArray)> onBody, std::function<void(OrderAPIError)> onFailure);
}  // namespace detail

// The order request of requestSingle up to the body: a 2xx reply's body arrives undecoded on the
// manager's thread (the caller decodes it, on the worker), every other outcome as requestSingle has it.
Single<QByteArray, OrderAPIError> requestBody(const QString& path, const QByteArray& method = "GET",
                                              const std::optional<QJsonObject>& body = std::nullopt,
                                              const ServiceConfig* config = nullptr,
                                              QNetworkAccessManager* manager = nullptr);

// requestSingle with a decoder of the caller's choosing: `decode` runs on the background worker over
// the body of a 2xx reply and returns the value, or throws JsonError (decodingError with its text).
// The body is passed as an rvalue and nothing else holds it: a decoder taking it by value frees it
// once parsed. A list the user waits for is decoded at the program's own priority (`urgency`).
template <typename T, typename Decode>
Single<T, OrderAPIError> requestDecoded(const QString& path, Decode decode, const QByteArray& method = "GET",
                                        const std::optional<QJsonObject>& body = std::nullopt,
                                        const ServiceConfig* config = nullptr,
                                        QNetworkAccessManager* manager = nullptr,
                                        background::Urgency urgency = background::Urgency::behind) {
    const ServiceConfig cfg = config ? *config : ServiceConfig::shared();
    QNetworkAccessManager* nam = detail::managerOrShared(manager);
    using SuccessFn = typename Single<T, OrderAPIError>::SuccessFn;
    using FailureFn = typename Single<T, OrderAPIError>::FailureFn;
    return Single<T, OrderAPIError>([cfg, nam, path, method, body, decode, urgency](SuccessFn onSuccess,
                                                                                    FailureFn onFailure) {
        struct Decoded {
            std::optional<T> value;
            QString error;
        };
        auto onBody = [nam, decode, urgency, onSuccess, onFailure](QByteArray data) {
            background::run(
                urgency, nam,
                [decode, data = std::move(data)]() mutable {
                    Decoded decoded;
                    try {
                        // The body is handed on, not kept here: a decoder that takes it may free it
                        // as soon as it is parsed.
                        decoded.value.emplace(decode(std::exchange(data, QByteArray())));
                    } catch (const JsonError& e) {
                        decoded.error = e.message();
                    }
                    return decoded;
                },
                [onSuccess, onFailure](Decoded decoded) {
                    if (decoded.value)
                        onSuccess(std::move(*decoded.value));
                    else
                        onFailure(OrderAPIError::decodingError(decoded.error));
                });
        };
        return detail::startOrderRequest(cfg, nam, path, method, body, std::move(onBody), std::move(onFailure));
    });
}

}  // namespace quillmoor
