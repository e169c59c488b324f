/*
 * Runs the local HTTP sample service. SampleServer turns each QHttpServerRequest into a Request
 * and hands it to SampleService::handle. handle logs the request, applies any fault set for its
 * path, checks the proxy key, lets dispatch find the route, and writes the reply by hand through
 * writeResponse. The request log, faults, reply form and data share m_mutex, and route handlers
 * run inside dispatch while it is held. List replies are cached per key and rebuilt when
 * data.revision changes. listen must succeed before sample data exists, because its links embed
 * the port.
 */
#include "SampleService.h"

#include "SampleJson.h"

#include <QAbstractHttpServer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

#include <zlib.h>

namespace quillmoor::sample {

// ---- Request / Response ----

QByteArray Request::header(const QByteArray& name) const {
    // Names match case-insensitively and the first match wins. A missing header gives an empty
    // array, which hasHeader tells apart from an empty value.
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool Request::hasHeader(const QByteArray& name) const {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Invalid JSON or a top-level array gives an empty object.
QJsonObject Request::jsonBody() const { return QJsonDocument::fromJson(body).object(); }

Response Response::json(const QJsonObject& object, int status) {
    return Response{status, "application/json", compactJson(object), {}, {}};
}

Response Response::json(const QJsonArray& array, int status) {
    return Response{status, "application/json", compactJson(array), {}, {}};
}

namespace {

template <typename Reply>
Response cachedListReply(Data& data, const QString& key, const Reply& reply) {
    // Each key keeps the revision it was serialised at, along with its bytes. The bytes are
    // rebuilt only after withData or a write request has raised data.revision, so repeated list
    // reads share one buffer.
    auto it = data.listReplies.find(key);
    if (it == data.listReplies.end()) {
        it = data.listReplies.insert(key, {data.revision, compactJson(reply)});
    } else if (it->first != data.revision) {
        // Written into the last reply's buffer when no socket holds it any more.
        QByteArray& bytes = it->second;
        // isDetached is false while another QByteArray, such as a reply still queued for a socket,
        // shares the buffer. Assigning a fresh array leaves that copy untouched.
        if (!bytes.isDetached())
            bytes = QByteArray();
        writeCompactJson(bytes, reply);
        it->first = data.revision;
    }
    return Response::raw(200, it->second);
}

}  // namespace

Response listReply(Data& data, const QString& key, const QJsonObject& reply) {
    return cachedListReply(data, key, reply);
}

Response listReply(Data& data, const QString& key, const QJsonArray& reply) {
    return cachedListReply(data, key, reply);
}

Response Response::error(int status, const QString& message, const char* key) {
    return json(QJsonObject{{QLatin1String(key), message}}, status);
}

Response Response::raw(int status, QByteArray body, QByteArray contentType) {
    return Response{status, std::move(contentType), std::move(body), {}, {}};
}

Response Response::empty(int status) { return Response{status, {}, {}, {}, {}}; }

// windowBits 31 asks zlib for a gzip wrapper. The output is sized with deflateBound so that one
// Z_FINISH call can finish the stream, then cut to the bytes written. An init failure gives an
// empty array.
QByteArray compressed(const QByteArray& bytes, int windowBits) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// ---- server ----

class SampleServer final : public QAbstractHttpServer {
public:
    explicit SampleServer(SampleService* service) : m_service(service) {}

protected:
    // Converts the request into the service's own Request and always returns true. missingHandler
    // is therefore never reached, and every reply is written through SampleService::handle.
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        Request r;
        switch (request.method()) {
        case QHttpServerRequest::Method::Get: r.method = "GET"; break;
        case QHttpServerRequest::Method::Put: r.method = "PUT"; break;
        case QHttpServerRequest::Method::Delete: r.method = "DELETE"; break;
        case QHttpServerRequest::Method::Post: r.method = "POST"; break;
        case QHttpServerRequest::Method::Head: r.method = "HEAD"; break;
        case QHttpServerRequest::Method::Options: r.method = "OPTIONS"; break;
        case QHttpServerRequest::Method::Patch: r.method = "PATCH"; break;
        default: r.method = "UNKNOWN"; break;
        }
        const QUrl url = request.url();
        // The raw path stays percent-encoded so dispatch splits on real slashes only: "/a%2Fb" is
        // one segment that decodes to "a/b".
        r.rawPath = url.path(QUrl::FullyEncoded).toUtf8();
        r.path = url.path(QUrl::FullyDecoded);
        r.query = request.query();
        for (const auto& h : request.headers())
            r.headers.append({h.first, h.second});
        r.body = request.body();
        m_service->handle(r, socket);
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    SampleService* m_service;
};

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 500: return "Internal Server Error";
    // Statuses without a listed phrase, such as 405, still go out with the word "Status".
    default: return "Status";
    }
}

// none writes the whole reply; close ends the connection gracefully after the partial bytes; reset
// aborts it.
enum class Cut { none, close, reset };

// Where a cut body stops: `at` bytes of it as it goes on the wire, or half of them when none is given.
struct CutAt {
    Cut cut = Cut::none;
    std::optional<qsizetype> at;

