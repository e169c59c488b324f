#pragma once
// One exchange with the service, carried by libcurl (its multi interface, driven from Qt's event loop
// on the main thread: socket notifiers and one timer), behind the QNetworkReply interface the rest of
// the program reads replies through: every service call (Http) and every picture download
// (RemoteImageLoader).
//
// libcurl frames and parses the answer, keeps and checks kept-alive connections, tunnels through the
// proxies the environment names (http_proxy, https_proxy/HTTPS_PROXY, no_proxy/NO_PROXY, with
// libcurl's rules; this computer, localhost, 127.0.0.0/8 and ::1, always directly) and verifies TLS against the system's certificate store with the host name check,
// never disabled. This class keeps the program's own policy:
// - No redirect is followed here (the caller decides: Http::redirectToTake).
// - A body ends with its length, its last chunk, or, without either, with the connection; anything
//   that ends before is cut ("Connection closed"). An answer is taken only from a whole head (ended
//   by its blank line): a connection that closes inside one closed before any answer (no status,
//   "Connection closed").
// - A reply on a connection of its own (`ownConnection`: a call that changes something) opens a new
//   connection that nothing reuses, so that it is never sent twice. Reads share kept-alive
//   connections; a read whose kept-alive connection turns out dead before any answer goes once more
//   on a new one (libcurl's own retry). A connection that carried anything past a whole answer, or
//   an answer both chunked and with a "Content-Length", is never reused.
// - At most kConnectionsPerOrigin connections to one origin at once; further replies wait their turn.
// - The read bound (setReadBufferSize): no more than about that many body bytes wait in the reply;
//   the transfer pauses meanwhile, and the service's sending waits in the network. The transfer
//   time-out counts the service's silence only, not while the reply is full and its reader is what
//   keeps it waiting. A silence longer than the request's transfer time-out, or abort(), ends the
//   reply with OperationCanceledError, closed.
// - The main thread takes body bytes for at most kTurnMs in one turn of its event loop: the transfer
//   pauses, and goes on in the next turn (libcurl reads on as long as the socket has bytes).
// - A reader that wants the whole body at once (keepWholeBody()) gets it in one buffer: each piece
//   libcurl hands over is copied once, to the buffer's end, and the reader takes it out whole, moved
//   (takeBody()). Room is made by doubling; a long body gets room for its rest at once (its declared
//   length, else its bound, at most kMostRoomAtOnce), in huge pages; a long body's room is made and
//   its pages faulted in on the pages thread while the transfer waits (BodyRoom): the main thread
//   copies no long block, touches no fresh page of one, and frees none.
// - Bounds: a head of more than kLongestHead bytes, kMostHeadLines lines or kMostHeadNames names is
//   refused, and what is kept of one costs time in step with its size (a line past libcurl's own
//   100 KB too); so is a body declared or grown past the request's kBodyBoundAttribute (when set),
//   though a reply on a connection of its own (a change) has its head set first: its status arrived.
// - The head: status and reason (attributes), headers (a name that came more than once joined with
//   ", ", cookies with line feeds), the manager's cookie jar both ways; then metaDataChanged. A status
//   of 400 and more sets the error Qt names it with, the reply still complete. Transport failures set
//   Qt's error codes and texts ("Connection refused", "Connection closed", "SSL handshake failed: …").
// - Headers as the program sets them: its raw headers, "Accept-Language" and "User-Agent" when it
//   sets none, "Connection: keep-alive" for reads and "Connection: close" for a connection of its
//   own; libcurl adds only "Host" and the body's length. Bodies come as sent: decompressing is the
//   caller's (BodyDecoder).

#include "api/BodyRoom.h"
#include "platform/HugePages.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

class QIODevice;
class QNetworkAccessManager;
class QTimer;

namespace quillmoor::Http {

class CurlEngine;

class WireReply final : public QNetworkReply {
    Q_OBJECT
public:
    static constexpr int kConnectionsPerOrigin = 6;
    static constexpr qsizetype kLongestHead = 256 * 1024;
    static constexpr int kMostHeadLines = 10000;
    static constexpr int kMostHeadNames = 1000;  // different header names
    // The most body bytes a reply takes (a qint64; none when unset): a declared length past it is
    // refused at the head, a body that grows past it ends the reply.
    static constexpr auto kBodyBoundAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 32);
    // How long the main thread takes body bytes in one turn of its event loop at most.
    static constexpr int kTurnMs = 4;
    // The most room made at once for a body kept whole: a length is what the service says, not what
    // arrives (past this, room is made by doubling as the bytes come).
    static constexpr qint64 kMostRoomAtOnce = room::kMostAtOnce;
    // From this size on a body kept whole is long: it gets room for its rest at once (makeRoom()), and
    // its block is freed on the background worker.
    static constexpr qsizetype kLongWhole = room::kLong;

