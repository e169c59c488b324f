/*
 * Builds the JSON body for block and unblock requests and sends each as an account call to the API
 * base plus "/block" or "/unblock". Replies are mapped by accountcall::mapReply.
 */
#include "api/BlockAPIService.h"

#include "api/ServiceConfig.h"
#include "records/Json.h"

namespace quillmoor {

QJsonObject BlockRequest::toJson() const {
    QJsonObject object{{QStringLiteral("user_id"), userId}, {QStringLiteral("blocked_by"), blockedBy}};
    // block() always passes its reason, so even an empty reason is sent as "reason": "". Only
    // unblock(), which passes nullopt, leaves the key out.
    if (reason)
        object.insert(QStringLiteral("reason"), *reason);
    return object;
}

BlockRequest BlockRequest::decode(const JsonValue& value) {
    const JsonObject object = value.toObject();
    // The aggregate follows the struct's field order (userId, reason, blockedBy), not the JSON key
    // order.
    return BlockRequest{object.string("user_id"), object.optString("reason"), object.string("blocked_by")};
}

BlockAPIService::BlockAPIService(const ServiceConfig& config, QNetworkAccessManager* manager)
    : baseURL(config.apiBaseText()), proxyKey(config.proxyKey), m_config(config), m_manager(manager) {}

BlockAPIService::BlockAPIService() : BlockAPIService(ServiceConfig::shared()) {}

Single<BlockResponse, AccountCallFailure> BlockAPIService::block(const QString& userId, const QString& blockedBy,
                                                                 const QString& reason) const {
    // The reason goes second in the aggregate, ahead of blockedBy, although it is the last
    // parameter.
    return accountcall::send(baseURL + QStringLiteral("/block"), "POST", BlockRequest{userId, reason, blockedBy}.toJson(),
                             m_config, m_manager, true);
}

Single<BlockResponse, AccountCallFailure> BlockAPIService::unblock(const QString& userId,
                                                                   const QString& blockedBy) const {
    return accountcall::send(baseURL + QStringLiteral("/unblock"), "POST",
                             BlockRequest{userId, std::nullopt, blockedBy}.toJson(), m_config, m_manager, true);
}

std::variant<BlockResponse, BlockAPIError> BlockAPIService::mapBlockResponse(int status, const QByteArray& body) {
    // Exposed on its own so the reply mapping can be exercised without sending a request.
    return accountcall::mapReply(status, body, true);
}

}  // namespace quillmoor
