#pragma once
// Restricts and lifts the restriction of an artist: PUT API base + "/restricted" and
// "/unrestricted". The twin of BlockAPIService: the same headers, cold single replies, lenient reply
// record and errors; only the body and the paths differ, and a body that is no JSON object is not
// logged as a decoding error here.

#include "api/AccountCall.h"
#include "api/ServiceConfig.h"

#include <QJsonObject>
#include <QString>

class QNetworkAccessManager;

namespace quillmoor {

using RestrictAPIError = AccountCallError;
using RestrictResponse = AccountCallReply;

// {"user_id": "<decimal id>"}
struct RestrictRequest {
    QString userId;

    QJsonObject toJson() const;
    static RestrictRequest decode(const JsonValue& value);  // throws JsonError

    friend bool operator==(const RestrictRequest&, const RestrictRequest&) = default;
};

class RestrictAPIService {
public:
    explicit RestrictAPIService(const ServiceConfig& config, QNetworkAccessManager* manager = nullptr);
    RestrictAPIService();

    const QString baseURL;  // the API base (site root + "/api")
    const QString proxyKey;

    Single<RestrictResponse, AccountCallFailure> restrict(const QString& userId) const;
    Single<RestrictResponse, AccountCallFailure> unrestrict(const QString& userId) const;

    static std::variant<RestrictResponse, RestrictAPIError> mapRestrictResponse(int status, const QByteArray& body);

private:
    ServiceConfig m_config;  // its time-outs and bounds
    QNetworkAccessManager* m_manager;
};

}  // namespace quillmoor
