#include "platform/Log.h"

#include "platform/LogRedaction.h"
#include "platform/ThreadPriority.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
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

// How a text of the stream is written: a label before it (already redacted on its own, no part of
// the stream), a line feed after it or not (a block's lines end in their own), and whether the sink
// sees it as one line or each of its lines.
struct Piece {
    QByteArray head;
    bool lineFeed = true;
    bool sinkPerLine = false;
};

// Standard output as one stream of texts (LineJoin): a known secret split over two or more of them
// goes from all, and a text held back until that is known is written with those after it, in order.
class Output {
public:
    // Passes `text` to the stream, and writes what may be written now into `out` (the sink sees it).
    void put(const QByteArray& text, Piece piece, QByteArray& out, Sink sink, void* context) {
        m_pieces.push_back(std::move(piece));
        emit(m_join.add(text), out, sink, context);
    }
    // Writes the texts held back as they stand.
    void release(QByteArray& out, Sink sink, void* context) { emit(m_join.release(), out, sink, context); }
    bool holds() const { return !m_pieces.empty(); }

private:
    void emit(const std::vector<QByteArray>& texts, QByteArray& out, Sink sink, void* context) {
        for (const QByteArray& text : texts) {
            const Piece piece = std::move(m_pieces.front());
            m_pieces.pop_front();
            const qsizetype start = out.size();
            out += piece.head;
            out += text;
            if (piece.lineFeed)
                out += '\n';
            if (!sink)
                continue;
            const QByteArrayView written = QByteArrayView(out).sliced(start, out.size() - start - (piece.lineFeed ? 1 : 0));
            if (!piece.sinkPerLine) {
                sink(QString::fromUtf8(written), context);
                continue;
            }
            qsizetype from = 0;
            while (from < written.size()) {
                qsizetype end = written.indexOf('\n', from);
                if (end < 0)
                    end = written.size();
                sink(QString::fromUtf8(written.sliced(from, end - from)), context);
                from = end + 1;
            }
        }
    }

    LineJoin m_join;
    std::deque<Piece> m_pieces;  // those of the texts given to the stream and not yet written
};

// Each text passes the redaction rule (LogRedaction.h) before it is written, and the sink (when one
// is given) sees what was written.
void write(Output& output, const Entry& entry, Sink sink, void* context) {
    QByteArray out;
    switch (entry.kind) {
    case Entry::Kind::Line: output.put(entry.text.toUtf8(), Piece{}, out, sink, context); break;
    case Entry::Kind::Lines:
        for (const QString& text : entry.texts)
            output.put(text.toUtf8(), Piece{}, out, sink, context);
        break;
    case Entry::Kind::Block:
        // Judged as a whole, never line by line: a JSON value whose text holds a raw line break is
        // still one value, and what follows the break still its members.
        output.put(entry.head, Piece{{}, false, true}, out, sink, context);
        break;
    case Entry::Kind::Utf8Line: {
        // A body of megabytes is scanned once and copied only when something in it must go. The
        // head is a label, no text of the stream: a secret split over the line before and this
        // one's body is joined across it.
        const std::optional<QByteArray> head = redacted(entry.head);
        output.put(entry.rest, Piece{head.value_or(entry.head)}, out, sink, context);
        break;
    }
    }
    writeOut(out);
    std::fflush(stdout);
}

// The queue of lines and the thread that writes them. Made on the first line and never destroyed
// (a destructor may still log while the program ends); at exit it writes what is queued, as long as
// it keeps writing, and stops, and later lines are written by their callers. Texts held
// back by the stream (LineJoin) are written as they stand once no line has come for kLongestHold.
class Writer {
public:
    static Writer& instance() {
        static Writer* const writer = new Writer;
        return *writer;
    }

