#pragma once
// Wire form of one catalogue item (an element of the GET "/Items" array). Read only.
//
// Keys are exact: "id" (integer), "name" (text), "price" and "discount" (any JSON number, never
// text) are required; "item_ID" (integer), "Url" and "Img_Url" (text) are optional, absent or
// null giving nullopt and "" staying a present empty text. A wrong JSON type anywhere fails.

#include <QList>
#include <QString>

#include <optional>

namespace quillmoor {

class JsonValue;
struct QuillmoorItem;

struct QuillmoorItemDTO {
    qint64 id = 0;
    QString name;
    double price = 0;
    double discount = 0;
    std::optional<qint64> itemImageID;  // "item_ID"
    std::optional<QString> fileURL;     // "Url": the download file
    std::optional<QString> imgURL;      // "Img_Url": the display image

    static QuillmoorItemDTO decode(const JsonValue& value);  // throws JsonError
    // The list reply: a JSON array of items, in the service's order; one bad element fails it all.
    static QList<QuillmoorItemDTO> decodeList(const JsonValue& value);  // throws JsonError

    // Field for field, nothing defaulted or rewritten.
    QuillmoorItem toItem() const;
};

}  // namespace quillmoor
