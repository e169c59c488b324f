#pragma once
// The body of one reply whose reader wants it whole (Http::send), decompressed where this program
// asked for "gzip" or "deflate" itself (BodyDecoder).
//
// The reply keeps the body in one buffer as it arrives (WireReply::keepWholeBody: one copy from
// libcurl's buffer, room for the JSON parser past its end), and it is taken out whole, moved, once
// the reply has finished; the caller hands it to the background worker whole, to be decoded and
// freed there. A compressed body is inflated here in one pass over all of it, into room made once
// (from the size a gzip stream ends with), a few milliseconds in each turn of the event loop: no
// thread waits for another to read a reply, however busy the machine. It is bounded as the body as
// sent is (the reply's bound); past the room made at once, its block grows on the worker (BodyRoom).
//
// A long body is read at the wire's speed while the worker, which decodes it, is free. When the
// worker's thread for lists the user waits for has work waiting as the request starts (another such
// list being decoded), the reply holds at most kLongBody bytes of the body (its read bound: the rest
// waits in the network) until that thread has caught up. Work behind the window holds no read.

#include "api/BodyDecoder.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

class QNetworkReply;

namespace quillmoor::Http {

class WireReply;

class ReplyBody {
public:
    static constexpr qsizetype kLongBody = 256 * 1024;

    // A finished reply's body: the bytes as they are meant (decompressed), how many arrived on the
    // wire, and whether a compressed stream was whole.
    struct Received {
        QByteArray body;
        qint64 wireBytes = 0;
        BodyDecoder::State state = BodyDecoder::State::complete;
        QString problem;  // why the body cannot be used, when state says so
    };

    // For `reply`, before it starts. Lives no longer than the reply.
    explicit ReplyBody(WireReply& reply);
    ReplyBody(const ReplyBody&) = delete;
    ReplyBody& operator=(const ReplyBody&) = delete;

    // The whole body of the finished reply; empty when the reply was closed (aborted). Call once.
    QCoro::Task<Received> take();

    // The reply's body encoding when this program decompresses it ("gzip", "deflate"), else empty
    // (none, or one the network layer decoded itself).
    static QByteArray encodingDecodedHere(const QNetworkReply& reply);

private:
    WireReply& m_reply;
};

}  // namespace quillmoor::Http
