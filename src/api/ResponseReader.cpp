/*
 * Parses one HTTP/1.x answer from pieces of bytes as they arrive: read walks a step machine from
 * status line through headers to a body framed by Content-Length, chunks or the closing
 * connection, appending only body bytes to the caller's buffer. A partial line waits in m_line and
 * the bytes still owed in m_left between calls, so pieces may split anywhere. fail and finish end
 * the walk; endOfStream settles what the end of the connection means, and keepsTheConnection tells
 * afterwards whether the connection can carry another request.
 */
#include "api/ResponseReader.h"

#include <algorithm>

namespace quillmoor::Http {

namespace {

// Bounds a chunk size line with its extensions, so a line without end cannot grow m_line without
// limit.
constexpr qsizetype kLongestChunkSizeLine = 4096;
// A chunk size of more hexadecimal digits than this does not fit (nor would such a chunk).
constexpr qsizetype kMostChunkSizeDigits = 15;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs are trimmed; takeLine has already dropped the CR.
QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The comma-separated tokens of every `name` header, trimmed and lower-cased.
QList<QByteArray> tokensOf(const QList<QPair<QByteArray, QByteArray>>& headers, QByteArrayView name) {
    QList<QByteArray> tokens;
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& token : value.split(',')) {
            const QByteArrayView t = trimmed(token);
            if (!t.isEmpty())
                tokens.append(t.toByteArray().toLower());
        }
    }
    return tokens;
}

}  // namespace

ResponseReader::ResponseReader(bool answersHead) : m_answersHead(answersHead) {}

// Appends bytes up to the next LF to m_line and returns true once a whole line is held, CR
// removed; false when the piece ran out (all of it taken, the line waits for more) or the line
// would pass `longest`, which fails the reader and leaves the bytes untaken.
bool ResponseReader::takeLine(QByteArrayView& bytes, qsizetype longest) {
    const qsizetype end = bytes.indexOf('\n');
    const qsizetype taken = end < 0 ? bytes.size() : end;
    if (m_line.size() + taken > longest) {
        fail(QStringLiteral("The service's answer has a line too long to read."));
        return false;
    }
    m_line.append(bytes.first(taken));
    if (end < 0) {
        bytes = {};
        return false;
    }
    bytes = bytes.sliced(end + 1);
    if (m_line.endsWith('\r'))
        m_line.chop(1);
    return true;
}

// Takes no more than the m_left bytes still owed, so bytes of the next chunk or of what follows
// the answer stay in `bytes`; true once the count reaches zero.
bool ResponseReader::takeBody(QByteArrayView& bytes, QByteArray& body) {
    const qsizetype n = qsizetype(std::min<qint64>(m_left, bytes.size()));
    body.append(bytes.first(n));
    bytes = bytes.sliced(n);
    m_left -= n;
    m_bodyBytes += n;
    return m_left == 0;
}

