#pragma once
// The body of a reply as the service sent it ("identity", "gzip" or "deflate" content encoding), fed
// piece by piece as it arrives and decompressed on the way. Unlike the network layer's own
// decompression it knows whether a compressed body was complete: a stream that stops before its end
// is a body cut short. It also refuses bodies that expand far beyond their compressed size.

#include <QByteArray>
#include <QString>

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
    };

    // `contentEncoding` is the reply's "Content-Encoding" header (empty: none).
    explicit BodyDecoder(const QByteArray& contentEncoding);
    ~BodyDecoder();
    BodyDecoder(const BodyDecoder&) = delete;
    BodyDecoder& operator=(const BodyDecoder&) = delete;

    // The encodings this program asks for ("Accept-Encoding").
    static QByteArray acceptedEncodings() { return QByteArrayLiteral("gzip, deflate"); }

    bool isCompressed() const { return m_compressed; }
    void feed(const char* data, qsizetype size);
    void feed(const QByteArray& bytes) { feed(bytes.constData(), bytes.size()); }
    // Ends the body: a compressed stream must have reached its end.
    State finish();
    // Before feeding `whole`, the whole body as sent: the decoded body gets its room once, from the
    // size a gzip stream's trailer gives (within the expansion bound, at most 64 MB; past it, room is
    // made as it grows), with `roomPastEnd` bytes more past its end, in huge pages when large.
    void makeRoomFor(const QByteArray& whole, qsizetype roomPastEnd);

    State state() const { return m_state; }
    bool failed() const { return m_state != State::reading && m_state != State::complete; }
    qint64 receivedBytes() const { return m_received; }  // as sent, before decompression
    QByteArray takeBody() { return std::move(m_body); }
    // For the user, when failed(): why the body cannot be used.
    QString problem() const;

private:
    struct Stream;
    void inflateSome(const char* data, qsizetype size);

    QByteArray m_encoding;
    bool m_compressed = false;
    bool m_rawDeflateTried = false;
    std::unique_ptr<Stream> m_stream;
    QByteArray m_body;
    qint64 m_received = 0;
    qsizetype m_roomPastEnd = 0;  // of the decoded body's room, left past its end
    State m_state = State::reading;
};

}  // namespace quillmoor::Http
