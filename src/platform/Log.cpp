#include "platform/Log.h"

#include <QMutex>

#include <cstdio>

namespace quillmoor::log {

namespace {
QMutex g_mutex;
Sink g_sink = nullptr;
void* g_context = nullptr;
}  // namespace

void line(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QMutexLocker lock(&g_mutex);
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (g_sink)
        g_sink(text, g_context);
}

void lines(const QStringList& texts) {
    if (texts.isEmpty())
        return;
    QByteArray utf8;
    for (const QString& text : texts) {
        utf8 += text.toUtf8();
        utf8 += '\n';
    }
    QMutexLocker lock(&g_mutex);
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fflush(stdout);
    if (g_sink)
        for (const QString& text : texts)
            g_sink(text, g_context);
}

void block(const QByteArray& utf8Lines) {
    if (utf8Lines.isEmpty())
        return;
    QMutexLocker lock(&g_mutex);
    std::fwrite(utf8Lines.constData(), 1, size_t(utf8Lines.size()), stdout);
    std::fflush(stdout);
    if (!g_sink)
        return;
    qsizetype start = 0;
    while (start < utf8Lines.size()) {
        qsizetype end = utf8Lines.indexOf('\n', start);
        if (end < 0)
            end = utf8Lines.size();
        g_sink(QString::fromUtf8(utf8Lines.constData() + start, end - start), g_context);
        start = end + 1;
    }
}

void utf8Line(QByteArrayView head, QByteArrayView rest) {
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
