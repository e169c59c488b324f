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

void setSink(Sink sink, void* context) {
    QMutexLocker lock(&g_mutex);
    g_sink = sink;
    g_context = context;
}

}  // namespace quillmoor::log
