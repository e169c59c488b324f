#pragma once
// Wire records of the order list reply: { "Orders": [ APIOrder, … ] }. Decoded only, never encoded.
// Order-level keys are capitalised ("ID", "Order_ID", "User_ID", "Artist_ID", "Status").
// decode() throws JsonError when a required key is missing or null, or any value has the wrong
// JSON type; no partial list is ever produced.

#include "records/ApiOrderItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quillmoor {

class JsonValue;

struct APIOrder {
    qint64 id = 0;                              // "ID", required integer
    QString orderID;                            // "Order_ID", required
    QList<APIOrderItem> items;                  // "items", required
    std::optional<QDateTime> startDate;         // "start_date", optional date (see below)
    std::optional<QDateTime> endDate;           // "end_date", optional date (see below)
    qint64 userID = 0;                          // "User_ID", required integer
    std::optional<QList<APIItemURL>> itemURLs;  // "item_urls", optional
    qint64 artistID = 0;                        // "Artist_ID", required integer
    QString status;                             // "Status", required
    std::optional<QString> paymentIntent;       // "payment_intent", optional

    // Dates: a string in RFC 3339 form, with or without fractional seconds, with a zone. Any other
    // JSON type, or a text that does not parse, fails the record ("Cannot parse date: <text>").
    static APIOrder decode(const JsonValue& value);
    friend bool operator==(const APIOrder&, const APIOrder&) = default;
};

struct OrderListResponse {
    QList<APIOrder> orders;  // "Orders", required

    static OrderListResponse decode(const JsonValue& value);
    // Decodes the orders of a reply one at a time, in reply order, handing each to `each` (and their
    // number to `count` first, when given): the same checks and errors as decode(), without holding
    // the whole list.
    static void visit(const JsonValue& value, const std::function<void(APIOrder)>& each,
                      const std::function<void(qsizetype)>& count = {});
    // visit() straight from a reply body (JsonListReader): the same records, count and errors as
    // parsing the body and visiting its root, without the parsed document of the whole list.
    static void visitBody(const QByteArray& body, const std::function<void(APIOrder)>& each,
                          const std::function<void(qsizetype)>& count = {});
    // Parses and decodes a whole reply body; throws JsonError for text that is not JSON too.
    static OrderListResponse fromJson(const QByteArray& body);
    // fromJson() read through visitBody(): the same orders and errors, without the parsed document
    // of the whole list beside them.
    static OrderListResponse fromBody(const QByteArray& body);
};

}  // namespace quillmoor
