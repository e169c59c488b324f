#include "api/RestrictAPIService.h"

#include "api/ServiceConfig.h"
#include "records/Json.h"

namespace quillmoor {

QJsonObject RestrictRequest::toJson() const { return QJsonObject{{QStringLiteral("user_id"), userId}}; }

RestrictRequest RestrictRequest::decode(const JsonValue& value) {
    return RestrictRequest{value.toObject().string("user_id")};
}

RestrictAPIService::RestrictAPIService(const ServiceConfig& config, QNetworkAccessManager* manager)
    : baseURL(config.apiBaseText()), proxyKey(config.proxyKey),
      m_manager(manager),
      m_requestTimeoutMs(config.requestTimeoutMs),
      m_callDeadlineMs(config.callDeadlineMs) {}

RestrictAPIService::RestrictAPIService() : RestrictAPIService(ServiceConfig::shared()) {}

Single<RestrictResponse, AccountCallFailure> RestrictAPIService::restrict(const QString& userId) const {
    return accountcall::send(baseURL + QStringLiteral("/restricted"), "PUT", RestrictRequest{userId}.toJson(), proxyKey,
                             m_requestTimeoutMs, m_callDeadlineMs, m_manager, false);
}

Single<RestrictResponse, AccountCallFailure> RestrictAPIService::unrestrict(const QString& userId) const {
    return accountcall::send(baseURL + QStringLiteral("/unrestricted"), "PUT", RestrictRequest{userId}.toJson(),
                             proxyKey, m_requestTimeoutMs, m_callDeadlineMs, m_manager, false);
}

std::variant<RestrictResponse, RestrictAPIError> RestrictAPIService::mapRestrictResponse(int status,
                                                                                        const QByteArray& body) {
    return accountcall::mapReply(status, body, false);
}

}  // namespace quillmoor
