/*
 * Decodes the order list reply into APIOrder records. Each order goes through APIOrder::decode,
 * wrapped by withJsonPlace so a failure is labelled "Orders[i]", and inside it "items[i]" or
 * "item_urls". visit walks an already parsed root. visitBody hands the body to JsonListReader,
 * with a per-order callback and a root callback that falls back to visit. decode and fromBody
 * collect the orders into a list, reserving room from the count first.
 */
#include "records/ApiOrder.h"

#include "records/Json.h"
#include "records/WireText.h"

namespace quillmoor {

namespace {

// The date rule of portrait-order replies: a JSON string in RFC 3339 form, first with fractional
// seconds, then without. Absent and null give no date.
std::optional<QDateTime> optDate(const JsonObject& o, std::string_view key) {
    const std::optional<QString> text = o.optString(key);
    if (!text)
        return std::nullopt;
    // A string that does not parse becomes a JsonError naming the key, for example "start_date:
    // Cannot parse date: …", followed by the text.
    if (auto date = wire::parseRfc3339(*text))
        return date;
    throw JsonError(QString::fromUtf8(key.data(), qsizetype(key.size())) + QStringLiteral(": Cannot parse date: ") +
                    wire::isolated(*text));
}

// The order at `index` of a list reply; a failure names its place.
APIOrder wireOrderAt(const JsonValue& element, qsizetype index) {
    // The place label is built only through its lambda, so the string is formatted just when
    // withJsonPlace needs it.
    return withJsonPlace([&] { return QStringLiteral("Orders[%1]").arg(index); }, [&] { return APIOrder::decode(element); });
}

}  // namespace

APIOrder APIOrder::decode(const JsonValue& value) {
    const JsonObject o = value.toObject();
    APIOrder r;
    r.id = o.int64("ID");
    r.orderID = o.string("Order_ID");
    const JsonArray items = o.array("items");
    r.items.reserve(items.size());
    qsizetype index = 0;
    // Range-for gives no index, so one is counted alongside. It is incremented after each append,
    // so the first element is labelled items[0].
    for (const JsonValue item : items) {
        r.items.append(withJsonPlace([&] { return QStringLiteral("items[%1]").arg(index); }, [&] { return APIOrderItem::decode(item); }));
        ++index;
    }
    r.startDate = optDate(o, "start_date");
    r.endDate = optDate(o, "end_date");
    r.userID = o.int64("User_ID");
    // When "item_urls" is absent, itemURLs stays nullopt. When present, the list is decoded as a
    // whole, and its errors are placed under "item_urls".
    if (const auto itemURLs = o.optional("item_urls"))
        r.itemURLs = withJsonPlace([] { return QStringLiteral("item_urls"); }, [&] { return APIItemURL::decodeList(*itemURLs); });
    r.artistID = o.int64("Artist_ID");
    r.status = o.string("Status");
    r.paymentIntent = o.optString("payment_intent");
    return r;
}

void OrderListResponse::visit(const JsonValue& value, const std::function<void(APIOrder)>& each,
                              const std::function<void(qsizetype)>& count) {
    const JsonObject o = value.toObject();
    const JsonArray orders = o.array("Orders");
    // count runs before any order is decoded, so collectors can reserve the full size up front.
    if (count)
        count(orders.size());
    qsizetype index = 0;
    // With the post-increment, the first order gets place Orders[0], the second Orders[1], and so
    // on.
    for (const JsonValue order : orders)
        each(wireOrderAt(order, index++));
}

void OrderListResponse::visitBody(const QByteArray& body, const std::function<void(APIOrder)>& each,
                                  const std::function<void(qsizetype)>& count) {
    // Both the streaming path and the root fallback end in wireOrderAt, so orders and error places
    // match whichever path JsonListReader takes.
    JsonListReader::visit(
        body, "Orders", count, [&](const JsonValue& order, qsizetype index) { each(wireOrderAt(order, index)); },
        [&](const JsonValue& root) { visit(root, each, count); });
}

OrderListResponse OrderListResponse::fromBody(const QByteArray& body) {
    OrderListResponse r;
    visitBody(body, [&](APIOrder order) { r.orders.append(std::move(order)); },
              [&](qsizetype count) { r.orders.reserve(count); });
    return r;
}

OrderListResponse OrderListResponse::decode(const JsonValue& value) {
    OrderListResponse r;
    visit(value, [&](APIOrder order) { r.orders.append(std::move(order)); },
          [&](qsizetype count) { r.orders.reserve(count); });
    return r;
}

OrderListResponse OrderListResponse::fromJson(const QByteArray& body) {
    // The whole body is parsed into one document before decoding, unlike fromBody.
    const JsonDocument document(body);
    return decode(document.root());
}

}  // namespace quillmoor
