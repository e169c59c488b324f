#pragma once
// Built-in print-on-demand orders of the sample service, in the service's wire form.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace quillmoor::sample {

// Four dozen fictional orders created over the seven months before `now`, newest first: every
// status, every item type (plus two custom texts), tracking data from "Tracking ID Added" on,
// some without e-mail, notes or product image. Deterministic for a given `now` and `siteRoot`;
// dates are UTC RFC 3339 texts, some with and some without fractional seconds; prices are texts.
QJsonArray makeSamplePrintOnDemandOrders(const QDateTime& now, const QString& siteRoot);

// `base` repeated until there are `count` orders, each with fresh identifiers ("id" a 24-digit
// hexadecimal text, "orderID" "POD-<100000 + i>"): the print-on-demand list of a large shop.
QJsonArray repeatPrintOnDemandOrders(const QJsonArray& base, int count);

// The reply of GET "/api/printondemand": {"success": true, "data": [order, …]}.
QJsonObject makePrintOnDemandListReply(const QJsonArray& orders);

// The reply of the create and update calls: {"success": true, "data": order}.
QJsonObject makePrintOnDemandSingleReply(const QJsonObject& order);

}  // namespace quillmoor::sample
