#pragma once
// The body of a reply as the service sent it ("identity", "gzip" or "deflate" content encoding), fed
// piece by piece as it arrives and decompressed on the way. Unlike the network layer's own
// decompression it knows whether a compressed body was complete: a stream that stops before its end
// is a body cut short. It also refuses bodies that expand far beyond their compressed size, and a
// body that inflates past the reply's bound as one that arrived that long. Its room is made as
// BodyRoom says (a long body's in huge pages, faulted in ahead of inflating, freed on the worker).

#include "platform/HugePages.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <limits>
#include <memory>

namespace quillmoor::Http {

class BodyDecoder {
public:
    enum class State {
        reading,      // more may follow
        complete,     // finish() found the whole body
        cutShort,     // the compressed stream stopped before its end
        corrupt,      // the bytes are no stream of the declared encoding
        tooLarge,     // the body expands beyond a safe size
        unsupported,  // an encoding this program did not ask for and cannot read
        pastBound,    // the body grew past the reply's bound
    };

    // `contentEncoding` is the reply's "Content-Encoding" header (empty: none); `bound`, the most
    // bytes the body may come to as it is meant (decompressed), -1 for none.
    explicit BodyDecoder(const QByteArray& contentEncoding, qint64 bound = -1);
    ~BodyDecoder();
    BodyDecoder(const BodyDecoder&) = delete;
    BodyDecoder& operator=(const BodyDecoder&) = delete;

    // The encodings this program asks for ("Accept-Encoding").
    static QByteArray acceptedEncodings() { return QByteArrayLiteral("gzip, deflate"); }

    bool isCompressed() const { return m_compressed; }
    void feed(const char* data, qsizetype size) { feedUpTo(data, size, std::numeric_limits<qsizetype>::max(), true); }
    void feed(const QByteArray& bytes) { feed(bytes.constData(), bytes.size()); }
    // Feeds `data` until the body has grown by `mostOut` bytes (inflating 64 KB can make 64 MB), or
    // a long body has filled its room (roomWanted()): how many of its bytes were taken. The rest is
    // fed next.
    qsizetype feedSome(const char* data, qsizetype size, qsizetype mostOut) { return feedUpTo(data, size, mostOut, false); }
    // Ends the body: a compressed stream must have reached its end.
    State finish();
    // Before feeding `whole`, the whole body as sent: the decoded body gets its room once, from the
    // size a gzip stream's trailer gives (within the expansion bound and the reply's bound, at most
    // 64 MB; past it, room is made as it grows), and a little more for the stream's end, with
    // `roomPastEnd` bytes more past its end, in huge pages when large.
    void makeRoomFor(const QByteArray& whole, qsizetype roomPastEnd);
    // For a caller on the main thread (ReplyBody), which makes a long body's room on the pages thread
    // (room::make) and waits for its pages there: the room the decoded body's block needs once a
    // long body has filled it (feedSome() stops there); 0 while it has room, or holds less (it grows
    // here at little cost). The block is lent out meanwhile, and given back grown.
    qsizetype roomWanted() const;
    QByteArray lendBody() { return takeBody(); }
    void giveBackBody(QByteArray body) { m_body = std::move(body); }
    // Whether `more` bytes can be inflated on pages that are in (memory::PagesAhead); else `then`
    // runs on the main thread once they are.
    bool roomReady(qsizetype more);
    void whenRoomReady(qsizetype more, std::function<void()> then);

    State state() const { return m_state; }
    bool failed() const { return m_state != State::reading && m_state != State::complete; }
    qint64 receivedBytes() const { return m_received; }  // as sent, before decompression
    QByteArray takeBody();
    // For the user, when failed(): why the body cannot be used.
    QString problem() const;

private:
    struct Stream;
    // `growsLongHere`: a long body's block grows here when full (else feeding stops there).
    qsizetype feedUpTo(const char* data, qsizetype size, qsizetype mostOut, bool growsLongHere);
    qsizetype inflateSome(const char* data, qsizetype size, qsizetype mostOut, bool growsLongHere);
    // The room for `more` bytes past the decoded body: at least double, never past the bound and a
    // byte (to see it passed), with the room past its end.
    qsizetype grownRoom(qsizetype more) const;
    void fail(State state);

    QByteArray m_encoding;
    bool m_compressed = false;
    bool m_rawDeflateTried = false;
    std::unique_ptr<Stream> m_stream;
    QByteArray m_body;
    qint64 m_bound = -1;
    qint64 m_received = 0;
    qsizetype m_roomPastEnd = 0;  // of the decoded body's room, left past its end
    State m_state = State::reading;
    memory::PagesAhead m_pagesAhead;
};

}  // namespace quillmoor::Http
