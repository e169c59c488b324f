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
#include "records/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

class QNetworkAccessManager;

namespace quillmoor {

struct ServiceConfig;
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
    template <typename Record>
    Record decode(const QByteArray& data) const {
        const JsonDocument document(data);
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
// aborts it. The reply is decoded on a worker thread; the outcome arrives on the main thread:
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

}  // namespace quillmoor
