// The log's redaction rule, on any bytes:
//  - it never crashes, and copies only when it hides something (the copy then holds "<redacted>");
//  - what it leaves has nothing more to hide (a second pass changes nothing);
//  - UTF-8 stays UTF-8;
//  - a JSON object or array stays JSON of the same shape, with every secret value gone
//    (RedactionOracle.h);
//  - the same bytes, read as a choice of a shape of secret planted in neutral text (folded header
//    lines, values on the next line, other line breaks, notations, names in their forms, the
//    secret the program knows however it is encoded or split, in encodings over encodings too,
//    ordinary texts; a known value that holds encodings of its own, known while its text is read),
//    lose every secret and keep every ordinary text (RedactionShapes.h).
#include "FuzzSupport.h"
#include "RedactionOracle.h"
#include "RedactionShapes.h"
#include "platform/KnownSecrets.h"
#include "platform/LogRedaction.h"

#include <QJsonDocument>

#include <vector>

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
    if (!planted.remember.isEmpty())
        platform::rememberSecret(QByteArrayView(planted.remember));
    const std::optional<QByteArray> out = log::redacted(planted.text);
    checkAnyText(planted.text, out);
    const QByteArray written = out.value_or(planted.text);
    if (!planted.expected.isEmpty()) {
        fuzz::require(written == planted.expected, "a known value in encodings over encodings goes, and only it",
                      QString::fromUtf8(planted.text) + u"\n→\n" + QString::fromUtf8(written));
    } else if (planted.secret) {
        // The digits of a shape's own percent-encodings ("p%61ssword", "%253D"), JSON escapes
        // ("\u2028") and HTML references ("&#61;") are no secret's.
        std::vector<bool> encoding(size_t(written.size()), false);
        const auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
        for (qsizetype i = 0; i < written.size(); ++i) {
            qsizetype end = i;
            if (written[i] == '%' && i + 2 < written.size() && isHex(written[i + 1]) && isHex(written[i + 2])) {
                end = i + 3;  // and, while what it stands for is "%", the next two ("%253D")
                for (bool percent = written.mid(i + 1, 2) == "25"; percent && end + 1 < written.size() &&
                                                                   isHex(written[end]) && isHex(written[end + 1]);
                     end += 2)
                    percent = written.mid(end, 2) == "25";
            } else if (written[i] == '\\' && i + 1 < written.size() && written[i + 1] == 'u') {
                end = std::min(i + 6, written.size());
            } else if (written[i] == '&' && i + 1 < written.size() && written[i + 1] == '#') {
                end = i + 2;
                while (end < written.size() && (isHex(written[end]) || written[end] == 'x'))
                    ++end;
            }
            for (qsizetype k = i; k < end; ++k)
                encoding[size_t(k)] = true;
        }
        bool left = false;
        for (qsizetype i = 0; i < written.size() && !left; ++i)
            left = written[i] >= '0' && written[i] <= '9' && !encoding[size_t(i)];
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
        platform::rememberSecret(QByteArrayView(fuzz::kKnownSigns));
        return true;
    }();
    (void)known;
    checkPlanted(data, size);
    if (const fuzz::PlantedText planted = fuzz::plantedShape(data, size); !planted.remember.isEmpty()) {
        // The value this text was read with is known no longer.
        platform::forgetSecretsForTests();
        platform::rememberSecret(QByteArrayView(fuzz::kKnownSecret));
        platform::rememberSecret(QByteArrayView(fuzz::kKnownSigns));
    }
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
