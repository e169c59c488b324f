/*
 * Decodes the order-item wire records from parsed JSON. Each decode() reads its object's keys in
 * turn and calls the nested records' own decode(). A nested value is decoded inside withJsonPlace
 * with a place label ("urls", "item_urls" or "[index]"), so the call that fails is tagged with
 * where it sits in the tree.
 */
#include "records/ApiOrderItem.h"

#include "records/Json.h"

namespace quillmoor {

APIItemURL APIItemURL::decode(const JsonValue& value) {
    const JsonObject o = value.toObject();
    APIItemURL r;
    r.imgURL = o.string("img_url");
    r.fileURL = o.string("file_url");
    return r;
}

QList<APIItemURL> APIItemURL::decodeList(const JsonValue& value) {
    const JsonArray array = value.toArray();
    QList<APIItemURL> list;
    list.reserve(array.size());
    qsizetype index = 0;
    for (const JsonValue element : array) {
        // The label is built from the running index, so the third element is decoded under "[2]".
        list.append(withJsonPlace([&] { return QStringLiteral("[%1]").arg(index); }, [&] { return decode(element); }));
        ++index;
    }
    return list;
}

APIItemImageURLs APIItemImageURLs::decode(const JsonValue& value) {
    const JsonObject o = value.toObject();
    APIItemImageURLs r;
    r.petImg1 = o.optString("petimg1");
    r.petImg2 = o.optString("petimg2");
    r.petImg3 = o.optString("petimg3");
    r.petImg4 = o.optString("petimg4");
    r.customBackgroundImg = o.optString("custombackgroundimg");
    return r;
}

APIOrderItem APIOrderItem::decode(const JsonValue& value) {
    const JsonObject o = value.toObject();
    APIOrderItem r;
    r.name = o.string("name");
    // required() throws for a missing or null "urls"; a present value that is not an object is
    // rejected by the decode below.
    const JsonValue urls = o.required("urls");
    r.urls = withJsonPlace([] { return QStringLiteral("urls"); }, [&] { return APIItemImageURLs::decode(urls); });
    r.price = o.number("price");
    r.petName = o.string("petname");
    r.userID = o.int64("user_ID");
    r.artStyle = o.string("art_style");
    // Absent and null both leave itemURLs disengaged, whereas an empty array gives an engaged,
    // empty list.
    if (const auto itemURLs = o.optional("item_urls"))
        r.itemURLs = withJsonPlace([] { return QStringLiteral("item_urls"); }, [&] { return APIItemURL::decodeList(*itemURLs); });
    r.petQuantity = o.int64("pet_quantity");
    r.additionalFee = o.number("additional_fee");
    r.backgroundStyle = o.string("background_style");
    r.artistAdditionalNotes = o.string("artist_additional_notes");
    r.backgroundAdditionalNotes = o.string("background_additional_notes");
    r.status = o.optString("status");
    r.artistID = o.optInt64("artist_id");
    r.endDate = o.optString("end_date");
    return r;
}

}  // namespace quillmoor