// Returns how many bytes it took; once the answer is complete or failed it stops, leaving the rest
// of the piece untaken for the caller.
qsizetype ResponseReader::read(QByteArrayView bytes, QByteArray& body) {
    const qsizetype offered = bytes.size();
    while (!bytes.isEmpty() && (m_state == State::head || m_state == State::body)) {
        switch (m_step) {
        case Step::statusLine:
        case Step::headerLines: {
            const qsizetype before = bytes.size();
            // The bound is the head budget still left; the LF is counted in m_headBytes but not by
            // takeLine, so the check below catches an LF that passes the bound.
            const bool whole = takeLine(bytes, kLongestHead - m_headBytes);
            m_headBytes += before - bytes.size();
            if (m_state == State::failed)
                break;
            if (m_headBytes > kLongestHead) {
                fail(QStringLiteral("The service's answer has a head too long to read."));
                break;
            }
            if (!whole)
                break;
            if (m_step == Step::statusLine) {
                const QByteArray line = std::exchange(m_line, QByteArray());
                if (line.isEmpty())
                    break;  // a stray line end before an answer
                // "HTTP/1.1 200 OK"
                if (line.size() < 12 || !line.startsWith("HTTP/1.") || line[7] < '0' || line[7] > '9' || line[8] != ' ' ||
                    (line.size() > 12 && line[12] != ' ')) {
                    fail(QStringLiteral("The service's answer is not HTTP."));
                    break;
                }
                int status = 0;
                for (int i = 9; i < 12; ++i) {
                    if (line[i] < '0' || line[i] > '9') {
                        fail(QStringLiteral("The service's answer is not HTTP."));
                        // This break leaves only the digit loop, hence the failure check after it.
                        break;
                    }
                    status = status * 10 + (line[i] - '0');
                }
                if (m_state == State::failed)
                    break;
                // Three digits that form less than 100, such as "099", are no status.
                if (status < 100) {
                    fail(QStringLiteral("The service's answer is not HTTP."));
                    break;
                }
                m_minorVersion = line[7] - '0';
                m_status = status;
                m_reason = line.size() > 13 ? line.sliced(13) : QByteArray();
                m_step = Step::headerLines;
            } else if (m_line.isEmpty()) {
                headEnded();
            } else {
                headerLine();
            }
            break;
        }
        // Content-Length framing: finished when the last owed byte is taken.
        case Step::lengthBody:
            if (takeBody(bytes, body))
                finish();
            break;
        // With no length and no chunks, every byte until the connection closes is body.
        case Step::closeBody:
            body.append(bytes);
            m_bodyBytes += bytes.size();
            bytes = {};
            break;
        case Step::chunkSize:
            if (takeLine(bytes, kLongestChunkSizeLine))
                chunkSizeLine();
            break;
        case Step::chunkData:
            if (takeBody(bytes, body))
                m_step = Step::chunkEnd;
            break;
        case Step::chunkEnd:
            // The limit of 2 lets the CR of a CRLF through; any other byte before the LF leaves
            // m_line non-empty and fails, as does a third byte before any LF.
            if (takeLine(bytes, 2)) {
                if (!m_line.isEmpty()) {
                    fail(QStringLiteral("A chunk of the service's answer is not followed by its line end."));
                    break;
                }
                m_step = Step::chunkSize;
            }
            break;
        // Trailer lines are read and dropped up to the empty line, counted against the same head
        // bound.
        case Step::trailers: {
            const qsizetype before = bytes.size();
            const bool whole = takeLine(bytes, kLongestHead - m_headBytes);
            m_headBytes += before - bytes.size();
            if (whole && std::exchange(m_line, QByteArray()).isEmpty())
                finish();
            break;
        }
        case Step::done: break;
        }
    }
    const qsizetype taken = offered - bytes.size();
    m_answerBytes += taken;
    return taken;
}

void ResponseReader::headerLine() {
    const QByteArray line = std::exchange(m_line, QByteArray());
    // The line is never empty here: an empty line ends the head instead.
    if (isBlank(line.front())) {
        // A folded line continues the value above it.
        if (m_headers.isEmpty()) {
            fail(QStringLiteral("The service's answer has a malformed header."));
            return;
        }
        QByteArray& value = m_headers.last().second;
        value.append(' ');
        value.append(trimmed(line));
        return;
    }
    const qsizetype colon = line.indexOf(':');
    // A name that is empty or has blanks before its colon, as in "Host : x", is refused.
    if (colon <= 0 || isBlank(line[colon - 1])) {
        fail(QStringLiteral("The service's answer has a malformed header."));
        return;
    }
    // The name keeps its case as sent; tokensOf compares names without case.
    m_headers.append({line.first(colon), trimmed(QByteArrayView(line).sliced(colon + 1)).toByteArray()});
}

