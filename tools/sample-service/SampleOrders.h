#pragma once
// Built-in sample portrait orders in the service's wire form (one element of the "Orders" array of
// the GET /api/orders reply each). Fictional and deterministic: the same `now` gives the same data.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace quillmoor::sample {

// A few hundred orders started over the two years before `now`, newest first, with 1–3 items each.
// Every order status, item status, art style and background style occurs; some items carry artwork
// links, most carry pet photo links. "User_ID" and "Artist_ID" name customers and artists of
// makeSampleUsers(now) ("Artist_ID" 0: no artist yet). Image links are `siteRoot` followed by a path such as
// "/uploads/sample/pet-001.jpg" (an empty `siteRoot` leaves the bare paths).
QJsonArray makeSampleOrders(const QDateTime& now, const QString& siteRoot = QString());
// `base` repeated until there are `count` orders, each with fresh numbers ("ID" 100000 + i,
// "Order_ID" "QM-<100000 + i>"): the order list of a large shop.
QJsonArray repeatOrders(const QJsonArray& base, int count);

// The list reply the client decodes: { "Orders": orders }.
QJsonObject makeOrderListReply(const QJsonArray& orders);

// Every image path ("/uploads/sample/…") that makeSampleOrders may link, so the service can serve
// a placeholder picture for each.
QStringList sampleOrderImagePaths();

}  // namespace quillmoor::sample
