#pragma once
// Replies of the order and item status calls. Decoded only. A missing key and a JSON null both give
// an absent value; a value of the wrong JSON type, or a reply that is no JSON object, throws
// JsonError; other keys are ignored.

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillmoor {

class JsonValue;

// Reply of the order-level calls.
struct OrderStatusResponse {
    std::optional<QString> message;  // "message"

    static OrderStatusResponse decode(const JsonValue& value);
    static OrderStatusResponse fromJson(const QByteArray& body);
    friend bool operator==(const OrderStatusResponse&, const OrderStatusResponse&) = default;
};

// Reply of the item-level calls.
struct ItemStatusResponse {
    std::optional<QString> message;      // "message"
    std::optional<QString> orderStatus;  // "order_status": the whole order's status after the change

    static ItemStatusResponse decode(const JsonValue& value);
    static ItemStatusResponse fromJson(const QByteArray& body);
    friend bool operator==(const ItemStatusResponse&, const ItemStatusResponse&) = default;
};

}  // namespace quillmoor
