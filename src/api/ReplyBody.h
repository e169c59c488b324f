#pragma once
// The body of one reply as it arrives, decompressed where this program asked for "gzip" or
// "deflate" itself (BodyDecoder). A short body is read, and decompressed, where the reply finishes.
// A long one (declared, or grown, to kLongBody bytes; a compressed one from kLongCompressed bytes as
// sent) is taken out of the reply in small pieces as they come in and joined, or inflated, on the
// background worker, in a buffer with room past its end for the JSON parser: the main thread
// neither copies nor inflates a whole long body at once, nor faults in its pages.
//
// A long body is taken out no faster than the worker joins it: no more than kWindow bytes wait for
// the worker (while it decodes another reply, the rest waits in the network instead of being held
// twice, as pieces and joined), and the worker asks for more once it has caught up. No more than one
// piece is taken in one turn of the event loop.
//
// The reply holds at most kLongBody bytes of the body (its read bound: WireReply reads the socket no
// further meanwhile), so whatever has arrived is taken out at once, however the body is framed. A
// short body is kept here until it finishes or grows long.
// Only where the pieces can be handed over (the main thread, with a worker); elsewhere the body is
// read whole at the end and the reply is not bounded.

#include "api/BodyDecoder.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

class QNetworkReply;
class QTimer;

namespace quillmoor::Http {

class ReplyBody {
public:
    static constexpr qsizetype kLongBody = 256 * 1024;
    // Compressed JSON inflates to about eight times its size: long from an eighth of the bytes.
    static constexpr qsizetype kLongCompressed = kLongBody / 8;
    static constexpr qint64 kWindow = 1024 * 1024;

    // A finished reply's body: the bytes as they are meant (decompressed), how many arrived on the
    // wire, and whether a compressed stream was whole.
    struct Received {
        QByteArray body;
        qint64 wireBytes = 0;
        BodyDecoder::State state = BodyDecoder::State::complete;
        QString problem;  // why the body cannot be used, when state says so
    };

    // For `reply`, before its first readyRead. Lives no longer than the reply. Where the pieces can be
    // handed over, the reply's read buffer is bounded (see above).
    explicit ReplyBody(QNetworkReply& reply);
    ~ReplyBody();
    ReplyBody(const ReplyBody&) = delete;
    ReplyBody& operator=(const ReplyBody&) = delete;

    // Called on every readyRead: takes out what has arrived, as far as the window allows.
    void readAvailable();
    // The whole body of the finished reply; empty when the reply was closed (aborted). Call once.
    QCoro::Task<Received> take();

    // The reply's body encoding when this program decompresses it ("gzip", "deflate"), else empty
    // (none, or one the network layer decoded itself).
    static QByteArray encodingDecodedHere(const QNetworkReply& reply);

private:
    struct Joined;
    // Takes out what has arrived, as far as the window allows, and no more than a window in one
    // turn of the event loop (the rest on a later turn).
    void readPieces();
    // Hands the body to the worker from here on (what was kept here first).
    void startJoining(qint64 declared);
    void restUntilNextTurn();
    // The short body kept here, with the rest the reply holds, decompressed.
    Received takeShort();

    QNetworkReply& m_reply;
    std::shared_ptr<Joined> m_joined;  // set once the body counts as long; its buffer lives on the worker
    QByteArray m_head;                 // a short body so far, taken out of the reply
    bool m_encodingKnown = false;
    QByteArray m_encoding;             // encodingDecodedHere(), read with the first bytes
    bool m_inPieces = false;           // the reply is bounded: a long body is taken out as it comes
    bool m_taken = false;              // take() has run: a late wake-up finds nothing to read
    bool m_resting = false;            // a window was taken this turn; the rest waits for m_nextTurn
    QTimer* m_nextTurn = nullptr;      // a child of the reply
};

}  // namespace quillmoor::Http
