// The sign-in reply and its redaction for the log.
//  - LoginResponse::decode reads the reply or throws JsonError, nothing else.
//  - redactSecrets (the log's own rule): for a reply that is a JSON object or array, the redacted
//    text is JSON of the same shape in which every value under a secret name, at any depth, is the
//    text "<redacted>" and nothing else changed but for secrets inside texts (RedactionOracle.h).
#include "FuzzSupport.h"
#include "RedactionOracle.h"
#include "api/LoginAPIService.h"
#include "records/Json.h"

#include <QJsonDocument>
#include <QStringDecoder>

namespace {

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
    const QString problem = fuzz::redactionProblem(rootOf(original), rootOf(after));
    fuzz::require(problem.isEmpty(), "every secret value is redacted, and the rest kept", problem + u'\n' + redacted);
    return 0;
}
