#include "api/ReplyBody.h"

#include "api/Http.h"

#include "platform/BackgroundWorker.h"
#include "platform/HugePages.h"
#include "platform/WorkerTask.h"
#include "records/Json.h"

#include <QNetworkReply>
#include <QTimer>

#include <QMetaMethod>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <coroutine>
#include <functional>

namespace quillmoor::Http {

namespace {

// The most taken out of the reply at a time (a copy on the main thread).
constexpr qint64 kPiece = 256 * 1024;

// Resumes a coroutine on a later turn of the event loop, once it has waited for events again (a
// timer, unlike a queued call, is not run in the same pass over the posted events). `context` must
// outlive the wait.
struct NextTurn {
    QObject* context;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        auto* timer = new QTimer(context);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, waiting] {
            timer->deleteLater();
            waiting.resume();
        });
        timer->start(0);
    }
    void await_resume() const noexcept {}
};

// The most room made at once from a declared length: a length is what the service says, not what
// arrives (past this, room is made by doubling as the bytes come).
constexpr qint64 kMostRoomAtOnce = 64 * 1024 * 1024;

// The declared body length, or -1 (also where chunks frame the body, whatever a length says).
qint64 declaredLength(const QNetworkReply& reply) {
    if (isChunked(reply))
        return -1;
    bool ok = false;
    const qint64 length = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    return ok ? length : -1;
}

