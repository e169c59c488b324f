#pragma once
// Plumbing shared by every service: the one QNetworkAccessManager, requests with the configured
// transfer time-out, overall deadline and exact header sets, the redirect rule, a coroutine that sends
// and collects one reply, and the encoding of identifiers into URL paths.
//
// Redirects: a call follows a redirect only to the same origin (scheme, host and port) as its own
// address. A redirect anywhere else is not followed: nothing is sent there, and the call ends with a
// transport failure (`redirectRefused`). This holds also for a redirect Qt does not follow itself
// (one whose own body ends with the connection): its "Location" is read before anything else.
//
// Nothing is sent twice. Qt's HTTP/1 layer quietly sends a request again when its connection breaks
// before the answer's status arrives, and a create or update then reaches the service twice when
// only the answer was lost. Every request body here can be read once only, so that re-sending fails
// instead; a 307/308 redirect (which asks for the same request at another address) is not followed by
// Qt then, and the caller sends the call to the target itself (redirectToTake()), once: a call that
// changes something reaches its first address exactly once and each target at most once. A call that changes something and loses its connection (or its time) before any answer
// ends with a transport failure saying that its outcome is unknown (`outcomeUnknown`). Reading calls
// (GET, HEAD) are sent again afresh (up to twice), wherever Qt would have sent them again and no
// whole answer came: the connection broke before any answer, or Qt took the close that ends a body without a
// length for a broken one and dropped that body's end.
//
// A body without a length or chunks ends with the connection. Where Qt reports the close as an error
// after the headers, the body is whole when it is short enough that Qt cannot have dropped any of it
// (Http.cpp, outcomeOf()).
//
// A call that changes something goes out on a new connection of its own, never on a kept-alive one:
// a server closes an idle connection when it likes, and a request sent just then is lost before it
// arrives (it would end as of unknown outcome, never sent again, although the service never saw it).
// Reading calls share the kept-alive connections.
//
// Cut-short replies: a body shorter than its "Content-Length", a chunked body whose connection broke
// before its last chunk, and a compressed body whose stream stops early are transport failures
// (`cutShort`) for a reading call, whatever the status. A call that changes something and got its
// status is never a transport failure: its status decides, without the body (`answerCut`); a 2xx is
// done. But a refusal (401, 407) whose body Qt cut at the read bound is
// that status, without the body. Compressed bodies ("gzip", "deflate") are decompressed here as they
// arrive (ReplyBody: a long one on the background worker), not by Qt, so that an early end is
// seen; one that expands beyond 40 times its size (past 10 MiB) is refused.

#include <QByteArray>
#include <QFlags>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

class QIODevice;
class QNetworkAccessManager;
class QObject;

namespace quillmoor {

struct ServiceConfig;

namespace Http {

enum class Header {
    ProxyKey = 0x1,         // "X-Proxy-Key": <proxy key>
    ContentTypeJson = 0x2,  // "Content-Type": "application/json"
    AcceptJson = 0x4,       // "Accept": "application/json"
};
Q_DECLARE_FLAGS(Headers, Header)

// The process-wide manager; lives on the main thread.
QNetworkAccessManager& manager();

// A request to `url` with exactly the given headers, the configuration's transfer time-out (silence)
// and its overall deadline (applied by start()).
QNetworkRequest request(const QUrl& url, Headers headers, const ServiceConfig& config);

// The texts of a lost answer.
inline constexpr const char* kClosedBeforeAnswer = "The connection closed before the service answered.";
inline constexpr const char* kOutcomeUnknownNote =
    "It is not known whether the service carried out the request: reload to check before trying again.";

struct Result {
    int status = 0;  // HTTP status, 0 when none arrived
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    bool timedOut = false;         // aborted by the transfer time-out
    bool cancelled = false;        // aborted because the owner went away
    bool redirectRefused = false;  // the server redirected to another origin; nothing was sent there
    bool cutShort = false;         // the body ended early (declared length, last chunk, compressed stream)
    // A call that changes something went out, and its connection broke or its time ran out before any
    // answer: the service may or may not have carried it out.
    bool outcomeUnknown = false;
    // A call that changes something got its status, and then the rest of its answer was lost (the
    // body cut, the connection gone, the time out): the status decides, the body is empty. The service
    // has answered: a 2xx is done, whatever its body would have said.
    bool answerCut = false;
    // The body had neither a length nor chunks: it ended where the connection did, and nothing on the
    // wire tells whether that was its end. A caller for which the body decides what became of a change
    // takes only a body that reads whole (a JSON object) as the answer.
    bool endedWithTheConnection = false;
    QList<QNetworkReply::RawHeaderPair> headers;

