#include "api/ReplyBody.h"

#include "api/BodyRoom.h"
#include "api/WireReply.h"

#include "platform/BackgroundWorker.h"
#include "platform/WorkerTask.h"
#include "records/Json.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <functional>
#include <utility>

namespace quillmoor::Http {

namespace {

// Room for the JSON parser to read past the end of `body`.
void withRoomPastEnd(QByteArray& body) {
    if (body.capacity() - body.size() < kJsonReadPastEnd)
        body.reserve(body.size() + kJsonReadPastEnd);
}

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

// Resumes a coroutine on the main thread once what `start` set going says so (calls the function it
// is given, from the event loop); never, when `context` is gone by then.
struct Called {
    QObject* context;
    std::function<void(std::function<void()>)> start;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        start([waiting, guard = QPointer<QObject>(context)] {
            if (guard)
                waiting.resume();
        });
    }
    void await_resume() const noexcept {}
};

// How much of a compressed body is inflated between two looks at the clock: 64 KB of it, and at
// most 512 KB of what it inflates to (64 KB may make 64 MB).
constexpr qsizetype kInflatePiece = 64 * 1024;
constexpr qsizetype kInflatedPiece = 512 * 1024;

}  // namespace

ReplyBody::ReplyBody(WireReply& reply) : m_reply(reply) {
    reply.keepWholeBody(kJsonReadPastEnd);
    // The lists the user waits for: what runs behind the window (a poll, a list being freed) holds
    // no read, or a busy desktop would hold the user's list behind it too.
    constexpr auto kWaited = background::Urgency::userWaits;
    if (background::isBusy(kWaited) && background::canHandOver(kWaited)) {
        // The worker's answer comes after what it has waiting: the reply reads on at the wire's
        // speed from then on.
        reply.setReadBufferSize(kLongBody);
        background::post(background::Lane::lists, kWaited, [waiting = QPointer<WireReply>(&reply)] {
            background::deliver([waiting] {
                if (waiting)
                    waiting->setReadBufferSize(0);
            });
        });
    }
}

QByteArray ReplyBody::encodingDecodedHere(const QNetworkReply& reply) {
    if (reply.request().rawHeader("Accept-Encoding") != BodyDecoder::acceptedEncodings())
        return {};  // the network layer asked, and decoded, itself
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    return encoding == "identity" ? QByteArray() : encoding;
}

QCoro::Task<ReplyBody::Received> ReplyBody::take() {
    if (!m_reply.isOpen())  // an aborted reply is closed and has nothing to read
        co_return Received();
    QByteArray body = m_reply.takeBody();
    Received received;
    received.wireBytes = body.size();
    const QByteArray encoding = encodingDecodedHere(m_reply);
    if (encoding.isEmpty()) {
        // As it arrived, with its room past the end: parsed where it lies.
        withRoomPastEnd(body);
        received.body = std::move(body);
        co_return received;
    }
    // Inflated here in one pass over the whole body, into room made once, a few milliseconds in
    // each turn of the event loop: no thread waits for another, however busy the machine. Within
    // the reply's bound, as a body sent as it is.
    BodyDecoder decoder(encoding, m_reply.bodyBound());
    decoder.makeRoomFor(body, kJsonReadPastEnd);
    QElapsedTimer turn;
    turn.start();
    for (qsizetype at = 0; at < body.size() && decoder.state() == BodyDecoder::State::reading;) {
        // Past the room made at once, a long body's room is made on the pages thread, and its
        // pages are faulted in there: never here.
        if (const qsizetype wanted = decoder.roomWanted()) {
            QByteArray made;
            Called making{&m_reply, [&](std::function<void()> goOn) {
                room::make(decoder.lendBody(), wanted, &m_reply, [&made, goOn](QByteArray block) {
                    made = std::move(block);
                    goOn();
                });
            }};
            co_await making;
            decoder.giveBackBody(std::move(made));
            turn.start();
        }
        if (!decoder.roomReady(kInflatedPiece + 1)) {  // the byte past the end Qt writes too
            Called paging{&m_reply, [&](std::function<void()> goOn) {
                decoder.whenRoomReady(kInflatedPiece + 1 + room::kPagesAwaited, std::move(goOn));
            }};
            co_await paging;
            turn.start();
        }
        at += decoder.feedSome(body.constData() + at, std::min(kInflatePiece, body.size() - at), kInflatedPiece);
        if (at < body.size() && turn.hasExpired(WireReply::kTurnMs)) {
            NextTurn next{&m_reply};
            co_await next;
            turn.start();
        }
    }
    room::letGo(std::exchange(body, QByteArray()));  // a long block is freed on the worker
    received.state = decoder.finish();
    received.problem = decoder.problem();
    received.body = decoder.takeBody();
    withRoomPastEnd(received.body);
    co_return received;
}

}  // namespace quillmoor::Http
