#pragma once
// The service's JSON writer: compact JSON, byte for byte as QJsonDocument::toJson(Compact) writes
// it, in a fraction of the time (Qt's writer takes most of a second for a 10 MB order list).

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace quillmoor::sample {

QByteArray compactJson(const QJsonObject& object);
QByteArray compactJson(const QJsonArray& array);
// The same into `out`, which is emptied first and keeps its room: a buffer written again and again
// reuses pages already mapped (a fresh 10 MB buffer costs thousands of page faults).
void writeCompactJson(QByteArray& out, const QJsonObject& object);
void writeCompactJson(QByteArray& out, const QJsonArray& array);

}  // namespace quillmoor::sample