    bool hasStatus() const { return status != 0; }
    // A transport failure (no HTTP answer at all, or the connection broke).
    bool transportFailed() const { return error != QNetworkReply::NoError && !hasStatus(); }
};

// Starts `verb` to the request's address with the redirect rule above attached (the request's own
// redirect policy is replaced), the deadline armed and the body readable once. The reply belongs to
// the caller. `body` is sent as it stands; a device must be random-access (a file or a buffer), is
// read from its current position and must outlive the reply.
QNetworkReply* start(QNetworkAccessManager& nam, const QByteArray& verb, QNetworkRequest request,
                     const QByteArray& body);
QNetworkReply* start(QNetworkAccessManager& nam, const QByteArray& verb, QNetworkRequest request, QIODevice* body);

// The outcome of a finished reply started with start(), whose body bytes are `body` as received
// (read by the caller; decompressed here). `cancelled`: the caller aborted it. The redirect, lost
// answer and cut-short rules are applied here.
Result outcome(const QNetworkReply& reply, QByteArray body, bool cancelled);

// Sends one request and waits for the whole reply. `verb` is "GET", "POST", "PUT", "DELETE", …
// When `owner` is given and destroyed first, the request is aborted and the result is `cancelled`.
QCoro::Task<Result> send(QNetworkAccessManager& nam, QByteArray verb, QNetworkRequest request,
                         QByteArray body = {}, QObject* owner = nullptr);

// For a reply whose read buffer is bounded (QNetworkReply::setReadBufferSize): Qt keeps the body of
// a redirect it is going to follow to itself (no readyRead, nothing to read) but counts it against
// the bound, and its network thread stops at the bound until the reply is read from; it says that it
// follows the redirect only once that body has ended. So from the headers of a 3xx answer on, the
// reply is read from every few milliseconds: the read finds nothing (a peek would not take anything a
// reader could miss) and tells Qt that what it counted is gone. It stops with the headers of the next
// answer, or the end of the reply.
void letGoOfRedirectBodies(QNetworkReply& reply);

// A finished reply whose status is a redirect that Qt did not follow: one whose own body ended with
// the connection (Qt follows none of those), or a 307/308 (whose request body Qt may not send again).
// To another origin, `result` becomes the refused redirect (`redirectRefused`) and nothing is sent
// there. Within the origin, the address the call goes on to itself, once: a reading call after any
// redirect, a call that changes something after a 307/308 (which asks for the same request there).
// nullopt otherwise (a write's 301/302/303 that Qt did not follow is its status).
std::optional<QUrl> redirectToTake(const QNetworkReply& reply, Result& result);
// How many such redirects in a row a call takes itself.
inline constexpr int kOwnRedirects = 5;

// Whether the body of `reply` (its headers in) ends with the connection: no "Content-Length", not
// chunked.
bool endsWithTheConnection(const QNetworkReply& reply);

// Percent-encodes `identifier` as exactly one path segment ("/" and "?" included). Empty, "." and ".."
// give nullopt: such a path would address another resource. Ordinary identifiers stay byte-identical.
std::optional<QString> pathSegment(const QString& identifier);

}  // namespace Http

Q_DECLARE_OPERATORS_FOR_FLAGS(Http::Headers)

}  // namespace quillmoor
