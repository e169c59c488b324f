#include "api/Http.h"

#include "api/BodyDecoder.h"
#include "api/ReplyBody.h"
#include "api/ServiceConfig.h"
#include "api/TransportError.h"
#include "platform/KnownSecrets.h"
#include "platform/ThreadPriority.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace quillmoor::Http {

namespace {

// Set on a reply whose redirect was refused: the origin it pointed to, for the error text.
constexpr const char* refusedRedirectProperty = "quillmoorRefusedRedirect";
// The overall deadline of a request in milliseconds (0: none), carried from request() to start().
constexpr auto kDeadlineAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 31);

// A request body that can be read once. Qt's HTTP layer rewinds the body to send a request again
// (after a lost connection, and for a 307/308 redirect); refusing the rewind makes the reply end with
// ContentReSendError instead of reaching the service a second time. It is never rewound, not even for
// a 307/308: Qt rewinds for a lost connection also while it reads a redirect's own body, and a write
// reached its first address twice so (6 of 15 tries of a long body); a read whose rewind Qt had not
// used up for the redirect was sent again after part of its answer had arrived, and that part was
// taken for the start of the new answer. A 307/308 so ends with its status, and the caller takes it
// to the target itself, once (redirectToTake()).
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : m_bytes(std::move(bytes)), m_size(m_bytes.size()) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    explicit OneShotBody(QIODevice* source)
        : m_source(source), m_origin(source->pos()), m_size(std::max<qint64>(0, source->size() - m_origin)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 position) override {
        if (position != pos())
            return false;
        if (m_source && !m_source->seek(m_origin + position))
            return false;
        return QIODevice::seek(position);
    }
    bool reset() override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min(maxSize, m_size - pos());
        if (n <= 0)
            return 0;
        if (m_source)
            return m_source->read(data, n);
        std::memcpy(data, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    QIODevice* m_source = nullptr;
    qint64 m_origin = 0;
    qint64 m_size = 0;
};

int effectivePort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1);
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

// Scheme, host and port only: a redirect target's path or user info may carry anything.
QString originText(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

bool onlyReads(const QByteArray& verb) { return verb == "GET" || verb == "HEAD" || verb == "OPTIONS"; }

// The manager a request goes out through. A call that changes something is sent on a connection of
// its own: a manager made for it alone (its own connection pool), which goes with the reply. On a
// kept-alive connection the server may close just as the request is sent; the request is then lost
// before it arrives, and since a change is never sent twice, the call would end as of unknown
// outcome although the service never saw it. Reading calls keep sharing `shared`'s kept-alive
// connections (such a loss is answered by sending them again). The new manager takes over what
// `shared` was given: its proxy, redirect and transport-security settings and its cookie jar.
QNetworkAccessManager& managerFor(QNetworkAccessManager& shared, const QByteArray& verb) {
    if (onlyReads(verb.toUpper()))
        return shared;
    auto* own = new QNetworkAccessManager();
    own->setProxy(shared.proxy());
    own->setRedirectPolicy(shared.redirectPolicy());
    own->setStrictTransportSecurityEnabled(shared.isStrictTransportSecurityEnabled());
    own->setTransferTimeout(shared.transferTimeout());
    if (QNetworkCookieJar* jar = shared.cookieJar()) {
        QObject* owner = jar->parent();
        own->setCookieJar(jar);  // makes itself the jar's parent: given back, the jar stays shared
        jar->setParent(owner);
    }
    return *own;
}

// A manager reads and writes on a thread of its own, started with its first request. A poll's reply
// of megabytes keeps it busy for tens of milliseconds, and on a core it shares with the window a
// frame waited for it: once the first answer is in (the thread runs by then), the thread runs behind
// the window like the program's own background threads.
void keepTransfersBehindTheWindow(QNetworkAccessManager& nam, QNetworkReply& reply) {
    constexpr const char* behindProperty = "quillmoorThreadBehind";
    if (nam.property(behindProperty).toBool())
        return;
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, &nam, [&nam] {
        if (!nam.property(behindProperty).toBool() && platform::putBehindTheWindow("QNetworkAccessManager") > 0)
            nam.setProperty(behindProperty, true);
    }, Qt::SingleShotConnection);
}