    QByteArray of(const QByteArray& wire) const {
        if (!at)
            return wire.left(wire.size() / 2);
        // A negative `at` counts from the end: with 100 bytes, -10 keeps 90 and 150 keeps all 100;
        // with no `at`, 50 are kept.
        return wire.left(std::clamp<qsizetype>(*at < 0 ? wire.size() + *at : *at, 0, wire.size()));
    }
};

void endCut(QTcpSocket* socket, Cut cut) {
    // Flushes first so the partial bytes are handed to the network before the connection goes.
    socket->flush();
    if (cut == Cut::reset)
        socket->abort();
    else
        socket->disconnectFromHost();
}

// Set on a connection whose keep-alive time ran out (setCloseAfterReply): what arrives on it is lost.
constexpr const char* kClosedProperty = "quillmoorClosedAfterReply";

// After a complete reply on `socket`: the connection counts as closed, and closes `delayMs` later
// (its bytes written first).
void closeAfterReply(QTcpSocket* socket, int delayMs) {
    if (delayMs < 0)
        return;
    // Marks the socket at once, so handle aborts any request arriving during the delay. A negative
    // delay leaves the connection open.
    socket->setProperty(kClosedProperty, true);
    QPointer<QTcpSocket> guard(socket);
    // The socket is the timer's context and the QPointer checks it, so a socket destroyed in the
    // meantime is not touched.
    QTimer::singleShot(delayMs, socket, [guard] {
        if (guard)
            guard->disconnectFromHost();
    });
}

// The chunks of a chunked body, framed.
QByteArray framedChunks(const QList<QByteArray>& chunks) {
    QByteArray framed;
    qsizetype size = 0;
    for (const QByteArray& chunk : chunks)
        size += chunk.size() + 12;
    // Reserves each chunk's bytes and framing, plus five bytes for the terminator that callers
    // append themselves.
    framed.reserve(size + 5);
    for (const QByteArray& chunk : chunks)
        framed += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    return framed;
}

constexpr qsizetype kProxyChunk = 8 * 1024;

void writeResponse(QTcpSocket* socket, Response response, CutAt cutAt, int closeAfterMs = -1,
                   Framing framing = Framing::asRouted, qsizetype chunkBytes = kProxyChunk) {
    const Cut cut = cutAt.cut;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    for (const auto& [k, v] : response.headers)
        head += k + ": " + v + "\r\n";
    const bool hasBody = !response.body.isEmpty() || !response.chunks.isEmpty();
    // Any framing other than asRouted replaces how the route framed its body; any chunks are
    // joined into one body first.
    if (hasBody && framing != Framing::asRouted) {
        if (!response.chunks.isEmpty())
            response.body = std::exchange(response.chunks, {}).join();
        if (framing == Framing::closeDelimited) {
            // The end of the body is the end of the connection: nothing tells a cut from a whole one
            // but a reset.
            if (!head.contains("\r\nConnection: close\r\n"))
                head += "Connection: close\r\n";
            head += "\r\n";
            socket->write(head);
            socket->write(cut == Cut::none ? response.body : cutAt.of(response.body));
            // Always closes after the body, since the close marks its end; closeAfterMs does not
            // apply here.
            endCut(socket, cut == Cut::reset ? Cut::reset : Cut::close);
            return;
        }
        QList<QByteArray> chunks;
        chunkBytes = std::max<qsizetype>(1, chunkBytes);
        // Splits the body into pieces of chunkBytes, at least one byte each: 20000 bytes with the
        // default 8192 give 8192, 8192 and 3616.
        for (qsizetype at = 0; at < response.body.size(); at += chunkBytes)
            chunks.append(response.body.mid(at, chunkBytes));
        head += "Transfer-Encoding: chunked\r\n\r\n";
        if (cut != Cut::none) {
            // With `at`, the cut can fall anywhere in the framed stream, terminator included, so
            // at = -2 drops just the final CRLF. Without `at`, half the chunks are sent, at least
            // one.
            socket->write(head + (cutAt.at ? cutAt.of(framedChunks(chunks) + "0\r\n\r\n")
                                           : framedChunks(chunks.first(std::max<qsizetype>(1, chunks.size() / 2)))));
            endCut(socket, cut);
            return;
        }
        // Head, every chunk and the last chunk in one write: the client finds them all at once.
        socket->write(head + framedChunks(chunks) + "0\r\n\r\n");
        socket->flush();
        closeAfterReply(socket, closeAfterMs);
        return;
    }
    // Routed chunks keep the route's own chunk boundaries.
    if (!response.chunks.isEmpty()) {
        head += "Transfer-Encoding: chunked\r\n\r\n";
        if (cut != Cut::none) {
            // Half of the chunks (at least the first), then the connection goes: no last chunk.
            socket->write(head + (cutAt.at ? cutAt.of(framedChunks(response.chunks) + "0\r\n\r\n")
                                           : framedChunks(response.chunks.first(
                                                 std::max<qsizetype>(1, response.chunks.size() / 2)))));
            endCut(socket, cut);
            return;
        }
        socket->write(head);
        socket->flush();
        // Each chunk goes out in its own write, a little apart, so the client sees several reads.
        QPointer<QTcpSocket> guard(socket);
        int delay = 0;
        for (const QByteArray& chunk : response.chunks) {
            // Chunks go out 20 ms apart: with three chunks, at 20, 40 and 60 ms, and the
            // terminator at 80 ms.
            delay += 20;
            QTimer::singleShot(delay, socket, [guard, chunk] {
                if (!guard)
                    return;
                guard->write(framedChunks({chunk}));
                guard->flush();
            });
        }
        QTimer::singleShot(delay + 20, socket, [guard, closeAfterMs] {
            if (guard) {
                guard->write("0\r\n\r\n");
                guard->flush();
                closeAfterReply(guard, closeAfterMs);
            }
        });
        return;
    }
    // Content-Length always states the full body, so a cut reply falls short of its declared
    // length.
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
    if (cut != Cut::none) {
        socket->write(head + cutAt.of(response.body));
        endCut(socket, cut);
        return;
    }
    // Head and body in two writes: the socket keeps a large body as it is instead of copying it.
    socket->write(head);
    socket->write(response.body);
    socket->flush();
    closeAfterReply(socket, closeAfterMs);
}

}  // namespace

