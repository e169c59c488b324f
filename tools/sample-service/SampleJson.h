#pragma once
// The service's JSON writer: compact JSON, byte for byte as QJsonDocument::toJson(Compact) writes
// it, in a fraction of the time (Qt's writer takes most of a second for a 10 MB order list).

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace quillmoor::sample {

// `sizeHint`: the room to reserve (the size of an earlier write of the same list, say). QByteArray's
// appends grow it geometrically, but every move of a large text costs fresh pages.
QByteArray compactJson(const QJsonObject& object, qsizetype sizeHint = 0);
QByteArray compactJson(const QJsonArray& array, qsizetype sizeHint = 0);

}  // namespace quillmoor::sample