QNetworkReply* startWith(QNetworkAccessManager& shared, const QByteArray& verb, QNetworkRequest request,
                         OneShotBody* body) {
    const QUrl origin = request.url();
    const int deadlineMs = request.attribute(kDeadlineAttribute).toInt();
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // Asking for the encodings ourselves keeps Qt from decompressing: outcome() sees the body as sent.
    request.setRawHeader("Accept-Encoding", BodyDecoder::acceptedEncodings());
    QNetworkAccessManager& nam = managerFor(shared, verb);
    QNetworkReply* reply = nam.sendCustomRequest(request, verb, body);
    keepTransfersBehindTheWindow(nam, *reply);
    if (&nam != &shared)
        QObject::connect(reply, &QObject::destroyed, &nam, &QObject::deleteLater);
    if (body)
        body->setParent(reply);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, origin](const QUrl& target) {
        const QUrl absolute = target.isRelative() ? reply->url().resolved(target) : target;
        if (sameOrigin(origin, absolute)) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        reply->setProperty(refusedRedirectProperty, absolute);
        reply->abort();
    });
    // The transfer time-out counts silence only; a trickle of bytes could keep a call alive for ever.
    // Qt reports this abort like its own time-out (OperationCanceledError without our cancelling).
    if (deadlineMs > 0)
        QTimer::singleShot(deadlineMs, reply, [reply] {
            if (!reply->isFinished())
                reply->abort();
        });
    return reply;
}

// The longest body of a refusal kept without a declared length (Qt may have stopped reading it).
constexpr qint64 kLongestErrorText = 64 * 1024;
// A body without a length that Qt ended with the close (see outcomeOf()) is whole below this size.
constexpr qint64 kSurelyWholeBeforeAClose = ReplyBody::kLongBody / 2;

// Statuses that carry no body whatever their headers say.
bool statusHasNoBody(int status) { return (status >= 100 && status < 200) || status == 204 || status == 304; }

QByteArray verbOf(const QNetworkReply& reply) {
    switch (reply.operation()) {
    case QNetworkAccessManager::HeadOperation: return "HEAD";
    case QNetworkAccessManager::GetOperation: return "GET";
    case QNetworkAccessManager::PutOperation: return "PUT";
    case QNetworkAccessManager::PostOperation: return "POST";
    case QNetworkAccessManager::DeleteOperation: return "DELETE";
    case QNetworkAccessManager::CustomOperation:
        return reply.request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray().toUpper();
    case QNetworkAccessManager::UnknownOperation: break;
    }
    return {};
}

// Transport failures after which a request may have been carried out.
bool mayHaveArrived(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::UnknownProxyError:
        return true;
    default:
        return false;
    }
}

// Whether this program asked for the reply's encodings (so that Qt left the body as sent).
bool decodedHere(const QNetworkReply& reply) {
    return reply.request().rawHeader("Accept-Encoding") == BodyDecoder::acceptedEncodings();
}

// The declared body length, when the body arrives as it was sent (not decompressed by Qt).
std::optional<qint64> declaredLength(const QNetworkReply& reply) {
    if (!decodedHere(reply)) {
        const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed();
        if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0)
            return std::nullopt;
    }
    bool ok = false;
    const qint64 length = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (!ok || length < 0)
        return std::nullopt;
    return length;
}

using Received = ReplyBody::Received;

Received decoded(BodyDecoder& decoder) {
    Received received;
    received.state = decoder.finish();
    received.wireBytes = decoder.receivedBytes();
    received.problem = decoder.problem();
    received.body = decoder.takeBody();
    return received;
}

// A redirect to another origin: nothing was sent there.
void refuseRedirect(Result& result, const QUrl& target) {
    result.redirectRefused = true;
    result.error = QNetworkReply::InsecureRedirectError;
    result.errorString = QStringLiteral("The server redirected the request to another address (%1); "
                                        "the redirect was not followed.")
                             .arg(originText(target));
    result.body.clear();
    result.cutShort = false;
    result.answerCut = false;
    result.timedOut = false;
}

void markCut(Result& result, const QString& text) {
    result.cutShort = true;
    result.error = QNetworkReply::RemoteHostClosedError;
    result.errorString = text;
    result.body.clear();
}