// ---- SampleService ----

SampleService::SampleService(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
    // Routes are fixed at construction, and dispatch tries them in this registration order.
    registerAllRoutes();
}

SampleService::~SampleService() = default;

quint16 SampleService::listen(quint16 port) {
    m_server = std::make_unique<SampleServer>(this);
    // Bound to the loopback address only. Port 0 lets the system choose, and a failure leaves
    // m_port at 0.
    m_port = m_server->listen(QHostAddress::LocalHost, port);
    // Sample data is filled only after listening succeeds, because its image links embed siteRoot
    // and with it the actual port.
    if (m_port != 0 && m_options.withSampleData) {
        QMutexLocker lock(&m_mutex);
        fillSampleData(m_data, m_options.now, siteRoot());
    }
    return m_port;
}

QString SampleService::siteRoot() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

void SampleService::route(const QByteArray& method, const QString& pattern, Handler handler) {
    // Empty parts are skipped, so "/api/orders/" and "api/orders" give the same segments. "{}"
    // captures one segment and "{*}" the rest of the path.
    m_routes.append(Route{method, pattern.split(u'/', Qt::SkipEmptyParts), std::move(handler)});
}

QList<Request> SampleService::requests() const {
    QMutexLocker lock(&m_mutex);
    // A copy taken under the lock, so callers can read it while requests keep arriving.
    return m_log;
}

