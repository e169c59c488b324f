// The log's redaction rule: a text is read once (LogRedactionReader.h), its edits ordered and applied.
// The secret names are in LogRedactionNames.cpp, the plain rules in LogRedactionPlain.cpp and the
// JSON reader in LogRedactionJson.cpp.
#include "platform/LogRedaction.h"

#include "platform/LogRedactionReader.h"
#include "platform/LogRedactionValues.h"

#include <algorithm>

namespace quillmoor::log {

namespace redaction {

void settle(Edits& edits) {
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.from != b.from ? a.from < b.from : a.to > b.to; });
    qsizetype end = 0;
    qsizetype kept = 0;
    for (Edit& edit : edits) {
        if (edit.from < end) {
            // Within the one before it: gone with it. Reaching past its end (a known value that
            // begins inside a hidden stretch): that one goes on to its end.
            if (edit.to > end)
                end = edits[size_t(kept - 1)].to = edit.to;
            continue;
        }
        end = edit.to;
        if (&edits[size_t(kept)] != &edit)
            edits[size_t(kept)] = std::move(edit);
        ++kept;
    }
    edits.resize(size_t(kept));
}

}  // namespace redaction

namespace {

std::optional<QByteArray> redactedJoined(QByteArrayView text, std::vector<redaction::OpenRest>* rests) {
    using namespace redaction;
    if (text.isEmpty())
        return std::nullopt;
    Edits edits;
    Shared shared;
    Redactor(text, edits, shared, 0).run();
    if (const SecretValues* values = SecretValues::current())
        values->find(text, edits, rests);
    if (edits.empty())
        return std::nullopt;
    settle(edits);
    QByteArray out;
    out.reserve(text.size() + qsizetype(edits.size()) * 12);
    qsizetype copied = 0;
    for (const Edit& edit : edits) {
        out.append(text.data() + copied, edit.from - copied);
        out.append(edit.with);
        copied = edit.to;
    }
    out.append(text.data() + copied, text.size() - copied);
    return out;
}

}  // namespace

std::optional<QByteArray> redacted(QByteArrayView text) { return redactedJoined(text, nullptr); }

std::optional<QByteArray> LineJoin::redacted(QByteArrayView text) {
    const std::lock_guard lock(m_mutex);
    return redactedJoined(text, &m_rests);
}

QString redactedText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (std::optional<QByteArray> out = redacted(utf8))
        return QString::fromUtf8(*out);
    return text;
}

}  // namespace quillmoor::log
