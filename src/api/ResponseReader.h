#pragma once
// Reads one HTTP/1.x answer off a connection as its bytes come, however they are split: the status
// line, the header lines, then the body by its framing, handing the body's bytes on as they are meant
// (chunk sizes and line ends taken off) and saying where the answer ends.
//
// The body's end is the framing's own, never a guess: with a "Content-Length", that many bytes; a
// chunked body, its last (zero) chunk and the line that ends its trailers; a body with neither, the
// end of the connection (endOfStream()). A connection that ends before that end cut the answer
// (`cut`), wherever it ended: inside a chunk's size line or its line end included. Framing the
// program cannot read (a chunk size that is not hexadecimal, a chunk not followed by its line end,
// transfer codings other than chunked, a "Content-Length" that is no number or says two things) fails
// the answer (`failed`), and so do a head over kLongestHead bytes and interim answers past
// kMostInterimAnswers.
//
// Interim answers (1xx but 101) are read and dropped; what follows is the answer. No body follows
// the head of an answer to HEAD, nor a 1xx, 204 or 304.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace quillmoor::Http {

class ResponseReader {
public:
    enum class Framing { none, length, chunked, close };
    enum class State { head, body, complete, cut, failed };

    static constexpr qsizetype kLongestHead = 256 * 1024;
    static constexpr int kMostInterimAnswers = 16;

    // `answersHead`: the answer is to a HEAD request (a head and nothing more).
    explicit ResponseReader(bool answersHead = false);

    // Takes `bytes`, the next ones off the connection, appending the body's to `body`. Returns how many
    // were taken: all of them, unless the answer ended or failed within them (what follows its end
    // belongs to no answer).
    qsizetype read(QByteArrayView bytes, QByteArray& body);
    // The connection ended: a body that ends with it is complete, anything else is cut.
    void endOfStream();

    State state() const { return m_state; }
    // Whether the head of the answer (not of an interim one) has been read.
    bool headRead() const { return m_headDone; }
    bool isComplete() const { return m_state == State::complete; }
    // Why the answer failed or was cut, for a person.
    const QString& problem() const { return m_problem; }

    int status() const { return m_status; }
    const QByteArray& reasonPhrase() const { return m_reason; }
    // The header lines as they came, names as spelled, in order (a name may come more than once).
    const QList<QPair<QByteArray, QByteArray>>& headers() const { return m_headers; }
    Framing framing() const { return m_framing; }
    // Whether the connection may carry another request after this complete answer.
    bool keepsTheConnection() const;
    // Body bytes handed on so far, and bytes of the answer read so far (head and framing included).
    qint64 bodyBytes() const { return m_bodyBytes; }
    qint64 answerBytes() const { return m_answerBytes; }

private:
    enum class Step { statusLine, headerLines, lengthBody, closeBody, chunkSize, chunkData, chunkEnd, trailers, done };

    // Takes bytes up to a line's end; true once the line is whole (in m_line, its line end taken off).
    bool takeLine(QByteArrayView& bytes, qsizetype longest);
    // Takes body bytes up to what is left of the length or chunk; true once none is left.
    bool takeBody(QByteArrayView& bytes, QByteArray& body);
    void headerLine();
    void headEnded();
    void chunkSizeLine();
    void fail(const QString& problem);
    void finish();

    bool m_answersHead = false;
    State m_state = State::head;
    Step m_step = Step::statusLine;
    QString m_problem;
    int m_status = 0;
    int m_minorVersion = 1;
    QByteArray m_reason;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    Framing m_framing = Framing::none;
    bool m_closeAsked = false;
    bool m_headDone = false;
    QByteArray m_line;
    qsizetype m_headBytes = 0;
    int m_interim = 0;
    qint64 m_left = 0;  // of the declared length, or of the current chunk
    qint64 m_bodyBytes = 0;
    qint64 m_answerBytes = 0;
};

}  // namespace quillmoor::Http