Result readOutcome(const QNetworkReply& reply, Received received, bool cancelled) {
    Result result;
    result.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply.error();
    result.errorString = reply.errorString();
    result.body = std::move(received.body);
    result.headers = reply.rawHeaderPairs();
    platform::rememberSetCookies(result.headers);  // no cookie the service sets is ever logged
    result.cancelled = cancelled;

    if (const QVariant refused = reply.property(refusedRedirectProperty); refused.isValid() && !cancelled) {
        refuseRedirect(result, refused.toUrl());
        return result;
    }
    // Qt reports a transfer time-out (and our deadline's abort) as OperationCanceledError; our own
    // aborts set `cancelled`.
    result.timedOut = result.error == QNetworkReply::OperationCanceledError && !cancelled;

    if (!result.hasStatus()) {
        // Qt tried to send the request again on a new connection, and the body refused.
        if (result.error == QNetworkReply::ContentReSendError) {
            result.error = QNetworkReply::RemoteHostClosedError;
            result.errorString = QString::fromLatin1(kClosedBeforeAnswer);
        }
        result.outcomeUnknown = !cancelled && mayHaveArrived(result.error) && !onlyReads(verbOf(reply));
        result.body.clear();
        return result;
    }
    if (statusHasNoBody(result.status) || verbOf(reply) == "HEAD")
        return result;
    result.endedWithTheConnection = endsWithTheConnection(reply);

    if (result.error == QNetworkReply::ContentReSendError || result.error == QNetworkReply::RemoteHostClosedError) {
        // The connection closed after the headers. A body with a length or chunks ended early: cut.
        // A body without either ends there by HTTP's own rule (the close is its last byte; nothing
        // in the protocol tells a whole one from a cut one, a reset included, which Qt does not
        // report apart). Qt, meeting that close before it has read the answer, often takes it for a
        // connection lost while sending and wants to send the request again; the body device
        // refuses, and the reply ends with ContentReSendError although the answer was in (measured:
        // a third to a half of such answers on a busy machine). What Qt had read and not yet handed
        // over is dropped then: what it held back at the reply's read bound (ReplyBody::kLongBody),
        // which it does only once it has handed over about that much. So the body is whole when the
        // reply had no bound, or arrived shorter than half of it (a compressed one still has its
        // stream's end checked below); else it may have lost its end and counts as cut (a reading
        // call is then sent again, without the bound).
        // A redirect that ended so was never followed: its own body was let go of as it came, and the
        // answer the call asked for is still to come.
        const bool nothingHeldBack = reply.readBufferSize() == 0 || received.wireBytes < kSurelyWholeBeforeAClose;
        const bool unfollowedRedirect = result.status >= 300 && result.status < 400 && reply.hasRawHeader("Location");
        if (!endsWithTheConnection(reply) || !nothingHeldBack || unfollowedRedirect) {
            markCut(result, QStringLiteral("The connection closed before the whole reply arrived."));
            return result;
        }
        result.error = QNetworkReply::NoError;
        result.errorString.clear();
    }
    if (result.error == QNetworkReply::AuthenticationRequiredError ||
        result.error == QNetworkReply::ProxyAuthenticationRequiredError) {
        // Qt keeps the body of a refusal (401, 407) to itself until it has read all of it, and stops
        // reading at the reply's bound (ReplyBody::kLongBody): a longer one reaches this reader cut,
        // although the service answered in full. The refusal is the status; its body is kept only
        // when it is known whole (its declared length, or no longer than an error text is).
        const std::optional<qint64> declared = declaredLength(reply);
        const bool whole = received.state == BodyDecoder::State::complete &&
                           (declared ? received.wireBytes >= *declared : received.wireBytes <= kLongestErrorText);
        if (!whole)
            result.body.clear();
        return result;
    }
    if (TransportError::from(result))
        return result;
    if (const std::optional<qint64> declared = declaredLength(reply); declared && received.wireBytes < *declared) {
        markCut(result, QStringLiteral("The connection closed before the whole reply arrived (%1 of %2 bytes).")
                            .arg(received.wireBytes)
                            .arg(*declared));
        return result;
    }
    if (received.state == BodyDecoder::State::cutShort) {
        markCut(result, received.problem);
    } else if (received.state != BodyDecoder::State::complete) {
        result.error = QNetworkReply::ProtocolFailure;
        result.errorString = received.problem;
        result.body.clear();
    }
    return result;
}

