// The sign-in reply and its redaction for the log.
//  - LoginResponse::decode reads the reply or throws JsonError, nothing else.
//  - redactSecrets: for a reply that is a JSON object or array, the redacted text is JSON of the same
//    shape in which every value under a secret key name, at any depth, is the text "<redacted>"
//    and everything else is unchanged; so no secret value survives.
#include "FuzzSupport.h"
#include "api/LoginAPIService.h"
#include "records/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

QJsonValue expectedRedaction(const QJsonValue& value) {
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = quillmoor::LoginAPIService::isSecretName(it.key()) ? QJsonValue(QStringLiteral("<redacted>"))
                                                                            : expectedRedaction(it.value());
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = expectedRedaction(*it);
        return array;
    }
    return value;
}

QJsonValue rootOf(const QJsonDocument& document) {
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillmoor;
    const QByteArray body = fuzz::bytes(data, size);
    try {
        (void)LoginResponse::decode(body);
    } catch (const JsonError&) {
    }

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(body);
    if (utf8.hasError())
        return 0;  // only UTF-8 replies are logged
    const QString redacted = LoginAPIService::redactSecrets(text);

    QJsonParseError error;
    const QJsonDocument original = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || (!original.isObject() && !original.isArray()))
        return 0;
    QJsonParseError redactedError;
    const QJsonDocument after = QJsonDocument::fromJson(redacted.toUtf8(), &redactedError);
    fuzz::require(redactedError.error == QJsonParseError::NoError, "JSON stays JSON", redacted);
    fuzz::require(rootOf(after) == expectedRedaction(rootOf(original)),
                  "every secret value, and only those, is redacted", redacted);
    return 0;
}
