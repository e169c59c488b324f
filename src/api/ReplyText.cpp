/*
 * Turns reply bytes into text, picks a server message out of a JSON failure body, and writes a map
 * of texts as a compact JSON object; the three functions share no state.
 */
#include "api/ReplyText.h"

#include "records/Json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace quillmoor::replies {

std::optional<QString> utf8Text(const QByteArray& bytes) {
    // Stateless means every call decodes its bytes as a whole, so a UTF-8 sequence cut off at the
    // end sets hasError and the text is refused.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString serverMessage(const QByteArray& body, std::string_view key) {
    try {
        JsonDocument document(body);
        const JsonObject object = document.root().toObject();
        bool allTexts = true;
        std::optional<QString> message;
        // A single member that is not a text, even one beside a valid `key`, refuses the message:
        // {"message":"x","code":3} gives "Unknown error".
        object.forEach([&](std::string_view name, const JsonValue& value) {
            if (!value.isString())
                allTexts = false;
            else if (name == key)
                message = value.toString();
        });
        if (allTexts && message)
            return *message;
    } catch (const JsonError&) {
    }
    return QStringLiteral("Unknown error");
}

QByteArray encodeTextObject(const QMap<QString, QString>& fields) {
    QJsonObject object;
    // QMap runs in key order, so equal maps always give the same bytes.
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace quillmoor::replies