    void submit(Entry entry) {
        std::unique_lock lock(m_mutex);
        if (m_abandoned)
            return;  // the program ends, its writer still busy
        if (m_sink || m_stopped) {
            // In order after what is queued, on the caller's thread.
            waitDrained(lock);
            write(m_output, entry, m_sink, m_context);
            noteHeld();
            if (m_stopped)
                releaseHeld(lock);  // no writer left to write it later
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
        m_drained.wait(lock, [&] { return m_written >= target && !m_busy; });
        releaseHeld(lock);
    }

    void setSink(Sink sink, void* context) {
        std::unique_lock lock(m_mutex);
        waitDrained(lock);
        releaseHeld(lock);  // what was logged before goes to the sink that was set then
        m_sink = sink;
        m_context = context;
    }

private:
    static constexpr qsizetype kMostQueuedBytes = 64 * 1024 * 1024;
    static constexpr std::chrono::milliseconds kLongestHold{1500};
    static constexpr std::chrono::seconds kLongestExitStall{10};

    Writer() : m_thread([this] { run(); }) {
        pthread_setname_np(m_thread.native_handle(), "log writer");
        std::atexit([] { instance().stop(); });
    }

    void waitDrained(std::unique_lock<std::mutex>& lock) {
        m_drained.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }

    // Since when the stream holds texts back (after a write, under the lock).
    void noteHeld() {
        if (!m_output.holds()) {
            m_heldSince.reset();
        } else if (!m_heldSince) {
            m_heldSince = std::chrono::steady_clock::now();
            m_wake.notify_one();  // the writer keeps the time
        }
    }

    // Writes the texts the stream holds back as they stand (under the lock, nothing being written).
    void releaseHeld(std::unique_lock<std::mutex>& lock) {
        if (!m_output.holds())
            return;
        m_busy = true;
        const Sink sink = m_sink;
        void* const context = m_context;
        lock.unlock();
        QByteArray out;
        m_output.release(out, sink, context);
        writeOut(out);
        std::fflush(stdout);
        lock.lock();
        m_busy = false;
        noteHeld();
        m_drained.notify_all();
        m_wake.notify_one();
    }

    void run() {
        // Behind the threads that do the program's work when they share a core: checking a long body
        // takes milliseconds, and nothing waits for it.
        platform::runBehindTheWindow();
        std::unique_lock lock(m_mutex);
        const auto ready = [this] { return !m_busy && (!m_queue.empty() || m_stopping); };
        for (;;) {
            // Texts held back for a rest are written as they stand once held kLongestHold, whether
            // the log went quiet or lines kept coming.
            if (m_heldSince && !m_busy && std::chrono::steady_clock::now() >= *m_heldSince + kLongestHold) {
                releaseHeld(lock);
                continue;
            }
            if (!ready()) {
                if (m_heldSince && !m_busy)
                    m_wake.wait_until(lock, *m_heldSince + kLongestHold, ready);
                else if (m_heldSince)
                    m_wake.wait(lock, [this] { return !m_busy; });
                else
                    m_wake.wait(lock, [&] { return ready() || m_heldSince.has_value(); });
                continue;
            }
            if (m_queue.empty()) {
                releaseHeld(lock);
                m_finished = true;
                m_drained.notify_all();
                return;
            }
            std::deque<Entry> taken;
            taken.swap(m_queue);
            qsizetype takenBytes = 0;
            for (const Entry& entry : taken)
                takenBytes += entry.bytes();
            m_busy = true;
            const Sink sink = m_sink;
            void* const context = m_context;
            lock.unlock();
            quint64 count = 0;
            for (const Entry& entry : taken) {
                if (m_abandonedFlag.load(std::memory_order_relaxed))
                    return;  // the program ends without waiting for the rest
                write(m_output, entry, sink, context);
                ++count;
                m_progress.fetch_add(1, std::memory_order_relaxed);
            }
            // The texts are let go here, off the callers' threads (a long body may be the last reference).
            taken.clear();
            lock.lock();
            m_busy = false;
            m_written += count;
            m_queuedBytes -= takenBytes;
            noteHeld();
            m_drained.notify_all();
        }
    }

    void stop() {
        std::unique_lock lock(m_mutex);
        m_stopping = true;
        m_wake.notify_one();
        // The program's end waits for the lines logged before it while they are being written, but
        // not on a writer that writes nothing for kLongestExitStall (one line that takes long, an
        // output that takes nothing): what it has not written then is lost, never written unread.
        for (std::uint64_t written = m_progress.load(std::memory_order_relaxed);;) {
            if (m_drained.wait_for(lock, kLongestExitStall, [this] { return m_finished; }))
                break;
            const std::uint64_t now = m_progress.load(std::memory_order_relaxed);
            if (now != written) {
                written = now;
                continue;
            }
            m_abandoned = true;
            m_abandonedFlag.store(true, std::memory_order_relaxed);
            m_thread.detach();
            return;
        }
        lock.unlock();
        m_thread.join();
        lock.lock();
        m_stopped = true;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<Entry> m_queue;
    Output m_output;  // written by one thread at a time: the writer, or a caller while none is busy
    std::optional<std::chrono::steady_clock::time_point> m_heldSince;
    qsizetype m_queuedBytes = 0;
    quint64 m_submitted = 0;
    quint64 m_written = 0;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_finished = false;
    bool m_stopped = false;
    bool m_abandoned = false;
    std::atomic<bool> m_abandonedFlag{false};
    std::atomic<std::uint64_t> m_progress{0};  // entries the writer has written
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
