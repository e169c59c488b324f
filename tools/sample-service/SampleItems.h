#pragma once
// Built-in catalogue items of the sample service, in the service's wire form.

#include <QJsonArray>
#include <QString>

namespace quillmoor::sample {

// Two dozen fictional downloadable items: prices and discounts as JSON numbers (whole and
// fractional), image addresses under `siteRoot` + "/uploads/sample/", some items without a
// download address ("Url" null or missing), one with an empty one, some without "item_ID".
// Deterministic.
QJsonArray makeSampleItems(const QString& siteRoot);

// `base` repeated until there are `count` items, each with a fresh "id" (100000 + i); the copies
// after the first carry their copy's number after the name ("Cat Mug 2"): the catalogue of a large
// shop.
QJsonArray repeatItems(const QJsonArray& base, int count);

// The reply of GET "/api/Items": the bare JSON array of items (no envelope).
QJsonArray makeItemListReply(const QJsonArray& items);

}  // namespace quillmoor::sample
