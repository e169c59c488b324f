/*
 * Decodes the status-call replies. decode reads "message", and for items also "order_status", from
 * an object value. fromJson parses a raw body with decodeJson and applies decode to its root.
 */
#include "api/OrderStatusAPIReplies.h"

#include "records/Json.h"

namespace quillmoor {

OrderStatusResponse OrderStatusResponse::decode(const JsonValue& value) {
    const JsonObject o = value.toObject();
    return OrderStatusResponse{o.optString("message")};
}

OrderStatusResponse OrderStatusResponse::fromJson(const QByteArray& body) {
    return decodeJson(body, [](const JsonValue& root) { return decode(root); });
}

ItemStatusResponse ItemStatusResponse::decode(const JsonValue& value) {
    const JsonObject o = value.toObject();
    return ItemStatusResponse{o.optString("message"), o.optString("order_status")};
}

ItemStatusResponse ItemStatusResponse::fromJson(const QByteArray& body) {
    return decodeJson(body, [](const JsonValue& root) { return decode(root); });
}

}  // namespace quillmoor
