#pragma once
// The body of one reply as it arrives. A short body is read whole when the reply has finished. A long
// one (declared, or grown, to kLongBody bytes) is taken out of the reply in small pieces as they come
// in and joined on the background worker, in a buffer with room past its end for the JSON parser:
// the main thread neither copies a whole long body at once nor faults in its pages.
//
// A long body is taken out no faster than the worker joins it: no more than kWindow bytes wait for
// the worker (while it decodes another reply, the rest waits in the network instead of being held
// twice, as pieces and joined), and the worker asks for more once it has caught up. No more than one
// piece is taken in one turn of the event loop.
//
// The reply holds at most kLongBody bytes: Qt's network thread reads that much, hands it over and
// waits until it has been taken out. Unbounded, it read megabytes from the socket in one go (17 ms
// on its core, with the window waiting behind it). A body still short when the reply is full has
// become long, so it is taken out as it comes and the reply never stays full. Only where the
// pieces can be handed over (the main thread, with a worker); elsewhere the body is read whole at
// the end and the reply is not bounded.

#include <QByteArray>
#include <QMetaObject>

#include <qcoro/qcorotask.h>

#include <memory>

class QNetworkReply;
class QTimer;

namespace quillmoor::Http {

class ReplyBody {
public:
    static constexpr qsizetype kLongBody = 256 * 1024;
    static constexpr qint64 kWindow = 1024 * 1024;

    // For `reply` (a redirect that is followed starts the body again), before its first readyRead.
    // Lives no longer than the reply.
    explicit ReplyBody(QNetworkReply& reply);
    ~ReplyBody();
    ReplyBody(const ReplyBody&) = delete;
    ReplyBody& operator=(const ReplyBody&) = delete;

    // Called on every readyRead of an uncompressed body: takes out what has arrived once the body
    // counts as long, as far as the window allows.
    void readAvailable();
    // The whole body of the finished reply; empty when the reply was closed (aborted). Call once.
    QCoro::Task<QByteArray> take();

private:
    struct Joined;
    // Takes out what has arrived, as far as the window allows, and no more than a window in one
    // turn of the event loop (the rest on a later turn).
    void readPieces();
    void restUntilNextTurn();
    // Bounds what the reply holds (see above).
    void bound();

    QNetworkReply& m_reply;
    std::shared_ptr<Joined> m_joined;  // set once the body counts as long; its buffer lives on the worker
    bool m_inPieces = false;           // the reply is bounded: a long body is taken out as it comes
    bool m_taken = false;              // take() has run: a late wake-up finds nothing to read
    bool m_resting = false;            // a window was taken this turn; the rest waits for m_nextTurn
    QTimer* m_nextTurn = nullptr;      // a child of the reply
    QMetaObject::Connection m_redirected;
};

}  // namespace quillmoor::Http