void ResponseReader::headEnded() {
    if (m_status < 200) {
        // Interim 1xx answers are skipped until the final one, up to kMostInterimAnswers of them;
        // 101 always fails.
        if (m_status == 101 || ++m_interim > kMostInterimAnswers) {
            fail(QStringLiteral("The service's answer is not HTTP."));
            return;
        }
        // An interim answer: the answer itself follows.
        m_status = 0;
        m_reason.clear();
        m_headers.clear();
        m_step = Step::statusLine;
        return;
    }
    m_closeAsked = tokensOf(m_headers, "Connection").contains("close");
    m_headDone = true;
    m_state = State::body;
    // HEAD, 204 and 304 answers never have a body, whatever their headers say.
    if (m_answersHead || m_status == 204 || m_status == 304) {
        m_framing = Framing::none;
        finish();
        return;
    }
    const QList<QByteArray> codings = tokensOf(m_headers, "Transfer-Encoding");
    if (!codings.isEmpty()) {
        // Only "chunked" alone is read; "gzip, chunked" fails. Transfer-Encoding is looked at
        // first, so it wins over any Content-Length.
        if (codings.size() != 1 || codings.first() != "chunked") {
            fail(QStringLiteral("The service's answer is sent in a transfer coding this program cannot read (%1).")
                     .arg(QString::fromLatin1(codings.join(", "))));
            return;
        }
        m_framing = Framing::chunked;
        m_step = Step::chunkSize;
        return;
    }
    const QList<QByteArray> lengths = tokensOf(m_headers, "Content-Length");
    if (!lengths.isEmpty()) {
        // At most 18 digits, so the value stays below 10^18 and fits qint64. Every Content-Length
        // must equal the first: "10, 10" passes, "10, 12" fails.
        bool ok = !lengths.first().isEmpty() && lengths.first().size() <= 18;
        for (const char c : lengths.first())
            ok = ok && c >= '0' && c <= '9';
        for (const QByteArray& other : lengths)
            ok = ok && other == lengths.first();
        if (!ok) {
            fail(QStringLiteral("The service's answer gives no clear length."));
            return;
        }
        m_framing = Framing::length;
        m_left = lengths.first().toLongLong();
        m_step = Step::lengthBody;
        // A zero length completes the answer at once; no body byte is awaited.
        if (m_left == 0)
            finish();
        return;
    }
    m_framing = Framing::close;
    m_step = Step::closeBody;
}

void ResponseReader::chunkSizeLine() {
    const QByteArray line = std::exchange(m_line, QByteArray());
    QByteArrayView digits = QByteArrayView(line);
    // Chunk extensions after ';' are ignored.
    if (const qsizetype extension = digits.indexOf(';'); extension >= 0)
        digits = digits.first(extension);
    digits = trimmed(digits);
    if (digits.isEmpty() || digits.size() > kMostChunkSizeDigits) {
        fail(QStringLiteral("A chunk of the service's answer has no size this program can read."));
        return;
    }
    qint64 size = 0;
    for (const char c : digits) {
        const int value = hexValue(c);
        if (value < 0) {
            fail(QStringLiteral("A chunk of the service's answer has no size this program can read."));
            return;
        }
        size = size * 16 + value;
    }
    // A zero-sized chunk is the last; the trailers and the empty line follow.
    if (size == 0) {
        m_step = Step::trailers;
        return;
    }
    m_left = size;
    m_step = Step::chunkData;
}

// A body framed by the close ends well here; any other unfinished step is cut, the message telling
// whether any byte of the answer came at all.
void ResponseReader::endOfStream() {
    if (m_state == State::complete || m_state == State::failed || m_state == State::cut)
        return;
    if (m_step == Step::closeBody) {
        finish();
        return;
    }
    m_state = State::cut;
    m_problem = m_answerBytes == 0 ? QStringLiteral("The connection closed before the service answered.")
                                   : QStringLiteral("The connection closed before the whole reply arrived.");
}

void ResponseReader::fail(const QString& problem) {
    m_state = State::failed;
    m_problem = problem;
    // The partial line is dropped so it holds no memory after failing.
    m_line.clear();
}

void ResponseReader::finish() {
    m_step = Step::done;
    m_state = State::complete;
}

// An HTTP/1.0 answer, one asking "Connection: close", or one whose body ran to the close never
// leaves the connection reusable.
bool ResponseReader::keepsTheConnection() const {
    return m_state == State::complete && m_minorVersion >= 1 && !m_closeAsked && m_framing != Framing::close;
}

}  // namespace quillmoor::Http