void SampleService::clearRequests() {
    QMutexLocker lock(&m_mutex);
    m_log.clear();
}

bool SampleService::waitForRequests(qsizetype count, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        {
            QMutexLocker lock(&m_mutex);
            if (m_log.size() >= count)
                return true;
        }
        // Processing events lets a server living in the calling thread accept and log requests
        // while this waits. A negative timeout waits without limit.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    QMutexLocker lock(&m_mutex);
    return m_log.size() >= count;
}

void SampleService::setFault(const QString& path, const Fault& fault) {
    QMutexLocker lock(&m_mutex);
    // One fault per path, and a new one replaces the old. Keys are compared with the decoded
    // request path.
    m_faults.insert(path, fault);
}

void SampleService::clearFaults() {
    QMutexLocker lock(&m_mutex);
    m_faults.clear();
}

void SampleService::releaseHeld() {
    // Runs in the service's thread. The list is taken out first, so answers held while the calls
    // run wait for the next release.
    QMetaObject::invokeMethod(this, [this] {
        const auto held = std::exchange(m_held, {});
        for (const auto& answer : held)
            answer();
    });
}

void SampleService::setCloseAfterReply(int delayMs) {
    QMutexLocker lock(&m_mutex);
    m_closeAfterReplyMs = delayMs;
}

void SampleService::setDeliverLate(int delayMs) {
    QMutexLocker lock(&m_mutex);
    // Negative delays count as zero, which turns late delivery off.
    m_deliverLateMs = std::max(0, delayMs);
}

bool SampleService::isListRead(const Request& request) {
    static const QStringList lists{QStringLiteral("/api/orders"), QStringLiteral("/api/printondemand"),
                                   QStringLiteral("/api/Items"), QStringLiteral("/api/user")};
    // Exact path match: "/api/orders/7" is not a list read, and only GET requests count.
    return request.method == "GET" && lists.contains(request.path);
}

void SampleService::setReplyForm(Framing framing, bool gzip) {
    QMutexLocker lock(&m_mutex);
    m_framing = framing;
    m_gzip = gzip;
}

void SampleService::withData(const std::function<void(Data&)>& f) {
    QMutexLocker lock(&m_mutex);
    // Raised before `f` runs, so every cached list reply is rebuilt on its next read even if `f`
    // changes nothing.
    ++m_data.revision;
    f(m_data);
}

