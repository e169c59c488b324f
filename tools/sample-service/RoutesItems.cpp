#include "SampleItems.h"
#include "SampleMultipart.h"
#include "SampleService.h"

#include <algorithm>

#include <QUuid>

#include <cmath>

namespace quillmoor::sample {

// The catalogue over `data.items`, and the two-part image upload that stores its files in
// `data.files` and answers with their paths (relative to the site root, without a leading "/").
namespace {

// Successes use this too, as in 200 "Item updated". Every reply of this file goes through
// Response::error with "message" as its third argument.
Response message(int status, const QString& text) { return Response::error(status, text, "message"); }

// Index of the first item with this identifier, -1 when there is none (or the text is no integer).
qsizetype findItem(const QJsonArray& items, const QString& idText) {
    bool ok = false;
    // "12" gives 12, while "abc" or an empty capture fails and answers -1.
    const qint64 id = idText.toLongLong(&ok);
    if (!ok)
        return -1;
    // A linear scan that returns the first match. Ids are not forced to be unique, which is why
    // DELETE loops.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).toObject().value(QStringLiteral("id")).toInteger(-1) == id)
            return i;
    return -1;
}

// A number sent as text ("19.0"); nullopt unless it is a finite number.
std::optional<double> number(const QJsonValue& value) {
    bool ok = false;
    // A JSON number, not text, turns into the empty text here and fails, so prices must be sent as
    // strings. isfinite also rejects any infinity or NaN the parse yields.
    const double d = value.toString().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Sets one field of the item named by the first capture from one entry of the JSON body.
Response updateItem(const Request& request, const QStringList& captures, Data& data, const char* bodyKey,
                    const char* itemKey, bool numeric) {
    // `captures.value(0)` is the empty text when nothing was captured, which becomes 404.
    const qsizetype index = findItem(data.items, captures.value(0));
    if (index < 0)
        return message(404, QStringLiteral("Item not found"));
    const QJsonValue value = request.jsonBody().value(QLatin1String(bodyKey));
    // The value must be text even for numeric fields, so {"price": 19} is answered 400 "Missing
    // price".
    if (!value.isString())
        return message(400, QStringLiteral("Missing ") + QLatin1String(bodyKey));
    // QJsonArray hands out copies, so the item is edited here and only takes effect through the
    // replace below.
    QJsonObject item = data.items.at(index).toObject();
    if (numeric) {
        const auto parsed = number(value);
        if (!parsed)
            return message(400, QStringLiteral("Invalid ") + QLatin1String(bodyKey));
        // Stored as a JSON number, so "19.5" becomes 19.5.
        item.insert(QLatin1String(itemKey), *parsed);
    } else {
        // Stored exactly as sent, the empty text included. Create, by contrast, turns an empty url
        // into null.
        item.insert(QLatin1String(itemKey), value);
    }
    data.items.replace(index, item);
    return message(200, QStringLiteral("Item updated"));
}

}  // namespace

void registerItemRoutes(SampleService& service) {
    service.route("GET", QStringLiteral("/api/Items"), [](const Request&, const QStringList&, Data& data) {
        return listReply(data, QStringLiteral("items"), makeItemListReply(data.items));
    });

    service.route("POST", QStringLiteral("/api/Items/create"), [](const Request& request, const QStringList&, Data& data) {
        const QJsonObject body = request.jsonBody();
        // A missing or non-text name gives "" and is checked before price and discount.
        const QString name = body.value(QStringLiteral("name")).toString();
        const auto price = number(body.value(QStringLiteral("price")));
        const auto discount = number(body.value(QStringLiteral("discount")));
        if (name.isEmpty())
            return message(400, QStringLiteral("Name is required"));
        if (!price || !discount)
            return message(400, QStringLiteral("Invalid price or discount"));
        // Past every id the list holds: repeated sample items take the numbers from 100000 on.
        qint64 id = data.nextId;
        // If nextId is 5 and the items hold ids 3 and 9, id becomes 10 and nextId 11. An item
        // without an id counts as 0.
        for (const QJsonValue& item : std::as_const(data.items))
            id = std::max(id, qint64(item.toObject().value(QStringLiteral("id")).toDouble()) + 1);
        // Moving past the id just given means a later create never reuses it, even after that item
        // is deleted.
        data.nextId = id + 1;
        const QString url = body.value(QStringLiteral("url")).toString();
        const QString imageUrl = body.value(QStringLiteral("image_url")).toString();
        // The stored keys "Url" and "Img_Url" differ from the body keys. The imgurl and fileurl
        // routes below follow the same mapping.
        QJsonObject item{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("price"), *price},
            {QStringLiteral("discount"), *discount},
            {QStringLiteral("Url"), url.isEmpty() ? QJsonValue() : QJsonValue(url)},
            {QStringLiteral("Img_Url"), imageUrl.isEmpty() ? QJsonValue() : QJsonValue(imageUrl)},
        };
        data.items.append(item);
        // Answers 201 with the new id so the client can address the item.
        return Response::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Item created")},
                                          {QStringLiteral("id"), id}},
                              201);
    });

    service.route("PUT", QStringLiteral("/api/Items/{}/name"), [](const Request& r, const QStringList& c, Data& d) {
        return updateItem(r, c, d, "name", "name", false);
    });
    service.route("PUT", QStringLiteral("/api/Items/{}/price"), [](const Request& r, const QStringList& c, Data& d) {
        return updateItem(r, c, d, "price", "price", true);
    });
    service.route("PUT", QStringLiteral("/api/Items/{}/discount"), [](const Request& r, const QStringList& c, Data& d) {
        return updateItem(r, c, d, "discount", "discount", true);
    });
    service.route("PUT", QStringLiteral("/api/Items/{}/imgurl"), [](const Request& r, const QStringList& c, Data& d) {
        // The body key "image_url" maps to the stored key "Img_Url". The next route maps "url" to
        // "Url" the same way.
        return updateItem(r, c, d, "image_url", "Img_Url", false);
    });
    service.route("PUT", QStringLiteral("/api/Items/{}/fileurl"), [](const Request& r, const QStringList& c, Data& d) {
        return updateItem(r, c, d, "url", "Url", false);
    });

    service.route("DELETE", QStringLiteral("/api/Items/{}"), [](const Request&, const QStringList& captures, Data& data) {
        bool removed = false;
        // After each removal the array is scanned again, because indices shift. Every item with
        // the id is removed until findItem answers -1.
        for (qsizetype index = findItem(data.items, captures.value(0)); index >= 0;
             index = findItem(data.items, captures.value(0))) {
            data.items.removeAt(index);
            removed = true;
        }
        if (!removed)
            return message(404, QStringLiteral("Item not found"));
        return message(200, QStringLiteral("Item deleted"));
    });

    // Site root + "/upload/items": the parts "display" and "download"; the answer lists their paths
    // in that order.
    service.route("POST", QStringLiteral("/upload/items"), [](const Request& request, const QStringList&, Data& data) {
        // nullopt means the body or its Content-Type could not be parsed.
        const auto parts = parseMultipart(request.header("Content-Type"), request.body);
        if (!parts)
            return message(400, QStringLiteral("Malformed multipart body"));
        const MultipartPart* display = nullptr;
        const MultipartPart* download = nullptr;
        // The first part of each name wins. Later duplicates and other names are ignored. The
        // pointers stay valid because `parts` lives until the handler returns.
        for (const MultipartPart& part : *parts) {
            if (part.name == QLatin1String("display") && !display)
                display = &part;
            else if (part.name == QLatin1String("download") && !download)
                download = &part;
        }
        if (!display || !download)
            return message(400, QStringLiteral("Both display and download files are required"));
        // A random UUID stem keeps uploads from overwriting each other. Both files share it and
        // differ only by suffix.
        const QString stem = QStringLiteral("uploads/items/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QJsonArray paths;
        // Both names end in ".jpg" whatever was sent, but the part's own content type is still the
        // one stored and served.
        for (const auto& [part, suffix] : {std::pair{display, "-display.jpg"}, std::pair{download, "-download.jpg"}}) {
            const QString path = stem + QLatin1String(suffix);
            // The key has a leading "/" to match `request.path` in the /uploads/{*} route. The
            // answer below leaves it out.
            data.files.insert(u'/' + path, part->bytes);
            data.fileTypes.insert(u'/' + path, part->contentType.isEmpty() ? QByteArray("application/octet-stream")
                                                                           : part->contentType);
            paths.append(path);
        }
        return Response::json(QJsonObject{{QStringLiteral("files"), paths}});
    });
}

}  // namespace quillmoor::sample
