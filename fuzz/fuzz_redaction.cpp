// The log's redaction rule, on any bytes:
//  - it never crashes, and copies only when it hides something (the copy then holds "<redacted>");
//  - what it leaves has nothing more to hide (a second pass changes nothing);
//  - UTF-8 stays UTF-8;
//  - a JSON object or array stays JSON of the same shape, with every secret value gone
//    (RedactionOracle.h);
//  - the same bytes, read as a choice of a shape of secret planted in neutral text (folded header
//    lines, values on the next line, other line breaks, notations, names in their forms, the
//    secret the program knows however it is encoded or split, ordinary texts), lose every secret and
//    keep every ordinary text (RedactionShapes.h).
#include "FuzzSupport.h"
#include "RedactionOracle.h"
#include "RedactionShapes.h"
#include "platform/KnownSecrets.h"
#include "platform/LogRedaction.h"

#include <QJsonDocument>

namespace {

// The properties of any text: a copy only when something is hidden, and once is enough.
void checkAnyText(const QByteArray& text, const std::optional<QByteArray>& once) {
    using namespace quillmoor;
    if (!once)
        return;
    fuzz::require(*once != text && once->contains("<redacted>"), "a copy only when something is hidden",
                  QString::fromUtf8(*once));
    const std::optional<QByteArray> twice = log::redacted(*once);
    fuzz::require(!twice, "a second pass finds nothing more", QString::fromUtf8(twice.value_or(QByteArray())));
    if (QByteArrayView(text).isValidUtf8())
        fuzz::require(QByteArrayView(*once).isValidUtf8(), "UTF-8 stays UTF-8", QString::fromUtf8(*once));
}

void checkPlanted(const uint8_t* data, size_t size) {
    using namespace quillmoor;
    const fuzz::PlantedText planted = fuzz::plantedShape(data, size);
    const std::optional<QByteArray> out = log::redacted(planted.text);
    checkAnyText(planted.text, out);
    const QByteArray written = out.value_or(planted.text);
    if (planted.secret) {
        // The digits of a shape's own percent-encodings ("p%61ssword") and JSON escapes ("\u2028")
        // are no secret's.
        const auto digit = [&](qsizetype i) {
            const char c = written[i];
            bool encoding = (i >= 1 && written[i - 1] == '%') || (i >= 2 && written[i - 2] == '%');
            for (qsizetype k = 2; k <= 5 && !encoding; ++k)
                encoding = i >= k && written[i - k] == '\\' && written[i - k + 1] == 'u';
            return c >= '0' && c <= '9' && !encoding;
        };
        bool left = false;
        for (qsizetype i = 0; i < written.size() && !left; ++i)
            left = digit(i);
        fuzz::require(!left, "a planted secret is hidden", QString::fromUtf8(planted.text) + u"\n→\n" + QString::fromUtf8(written));
    } else if (planted.mustGo.isEmpty()) {
        fuzz::require(!out, "a planted ordinary text stays", QString::fromUtf8(planted.text) + u"\n→\n" + QString::fromUtf8(written));
    }
    for (const QByteArray& form : planted.mustGo)
        fuzz::require(!written.contains(form), "a planted secret is hidden in the form it was written",
                      QString::fromUtf8(planted.text) + u"\n→\n" + QString::fromUtf8(written));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillmoor;
    static const bool known = [] {
        platform::rememberSecret(QByteArrayView(fuzz::kKnownSecret));
        return true;
    }();
    (void)known;
    checkPlanted(data, size);
    const QByteArray text = fuzz::bytes(data, size);
    const std::optional<QByteArray> once = log::redacted(text);
    if (!once)
        return 0;
    checkAnyText(text, once);

    QJsonParseError error;
    const QJsonDocument before = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || (!before.isObject() && !before.isArray()))
        return 0;
    QJsonParseError afterError;
    const QJsonDocument after = QJsonDocument::fromJson(*once, &afterError);
    fuzz::require(afterError.error == QJsonParseError::NoError, "JSON stays JSON", QString::fromUtf8(*once));
    const auto root = [](const QJsonDocument& d) { return d.isObject() ? QJsonValue(d.object()) : QJsonValue(d.array()); };
    const QString problem = fuzz::redactionProblem(root(before), root(after));
    fuzz::require(problem.isEmpty(), "every secret value is redacted, and the rest kept", problem + u'\n' + QString::fromUtf8(*once));
    return 0;
}
