#include "api/ReplyBody.h"

#include "platform/BackgroundWorker.h"
#include "platform/HugePages.h"
#include "platform/WorkerTask.h"
#include "records/Json.h"

#include <QNetworkReply>

#include <algorithm>

namespace quillmoor::Http {

namespace {

// The pieces taken from the reply at a time: small enough that their blocks are reused, warm, from
// one piece to the next.
constexpr qint64 kPiece = 64 * 1024;

// The declared body length, or -1.
qint64 declaredLength(const QNetworkReply& reply) {
    bool ok = false;
    const qint64 length = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    return ok ? length : -1;
}

// The whole body in one buffer, with room for the JSON parser to read past its end, so that a large
// body is parsed where it lies instead of being copied first.
QByteArray readWhole(QNetworkReply& reply) {
    const qint64 available = reply.bytesAvailable();
    if (available <= 0)
        return reply.readAll();
    QByteArray body;
    body.reserve(qsizetype(available) + kJsonReadPastEnd);
    body.resize(qsizetype(available));
    const qint64 read = reply.read(body.data(), available);
    body.resize(qsizetype(std::max<qint64>(read, 0)));
    // A finished reply has all of its body buffered; read on in case a device says otherwise.
    if (reply.bytesAvailable() > 0)
        body.append(reply.readAll());
    return body;
}

}  // namespace

// The buffer the pieces are joined in. Touched on the worker only (or on the calling thread when
// there is no worker, where the pieces are then joined at once).
struct ReplyBody::Joined {
    QByteArray body;
};

ReplyBody::ReplyBody(QNetworkReply& reply) : m_reply(reply) {
    m_redirected = QObject::connect(&reply, &QNetworkReply::redirected, &reply, [this] { m_joined.reset(); });
}

// Not disconnecting here: this object may go with the reply itself (Http::send keeps it in a
// connection of the reply), whose connections are torn down then anyway.
ReplyBody::~ReplyBody() = default;

void ReplyBody::readAvailable() {
    if (!m_joined) {
        const qint64 declared = declaredLength(m_reply);
        if (declared < kLongBody && m_reply.bytesAvailable() < kLongBody)
            return;  // short so far: read whole at the end
        if (!background::canHandOver())
            return;  // off the main thread (or without a worker): read whole at the end
        m_joined = std::make_shared<Joined>();
        const qsizetype room = qsizetype(std::max<qint64>(declared, 0)) + kJsonReadPastEnd;
        background::post([joined = m_joined, room] {
            joined->body.reserve(room);
            memory::adviseHugePages(joined->body.constData(), size_t(joined->body.capacity()));
        });
    }
    while (m_reply.bytesAvailable() > 0) {
        QByteArray piece = m_reply.read(std::min(m_reply.bytesAvailable(), kPiece));
        if (piece.isEmpty())
            break;
        background::post([joined = m_joined, piece = std::move(piece)]() mutable {
            joined->body.append(piece);
            piece = {};  // freed here, not where the posted call is destroyed
        });
    }
}

QCoro::Task<QByteArray> ReplyBody::take() {
    QObject::disconnect(m_redirected);
    if (!m_reply.isOpen()) {  // an aborted reply is closed and has nothing to read
        m_joined.reset();
        co_return QByteArray();
    }
    if (!m_joined)
        co_return readWhole(m_reply);
    readAvailable();
    auto joining = background::onWorker([joined = std::move(m_joined)] {
        QByteArray body = std::move(joined->body);
        if (body.capacity() - body.size() < kJsonReadPastEnd)
            body.reserve(body.size() + kJsonReadPastEnd);
        return body;
    });
    co_return co_await joining;
}

}  // namespace quillmoor::Http
