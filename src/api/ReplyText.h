#pragma once
// Reading and writing the small JSON texts the catalogue and print-on-demand calls exchange.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>
#include <string_view>

namespace quillmoor::replies {

// The whole text when the bytes are valid UTF-8, else nullopt.
std::optional<QString> utf8Text(const QByteArray& bytes);

// The `key` text of a failure reply that is a JSON object of texts only; else "Unknown error".
QString serverMessage(const QByteArray& body, std::string_view key);

// A JSON object of texts, compact.
QByteArray encodeTextObject(const QMap<QString, QString>& fields);

}  // namespace quillmoor::replies
