/*
 * Decodes print-on-demand replies from JSON into wire records. visit reads the list envelope: it
 * reports the element count first, then passes each record to a callback. decode collects those
 * records into a QList, and visitBody streams the same records from raw bytes through
 * JsonListReader. Every element goes through podOrderAt, so an element's failure is tagged
 * "data[i]" whichever path read it.
 */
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
    // The wire key "imageURL" differs from the field name.
    dto.productImageURL = o.optString("imageURL");
    return dto;
}

namespace {

// The order at `index` of a list reply; a failure names its place.
PrintondemandOrderDTO podOrderAt(const JsonValue& element, qsizetype index) {
    // For the fourth element the place reads "data[3]".
    return withJsonPlace([&] { return QStringLiteral("data[%1]").arg(index); },
                         [&] { return PrintondemandOrderDTO::decode(element); });
}

}  // namespace

void PrintondemandListResponse::visit(const JsonValue& value, const std::function<void(PrintondemandOrderDTO)>& each,
                                      const std::function<void(qsizetype)>& count) {
    const JsonArray array = value.toObject().array("data");
    // `count` defaults to an empty function, so it is called only when set; decode uses it to
    // reserve space.
    if (count)
        count(array.size());
    qsizetype index = 0;
    // The index is post-incremented, so the first element is numbered 0.
    for (const JsonValue element : array)
        each(podOrderAt(element, index++));
}

PrintondemandListResponse PrintondemandListResponse::decode(const JsonValue& value) {
    PrintondemandListResponse response;
    // visit calls `count` before any `each`, so the reserve happens before the first append.
    visit(value, [&](PrintondemandOrderDTO dto) { response.data.append(std::move(dto)); },
          [&](qsizetype count) { response.data.reserve(count); });
    return response;
}

void PrintondemandListResponse::visitBody(const QByteArray& body, const std::function<void(PrintondemandOrderDTO)>& each,
                                          const std::function<void(qsizetype)>& count) {
    // Both the per-element callback and the whole-root callback send elements through podOrderAt,
    // so both give the same error places.
    JsonListReader::visit(
        body, "data", count, [&](const JsonValue& element, qsizetype index) { each(podOrderAt(element, index)); },
        [&](const JsonValue& root) { visit(root, each, count); });
}

PrintondemandSingleResponse PrintondemandSingleResponse::decode(const JsonValue& value) {
    // A missing "data" key throws here, outside the try, so its message has no "data: " prefix;
    // only failures inside the order are prefixed.
    const JsonValue data = value.toObject().required("data");
    try {
        return PrintondemandSingleResponse{PrintondemandOrderDTO::decode(data)};
    } catch (const JsonError& e) {
        throw JsonError(QStringLiteral("data: ") + e.message());
    }
}

}  // namespace quillmoor