// A call that changes something and whose status arrived has its answer, whatever became of the
// body after it: the service said yes (a 2xx: it did it) or no. Reporting the lost body as a broken
// connection would have the caller undo, or do again, what the service already did.
Result outcomeOf(const QNetworkReply& reply, Received received, bool cancelled) {
    Result result = readOutcome(reply, std::move(received), cancelled);
    if (!result.hasStatus() || result.cancelled || result.redirectRefused || onlyReads(verbOf(reply)) ||
        !TransportError::from(result))
        return result;
    result.answerCut = true;
    result.cutShort = false;
    result.timedOut = false;
    result.error = QNetworkReply::NoError;
    result.errorString.clear();
    result.body.clear();
    return result;
}

}  // namespace

QNetworkAccessManager& manager() {
    static QNetworkAccessManager* nam = new QNetworkAccessManager();
    return *nam;
}

QNetworkRequest request(const QUrl& url, Headers headers, const ServiceConfig& config) {
    QNetworkRequest req(url);
    req.setTransferTimeout(config.requestTimeoutMs);
    req.setAttribute(kDeadlineAttribute, config.callDeadlineMs);
    // Only the headers a call names go out, besides what the HTTP layer always sends (its encodings
    // being asked for by start()): no user agent of our own.
    if (headers.testFlag(Header::ContentTypeJson))
        req.setRawHeader("Content-Type", "application/json");
    if (headers.testFlag(Header::AcceptJson))
        req.setRawHeader("Accept", "application/json");
    if (headers.testFlag(Header::ProxyKey))
        req.setRawHeader("X-Proxy-Key", config.proxyKey.toUtf8());
    return req;
}

QNetworkReply* start(QNetworkAccessManager& nam, const QByteArray& verb, QNetworkRequest request,
                     const QByteArray& body) {
    return startWith(nam, verb, std::move(request), new OneShotBody(body));
}

QNetworkReply* start(QNetworkAccessManager& nam, const QByteArray& verb, QNetworkRequest request, QIODevice* body) {
    return startWith(nam, verb, std::move(request), body ? new OneShotBody(body) : new OneShotBody(QByteArray()));
}

Result outcome(const QNetworkReply& reply, QByteArray body, bool cancelled) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    BodyDecoder decoder(reply.rawHeader("Content-Encoding"));
    // A body sent as it is stays the buffer it arrived in (a long one is 10 MB and more, with room
    // for the JSON parser past its end): only a compressed one is written anew.
    if (!decodedHere(reply) || statusHasNoBody(status) || !decoder.isCompressed()) {
        Received received;
        received.wireBytes = body.size();
        received.body = std::move(body);
        return outcomeOf(reply, std::move(received), cancelled);
    }
    decoder.feed(body);
    return outcomeOf(reply, decoded(decoder), cancelled);
}

namespace {

// How often a reading call goes out at most, where Qt wanted to send it again each time (Qt itself
// tries three times).
constexpr int kReadingSends = 3;

struct Attempt {
    Result result;
    // Qt wanted to send the request again: its connection broke before any answer, or it took the
    // close that ends a body without a length for a lost request (and the answer is cut or whole:
    // outcomeOf() decides).
    bool resendRefused = false;
    // A redirect within the call's origin that Qt did not follow (redirectToTake()): where the call
    // goes next.
    std::optional<QUrl> redirectTo;
};

QCoro::Task<Attempt> sendOnce(QNetworkAccessManager& nam, const QByteArray& verb, const QNetworkRequest& request,
                              const QByteArray& body, QPointer<QObject> owner, bool bounded = true) {
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(start(nam, verb, request, body),
                                                                   [](QNetworkReply* r) { r->deleteLater(); });
    auto cancelled = std::make_shared<bool>(false);
    QMetaObject::Connection ownerGone;
    if (owner) {
        QPointer<QNetworkReply> guard(reply.get());
        ownerGone = QObject::connect(owner, &QObject::destroyed, reply.get(), [guard, cancelled] {
            *cancelled = true;
            if (guard)
                guard->abort();
        });
    }
    // The body is taken out as it arrives (ReplyBody): a long one is joined, and a compressed one
    // inflated, on the background worker; a short one is read where the reply finishes.
    QNetworkReply* raw = reply.get();
    const auto arriving = std::make_shared<ReplyBody>(*raw, bounded);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [arriving] { arriving->readAvailable(); });
    if (!reply->isFinished())
        co_await qCoro(raw).waitForFinished(std::chrono::milliseconds{-1});
    QObject::disconnect(ownerGone);

