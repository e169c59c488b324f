/*
 * Turns a decoded wire order into an in-memory order and fills every missing value with a default,
 * so the conversion cannot fail. All three dates fall back to the same `now`. An order that lacks
 * all of them therefore gets one identical instant in each.
 */
#include "records/PrintondemandOrder.h"

#include "records/PrintondemandOrderDTO.h"
#include "records/WireText.h"

namespace quillmoor {

namespace {

// A missing date and an unreadable one are treated alike; a date of "yesterday" gives `now`.
QDateTime dateOrNow(const std::optional<QString>& text, const QDateTime& now) {
    if (!text)
        return now;
    if (auto parsed = wire::parseRfc3339(*text))
        return *parsed;
    return now;
}

}  // namespace

PrintondemandOrder PrintondemandOrder::fromDto(const PrintondemandOrderDTO& dto, const QDateTime& now) {
    PrintondemandOrder order;
    order.id = dto.id;
    order.orderID = dto.orderID;
    order.userName = dto.userName;
    order.email = dto.email.value_or(QString());
    // The text is kept as sent and is not checked against the item-type labels, so free custom
    // text survives.
    order.itemType = dto.itemType.value_or(QStringLiteral("Canvas"));
    order.trackingNumber = dto.trackingNumber.value_or(QString());
    order.courierName = dto.courierName.value_or(QString());
    order.estimatedDelivery = dateOrNow(dto.estimatedDelivery, now);
    // A status must match a display text exactly: "delivered" in lower case is not one, so it
    // becomes orderGenerated.
    order.status = dto.status ? fromRaw<PrintondemandOrderStatus>(*dto.status).value_or(PrintondemandOrderStatus::orderGenerated)
                              : PrintondemandOrderStatus::orderGenerated;
    order.createdAt = dateOrNow(dto.createdAt, now);
    order.updatedAt = dateOrNow(dto.updatedAt, now);
    order.notes = dto.notes.value_or(QString());
    order.price = dto.price.value_or(QString());
    order.shippingCharge = dto.shippingCharge.value_or(QString());
    order.productImageURL = dto.productImageURL;
    return order;
}

PrintondemandOrder PrintondemandOrder::fromDto(const PrintondemandOrderDTO& dto) {
    // The clock is read once, so every date that falls back gets the same instant.
    return fromDto(dto, QDateTime::currentDateTimeUtc());
}

}  // namespace quillmoor
