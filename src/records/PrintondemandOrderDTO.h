#pragma once
// Wire form of one print-on-demand order as the service sends it, and the two reply envelopes.
// Read only: the program never sends an order as a whole record.
//
// Every value is JSON text: "id", "orderID" and "userName" are required (missing or null fails);
// the other keys are optional (absent or null -> nullopt, "" stays a present empty text). A JSON
// number anywhere (a price written as a number, say) fails the record and so the whole reply.
// Dates and the status stay text here; PrintondemandOrder::fromDto interprets them.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quillmoor {

class JsonValue;

struct PrintondemandOrderDTO {
    QString id;
    QString orderID;
    QString userName;
    std::optional<QString> email;
    std::optional<QString> itemType;
    std::optional<QString> trackingNumber;
    std::optional<QString> courierName;
    std::optional<QString> estimatedDelivery;
    std::optional<QString> status;
    std::optional<QString> notes;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> price;
    std::optional<QString> shippingCharge;
    std::optional<QString> productImageURL;  // wire key "imageURL"

    // Throws JsonError.
    static PrintondemandOrderDTO decode(const JsonValue& value);

    friend bool operator==(const PrintondemandOrderDTO&, const PrintondemandOrderDTO&) = default;
};

// {"data": [order, …]}: the list reply, in the service's order. Any failing element fails it all.
struct PrintondemandListResponse {
    QList<PrintondemandOrderDTO> data;

    static PrintondemandListResponse decode(const JsonValue& value);  // throws JsonError
    // The records of decode() one at a time, in reply order, straight from a reply body
    // (JsonListReader): the same records and errors as parsing the body and decoding its root,
    // without the whole list or the parsed document of it.
    static void visitBody(const QByteArray& body, const std::function<void(PrintondemandOrderDTO)>& each,
                          const std::function<void(qsizetype)>& count = {});

private:
    static void visit(const JsonValue& value, const std::function<void(PrintondemandOrderDTO)>& each,
                      const std::function<void(qsizetype)>& count);
};

// {"data": order}: the reply of the create and update calls.
struct PrintondemandSingleResponse {
    PrintondemandOrderDTO data;

    static PrintondemandSingleResponse decode(const JsonValue& value);  // throws JsonError
};

}  // namespace quillmoor
