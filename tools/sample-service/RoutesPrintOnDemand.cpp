/*
 * Print-on-demand routes over `data.podOrders`, a JSON array kept newest first and searched by its
 * "orderID" text. Creation checks the body, refuses a duplicate orderID, and draws the "id" from
 * the counter `data.nextId`, which item creation also advances. The four update routes share
 * `updateOrder`. Its callback may refuse, leaving the stored order untouched, or edit a copy that
 * then gets a fresh "updatedAt" and is written back. Statuses move along the ordered list
 * `kPodStatuses`, and uploads are stored in `data.files` under "/uploads/pod/".
 */
#include "SampleMultipart.h"
#include "SamplePrintOnDemand.h"
#include "SampleService.h"

#include <QUuid>

#include <array>

namespace quillmoor::sample {

// The print-on-demand orders over `data.podOrders`, and the product image upload that stores its
// file in `data.files` and answers with its path.
namespace {

// The order matters: "advance" moves index i to i + 1, and create starts at index 0 or 1.
constexpr std::array kPodStatuses{"Order Generated", "Tracking ID Added", "Out for Delivery", "Delivered"};

// UTC with milliseconds, used for createdAt and updatedAt.
QString nowText() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

// Index of the order with this order number, -1 when there is none.
qsizetype findPrintOrder(const QJsonArray& orders, const QString& orderID) {
    // Compares the client-given "orderID", not the numeric "id" assigned at creation.
    for (qsizetype i = 0; i < orders.size(); ++i)
        if (orders.at(i).toObject().value(QStringLiteral("orderID")).toString() == orderID)
            return i;
    return -1;
}

Response notFound() { return Response::error(404, QStringLiteral("Order not found")); }

// Applies `change` to the order named by the first capture and answers with the changed order.
template <typename Change>
Response updateOrder(const QStringList& captures, Data& data, Change change) {
    // `Change` takes the order copy and answers a Response to refuse, or nullopt to accept. A
    // refusal returns before updatedAt and the replace, so nothing is stored.
    const qsizetype index = findPrintOrder(data.podOrders, captures.value(0));
    if (index < 0)
        return notFound();
    QJsonObject order = data.podOrders.at(index).toObject();
    if (std::optional<Response> refused = change(order))
        return *refused;
    order.insert(QStringLiteral("updatedAt"), nowText());
    data.podOrders.replace(index, order);
    return Response::json(makePrintOnDemandSingleReply(order));
}

// A text entry of a JSON body; absent or not text gives "".
QString text(const QJsonObject& body, const char* key) { return body.value(QLatin1String(key)).toString(); }

}  // namespace

void registerPrintOnDemandRoutes(SampleService& service) {
    service.route("GET", QStringLiteral("/api/printondemand"), [](const Request&, const QStringList&, Data& data) {
        return listReply(data, QStringLiteral("printondemand"), makePrintOnDemandListReply(data.podOrders));
    });

    service.route("POST", QStringLiteral("/api/printondemand/create"),
                  [](const Request& request, const QStringList&, Data& data) {
                      const QJsonObject body = request.jsonBody();
                      // A missing orderID or userName is answered 400 first, then a duplicate
                      // orderID 409.
                      const QString orderID = text(body, "orderID");
                      if (orderID.isEmpty() || text(body, "userName").isEmpty())
                          return Response::error(400, QStringLiteral("orderID and userName are required"));
                      if (findPrintOrder(data.podOrders, orderID) >= 0)
                          return Response::error(409, QStringLiteral("Order ID already exists"));
                      const QString now = nowText();
                      // An order created with its courier and tracking number starts at "Tracking ID
                      // Added", as the add form tells the administrator.
                      const bool tracked = !text(body, "trackingNumber").trimmed().isEmpty() &&
                                           !text(body, "courierName").trimmed().isEmpty();
                      QJsonObject order{
                          {QStringLiteral("id"), QString::number(data.nextId++)},
                          {QStringLiteral("orderID"), orderID},
                          {QStringLiteral("userName"), text(body, "userName")},
                          {QStringLiteral("email"), text(body, "email")},
                          {QStringLiteral("itemType"), text(body, "itemType")},
                          {QStringLiteral("notes"), text(body, "notes")},
                          {QStringLiteral("price"), text(body, "price")},
                          {QStringLiteral("shippingCharge"), text(body, "shipping_charge")},
                          {QStringLiteral("trackingNumber"), text(body, "trackingNumber")},
                          {QStringLiteral("courierName"), text(body, "courierName")},
                          {QStringLiteral("imageURL"), text(body, "imageURL")},
                          {QStringLiteral("status"), QLatin1String(tracked ? kPodStatuses[1] : kPodStatuses[0])},
                          {QStringLiteral("estimatedDelivery"),
                           QDateTime::currentDateTimeUtc().addDays(7).toString(Qt::ISODate)},
                          {QStringLiteral("createdAt"), now},
                          {QStringLiteral("updatedAt"), now},
                      };
                      data.podOrders.prepend(order);  // newest first, as the list is kept
                      return Response::json(makePrintOnDemandSingleReply(order), 201);
                  });

    service.route("PUT", QStringLiteral("/api/printondemand/update/{}/tracking"),
                  [](const Request& request, const QStringList& captures, Data& data) {
                      const QJsonObject body = request.jsonBody();
                      // `body` is captured by reference, which holds because updateOrder runs the
                      // callback before this handler returns.
                      return updateOrder(captures, data, [&](QJsonObject& order) -> std::optional<Response> {
                          // Both fields are overwritten even when absent, so a body without them
                          // clears the tracking.
                          order.insert(QStringLiteral("trackingNumber"), text(body, "trackingNumber"));
                          order.insert(QStringLiteral("courierName"), text(body, "courierName"));
                          // Only "Order Generated" moves to "Tracking ID Added". Later statuses
                          // are kept.
                          if (order.value(QStringLiteral("status")).toString() == QLatin1String(kPodStatuses[0]))
                              order.insert(QStringLiteral("status"), QLatin1String(kPodStatuses[1]));
                          return std::nullopt;
                      });
                  });

    service.route("PUT", QStringLiteral("/api/printondemand/update/{}/advance"),
                  [](const Request&, const QStringList& captures, Data& data) {
                      return updateOrder(captures, data, [](QJsonObject& order) -> std::optional<Response> {
                          const QString status = order.value(QStringLiteral("status")).toString();
                          // Stops one short of the end: "Out for Delivery" (index 2) becomes
                          // "Delivered" (index 3).
                          for (size_t i = 0; i + 1 < kPodStatuses.size(); ++i) {
                              if (status == QLatin1String(kPodStatuses[i])) {
                                  order.insert(QStringLiteral("status"), QLatin1String(kPodStatuses[i + 1]));
                                  return std::nullopt;
                              }
                          }
                          // "Delivered" is the only status the loop skips without a match, and it
                          // is refused.
                          if (status == QLatin1String(kPodStatuses.back()))
                              return Response::error(400, QStringLiteral("Order is already delivered"));
                          // A status outside the list, such as one set by hand in the data, jumps
                          // to "Tracking ID Added".
                          order.insert(QStringLiteral("status"), QLatin1String(kPodStatuses[1]));
                          return std::nullopt;
                      });
                  });

    service.route("PUT", QStringLiteral("/api/printondemand/update/{}/status"),
                  [](const Request& request, const QStringList& captures, Data& data) {
                      // Read before the lookup and matched exactly, case included. Any of the four
                      // may be set, moving back as well as forward.
                      const QString status = text(request.jsonBody(), "status");
                      return updateOrder(captures, data, [&](QJsonObject& order) -> std::optional<Response> {
                          for (const char* known : kPodStatuses) {
                              if (status == QLatin1String(known)) {
                                  order.insert(QStringLiteral("status"), status);
                                  return std::nullopt;
                              }
                          }
                          return Response::error(400, QStringLiteral("Invalid status"));
                      });
                  });

    service.route("PUT", QStringLiteral("/api/printondemand/update/{}/details"),
                  [](const Request& request, const QStringList& captures, Data& data) {
                      const QJsonObject body = request.jsonBody();
                      return updateOrder(captures, data, [&](QJsonObject& order) -> std::optional<Response> {
                          const QString delivery = text(body, "estimatedDelivery");
                          // An empty value keeps the stored date. A non-empty one must parse as
                          // ISO or the whole change is refused.
                          if (!delivery.isEmpty() && !QDateTime::fromString(delivery, Qt::ISODate).isValid())
                              return Response::error(400, QStringLiteral("Invalid estimatedDelivery"));
                          // These fields are always overwritten, and an absent one becomes "".
                          // Tracking, courier, status and imageURL are left alone.
                          order.insert(QStringLiteral("userName"), text(body, "userName"));
                          order.insert(QStringLiteral("email"), text(body, "email"));
                          order.insert(QStringLiteral("itemType"), text(body, "itemType"));
                          order.insert(QStringLiteral("notes"), text(body, "notes"));
                          order.insert(QStringLiteral("price"), text(body, "price"));
                          order.insert(QStringLiteral("shippingCharge"), text(body, "shipping_charge"));
                          if (!delivery.isEmpty())
                              order.insert(QStringLiteral("estimatedDelivery"), delivery);
                          return std::nullopt;
                      });
                  });

    // Site root + "/upload": one part named "files"; the answer names the stored file's path.
    service.route("POST", QStringLiteral("/upload"), [](const Request& request, const QStringList&, Data& data) {
        const auto parts = parseMultipart(request.header("Content-Type"), request.body);
        if (!parts)
            return Response::error(400, QStringLiteral("Malformed multipart body"));
        QJsonArray paths;
        for (const MultipartPart& part : *parts) {
            // Parts with other names are skipped, and several "files" parts are each stored and
            // listed.
            if (part.name != QLatin1String("files"))
                continue;
            // Only an exact "image/png" gets ".png". Everything else, an empty type included, is
            // named ".jpg".
            const QString extension = part.contentType == "image/png" ? QStringLiteral(".png") : QStringLiteral(".jpg");
            // Unlike the items upload, this path and the answer both carry the leading "/".
            const QString path = QStringLiteral("/uploads/pod/") +
                                 QUuid::createUuid().toString(QUuid::WithoutBraces) + extension;
            data.files.insert(path, part.bytes);
            data.fileTypes.insert(path, part.contentType.isEmpty() ? QByteArray("application/octet-stream")
                                                                   : part.contentType);
            paths.append(path);
        }
        // Also reached when the body parsed but had no "files" part.
        if (paths.isEmpty())
            return Response::error(400, QStringLiteral("No files uploaded"));
        return Response::json(QJsonObject{{QStringLiteral("files"), paths}});
    });
}

}  // namespace quillmoor::sample