    Attempt attempt;
    QCoro::Task<Received> reading = arriving->take();  // nothing for an aborted reply
    Received received = co_await reading;
    attempt.result = outcomeOf(*reply, std::move(received), *cancelled);
    // A body without a length that the close cut (see outcomeOf()) is what Qt would have sent again
    // for, whichever error it names.
    attempt.resendRefused = reply->error() == QNetworkReply::ContentReSendError ||
                            (attempt.result.cutShort && attempt.result.hasStatus() && endsWithTheConnection(*reply));
    attempt.redirectTo = redirectToTake(*reply, attempt.result);
    co_return attempt;
}

}  // namespace

QCoro::Task<Result> send(QNetworkAccessManager& nam, QByteArray verb, QNetworkRequest request, QByteArray body,
                         QObject* owner) {
    const QPointer<QObject> guard(owner);
    QCoro::Task<Attempt> first = sendOnce(nam, verb, request, body, guard);
    Attempt attempt = co_await first;
    int sent = 1;
    int redirects = 0;
    for (;;) {
        if (attempt.result.cancelled || attempt.result.redirectRefused || (owner && !guard))
            break;
        // A redirect Qt ended the reply with goes where it points (another request, not this one
        // again): each such address is reached once.
        if (attempt.redirectTo) {
            if (++redirects > kOwnRedirects)
                break;
            request.setUrl(*attempt.redirectTo);
            QCoro::Task<Attempt> next = sendOnce(nam, verb, request, body, guard);
            attempt = co_await next;
            continue;
        }
        // What Qt itself would do for a reading call on a connection that broke before any answer (a
        // kept-alive connection the server had just closed), or that Qt took for broken as a body
        // without a length ended with it (and dropped that body's end): send it again, afresh, as often
        // as Qt would have. Never for a call that changes something.
        if (sent >= kReadingSends || !attempt.resendRefused || attempt.result.error == QNetworkReply::NoError ||
            !onlyReads(verb.toUpper()))
            break;
        ++sent;
        // A body that ends with the connection, cut where Qt stopped at the read bound and dropped the
        // rest, comes again without the bound: Qt then holds nothing back to drop.
        const bool boundCutIt = attempt.result.cutShort && attempt.result.hasStatus();
        QCoro::Task<Attempt> again = sendOnce(nam, verb, request, body, guard, !boundCutIt);
        attempt = co_await again;
    }
    co_return attempt.result;
}

std::optional<QUrl> redirectToTake(const QNetworkReply& reply, Result& result) {
    const int status = result.status;
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    if (!redirect || result.cancelled || result.redirectRefused || !reply.hasRawHeader("Location"))
        return std::nullopt;
    const QUrl target = reply.url().resolved(QUrl::fromEncoded(reply.rawHeader("Location").trimmed()));
    if (!target.isValid())
        return std::nullopt;
    // Qt follows only within the origin, so the reply's own address is of the call's origin.
    if (!sameOrigin(reply.url(), target)) {
        refuseRedirect(result, target);
        return std::nullopt;
    }
    if (onlyReads(verbOf(reply)) || status == 307 || status == 308)
        return target;
    return std::nullopt;
}

bool endsWithTheConnection(const QNetworkReply& reply) {
    if (reply.hasRawHeader("Content-Length"))
        return false;
    for (const QByteArray& coding : reply.rawHeader("Transfer-Encoding").split(','))
        if (coding.trimmed().compare("chunked", Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

void letGoOfRedirectBodies(QNetworkReply& reply) {
    auto* drain = new QTimer(&reply);
    drain->setInterval(2);
    QObject::connect(drain, &QTimer::timeout, &reply, [&reply, drain] {
        if (reply.isFinished() || !reply.isOpen()) {
            drain->stop();
            return;
        }
        char byte = 0;
        reply.peek(&byte, 1);
    });
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, drain, [&reply, drain] {
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400)
            drain->start();
        else
            drain->stop();
    });
    QObject::connect(&reply, &QNetworkReply::finished, drain, &QTimer::stop);
}

std::optional<QString> pathSegment(const QString& identifier) {
    if (identifier.isEmpty() || identifier == QStringLiteral(".") || identifier == QStringLiteral(".."))
        return std::nullopt;
    // Unreserved and sub-delimiter characters stay as they are; everything else, "/" "?" "#" "%"
    // included, is percent-encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier, "!$&'()*+,;=:@"));
}

}  // namespace quillmoor::Http
