/*
 * Builds the two PUT calls that restrict a user or lift the restriction; both send the same
 * {"user_id": …} body through the shared account-call sender, and replies are mapped by the shared
 * account-call reply mapper.
 */
#include "api/RestrictAPIService.h"

#include "api/ServiceConfig.h"
#include "records/Json.h"

namespace quillmoor {

QJsonObject RestrictRequest::toJson() const { return QJsonObject{{QStringLiteral("user_id"), userId}}; }

RestrictRequest RestrictRequest::decode(const JsonValue& value) {
    // Only "user_id" is read; any other key in the object is ignored.
    return RestrictRequest{value.toObject().string("user_id")};
}

RestrictAPIService::RestrictAPIService(const ServiceConfig& config, QNetworkAccessManager* manager)
    : baseURL(config.apiBaseText()), proxyKey(config.proxyKey), m_config(config), m_manager(manager) {}

// Takes the process-wide configuration as it stands now, and leaves the network manager null.
RestrictAPIService::RestrictAPIService() : RestrictAPIService(ServiceConfig::shared()) {}

// baseURL was fixed when the service was built, so a later ServiceConfig::setShared does not move
// this service's calls.
Single<RestrictResponse, AccountCallFailure> RestrictAPIService::restrict(const QString& userId) const {
    return accountcall::send(baseURL + QStringLiteral("/restricted"), "PUT", RestrictRequest{userId}.toJson(), m_config,
                             m_manager, false);
}

Single<RestrictResponse, AccountCallFailure> RestrictAPIService::unrestrict(const QString& userId) const {
    return accountcall::send(baseURL + QStringLiteral("/unrestricted"), "PUT", RestrictRequest{userId}.toJson(),
                             m_config, m_manager, false);
}

std::variant<RestrictResponse, RestrictAPIError> RestrictAPIService::mapRestrictResponse(int status,
                                                                                        const QByteArray& body) {
    // Passes the same false flag that restrict and unrestrict give to the sender.
    return accountcall::mapReply(status, body, false);
}

}  // namespace quillmoor