// Room for the JSON parser to read past the end of `body`.
void withRoomPastEnd(QByteArray& body) {
    if (body.capacity() - body.size() < kJsonReadPastEnd)
        body.reserve(body.size() + kJsonReadPastEnd);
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

// The buffer the pieces are joined (or inflated) in, touched on the worker only, and the window's
// count of the bytes on their way to it.
struct ReplyBody::Joined {
    QByteArray body;
    std::unique_ptr<BodyDecoder> decoder;  // for a compressed body; made on the main thread, used here
    qint64 wireBytes = 0;
    std::atomic<qint64> queued{0};     // read from the reply, not yet joined
    std::atomic<bool> stalled{false};  // the reader stopped at a full window and waits to be woken
    std::function<void()> wake;        // reads on, on the main thread; set before the first piece

    void absorb(const QByteArray& piece) {
        wireBytes += piece.size();
        if (decoder) {
            decoder->feed(piece);
            return;
        }
        // Room by doubling, made here: a QByteArray given a capacity with reserve() grows on append()
        // to the exact size asked for, copying the whole body for every piece (a body of unknown
        // length, chunked, then cost its square: 5 GB copied for 54 MB).
        if (body.capacity() - body.size() < piece.size())
            body.reserve(std::max(body.size() + piece.size(), 2 * body.capacity()));
        body.append(piece);
    }
    Received finish() {
        Received received;
        received.wireBytes = wireBytes;
        if (decoder) {
            received.state = decoder->finish();
            received.problem = decoder->problem();
            received.body = decoder->takeBody();
        } else {
            received.body = std::move(body);
        }
        withRoomPastEnd(received.body);
        return received;
    }
};

ReplyBody::ReplyBody(QNetworkReply& reply) : m_reply(reply), m_inPieces(background::canHandOver()) {
    if (m_inPieces)
        m_reply.setReadBufferSize(kLongBody);
}

// Not disconnecting here: this object may go with the reply itself (Http::send keeps it in a
// connection of the reply), whose connections are torn down then anyway.
ReplyBody::~ReplyBody() = default;

QByteArray ReplyBody::encodingDecodedHere(const QNetworkReply& reply) {
    if (reply.request().rawHeader("Accept-Encoding") != BodyDecoder::acceptedEncodings())
        return {};  // the network layer asked, and decoded, itself
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    return encoding == "identity" ? QByteArray() : encoding;
}

void ReplyBody::readAvailable() { readPieces(); }

void ReplyBody::restUntilNextTurn() {
    m_resting = true;
    if (!m_nextTurn) {
        m_nextTurn = new QTimer(&m_reply);
        m_nextTurn->setSingleShot(true);
        m_nextTurn->setInterval(0);
        // The timer goes with the reply, and this object lives as long as the reply does.
        QObject::connect(m_nextTurn, &QTimer::timeout, &m_reply, [this] {
            m_resting = false;
            readPieces();
        });
    }
    m_nextTurn->start();
}

void ReplyBody::startJoining(qint64 declared) {
    m_joined = std::make_shared<Joined>();
    // While the reply lives, so does this object: the reply's readyRead connection holds it.
    m_joined->wake = [reply = QPointer<QNetworkReply>(&m_reply), self = this] {
        if (reply)
            self->readAvailable();
    };
    if (!m_encoding.isEmpty())
        m_joined->decoder = std::make_unique<BodyDecoder>(m_encoding);
    // A plain body of a declared length gets its whole buffer at once.
    const qsizetype room =
        m_encoding.isEmpty() ? qsizetype(std::clamp<qint64>(declared, 0, kMostRoomAtOnce)) + kJsonReadPastEnd : 0;
    background::post([joined = m_joined, room, head = std::exchange(m_head, QByteArray())]() mutable {
        if (room > 0) {
            joined->body.reserve(room);
            memory::adviseHugePages(joined->body.constData(), size_t(joined->body.capacity()));
        }
        joined->absorb(head);
        head = {};  // freed here, not where the posted call is destroyed
    });
}

void ReplyBody::readPieces() {
    if (m_taken || m_resting || !m_inPieces)
        return;  // unbounded (off the main thread, or without a worker): read whole at the end
    if (!m_encodingKnown && m_reply.bytesAvailable() > 0) {
        m_encoding = encodingDecodedHere(m_reply);
        m_encodingKnown = true;
    }
    // A network thread that read ahead can have handed over the whole body by now, in readyRead
    // after readyRead all processed in one pass: one piece a turn keeps each stretch short (the
    // readyReads later in the same pass find this reader resting).
    qint64 taken = 0;
    while (m_reply.bytesAvailable() > 0) {
        if (!m_joined) {
            const qsizetype longFrom = m_encoding.isEmpty() ? kLongBody : kLongCompressed;
            const qint64 declared = declaredLength(m_reply);
            if (declared < longFrom && m_head.size() + m_reply.bytesAvailable() < longFrom) {
                // Short so far: kept here, so that the reply reads on.
                m_head.append(m_reply.readAll());
                break;
            }
            startJoining(declared);
        }
        if (taken >= kPiece) {
            restUntilNextTurn();
            return;
        }
        if (m_joined->queued.load() >= kWindow) {
            // Stop until the worker has caught up; it wakes this reader then. Checked again after
            // saying so, in case the worker caught up in between.
            m_joined->stalled.store(true);
            if (m_joined->queued.load() >= kWindow)
                return;
            m_joined->stalled.store(false);
        }
        QByteArray piece = m_reply.read(std::min(m_reply.bytesAvailable(), kPiece - taken));
        if (piece.isEmpty())
            break;
        taken += piece.size();
        m_joined->queued.fetch_add(piece.size());
        background::post([joined = m_joined, piece = std::move(piece)]() mutable {
            joined->absorb(piece);
            const qint64 left = joined->queued.fetch_sub(piece.size()) - piece.size();
            piece = {};  // freed here, not where the posted call is destroyed
            if (left <= kWindow / 2 && joined->stalled.exchange(false))
                background::deliver(joined->wake);
        });
    }
    if (taken > 0)
        restUntilNextTurn();
}

ReplyBody::Received ReplyBody::takeShort() {
    if (!m_encodingKnown)
        m_encoding = encodingDecodedHere(m_reply);
    QByteArray rest = readWhole(m_reply);
    if (m_encoding.isEmpty()) {
        Received received;
        if (m_head.isEmpty()) {
            received.body = std::move(rest);  // as it arrived, with its room past the end
        } else {
            received.body = std::exchange(m_head, QByteArray());
            received.body.reserve(received.body.size() + rest.size() + kJsonReadPastEnd);
            received.body.append(rest);
        }
        received.wireBytes = received.body.size();
        return received;
    }
    Joined whole;
    whole.decoder = std::make_unique<BodyDecoder>(m_encoding);
    whole.absorb(std::exchange(m_head, QByteArray()));
    whole.absorb(rest);
    return whole.finish();
}

QCoro::Task<ReplyBody::Received> ReplyBody::take() {
    if (!m_reply.isOpen()) {  // an aborted reply is closed and has nothing to read
        m_taken = true;
        m_joined.reset();
        m_head.clear();
        co_return Received();
    }
    if (!m_joined) {
        // Whatever came since the last readyRead, with what was kept: still short, or unbounded.
        m_resting = false;
        readPieces();
    }
    if (!m_joined) {
        m_taken = true;
        co_return takeShort();
    }
    // What the reply still holds goes one window per turn of the event loop, each after the worker
    // has joined the one before: a finished reply may hold megabytes.
    for (;;) {
        m_resting = false;
        readPieces();
        if (m_reply.bytesAvailable() <= 0 || !m_joined)
            break;
        auto caughtUp = background::onWorker([] {});
        co_await caughtUp;
        NextTurn turn{&m_reply};
        co_await turn;
    }
    m_taken = true;
    if (!m_joined)  // the reply went meanwhile (its owner aborted it)
        co_return Received();
    auto joining = background::onWorker([joined = std::move(m_joined)] { return joined->finish(); });
    co_return co_await joining;
}

}  // namespace quillmoor::Http