    // `body`: the request body, read once from its current position to its end (none when null); it
    // must outlive the reply.
    WireReply(QNetworkAccessManager& manager, const QByteArray& verb, const QNetworkRequest& request, QIODevice* body,
              bool ownConnection, QObject* parent = nullptr);
    ~WireReply() override;

    void abort() override;
    void close() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    void setReadBufferSize(qint64 size) override;

    // Whether the request went out (its connection, and TLS, were made): before, nothing can have
    // reached the service.
    bool requestSent() const { return m_requestSent; }
    // The most body bytes the reply takes (kBodyBoundAttribute), -1 when unbounded; of a request.
    qint64 bodyBound() const { return m_bodyBound; }
    static qint64 bodyBoundOf(const QNetworkRequest& request);

    // The whole body is kept in one buffer, with `roomPastEnd` bytes of room past its end (for a
    // parser that reads past it), to be taken out at once. Call before the body arrives. read() and
    // bytesAvailable() still see it; the read bound, when set, still holds.
    void keepWholeBody(qsizetype roomPastEnd);
    // The body's bytes not read yet, handed over (moved, with their room past the end when kept
    // whole); the reply holds none after.
    QByteArray takeBody();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    friend class CurlEngine;
    struct Transfer;

    void begin();
    // What libcurl handed over since the last turn: the head, then the body's new bytes.
    void deliver();
    void transferDone(int code);
    void applyHead();
    void fail(NetworkError code, const QString& text);
    void finish();
    // Lets go of the transfer (libcurl ends it, and drops its connection when it was not whole).
    void release();
    void restartSilence();
    void silenceEnded();
    int silenceMs() const;
    void resumeIfRoom();
    bool roomFor(qint64 size) const;
    bool roomForMore() const;
    qint64 unread() const { return std::max<qint64>(0, m_unread.size() - m_unreadFrom); }
    // Room for `size` more bytes, and the room past the end, at the end of a body kept whole: by
    // doubling, and for a long body the rest at once (up to its declared length, else its bound, at
    // most kMostRoomAtOnce), on pages that are in. False while a long body's room is made, or its
    // pages faulted in, on the pages thread (BodyRoom): the transfer waits for it (roomMade()).
    bool makeRoom(qsizetype size);
    void roomMade();

    // libcurl's callbacks.
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onSend(char* data, size_t size, size_t count, void* self);
    static int onRequestReady(void* self, char*, char*, int, int localPort);
    static int onConnecting(void* self, int socket, int purpose);
    static int onWire(void* easy, int type, char* data, size_t size, void* self);
    size_t headerLine(const char* data, size_t size);
    size_t bodyBytes(const char* data, size_t size);
    void stopWith(NetworkError code, const QString& text);

    QPointer<QNetworkAccessManager> m_manager;
    QPointer<CurlEngine> m_engine;
    std::unique_ptr<Transfer> m_transfer;
    QByteArray m_verb;
    QIODevice* m_body = nullptr;
    qint64 m_bodySize = 0;
    bool m_ownConnection = false;
    qint64 m_bodyBound = -1;

    bool m_requestSent = false;
    bool m_staleConnection = false;  // the connection it was given had spoken unasked
    bool m_freshOnly = false;        // on a new connection, nothing reused
    bool m_headReady = false;    // the answer's head has been read (by libcurl)
    bool m_headApplied = false;  // ... and set on this reply
    bool m_fresh = false;        // body bytes arrived since the last readyRead
    bool m_paused = false;
    bool m_resumeQueued = false;
    bool m_done = false;
    // Set in a callback that refused the answer: the error the reply ends with.
    std::optional<std::pair<NetworkError, QString>> m_stop;
    QTimer* m_silence = nullptr;
    QElapsedTimer m_progressAt;  // when the service last made progress
    bool m_touched = false;      // waits for the engine to say what came

    QByteArray m_unread;  // body bytes not yet read by the reply's reader, from m_unreadFrom
    qsizetype m_unreadFrom = 0;
    qint64 m_bodyReceived = 0;
    bool m_keepWhole = false;
    qsizetype m_roomPastEnd = 0;  // kept past the end of a whole body's bytes
    // A whole body's room is made, or its pages faulted in, on the pages thread (m_unread holds no
    // bytes while it is made).
    bool m_awaitingRoom = false;
    memory::PagesAhead m_pagesAhead;
    bool m_tookInTurn = false;    // body bytes were taken in this turn of the event loop, since m_turn
    QElapsedTimer m_turn;
};

}  // namespace quillmoor::Http
