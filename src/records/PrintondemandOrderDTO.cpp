#include "records/PrintondemandOrderDTO.h"

#include "records/Json.h"

namespace quillmoor {

PrintondemandOrderDTO PrintondemandOrderDTO::decode(const JsonValue& value) {
    const JsonObject o = value.toObject();
    PrintondemandOrderDTO dto;
    dto.id = o.string("id");
    dto.orderID = o.string("orderID");
    dto.userName = o.string("userName");
    dto.email = o.optString("email");
    dto.itemType = o.optString("itemType");
    dto.trackingNumber = o.optString("trackingNumber");
    dto.courierName = o.optString("courierName");
    dto.estimatedDelivery = o.optString("estimatedDelivery");
    dto.status = o.optString("status");
    dto.notes = o.optString("notes");
    dto.createdAt = o.optString("createdAt");
    dto.updatedAt = o.optString("updatedAt");
    dto.price = o.optString("price");
    dto.shippingCharge = o.optString("shippingCharge");
    dto.productImageURL = o.optString("imageURL");
    return dto;
}

PrintondemandListResponse PrintondemandListResponse::decode(const JsonValue& value) {
    const JsonArray array = value.toObject().array("data");
    PrintondemandListResponse response;
    response.data.reserve(array.size());
    qsizetype index = 0;
    for (const JsonValue element : array) {
        try {
            response.data.append(PrintondemandOrderDTO::decode(element));
        } catch (const JsonError& e) {
            throw JsonError(QStringLiteral("data[%1]: ").arg(index) + e.message());
        }
        ++index;
    }
    return response;
}

PrintondemandSingleResponse PrintondemandSingleResponse::decode(const JsonValue& value) {
    const JsonValue data = value.toObject().required("data");
    try {
        return PrintondemandSingleResponse{PrintondemandOrderDTO::decode(data)};
    } catch (const JsonError& e) {
        throw JsonError(QStringLiteral("data: ") + e.message());
    }
}

}  // namespace quillmoor
