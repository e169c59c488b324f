#pragma once
// Plumbing shared by every service: the one QNetworkAccessManager (its cookie jar, its proxy),
// requests with the configured transfer time-out, overall deadline and exact header sets, the
// redirect rule, a coroutine that sends and collects one reply, and the encoding of identifiers into
// URL paths. The exchange itself is libcurl's (WireReply: its multi interface on Qt's event loop,
// which frames, parses, pools connections, tunnels through the environment's proxies and checks TLS
// against the system's store); the program keeps its policy here: redirects, lost answers, bounds
// and error texts. Where an answer ends is its framing's say, never a guess.
//
// Redirects: each is taken here (redirectToTake(), RedirectTrail), so that a redirect's own body is
// never read nor joined to anything, whatever its size or framing (the reply ends with the redirect's
// head). A call follows a redirect only to the same origin (scheme, host and port) as its own
// address. A redirect anywhere else is not followed: nothing is sent there, and the call ends with a
// transport failure (`redirectRefused`). Within the origin, a reading call follows any redirect (301,
// 302, 303, 307, 308); a call that changes something follows a 307 or 308 (which ask for the same
// request at the target) and ends with the status of a 301, 302 or 303 (which ask for a read of the
// target: the change was not made there, and reading the target would pass for it). A call ends
// before it would reach an address a second time (a loop), and after kOwnRedirects redirects, with a
// transport failure saying so.
//
// Nothing is sent twice: a call that changes something reaches its first address exactly once and
// each target at most once. It goes out on a new connection of its own, never on a kept-alive one (a
// server closes an idle connection when it likes, and a request sent just then is lost before it
// arrives). When it loses its connection (or its time) after it went out and before any answer, it
// ends with a transport failure saying that its outcome is unknown (`outcomeUnknown`); one whose
// connection or TLS handshake never completed was not sent, and says only what failed. Reading calls
// share kept-alive connections, and one whose connection broke before any answer goes again on a new
// one (up to three times in all): it changes nothing. An answer is only ever taken from a whole head:
// a connection that closed inside the head closed before any answer, and no result has neither a
// status nor an error.
//
// Bounds: a reply body longer than the configuration's maxReplyBytes (declared, as it streams, or as
// it inflates when compressed) ends the call with a transport failure saying so, unless it answers a
// call that changes something: its status has arrived, and decides (`answerCut`, below). A head
// longer than WireReply's bounds is a transport failure.
//
// Where a body ends: with a "Content-Length", there; a chunked body, at its last chunk; a body with
// neither, with the connection (`endedWithTheConnection`: nothing on the wire tells a whole one from
// a cut one). Cut-short replies (a body shorter than its length, a chunked body whose connection
// ended anywhere before its last chunk, a compressed body whose stream stops early) are transport
// failures (`cutShort`) for a reading call, whatever the status. A call that changes something and
// got its status is never a transport failure: its status decides, without the body (`answerCut`);
// a 2xx is done. A body is kept whole as it arrives and handed over whole, moved (ReplyBody);
// compressed bodies ("gzip", "deflate") are decompressed here once they have arrived, so that an
// early end is seen; one that expands beyond 40 times its size (past 10 MiB) is refused.

#include <QByteArray>
#include <QFlags>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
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
    // body cut, the connection gone, the time out, or refused past the reply bound, declared or as it
    // came): the status decides, the body is empty, and `errorString` says what became of it (the
    // error stays NoError). The service has answered: a 2xx is done, whatever its body would have said.
    bool answerCut = false;
    // The body had neither a length nor chunks: it ended where the connection did, and nothing on the
    // wire tells whether that was its end. A caller for which the body decides what became of a change
    // takes only a body that reads whole (a JSON object) as the answer.
    bool endedWithTheConnection = false;
    QList<QNetworkReply::RawHeaderPair> headers;

    bool hasStatus() const { return status != 0; }
    // A 2xx answer of a call that changes something whose body ended with the connection and does not
    // read as one whole JSON value (an empty one included): the close that ended it may have cut it
    // anywhere, so what it would have said is as unknown as when the whole answer is lost
    // (TransportError::answerLost()). Only for callers whose answers are JSON.
    bool answerMayBeCut() const;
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

// A finished reply whose status is a redirect (301, 302, 303, 307, 308) with a "Location": to another
// origin, `result` becomes the refused redirect (`redirectRefused`) and nothing is sent there. Within
// the origin, the address the call goes on to: a reading call after any redirect, a call that changes
// something after a 307/308 (which asks for the same request there). nullopt otherwise (a write's 301,
// 302 or 303 is its status).
std::optional<QUrl> redirectToTake(const QNetworkReply& reply, Result& result);
// How many redirects in a row a call takes at most.
inline constexpr int kOwnRedirects = 5;
// 301, 302, 303, 307 and 308: the statuses whose "Location" a call may go on to.
bool isRedirectStatus(int status);

// The addresses one call has been sent to, from its first.
class RedirectTrail {
public:
    explicit RedirectTrail(const QUrl& first);
    // Whether the call goes on to `target` (then counted as reached). It does not when it was sent
    // there before (a loop) or has taken kOwnRedirects redirects already: `result` then becomes a
    // transport failure (TooManyRedirectsError) that says so, and nothing is sent.
    bool follow(const QUrl& target, Result& result);
    // The same, for a caller that says why itself.
    bool follow(const QUrl& target);

private:
    QSet<QString> m_seen;
};

// Whether the body of `reply` (its headers in) ends with the connection: no "Content-Length", not
// chunked.
bool endsWithTheConnection(const QNetworkReply& reply);
// Whether the body of `reply` comes in chunks (which then frame it, whatever a "Content-Length" says).
bool isChunked(const QNetworkReply& reply);

// Percent-encodes `identifier` as exactly one path segment ("/" and "?" included). Empty, "." and ".."
// give nullopt: such a path would address another resource. Ordinary identifiers stay byte-identical.
std::optional<QString> pathSegment(const QString& identifier);

}  // namespace Http

Q_DECLARE_OPERATORS_FOR_FLAGS(Http::Headers)

}  // namespace quillmoor
