#pragma once
// Blocks and unblocks an account: POST API base + "/block" and "/unblock". Each call returns a
// cold single reply: nothing is sent until it is subscribed, and disposing of the subscription
// aborts the request. A reply with `success` false is a delivered reply (the service's refusal),
// not a failure. Stateless: an instance may be made for each call.

#include "api/AccountCall.h"
#include "api/ServiceConfig.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class QNetworkAccessManager;

namespace quillmoor {

using BlockAPIError = AccountCallError;
using BlockResponse = AccountCallReply;

// {"user_id": "<decimal id>", "reason": …, "blocked_by": …}; "reason" is left out when absent.
struct BlockRequest {
    QString userId;
    std::optional<QString> reason;
    QString blockedBy;

    QJsonObject toJson() const;
    static BlockRequest decode(const JsonValue& value);  // throws JsonError

    friend bool operator==(const BlockRequest&, const BlockRequest&) = default;
};

class BlockAPIService {
public:
    // The API base and proxy key of `config`.
    explicit BlockAPIService(const ServiceConfig& config, QNetworkAccessManager* manager = nullptr);
    // With the shared configuration.
    BlockAPIService();

    const QString baseURL;  // the API base (site root + "/api")
    const QString proxyKey;

    Single<BlockResponse, AccountCallFailure> block(const QString& userId, const QString& blockedBy,
                                                    const QString& reason) const;
    // The body carries no "reason".
    Single<BlockResponse, AccountCallFailure> unblock(const QString& userId, const QString& blockedBy) const;

    // The reply mapping (logs "Status Code:", "Raw Response:" and, for a body that is no JSON object,
    // "Decoding Error:").
    static std::variant<BlockResponse, BlockAPIError> mapBlockResponse(int status, const QByteArray& body);

private:
    ServiceConfig m_config;  // its time-outs and bounds
    QNetworkAccessManager* m_manager;
};

}  // namespace quillmoor
