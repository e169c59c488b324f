#pragma once
// The body of one reply as it arrives. A short body is read whole when the reply has finished. A long
// one (declared, or grown, to kLongBody bytes) is taken out of the reply in small pieces as they come
// in and joined on the background worker, in a buffer with room past its end for the JSON parser:
// the main thread neither copies a whole long body at once nor faults in its pages.

#include <QByteArray>
#include <QMetaObject>

#include <qcoro/qcorotask.h>

#include <memory>

class QNetworkReply;

namespace quillmoor::Http {

class ReplyBody {
public:
    static constexpr qsizetype kLongBody = 256 * 1024;

    // For `reply` (a redirect that is followed starts the body again). Lives no longer than the reply.
    explicit ReplyBody(QNetworkReply& reply);
    ~ReplyBody();
    ReplyBody(const ReplyBody&) = delete;
    ReplyBody& operator=(const ReplyBody&) = delete;

    // Called on every readyRead of an uncompressed body: takes out what has arrived once the body
    // counts as long.
    void readAvailable();
    // The whole body of the finished reply; empty when the reply was closed (aborted). Call once.
    QCoro::Task<QByteArray> take();

private:
    struct Joined;

    QNetworkReply& m_reply;
    std::shared_ptr<Joined> m_joined;  // set once the body counts as long; its buffer lives on the worker
    QMetaObject::Connection m_redirected;
};

}  // namespace quillmoor::Http
