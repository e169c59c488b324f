#include "platform/Log.h"

#include "platform/LogRedaction.h"
#include "platform/TerminationSignals.h"
#include "platform/ThreadPriority.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quillmoor::log {

namespace {

// The bytes of `text` in UTF-8 (a lone surrogate as U+FFFD, as QString::toUtf8 writes it).
qsizetype utf8Size(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

// The lines of a block: each ends in a line feed (the last one may not).
qsizetype linesOf(QByteArrayView block) {
    return block.count('\n') + (block.isEmpty() || block.endsWith('\n') ? 0 : 1);
}

// How much of the log: lines, and their bytes as logged (in UTF-8, before the redaction).
struct Amount {
    quint64 lines = 0;
    quint64 bytes = 0;
    Amount& operator+=(const Amount& other) {
        lines += other.lines;
        bytes += other.bytes;
        return *this;
    }
};

// What one call logged, kept as it was given (texts are shared, never copied) until it is written.
struct Entry {
    enum class Kind { Line, Lines, Block, Utf8Line };
    Kind kind = Kind::Line;
    QString text;
    QStringList texts;
    QByteArray head;  // a block's lines, or the head of an UTF-8 line
    QByteArray rest;

    qsizetype bytes() const { return text.size() * 2 + head.size() + rest.size() + texts.size() * 64; }

    Amount amount() const {
        switch (kind) {
        case Kind::Line: return Amount{1, quint64(utf8Size(text))};
        case Kind::Lines: {
            Amount all{quint64(texts.size()), 0};
            for (const QString& t : texts)
                all.bytes += quint64(utf8Size(t));
            return all;
        }
        case Kind::Block: return Amount{quint64(linesOf(head)), quint64(head.size())};
        case Kind::Utf8Line: return Amount{1, quint64(head.size() + rest.size())};
        }
        return {};
    }
};

// What is to be written in one go, and where in it each logged text's output ends (with the amount
// it was logged as): what of it has gone out is counted as written.
struct Written {
    struct Mark {
        qsizetype end;
        Amount amount;
    };
    QByteArray bytes;
    std::vector<Mark> marks;
};

// Standard output (file descriptor 1, with no buffer of stdio's in between): written in pieces it
// takes at once (PIPE_BUF bytes at most, once poll says it takes more), so that no write waits in the
// kernel with the lock held, and the log can be closed between any two pieces at the program's end,
// whatever is still being written. After close() nothing more is written.
class Stdout {
public:
    // Writes `out`, and counts what of it went out; stops where the log is closed.
    void write(const Written& out) {
        const char* data = out.bytes.constData();
        const qsizetype size = out.bytes.size();
        qsizetype at = 0;
        size_t mark = 0;
        while (at < size) {
            if (!writable())
                return;
            const std::lock_guard lock(m_mutex);
            if (m_closed.load(std::memory_order_relaxed))
                return;
            const ssize_t n = ::write(STDOUT_FILENO, data + at, size_t(std::min<qsizetype>(size - at, kPiece)));
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            // An output that takes nothing any more (closed, full disk): what is left goes nowhere.
            at = n <= 0 ? size : at + n;
            m_lineEnded.store(data[at - 1] == '\n', std::memory_order_relaxed);
            Amount written = this->written();
            for (; mark < out.marks.size() && out.marks[mark].end <= at; ++mark)
                written += out.marks[mark].amount;
            m_writtenLines.store(written.lines, std::memory_order_relaxed);
            m_writtenBytes.store(written.bytes, std::memory_order_relaxed);
        }
    }

    // Closes the log (nothing more is written) and writes `lastLine(written)`, a line of its own,
    // when the output takes it within `wait`.
    template <typename LastLine>
    void close(LastLine lastLine, std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        std::unique_lock lock(m_mutex, std::defer_lock);
        // A writer that holds the lock for long is not writing (a piece the kernel takes at once) but
        // waiting for a core, behind the window on a busy machine: the last line goes out all the
        // same, counting that writer's piece as not written (had it gone out meanwhile, its lines are
        // counted among those dropped).
        const bool locked = lock.try_lock_until(std::chrono::steady_clock::now() + wait / 2);
        m_closed.store(true, std::memory_order_relaxed);
        QByteArray line = lastLine(written());
        if (!locked || !m_lineEnded.load(std::memory_order_relaxed))
            line.prepend('\n');  // a line cut short ends where it was cut
        // Written whole in one write that may wait, on a thread of its own that the end waits for no
        // longer than `wait`: a pipe that poll says is full may still take a line (its last page has
        // room), and a line shorter than PIPE_BUF goes into a pipe whole or not at all.
        auto sent = std::make_shared<std::promise<void>>();
        std::future<void> done = sent->get_future();
        std::thread([line, sent] {
            for (qsizetype at = 0; at < line.size();) {
                const ssize_t n = ::write(STDOUT_FILENO, line.constData() + at, size_t(line.size() - at));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                at += n;
            }
            sent->set_value();
        }).detach();
        done.wait_until(deadline);
    }

private:
    // A piece the output takes at once once poll says it takes more (a pipe's guarantee).
    static constexpr qsizetype kPiece = PIPE_BUF;

    // Waits until the output takes more, while the log is open: false once it is closed.
    bool writable() const {
        while (!m_closed.load(std::memory_order_relaxed)) {
            pollfd p{STDOUT_FILENO, POLLOUT, 0};
            const int ready = ::poll(&p, 1, 100);
            if (ready > 0 || (ready < 0 && errno != EINTR))
                return true;  // (an error or a hang-up too: the write says what became of it)
        }
        return false;
    }

    Amount written() const {
        return Amount{m_writtenLines.load(std::memory_order_relaxed), m_writtenBytes.load(std::memory_order_relaxed)};
    }

    std::timed_mutex m_mutex;  // one writer at a time, and the close
    std::atomic<bool> m_closed{false};
    // Changed under the lock, read by the close without it too.
    std::atomic<bool> m_lineEnded{true};
    std::atomic<quint64> m_writtenLines{0};
    std::atomic<quint64> m_writtenBytes{0};
};

// How a text of the stream is written: a label before it (already redacted on its own, no part of
// the stream), a line feed after it or not (a block's lines end in their own), whether the sink
// sees it as one line or each of its lines, and how much of the log it is.
struct Piece {
    QByteArray head;
    bool lineFeed = true;
    bool sinkPerLine = false;
    Amount amount;
    qsizetype textBytes = 0;  // the text's own, while the stream holds it
};

// Standard output as one stream of texts (LineJoin): a known secret split over two or more of them
// goes from all, and a text held back until that is known is written with those after it, in order.
class Output {
public:
    // Passes `text` to the stream, and adds what may be written now to `out` (the sink sees it).
    void put(const QByteArray& text, Piece piece, Written& out, Sink sink, void* context) {
        piece.textBytes = text.size();
        m_heldBytes += text.size();
        // Past this much held, the stream lets its oldest texts go as they stand (LineJoin).
        if (m_heldBytes > kMostHeldBytes)
            m_letGo = true;
        m_pieces.push_back(std::move(piece));
        emit(m_join.add(text), out, sink, context);
    }
    // Adds the texts held back, as they stand.
    void release(Written& out, Sink sink, void* context) {
        if (holds())
            m_letGo = true;
        emit(m_join.release(), out, sink, context);
    }
    bool holds() const { return !m_pieces.empty(); }
    // Whether a text went out before its rest was known (released as it stood): the stream may still
    // wait for that rest, and only this stream knows it.
    bool letGo() const { return m_letGo; }

private:
    static constexpr qsizetype kMostHeldBytes = 16 * 1024 * 1024;

    void emit(const std::vector<QByteArray>& texts, Written& written, Sink sink, void* context) {
        QByteArray& out = written.bytes;
        for (const QByteArray& text : texts) {
            const Piece piece = std::move(m_pieces.front());
            m_pieces.pop_front();
            m_heldBytes -= piece.textBytes;
            const qsizetype start = out.size();
            out += piece.head;
            out += text;
            if (piece.lineFeed)
                out += '\n';
            written.marks.push_back(Written::Mark{out.size(), piece.amount});
            if (!sink)
                continue;
            const QByteArrayView shown = QByteArrayView(out).sliced(start, out.size() - start - (piece.lineFeed ? 1 : 0));
            if (!piece.sinkPerLine) {
                sink(QString::fromUtf8(shown), context);
                continue;
            }
            qsizetype from = 0;
            while (from < shown.size()) {
                qsizetype end = shown.indexOf('\n', from);
                if (end < 0)
                    end = shown.size();
                sink(QString::fromUtf8(shown.sliced(from, end - from)), context);
                from = end + 1;
            }
        }
    }

    LineJoin m_join;
    std::deque<Piece> m_pieces;  // those of the texts given to the stream and not yet written
    qsizetype m_heldBytes = 0;
    bool m_letGo = false;
};

// Each text passes the redaction rule (LogRedaction.h) before it is written, and the sink (when one
// is given) sees what was written: what of `entry` may be written now.
Written checked(Output& output, const Entry& entry, Sink sink, void* context) {
    Written out;
    switch (entry.kind) {
    case Entry::Kind::Line: {
        const QByteArray text = entry.text.toUtf8();
        output.put(text, Piece{{}, true, false, Amount{1, quint64(text.size())}}, out, sink, context);
        break;
    }
    case Entry::Kind::Lines:
        for (const QString& t : entry.texts) {
            const QByteArray text = t.toUtf8();
            output.put(text, Piece{{}, true, false, Amount{1, quint64(text.size())}}, out, sink, context);
        }
        break;
    case Entry::Kind::Block:
        // Judged as a whole, never line by line: a JSON value whose text holds a raw line break is
        // still one value, and what follows the break still its members.
        output.put(entry.head, Piece{{}, false, true, entry.amount()}, out, sink, context);
        break;
    case Entry::Kind::Utf8Line: {
        // A body of megabytes is scanned once and copied only when something in it must go. The
        // head is a label, no text of the stream: a secret split over the line before and this
        // one's body is joined across it.
        const std::optional<QByteArray> head = redacted(entry.head);
        output.put(entry.rest, Piece{head.value_or(entry.head), true, false, entry.amount()}, out, sink, context);
        break;
    }
    }
    return out;
}

// The queue of lines and the threads that write them. Made on the first line and never destroyed
// (a destructor may still log while the program ends, and a writer left behind may still be
// checking a line).
//
// While the program runs, a writer behind the window writes what is queued: checking a long body
// takes milliseconds, and nothing waits for it. From the end's start the program waits for what is
// queued, and a writer behind the window waits for a core as long as every core is busy: a writer
// at the program's own priority (the finisher), started then by a thread at that priority
// (handOver), writes the rest. A line the writer behind was still checking then is checked anew by
// the finisher from its start, where the stream held nothing before it and nothing of it was written
// yet; else the finisher waits for it. At exit what is queued is written for kLongestExit at most,
// counted from the end's start, and later lines are written by their callers. Texts held back by the
// stream (LineJoin) are written as they stand once held kLongestHold.
class Writer {
public:
    static Writer& instance() {
        static Writer* const writer = [] {
            auto* made = new Writer;
            s_made.store(made);
            return made;
        }();
        return *writer;
    }

    // The writer, once the first line has made it; else null.
    static Writer* ifMade() { return s_made.load(); }

    void submit(Entry entry) {
        const Amount amount = entry.amount();
        std::unique_lock lock(m_mutex);
        if (m_abandoned)
            return;  // the program ends, its writer still busy
        m_logged += amount;
        if (m_sink || m_stopped) {
            // In order after what is queued, on the caller's thread.
            waitDrained(lock);
            m_stdout.write(checked(*m_output, entry, m_sink, m_context));
            noteHeld();
            if (m_stopped)
                releaseHeld(lock);  // no writer left to write it later
            return;
        }
        // A standard output that does not keep up holds the callers at some point, not the memory.
        m_drained.wait(lock, [this] { return m_queuedBytes < kMostQueuedBytes || m_abandoned; });
        if (m_abandoned)
            return;
        m_queuedBytes += entry.bytes();
        m_queue.push_back(std::move(entry));
        ++m_submitted;
        m_wake.notify_all();
    }

    void flush() {
        std::unique_lock lock(m_mutex);
        const quint64 target = m_submitted;
        m_drained.wait(lock, [&] { return (m_written >= target && !m_busy) || m_abandoned; });
        if (!m_abandoned)
            releaseHeld(lock);
    }

    void setSink(Sink sink, void* context) {
        std::unique_lock lock(m_mutex);
        waitDrained(lock);
        releaseHeld(lock);  // what was logged before goes to the sink that was set then
        m_sink = sink;
        m_context = context;
    }

    // From now on the finisher writes; called once the program's end has started, on a thread at the
    // program's own priority (the one the finisher starts at). Once only.
    void handOver() {
        const std::lock_guard lock(m_mutex);
        if (m_handedOver || m_abandoned)
            return;
        m_handedOver = true;
        m_finisher = std::thread([this] {
            (void)platform::runAtTheProgramsPriority();
            serve(Role::finisher);
        });
        pthread_setname_np(m_finisher.native_handle(), "log finisher");
        // The writer behind the window ends at its next step. Nothing waits for it: it may still be
        // checking a line the finisher checks anew, and it touches only what is never freed (this
        // writer, its stream, the known secrets).
        m_behind.detach();
        m_wake.notify_all();
    }

private:
    enum class Role { behind, finisher };

    static constexpr qsizetype kMostQueuedBytes = 64 * 1024 * 1024;
    static constexpr std::chrono::milliseconds kLongestHold{1500};
    // The longest the program's end waits for the lines queued before it, and then for the output to
    // take the log's last line: the process ends within 10 s of its signal or its Quit key, whatever
    // was queued. Counted from the end's start (platform::programEndingSince): what ended before the
    // log (the window, the workers) takes its share.
    static constexpr std::chrono::seconds kLongestExit{7};
    static constexpr std::chrono::seconds kLastLineWait{1};

    Writer() : m_output(new Output), m_behind([this] { serve(Role::behind); }) {
        pthread_setname_np(m_behind.native_handle(), "log writer");
        std::atexit([] { instance().stop(); });
    }

    void waitDrained(std::unique_lock<std::mutex>& lock) {
        m_drained.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }

    // Since when the stream holds texts back (after a write, under the lock).
    void noteHeld() {
        if (!m_output->holds()) {
            m_heldSince.reset();
        } else if (!m_heldSince) {
            m_heldSince = std::chrono::steady_clock::now();
            m_wake.notify_all();  // the writer keeps the time
        }
    }

    // Writes the texts the stream holds back as they stand (under the lock, nothing being written).
    void releaseHeld(std::unique_lock<std::mutex>& lock) {
        if (!m_output->holds())
            return;
        m_busy = true;
        Output* const output = m_output;
        const Sink sink = m_sink;
        void* const context = m_context;
        lock.unlock();
        Written out;
        output->release(out, sink, context);
        m_stdout.write(out);
        lock.lock();
        m_busy = false;
        noteHeld();
        m_drained.notify_all();
        m_wake.notify_all();
    }

    // Writes what is queued, one logged call at a time, until the program's end: the writer behind
    // the window until the finisher takes over, the finisher until all is written (or the end stops
    // waiting for it).
    void serve(Role role) {
        if (role == Role::behind) {
            // Behind the threads that do the program's work when they share a core.
            platform::runBehindTheWindow();
        }
        std::unique_lock lock(m_mutex);
        const auto over = [&] { return m_abandoned || (role == Role::behind && m_handedOver); };
        const auto ready = [this] { return !m_busy && (!m_queue.empty() || m_stopping); };
        for (;;) {
            if (over())
                return;
            if (role == Role::finisher && m_busy && m_checkedAnew) {
                takeOver();
                continue;
            }
            // Texts held back for a rest are written as they stand once held kLongestHold, whether
            // the log went quiet or lines kept coming.
            if (m_heldSince && !m_busy && std::chrono::steady_clock::now() >= *m_heldSince + kLongestHold) {
                releaseHeld(lock);
                continue;
            }
            if (!ready()) {
                if (m_heldSince && !m_busy)
                    m_wake.wait_until(lock, *m_heldSince + kLongestHold, [&] { return ready() || over(); });
                else if (m_heldSince)
                    m_wake.wait(lock, [&] { return !m_busy || over(); });
                else
                    m_wake.wait(lock, [&] { return ready() || m_heldSince.has_value() || over(); });
                continue;
            }
            if (m_queue.empty()) {
                releaseHeld(lock);
                m_finished = true;
                m_drained.notify_all();
                return;
            }
            writeNext(lock, role);
        }
    }

    // Checks and writes the first entry queued (under the lock, nothing being written).
    void writeNext(std::unique_lock<std::mutex>& lock, Role role) {
        Entry entry = std::move(m_queue.front());
        m_queue.pop_front();
        const qsizetype bytes = entry.bytes();
        Output* const output = m_output;
        const quint64 generation = m_generation;
        m_busy = true;
        // The finisher may check it anew from its start: nothing of it goes out before it is checked
        // whole, and a fresh stream reads it as this one would where this one holds nothing and
        // waits for no rest (a sink would see it twice).
        m_checkedAnew = role == Role::behind && !m_sink && !output->holds() && !output->letGo();
        if (m_checkedAnew)
            m_current = entry;
        const Sink sink = m_sink;
        void* const context = m_context;
        lock.unlock();
        const Written out = checked(*output, entry, sink, context);
        lock.lock();
        if (generation != m_generation)
            return;  // the finisher took it over and writes it: what was checked here goes nowhere
        m_checkedAnew = false;
        m_current = Entry();
        lock.unlock();
        m_stdout.write(out);
        // The texts are let go here, off the callers' threads (a long body may be the last reference).
        entry = Entry();
        lock.lock();
        m_busy = false;
        ++m_written;
        m_queuedBytes -= bytes;
        noteHeld();
        m_drained.notify_all();
        m_wake.notify_all();
    }

    // The finisher takes the entry the writer behind is checking back to the queue's front, with a
    // stream of its own (under the lock). The stream the writer behind holds stays with it and is
    // never freed: it is still reading it.
    void takeOver() {
        ++m_generation;
        m_queue.push_front(std::exchange(m_current, Entry()));
        m_checkedAnew = false;
        m_busy = false;
        m_leftBehind.push_back(m_output);  // kept reachable to the end, so a leak checker counts it
        m_output = new Output;
        m_heldSince.reset();  // (the stream held nothing)
    }

    void stop() {
        // At the latest now, on the thread that ends the program (at the program's priority).
        handOver();
        const auto deadline = platform::programEndingSince().value_or(std::chrono::steady_clock::now()) + kLongestExit;
        std::unique_lock lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
        // The program's end waits for the lines logged before it while they are being written, but
        // kLongestExit at most in all, however they go (an output that takes them slowly or not at
        // all, lines that cost the rule long): what is not written by then is dropped, never written
        // unread, and the log's last line says how much: the lines still queued, those held back for
        // a rest, and the one being written.
        if (m_drained.wait_until(lock, deadline, [this] { return m_finished; })) {
            lock.unlock();
            if (m_finisher.joinable())
                m_finisher.join();
            lock.lock();
            m_stopped = true;
            return;
        }
        m_abandoned = true;
        m_drained.notify_all();
        m_wake.notify_all();
        const Amount logged = m_logged;
        lock.unlock();
        // Left to the process's end; it touches only what is never freed.
        if (m_finisher.joinable())
            m_finisher.detach();
        m_stdout.close([&](const Amount& written) { return droppedLine(logged, written); }, kLastLineWait);
    }

    // The log's last line when the program ended before all was written.
    static QByteArray droppedLine(const Amount& logged, const Amount& written) {
        const quint64 lines = logged.lines - std::min(written.lines, logged.lines);
        const quint64 bytes = logged.bytes - std::min(written.bytes, logged.bytes);
        return QStringLiteral("⚠️ [Log] The program ended before its log was written: %1 lines (%2 bytes) dropped\n")
            .arg(lines)
            .arg(bytes)
            .toUtf8();
    }

    static inline std::atomic<Writer*> s_made{nullptr};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<Entry> m_queue;
    // Written by one thread at a time: a writer, or a caller while none is busy. Replaced when the
    // finisher takes a line over; the one replaced is never freed.
    Output* m_output;
    std::vector<Output*> m_leftBehind;  // streams given up to the writer behind at the end
    Stdout m_stdout;
    Amount m_logged;  // every line given to the log so far
    std::optional<std::chrono::steady_clock::time_point> m_heldSince;
    qsizetype m_queuedBytes = 0;
    quint64 m_submitted = 0;
    quint64 m_written = 0;
    quint64 m_generation = 0;  // how often the finisher took a line over
    Entry m_current;           // the line being checked, while the finisher may check it anew
    bool m_checkedAnew = false;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_finished = false;
    bool m_stopped = false;
    bool m_abandoned = false;
    bool m_handedOver = false;
    Sink m_sink = nullptr;
    void* m_context = nullptr;
    std::thread m_finisher;
    std::thread m_behind;  // last: it starts serving as it is made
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

void programEnds() {
    // A finisher started from a thread behind the window would stay there: the end's own thread
    // hands over then, at the latest at exit.
    if (Writer* writer = Writer::ifMade(); writer && platform::runsAtTheProgramsPriority())
        writer->handOver();
}

}  // namespace quillmoor::log
