/*
 * Reads catalogue items from the "/Items" array reply and copies them into in-memory items.
 * decodeList stops at the first bad element and prefixes its error with the element's index: "[2]:
 * " names the third element.
 */
#include "records/QuillmoorItemDTO.h"

#include "records/Json.h"
#include "records/QuillmoorItem.h"

namespace quillmoor {

QuillmoorItemDTO QuillmoorItemDTO::decode(const JsonValue& value) {
    const JsonObject o = value.toObject();
    QuillmoorItemDTO dto;
    dto.id = o.int64("id");
    dto.name = o.string("name");
    // Accepts any JSON number; a price sent as text fails.
    dto.price = o.number("price");
    dto.discount = o.number("discount");
    dto.itemImageID = o.optInt64("item_ID");
    dto.fileURL = o.optString("Url");
    dto.imgURL = o.optString("Img_Url");
    return dto;
}

QList<QuillmoorItemDTO> QuillmoorItemDTO::decodeList(const JsonValue& value) {
    const JsonArray array = value.toArray();
    QList<QuillmoorItemDTO> items;
    items.reserve(array.size());
    qsizetype index = 0;
    for (const JsonValue element : array) {
        try {
            items.append(decode(element));
        } catch (const JsonError& e) {
            throw JsonError(QStringLiteral("[%1]: ").arg(index) + e.message());
        }
        // The index moves on only after a success; a failure throws before this line.
        ++index;
    }
    return items;
}

QuillmoorItem QuillmoorItemDTO::toItem() const {
    QuillmoorItem item;
    item.id = id;
    item.name = name;
    item.price = price;
    item.discount = discount;
    item.fileURL = fileURL;
    item.imgURL = imgURL;
    item.itemImageID = itemImageID;
    return item;
}

}  // namespace quillmoor
