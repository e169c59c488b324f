#pragma once
// What the block and restrict calls share: their error type, their lenient reply record, and the
// sending of one request as a cold single reply. BlockAPIService and RestrictAPIService are twins
// that differ only in path, method, body and one log line; the rules live here once.

#include "api/RequestSingle.h"
#include "api/TransportError.h"

#include <QJsonObject>
#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <variant>

class QByteArray;
class QNetworkAccessManager;

namespace quillmoor {

class JsonValue;
struct ServiceConfig;

// The errors of the two calls (BlockAPIError and RestrictAPIError are this type):
//   serverError(status)  "Server error (code <status>)"
//   invalidURL           "Invalid URL"
class AccountCallError : public std::exception {
public:
    enum class Kind { serverError, invalidURL };

    static AccountCallError serverError(qint64 status) { return AccountCallError(Kind::serverError, status); }
    static AccountCallError invalidURL() { return AccountCallError(Kind::invalidURL, 0); }

    Kind kind() const { return m_kind; }
    qint64 status() const { return m_status; }
    QString description() const;
    QString caseText() const;  // serverError(404), invalidURL
    const char* what() const noexcept override { return m_utf8.c_str(); }

    friend bool operator==(const AccountCallError& a, const AccountCallError& b) {
        return a.m_kind == b.m_kind && a.m_status == b.m_status;
    }

private:
    AccountCallError(Kind kind, qint64 status);
    Kind m_kind;
    qint64 m_status;
    std::string m_utf8;
};

// The reply record of both calls (BlockResponse and RestrictResponse are this type). Read by the
// lenient rule: the body must be a JSON object; `success` is the first of "success" as a boolean,
// "status" as a boolean, "success" as text, "status" as text that reads (a text means true exactly
// when it is "true" in any case), else false; `message` is "message" as text, else "msg" as text.
// No key can fail the reading.
struct AccountCallReply {
    bool success = false;
    std::optional<QString> message;

    // Throws JsonError when the body is not a JSON object.
    static AccountCallReply decode(const QByteArray& body);
    // {"success": …, "message": …} ("message" only when present).
    QJsonObject toJson() const;

    friend bool operator==(const AccountCallReply&, const AccountCallReply&) = default;
};

// A call fails with its own error, or with the network layer's when no HTTP answer came.
using AccountCallFailure = std::variant<AccountCallError, TransportError>;

// The user-facing text of a failure.
QString describe(const AccountCallFailure& failure);

namespace accountcall {

// Sends `method` to `url` with "Content-Type" and "Accept" "application/json", the proxy key, time-outs
// and bounds of `config`, and `body`, when subscribed; disposing aborts it. The reply is logged ("Status Code: <n>", "Raw
// Response: <body>") and mapped: 2xx with a body -> the lenient record, or (false, "Invalid server
// response") when it is no JSON object (block also logs "Decoding Error: …"); 2xx without a body ->
// (true, "Operation successful"); other statuses -> serverError(status); no HTTP answer -> the
// TransportError. A 2xx whose body was lost after its status, or ended by the connection without
// reading as a JSON object, fails with TransportError::answerLost(): what the service did is unknown.
// An address that may not be fetched fails at once with invalidURL.
Single<AccountCallReply, AccountCallFailure> send(const QString& urlText, const QByteArray& method,
                                                  const QJsonObject& body, const ServiceConfig& config,
                                                  QNetworkAccessManager* manager, bool logDecodingError);

// The reply mapping alone (logging included), for a status and a body that did arrive.
std::variant<AccountCallReply, AccountCallError> mapReply(int status, const QByteArray& body, bool logDecodingError);

}  // namespace accountcall

}  // namespace quillmoor
