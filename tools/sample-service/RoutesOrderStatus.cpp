// PUT status paths of portrait orders and their items. Each call changes `data.orders` in place, so
// the next GET "/api/orders" lists the new statuses.
//
//   PUT /api/order/active/{orderID}       {"artist_id": n}              → Status "Active", Artist_ID n
//   PUT /api/order/complete/{orderID}     {"end_date", "item_urls"}     → Status "Completed"
//   PUT /api/order/cancel/{orderID}       {"end_date"}                  → Status "Cancelled"
//   PUT /api/order/item/active/{itemID}   {"order_id", "artist_id"}     → item "active", its artist
//   PUT /api/order/item/ongoing/{itemID}  {"order_id"}                  → item "ongoing"
//   PUT /api/order/item/complete/{itemID} {"order_id", "end_date", "item_urls"} → item "completed"
//   PUT /api/order/item/cancel/{itemID}   {"order_id", "end_date"}      → item "cancelled"
//
// Order replies are {"message": …}; item replies add "order_status", the order's status afterwards.
// Items are known as <orderID>-ITM-<position from 1>. The service moves an "Active" order to
// "Ongoing" when one of its items is started; completing the order is left to the client.

#include "SampleService.h"

#include <QJsonValue>

namespace quillmoor::sample {

namespace {

// Orders keep their status under "Status", while items use the lowercase "status".
const QString kStatus = QStringLiteral("Status");

// Index of the order with `orderID` in `orders`, -1 when there is none.
qsizetype findOrder(const QJsonArray& orders, const QString& orderID) {
    // Order_ID is compared as text and the first match wins.
    for (qsizetype i = 0; i < orders.size(); ++i)
        if (orders.at(i).toObject().value(QStringLiteral("Order_ID")).toString() == orderID)
            return i;
    return -1;
}

bool isText(const QJsonObject& body, const QString& key) { return body.value(key).isString(); }

// 3.0 passes and 3.5 fails. A string "3" is not a number here and fails.
bool isWholeNumber(const QJsonValue& v) {
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    return d == double(qint64(d));
}

// An empty array passes. Every element must be an object whose "img_url" is text, and every other
// value in it must be text too, so {"img_url": "a", "file_url": null} is refused.
bool isLinkList(const QJsonValue& v) {
    if (!v.isArray())
        return false;
    const QJsonArray links = v.toArray();
    for (const QJsonValue& link : links) {
        if (!link.isObject())
            return false;
        const QJsonObject o = link.toObject();
        if (!o.value(QStringLiteral("img_url")).isString())
            return false;
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!it.value().isString())
                return false;
    }
    return true;
}

// The wire list keeps "file_url" required: a link without one is stored with the empty text.
QJsonArray storedLinks(const QJsonArray& links) {
    QJsonArray out;
    for (const QJsonValue& link : links) {
        QJsonObject o = link.toObject();
        // Only a missing "file_url" is added. One that was sent is kept as it is.
        if (!o.contains(QStringLiteral("file_url")))
            o.insert(QStringLiteral("file_url"), QString());
        out.append(o);
    }
    return out;
}

Response badRequest(const QString& what) { return Response::error(400, what); }

// Finds the order, lets `apply` check the body and edit a copy, then sets the status and writes
// the copy back. When `apply` refuses, the copy is dropped and `data.orders` is untouched. The
// current status is never checked, so a Cancelled order can be made Active again.
Response orderChange(const Request& request, const QString& orderID, Data& data, const QString& status,
                     const std::function<std::optional<Response>(const QJsonObject& body, QJsonObject& order)>& apply) {
    const qsizetype index = findOrder(data.orders, orderID);
    if (index < 0)
        return Response::error(404, QStringLiteral("Order not found"));
    QJsonObject order = data.orders.at(index).toObject();
    if (auto refused = apply(request.jsonBody(), order))
        return *refused;
    order.insert(kStatus, status);
    data.orders.replace(index, order);
    // Example: "Order O-1 is now Active".
    return Response::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Order %1 is now %2").arg(orderID, status)}});
}

// Splits "<orderID>-ITM-<n>" into the order identifier and the zero-based item position.
std::optional<std::pair<QString, qsizetype>> splitItemID(const QString& itemID) {
    // The last "-ITM-" is used, so "A-ITM-7-ITM-2" splits into order "A-ITM-7" and position 1.
    const qsizetype at = itemID.lastIndexOf(QStringLiteral("-ITM-"));
    // -1 means there is no marker, and 0 means the order part would be empty. Both are refused.
    if (at <= 0)
        return std::nullopt;
    bool ok = false;
    // Skips the five characters of "-ITM-". "ORD9-ITM-3" gives ("ORD9", 2), and "ORD9-ITM-0" is
    // refused.
    const qsizetype n = itemID.mid(at + 5).toLongLong(&ok);
    if (!ok || n < 1)
        return std::nullopt;
    return std::make_pair(itemID.left(at), n - 1);
}

Response itemChange(const Request& request, const QString& itemID, Data& data, const QString& itemStatus,
                    const std::function<std::optional<Response>(const QJsonObject& body, QJsonObject& item)>& apply) {
    const QJsonObject body = request.jsonBody();
    if (!isText(body, QStringLiteral("order_id")))
        return badRequest(QStringLiteral("order_id must be text"));
    const QString orderID = body.value(QStringLiteral("order_id")).toString();
    const auto parts = splitItemID(itemID);
    // The body's order_id must equal the prefix of the item id. A mismatch is answered as a
    // missing item (404), not a bad request.
    if (!parts || parts->first != orderID)
        return Response::error(404, QStringLiteral("Item not found"));
    const qsizetype index = findOrder(data.orders, orderID);
    if (index < 0)
        return Response::error(404, QStringLiteral("Order not found"));
    QJsonObject order = data.orders.at(index).toObject();
    QJsonArray items = order.value(QStringLiteral("items")).toArray();
    // Also covers an order with no "items", since that reads as an empty array.
    if (parts->second >= items.size())
        return Response::error(404, QStringLiteral("Item not found"));
    QJsonObject item = items.at(parts->second).toObject();
    // A refusal returns before anything is written, so the order stays as it was.
    if (auto refused = apply(body, item))
        return *refused;
    item.insert(QStringLiteral("status"), itemStatus);
    items.replace(parts->second, item);
    order.insert(QStringLiteral("items"), items);

    QString orderStatus = order.value(kStatus).toString();
    // Only an "Active" order moves on, and only when an item turns "active" or "ongoing".
    // Completing or cancelling an item leaves the order status as it is.
    if ((itemStatus == QLatin1String("active") || itemStatus == QLatin1String("ongoing")) &&
        orderStatus == QLatin1String("Active"))
        orderStatus = QStringLiteral("Ongoing");
    order.insert(kStatus, orderStatus);
    data.orders.replace(index, order);
    // "order_status" lets the client see the promotion to "Ongoing" without fetching the list
    // again.
    return Response::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Item %1 is now %2").arg(itemID, itemStatus)},
                                      {QStringLiteral("order_status"), orderStatus}});
}

