#pragma once
// The order and item status calls: one PUT with a small JSON body under the API base, run through
// the background upload session, its reply decoded, and a local notice of the outcome.
//
//   putOrderActive(orderID, artistID)            PUT /order/active/<orderID>        {"artist_id"}
//   putOrderComplete(orderID, endDate, links)    PUT /order/complete/<orderID>      {"end_date", "item_urls"}
//   putOrderCancel(orderID, endDate)             PUT /order/cancel/<orderID>        {"end_date"}
//   putItemActive(itemID, orderID, artistID)     PUT /order/item/active/<itemID>    {"order_id", "artist_id"}
//   putItemOngoing(itemID, orderID)              PUT /order/item/ongoing/<itemID>   {"order_id"}
//   putItemCancel(itemID, orderID, endDate)      PUT /order/item/cancel/<itemID>    {"order_id", "end_date"}
//
// Completing an item has no call of its own: the order workflow calls sendItemStatusUpdate with
// StatusPath{"/order/item/complete/", itemID}.
//
// Identifiers are percent-encoded as one path segment on the wire; an empty identifier, "." or ".."
// fails with OrderAPIError::invalidURL before anything is logged, sent or notified, as does a
// site root that is neither https nor plain http to this computer. The log line, the notice
// identifiers and the labels show the identifier as it is.
//
// Outcome: a decodable reply with a 2xx status returns the reply record and posts the notice
// "✅ Order updated" (identifier "order-" + dashed path). Any other outcome posts the failure notice
// "Order update failed" (identifier "order-fail-" + dashed path; it raises the badge) and throws:
// the session's BackgroundSessionError, the transport error, or OrderAPIError::decodingError.
// The dashed path is the path with every "/" replaced by "-" ("/order/item/ongoing/17" gives
// "order--order-item-ongoing-17").

#include "api/OrderStatusAPIReplies.h"
#include "api/ServiceConfig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace quillmoor {

class BackgroundSessionManager;
class UploadNotificationManager;

// A status path: a fixed prefix ("/order/item/ongoing/") followed by one identifier.
struct StatusPath {
    QString prefix;
    QString identifier;

    // Prefix and identifier as they stand, for logs, labels and notice identifiers.
    QString text() const { return prefix + identifier; }
    // Prefix and the identifier encoded as one path segment; nullopt for "", "." and "..".
    std::optional<QString> encoded() const;
    // text() with every "/" replaced by "-".
    QString dashed() const;
};

// One artwork link of "item_urls": "img_url" and, when known, "file_url".
using ArtworkLink = QMap<QString, QString>;
using ArtworkLinks = QList<ArtworkLink>;

class OrderStatusAPI {
public:
    // The shared configuration, upload session and notice manager.
    OrderStatusAPI();
    // Null collaborators stand for the shared instances.
    explicit OrderStatusAPI(ServiceConfig config, BackgroundSessionManager* session = nullptr,
                            UploadNotificationManager* notices = nullptr);

    QCoro::Task<OrderStatusResponse> putOrderActive(QString orderID, qint64 artistID) const;
    QCoro::Task<OrderStatusResponse> putOrderComplete(QString orderID, QString endDate, ArtworkLinks itemURLs) const;
    QCoro::Task<OrderStatusResponse> putOrderCancel(QString orderID, QString endDate) const;
    QCoro::Task<ItemStatusResponse> putItemActive(QString itemID, QString orderID, qint64 artistID) const;
    QCoro::Task<ItemStatusResponse> putItemOngoing(QString itemID, QString orderID) const;
    QCoro::Task<ItemStatusResponse> putItemCancel(QString itemID, QString orderID, QString endDate) const;

    QCoro::Task<OrderStatusResponse> sendOrderStatusUpdate(StatusPath path, QJsonObject body, QString label) const;
    QCoro::Task<ItemStatusResponse> sendItemStatusUpdate(StatusPath path, QJsonObject body, QString label) const;

    // The JSON array form of an artwork link list.
    static QJsonArray linksToJson(const ArtworkLinks& links);
    // The user-facing text of an error thrown by these calls (or by anything else).
    static QString describe(std::exception_ptr error);

private:
    template <typename Record>
    static QCoro::Task<Record> send(OrderStatusAPI api, StatusPath path, QJsonObject body, QString label);
    void notifySuccess(const StatusPath& path, const QString& label) const;
    void notifyFailure(const StatusPath& path, const QString& label, const QString& description) const;

    ServiceConfig m_config;
    BackgroundSessionManager* m_session;
    UploadNotificationManager* m_notices;
};

}  // namespace quillmoor
