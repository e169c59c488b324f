#pragma once
// Wire records of one portrait item as the service sends it inside an order of the order list.
// Decoded only, never encoded. Each decode() throws JsonError on a missing or null required key or
// on any value of the wrong JSON type; optional keys treat absence and null alike.

#include <QList>
#include <QString>

#include <optional>

namespace quillmoor {

class JsonValue;

// One finished-artwork link pair.
struct APIItemURL {
    QString imgURL;   // "img_url", required
    QString fileURL;  // "file_url", required

    static APIItemURL decode(const JsonValue& value);
    static QList<APIItemURL> decodeList(const JsonValue& value);
    friend bool operator==(const APIItemURL&, const APIItemURL&) = default;
};

// The customer's uploaded pictures of one item; every key optional.
struct APIItemImageURLs {
    std::optional<QString> petImg1;              // "petimg1"
    std::optional<QString> petImg2;              // "petimg2"
    std::optional<QString> petImg3;              // "petimg3"
    std::optional<QString> petImg4;              // "petimg4"
    std::optional<QString> customBackgroundImg;  // "custombackgroundimg"

    static APIItemImageURLs decode(const JsonValue& value);
    friend bool operator==(const APIItemImageURLs&, const APIItemImageURLs&) = default;
};

// One portrait of an order. Item-level keys are not capitalised ("user_ID", "artist_id", "status").
struct APIOrderItem {
    QString name;                                  // "name", required (not used by the conversion)
    APIItemImageURLs urls;                         // "urls", required object
    double price = 0.0;                            // "price", required, any number
    QString petName;                               // "petname", required
    qint64 userID = 0;                             // "user_ID", required integer
    QString artStyle;                              // "art_style", required
    std::optional<QList<APIItemURL>> itemURLs;     // "item_urls", optional
    qint64 petQuantity = 0;                        // "pet_quantity", required integer
    double additionalFee = 0.0;                    // "additional_fee", required, any number
    QString backgroundStyle;                       // "background_style", required
    QString artistAdditionalNotes;                 // "artist_additional_notes", required
    QString backgroundAdditionalNotes;             // "background_additional_notes", required
    std::optional<QString> status;                 // "status", optional
    std::optional<qint64> artistID;                // "artist_id", optional integer
    std::optional<QString> endDate;                // "end_date", optional text, parsed by the item conversion

    static APIOrderItem decode(const JsonValue& value);
    friend bool operator==(const APIOrderItem&, const APIOrderItem&) = default;
};

}  // namespace quillmoor
