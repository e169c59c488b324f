#include "platform/Log.h"

#include "platform/LogRedaction.h"
#include "platform/ThreadPriority.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace quillmoor::log {

namespace {

// What one call logged, kept as it was given (texts are shared, never copied) until it is written.
struct Entry {
    enum class Kind { Line, Lines, Block, Utf8Line };
    Kind kind = Kind::Line;
    QString text;
    QStringList texts;
    QByteArray head;  // a block's lines, or the head of an UTF-8 line
    QByteArray rest;

    qsizetype bytes() const { return text.size() * 2 + head.size() + rest.size() + texts.size() * 64; }
};

void writeOut(QByteArrayView bytes) {
    // An empty part may have no data at all (a null pointer, which fwrite must not be given).
    if (!bytes.isEmpty())
        std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
}

// Standard output as one stream of lines: a known secret split over two of them goes from both.
LineJoin& output() {
    static LineJoin* const join = new LineJoin;  // never destroyed: lines may be written at exit
    return *join;
}

// Each line passes the redaction rule (LogRedaction.h) before it is written, and the sink (when one
// is given) sees what was written.
void writeLine(const QString& text, Sink sink, void* context) {
    QByteArray utf8 = text.toUtf8();
    const std::optional<QByteArray> hidden = output().redacted(utf8);
    if (hidden)
        utf8 = *hidden;
    writeOut(utf8);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (sink)
        sink(hidden ? QString::fromUtf8(utf8) : text, context);
}

void writeLines(const QStringList& texts, Sink sink, void* context) {
    if (texts.isEmpty())
        return;
    QByteArray utf8;
    QStringList shown = texts;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QByteArray one = texts[i].toUtf8();
        if (const std::optional<QByteArray> hidden = output().redacted(one)) {
            utf8 += *hidden;
            shown[i] = QString::fromUtf8(*hidden);
        } else {
            utf8 += one;
        }
        utf8 += '\n';
    }
    writeOut(utf8);
    std::fflush(stdout);
    if (sink)
        for (const QString& text : std::as_const(shown))
            sink(text, context);
}

void writeBlock(const QByteArray& utf8Lines, Sink sink, void* context) {
    if (utf8Lines.isEmpty())
        return;
    // Judged as a whole, never line by line: a JSON value whose text holds a raw line break is still
    // one value, and what follows the break still its members. Copied only when something goes.
    const std::optional<QByteArray> hidden = output().redacted(utf8Lines);
    const QByteArray& written = hidden ? *hidden : utf8Lines;
    writeOut(written);
    std::fflush(stdout);
    if (!sink)
        return;
    qsizetype start = 0;
    while (start < written.size()) {
        qsizetype end = written.indexOf('\n', start);
        if (end < 0)
            end = written.size();
        sink(QString::fromUtf8(written.constData() + start, end - start), context);
        start = end + 1;
    }
}

void writeUtf8Line(QByteArrayView head, QByteArrayView rest, Sink sink, void* context) {
    // A body of megabytes is scanned once and copied only when something in it must go.
    // The head is a label, no line of the stream: a secret split over the line before and this
    // one's body is joined across it.
    const std::optional<QByteArray> hiddenHead = redacted(head);
    const std::optional<QByteArray> hiddenRest = output().redacted(rest);
    if (hiddenHead)
        head = *hiddenHead;
    if (hiddenRest)
        rest = *hiddenRest;
    writeOut(head);
    writeOut(rest);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (sink)
        sink(QString::fromUtf8(head) + QString::fromUtf8(rest), context);
}

void write(const Entry& entry, Sink sink, void* context) {
    switch (entry.kind) {
    case Entry::Kind::Line: writeLine(entry.text, sink, context); break;
    case Entry::Kind::Lines: writeLines(entry.texts, sink, context); break;
    case Entry::Kind::Block: writeBlock(entry.head, sink, context); break;
    case Entry::Kind::Utf8Line: writeUtf8Line(entry.head, entry.rest, sink, context); break;
    }
}

// The queue of lines and the thread that writes them. Made on the first line and never destroyed
// (a destructor may still log while the program ends); at exit it writes what is queued and stops,
// and later lines are written by their callers.
class Writer {
public:
    static Writer& instance() {
        static Writer* const writer = new Writer;
        return *writer;
    }

    void submit(Entry entry) {
        std::unique_lock lock(m_mutex);
        if (m_sink || m_stopped) {
            // In order after what is queued, on the caller's thread.
            waitDrained(lock);
            write(entry, m_sink, m_context);
            return;
        }
        // A standard output that does not keep up holds the callers at some point, not the memory.
        m_drained.wait(lock, [this] { return m_queuedBytes < kMostQueuedBytes; });
        m_queuedBytes += entry.bytes();
        m_queue.push_back(std::move(entry));
        ++m_submitted;
        m_wake.notify_one();
    }

    void flush() {
        std::unique_lock lock(m_mutex);
        const quint64 target = m_submitted;
        m_drained.wait(lock, [&] { return m_written >= target; });
    }

    void setSink(Sink sink, void* context) {
        std::unique_lock lock(m_mutex);
        waitDrained(lock);
        m_sink = sink;
        m_context = context;
    }

private:
    static constexpr qsizetype kMostQueuedBytes = 64 * 1024 * 1024;

    Writer() : m_thread([this] { run(); }) {
        pthread_setname_np(m_thread.native_handle(), "log writer");
        std::atexit([] { instance().stop(); });
    }

    void waitDrained(std::unique_lock<std::mutex>& lock) {
        m_drained.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }

    void run() {
        // Behind the threads that do the program's work when they share a core: checking a long body
        // takes milliseconds, and nothing waits for it.
        platform::runBehindTheWindow();
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
            if (m_queue.empty())
                return;
            std::deque<Entry> taken;
            taken.swap(m_queue);
            qsizetype takenBytes = 0;
            for (const Entry& entry : taken)
                takenBytes += entry.bytes();
            m_busy = true;
            lock.unlock();
            for (const Entry& entry : taken)
                write(entry, nullptr, nullptr);
            // The texts are let go here, off the callers' threads (a long body may be the last reference).
            const quint64 count = taken.size();
            taken.clear();
            lock.lock();
            m_busy = false;
            m_written += count;
            m_queuedBytes -= takenBytes;
            m_drained.notify_all();
        }
    }

    void stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<Entry> m_queue;
    qsizetype m_queuedBytes = 0;
    quint64 m_submitted = 0;
    quint64 m_written = 0;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_stopped = false;
    Sink m_sink = nullptr;
    void* m_context = nullptr;
    std::thread m_thread;
};

}  // namespace

void line(const QString& text) {
    Entry entry;
    entry.text = text;
    Writer::instance().submit(std::move(entry));
}

void lines(const QStringList& texts) {
    if (texts.isEmpty())
        return;
    Entry entry;
    entry.kind = Entry::Kind::Lines;
    entry.texts = texts;
    Writer::instance().submit(std::move(entry));
}

void block(const QByteArray& utf8Lines) {
    if (utf8Lines.isEmpty())
        return;
    Entry entry;
    entry.kind = Entry::Kind::Block;
    entry.head = utf8Lines;
    Writer::instance().submit(std::move(entry));
}

void utf8Line(const QByteArray& head, const QByteArray& rest) {
    Entry entry;
    entry.kind = Entry::Kind::Utf8Line;
    entry.head = head;
    entry.rest = rest;
    Writer::instance().submit(std::move(entry));
}

void flush() { Writer::instance().flush(); }

void setSink(Sink sink, void* context) { Writer::instance().setSink(sink, context); }

}  // namespace quillmoor::log