// Only checks that end_date is text. Its format is not checked.
std::optional<Response> needEndDate(const QJsonObject& body, QJsonObject& target) {
    if (!isText(body, QStringLiteral("end_date")))
        return badRequest(QStringLiteral("end_date must be text"));
    target.insert(QStringLiteral("end_date"), body.value(QStringLiteral("end_date")));
    return std::nullopt;
}

// `key` is "Artist_ID" for orders and "artist_id" for items. 7.0 is stored as the integer 7.
std::optional<Response> needArtist(const QJsonObject& body, QJsonObject& target, const QString& key) {
    const QJsonValue artist = body.value(QStringLiteral("artist_id"));
    if (!isWholeNumber(artist))
        return badRequest(QStringLiteral("artist_id must be a whole number"));
    target.insert(key, qint64(artist.toDouble()));
    return std::nullopt;
}

std::optional<Response> needLinks(const QJsonObject& body, QJsonObject& target) {
    const QJsonValue links = body.value(QStringLiteral("item_urls"));
    if (!isLinkList(links))
        return badRequest(QStringLiteral("item_urls must be a list of links"));
    // An empty list is accepted but keeps any item_urls already stored. A non-empty list replaces
    // them.
    if (!links.toArray().isEmpty())
        target.insert(QStringLiteral("item_urls"), storedLinks(links.toArray()));
    return std::nullopt;
}

}  // namespace

void registerOrderStatusRoutes(SampleService& service) {
    // `c.at(0)` relies on the single "{}" of the pattern giving exactly one capture.
    service.route("PUT", QStringLiteral("/api/order/active/{}"), [](const Request& r, const QStringList& c, Data& d) {
        return orderChange(r, c.at(0), d, QStringLiteral("Active"), [](const QJsonObject& body, QJsonObject& order) {
            return needArtist(body, order, QStringLiteral("Artist_ID"));
        });
    });
    service.route("PUT", QStringLiteral("/api/order/complete/{}"), [](const Request& r, const QStringList& c, Data& d) {
        return orderChange(r, c.at(0), d, QStringLiteral("Completed"), [](const QJsonObject& body, QJsonObject& order) {
            if (auto refused = needEndDate(body, order))
                return refused;
            return needLinks(body, order);
        });
    });
    service.route("PUT", QStringLiteral("/api/order/cancel/{}"), [](const Request& r, const QStringList& c, Data& d) {
        // needEndDate has the signature `apply` expects, so it is passed as it stands.
        return orderChange(r, c.at(0), d, QStringLiteral("Cancelled"), needEndDate);
    });
    service.route("PUT", QStringLiteral("/api/order/item/active/{}"), [](const Request& r, const QStringList& c, Data& d) {
        return itemChange(r, c.at(0), d, QStringLiteral("active"), [](const QJsonObject& body, QJsonObject& item) {
            return needArtist(body, item, QStringLiteral("artist_id"));
        });
    });
    service.route("PUT", QStringLiteral("/api/order/item/ongoing/{}"), [](const Request& r, const QStringList& c, Data& d) {
        // Needs nothing beyond the order_id checked in itemChange, so it never refuses.
        return itemChange(r, c.at(0), d, QStringLiteral("ongoing"),
                          [](const QJsonObject&, QJsonObject&) { return std::optional<Response>(); });
    });
    service.route("PUT", QStringLiteral("/api/order/item/complete/{}"), [](const Request& r, const QStringList& c, Data& d) {
        return itemChange(r, c.at(0), d, QStringLiteral("completed"), [](const QJsonObject& body, QJsonObject& item) {
            if (auto refused = needEndDate(body, item))
                return refused;
            return needLinks(body, item);
        });
    });
    service.route("PUT", QStringLiteral("/api/order/item/cancel/{}"), [](const Request& r, const QStringList& c, Data& d) {
        return itemChange(r, c.at(0), d, QStringLiteral("cancelled"), needEndDate);
    });
}

}  // namespace quillmoor::sample