void SampleService::handle(const Request& request, QTcpSocket* socket) {
    // A request on a connection the service has already closed never reached it.
    if (socket->property(kClosedProperty).toBool()) {
        socket->abort();
        return;
    }
    std::optional<Fault> fault;
    Response response;
    int closeAfterMs = -1;
    int deliverLateMs = 0;
    Framing framing = Framing::asRouted;
    qsizetype chunkBytes = kProxyChunk;
    bool gzip = false;
    {
        // Settings are copied under the lock, so a change from another thread takes effect with
        // the next request, not midway through this one.
        QMutexLocker lock(&m_mutex);
        closeAfterMs = m_closeAfterReplyMs;
        deliverLateMs = m_deliverLateMs;
        framing = m_framing;
        // Gzip needs both setReplyForm and a client that accepts it.
        gzip = m_gzip && request.header("Accept-Encoding").toLower().contains("gzip");
        if (request.method == "HEAD")  // no body to frame or compress
            framing = Framing::asRouted, gzip = false;
        // Every request that gets this far is logged, including those a fault drops or leaves
        // unanswered.
        m_log.append(request);
        if (auto it = m_faults.find(request.path); it != m_faults.end()) {
            fault = *it;
            // A positive `times` counts down and removes the fault on its last use; zero or less
            // keeps it for every request.
            if (it->times > 0 && --it->times == 0)
                m_faults.erase(it);
        }
    }
    // Dropped before the route runs, so the data stays as it was.
    if (fault && fault->dropConnection) {
        socket->abort();
        return;
    }
    // The connection stays open with no reply at all.
    if (fault && fault->noAnswer)
        return;
    if (fault && fault->redirectTo) {
        // Redirects skip both the proxy key check and the route; a fault body, if given, goes out
        // as HTML.
        Response redirect = Response::empty(fault->redirectStatus);
        if (fault->redirectBody)
            redirect = Response::raw(fault->redirectStatus, *fault->redirectBody, "text/html");
        redirect.headers.append({"Location", *fault->redirectTo});
        // A fresh connection for the request that follows: a client may reuse this one otherwise
        // while the server still reads it.
        redirect.headers.append({QByteArrayLiteral("Connection"), QByteArrayLiteral("close")});
        // The fault's own framing wins unless it is asRouted, in which case the service-wide
        // framing applies.
        writeResponse(socket, redirect, CutAt{}, -1, fault->framing == Framing::asRouted ? framing : fault->framing,
                      fault->chunkBytes);
        socket->disconnectFromHost();
        return;
    }

    // Everything but the files of uploaded and sample images needs the proxy key.
    const bool isFile = request.method == "GET" && request.path.startsWith(QStringLiteral("/uploads/"));
    // Requests without the configured key get 401 and never reach dispatch. Only GETs of /uploads/
    // files pass without it.
    if (!isFile && request.header("X-Proxy-Key") != m_options.proxyKey.toUtf8()) {
        response = Response::error(401, QStringLiteral("Missing or invalid proxy key"));
    } else {
        QMutexLocker lock(&m_mutex);
        // Write requests raise the revision before dispatch, so list replies cached earlier are
        // rebuilt.
        if (request.method != "GET" && request.method != "HEAD")
            ++m_data.revision;
        response = dispatch(request);
    }
    if (fault && fault->dropAfterHandling) {
        // The request was carried out; only its answer is lost.
        socket->abort();
        return;
    }
    // The fault's bytes replace the whole answer, status line and headers included, and the
    // connection closes after them.
    if (fault && fault->rawAnswer) {
        socket->write(*fault->rawAnswer);
        endCut(socket, Cut::close);
        return;
    }
    if (fault) {
        if (fault->status)
            response.status = *fault->status;
        if (fault->body) {
            response.body = *fault->body;
            response.chunks.clear();
        }
        if (fault->framing != Framing::asRouted)
            framing = fault->framing;
        // chunkBytes comes from any fault, even one that keeps the routed framing.
        chunkBytes = fault->chunkBytes;
        gzip = gzip || fault->gzip;
        // A chunked fault forces routed framing, so the two chunks made below go out as separate
        // timed writes.
        if (fault->chunked)
            framing = Framing::asRouted;
    }
    // A proxy compresses text; pictures stay as they are. A fault's gzip compresses whatever it is.
    const bool compressible = response.contentType.contains("json") || response.contentType.startsWith("text/");
    // Compression comes after any fault body is swapped in, so fault bodies are compressed too.
    // Routed chunks are joined first, so the compressed body leaves as one.
    if (gzip && (compressible || (fault && fault->gzip)) && (!response.body.isEmpty() || !response.chunks.isEmpty())) {
        if (!response.chunks.isEmpty())
            response.body = std::exchange(response.chunks, {}).join();
        response.body = compressed(response.body, 31);
        response.headers.append({QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip")});
    }
    if (fault) {
        if (fault->chunked && response.chunks.isEmpty() && !response.body.isEmpty()) {
            // Splits the final, possibly compressed, body in two: 11 bytes become 5 and 6, and a
            // single byte stays one chunk.
            const qsizetype half = response.body.size() / 2;
            response.chunks = half > 0 ? QList<QByteArray>{response.body.left(half), response.body.mid(half)}
                                       : QList<QByteArray>{response.body};
        }
    }
    CutAt cut;
    if (fault) {
        // resetMidBody wins over partialBody when both are set.
        cut.cut = fault->resetMidBody ? Cut::reset : fault->partialBody ? Cut::close : Cut::none;
        cut.at = fault->cutAtByte;
    }
    if (fault && fault->held) {
        QPointer<QTcpSocket> guard(socket);
        // The reply is kept with everything needed to write it until releaseHeld; a socket closed
        // in the meantime is skipped.
        m_held.append([guard, response, cut, closeAfterMs, framing, chunkBytes] {
            if (guard)
                writeResponse(guard, response, cut, closeAfterMs, framing, chunkBytes);
        });
        return;
    }
    // A fault's delay takes precedence; otherwise only list reads get the delay from
    // setDeliverLate.
    const int delayMs = fault && fault->delayMs > 0 ? fault->delayMs : isListRead(request) ? deliverLateMs : 0;
    if (delayMs > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(delayMs, socket, [guard, response, cut, closeAfterMs, framing, chunkBytes] {
            if (guard)
                writeResponse(guard, response, cut, closeAfterMs, framing, chunkBytes);
        });
        return;
    }
    writeResponse(socket, response, cut, closeAfterMs, framing, chunkBytes);
}

// Called from handle with m_mutex held, so route handlers may read and change m_data.
Response SampleService::dispatch(const Request& request) {
    // Splits the still-encoded path and decodes each segment on its own when comparing.
    const QStringList parts = request.rawPath.isEmpty() ? QStringList()
                                                        : QString::fromUtf8(request.rawPath).split(u'/', Qt::SkipEmptyParts);
    bool pathKnown = false;
    for (const Route& route : m_routes) {
        QStringList captures;
        bool match = true;
        qsizetype i = 0;
        for (; i < route.segments.size(); ++i) {
            const QString& seg = route.segments[i];
            // "{*}" captures all remaining segments, decoded and joined with "/", possibly none:
            // "uploads/{*}" on "/uploads" captures "".
            if (seg == QStringLiteral("{*}")) {
                QStringList rest;
                for (qsizetype j = i; j < parts.size(); ++j)
                    rest.append(QUrl::fromPercentEncoding(parts[j].toUtf8()));
                captures.append(rest.join(u'/'));
                i = parts.size();
                break;
            }
            if (i >= parts.size()) {
                match = false;
                break;
            }
            if (seg == QStringLiteral("{}"))
                captures.append(QUrl::fromPercentEncoding(parts[i].toUtf8()));
            else if (seg != QUrl::fromPercentEncoding(parts[i].toUtf8()))
                match = false;
            if (!match)
                break;
        }
        // A path longer than the route matches only when the route ends in "{*}". "api/orders/{}"
        // matches "/api/orders/42" with capture "42", but not "/api/orders/42/x".
        if (!match || (i != parts.size() && !(route.segments.size() && route.segments.last() == QStringLiteral("{*}"))))
            continue;
        // A path that matches only with another method gives 405, unless a later route matches
        // both path and method.
        pathKnown = true;
        if (route.method != request.method)
            continue;
        // The first route matching both path and method answers.
        return route.handler(request, captures, m_data);
    }
    if (pathKnown)
        return Response::error(405, QStringLiteral("Method not allowed"));
    return Response::error(404, QStringLiteral("Not found"));
}

void SampleService::registerAllRoutes() {
    // Order matters: groups registered earlier win in dispatch when patterns overlap.
    registerCoreRoutes(*this);
    registerOrderRoutes(*this);
    registerOrderStatusRoutes(*this);
    registerPrintOnDemandRoutes(*this);
    registerItemRoutes(*this);
    registerUserRoutes(*this);
    registerDeviceTokenRoutes(*this);
    registerTestingRoutes(*this);
}

}  // namespace quillmoor::sample

#include "moc_SampleService.cpp"
