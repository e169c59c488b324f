#include "platform/Log.h"

#include "platform/LogRedaction.h"

#include <QMutex>

#include <cstdio>

namespace quillmoor::log {

namespace {
QMutex g_mutex;
Sink g_sink = nullptr;
void* g_context = nullptr;
}  // namespace

// Each line passes the redaction rule (LogRedaction.h) before it is written, and the sink sees what
// was written.

void line(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    const std::optional<QByteArray> hidden = redacted(utf8);
    if (hidden)
        utf8 = *hidden;
    QMutexLocker lock(&g_mutex);
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (g_sink)
        g_sink(hidden ? QString::fromUtf8(utf8) : text, g_context);
}

void lines(const QStringList& texts) {
    if (texts.isEmpty())
        return;
    QByteArray utf8;
    QStringList shown = texts;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QByteArray one = texts[i].toUtf8();
        if (const std::optional<QByteArray> hidden = redacted(one)) {
            utf8 += *hidden;
            shown[i] = QString::fromUtf8(*hidden);
        } else {
            utf8 += one;
        }
        utf8 += '\n';
    }
    QMutexLocker lock(&g_mutex);
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fflush(stdout);
    if (g_sink)
        for (const QString& text : std::as_const(shown))
            g_sink(text, g_context);
}

void block(const QByteArray& utf8Lines) {
    if (utf8Lines.isEmpty())
        return;
    // Line by line: a quote left open on one line never reaches into the next. Copied only from the
    // first line that needs hiding on.
    QByteArray changed;
    qsizetype copied = 0;
    for (qsizetype start = 0; start < utf8Lines.size();) {
        qsizetype end = utf8Lines.indexOf('\n', start);
        if (end < 0)
            end = utf8Lines.size();
        if (const std::optional<QByteArray> hidden = redacted(QByteArrayView(utf8Lines).sliced(start, end - start))) {
            if (changed.isNull())
                changed.reserve(utf8Lines.size() + 64);
            changed.append(utf8Lines.constData() + copied, start - copied);
            changed.append(*hidden);
            copied = end;
        }
        start = end + 1;
    }
    if (!changed.isNull())
        changed.append(utf8Lines.constData() + copied, utf8Lines.size() - copied);
    const QByteArray& written = changed.isNull() ? utf8Lines : changed;
    QMutexLocker lock(&g_mutex);
    std::fwrite(written.constData(), 1, size_t(written.size()), stdout);
    std::fflush(stdout);
    if (!g_sink)
        return;
    qsizetype start = 0;
    while (start < written.size()) {
        qsizetype end = written.indexOf('\n', start);
        if (end < 0)
            end = written.size();
        g_sink(QString::fromUtf8(written.constData() + start, end - start), g_context);
        start = end + 1;
    }
}

void utf8Line(QByteArrayView head, QByteArrayView rest) {
    // A body of megabytes is scanned once and copied only when something in it must go.
    const std::optional<QByteArray> hiddenHead = redacted(head);
    const std::optional<QByteArray> hiddenRest = redacted(rest);
    if (hiddenHead)
        head = *hiddenHead;
    if (hiddenRest)
        rest = *hiddenRest;
    QMutexLocker lock(&g_mutex);
    // An empty part may have no data at all (a null pointer, which fwrite must not be given).
    for (const QByteArrayView part : {head, rest})
        if (!part.isEmpty())
            std::fwrite(part.data(), 1, size_t(part.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (g_sink)
        g_sink(QString::fromUtf8(head) + QString::fromUtf8(rest), g_context);
}

void setSink(Sink sink, void* context) {
    QMutexLocker lock(&g_mutex);
    g_sink = sink;
    g_context = context;
}

}  // namespace quillmoor::log
