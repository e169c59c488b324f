#include "api/Http.h"

#include "api/BodyDecoder.h"
#include "api/BoundedCookieJar.h"
#include "api/ReplyBody.h"
#include "api/ServiceConfig.h"
#include "api/TransportError.h"
#include "api/WireReply.h"
#include "platform/KnownSecrets.h"
#include "records/Json.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace quillmoor::Http {

namespace {

// The overall deadline of a request in milliseconds (0: none), carried from request() to start().
constexpr auto kDeadlineAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 31);

// A request body, read once from where its source stood (WireReply reads it as it sends it).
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

}  // namespace

namespace {

// Set on a reply whose answer was a redirect: the reply was ended at its headers, its body never read.
constexpr const char* redirectAnswerProperty = "quillmoorRedirectAnswer";

WireReply* startWith(QNetworkAccessManager& manager, const QByteArray& verb, QNetworkRequest request,
                      OneShotBody* body) {
    const int deadlineMs = request.attribute(kDeadlineAttribute).toInt();
    // Every service call is bounded, also one whose request was made by hand.
    if (!request.attribute(WireReply::kBodyBoundAttribute).isValid())
        request.setAttribute(WireReply::kBodyBoundAttribute, ServiceConfig::shared().maxReplyBytes);
    // Asking for the encodings ourselves: outcome() sees the body as sent, and decompresses it.
    request.setRawHeader("Accept-Encoding", BodyDecoder::acceptedEncodings());
    // A call that changes something goes out on a connection of its own (WireReply).
    auto* reply = new WireReply(manager, verb, request, body, !onlyReads(verb.toUpper()), &manager);
    if (body)
        body->setParent(reply);
    // A redirect's own body says nothing the call needs: the reply ends with its headers, whatever
    // the body's size or framing, and the connection goes with it.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (isRedirectStatus(status) && reply->hasRawHeader("Location") && !reply->isFinished()) {
            reply->setProperty(redirectAnswerProperty, true);
            reply->abort();
        }
    });
    // The transfer time-out counts silence only; a trickle of bytes could keep a call alive for ever.
    // This abort reads like that time-out (OperationCanceledError without our cancelling).
    if (deadlineMs > 0)
        QTimer::singleShot(deadlineMs, reply, [reply] {
            if (!reply->isFinished())
                reply->abort();
        });
    return reply;
}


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

// Whether this program asked for the reply's encodings (so that the body came as sent).
bool decodedHere(const QNetworkReply& reply) {
    return reply.request().rawHeader("Accept-Encoding") == BodyDecoder::acceptedEncodings();
}

// The declared body length, when the body arrives as it was sent (not decompressed on its way) and
// that length frames it (a chunked body's chunks say where it ends, whatever a length says).
std::optional<qint64> declaredLength(const QNetworkReply& reply) {
    if (isChunked(reply))
        return std::nullopt;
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
    // Every result leaves here with a status or an error: a reply that finished with neither ended
    // before its answer's head did, and is a connection closed before the answer.
    if (!result.hasStatus() && result.error == QNetworkReply::NoError)
        result.error = QNetworkReply::RemoteHostClosedError;

    if (reply.property(redirectAnswerProperty).toBool() && !cancelled) {
        // Ended here at its headers: its status and "Location" are the answer (redirectToTake()).
        result.error = QNetworkReply::NoError;
        result.errorString.clear();
        result.body.clear();
        return result;
    }
    // A transfer time-out (and the deadline's abort) ends a reply with OperationCanceledError; our own
    // aborts set `cancelled`.
    result.timedOut = result.error == QNetworkReply::OperationCanceledError && !cancelled;

    if (!result.hasStatus()) {
        if (result.error == QNetworkReply::RemoteHostClosedError)
            result.errorString = QString::fromLatin1(kClosedBeforeAnswer);
        // Only a request that went out can have been carried out: one whose connection (or its TLS
        // handshake) never completed was not sent.
        const auto* wire = qobject_cast<const WireReply*>(&reply);
        const bool sent = !wire || wire->requestSent();
        result.outcomeUnknown = !cancelled && sent && mayHaveArrived(result.error) && !onlyReads(verbOf(reply));
        result.body.clear();
        return result;
    }
    if (statusHasNoBody(result.status) || verbOf(reply) == "HEAD")
        return result;
    result.endedWithTheConnection = endsWithTheConnection(reply);

    if (result.error == QNetworkReply::RemoteHostClosedError) {
        // The connection closed after the head and before the body's end: a body with a length ended
        // short of it, a chunked one before its last chunk (a body without either ends with the
        // connection, and is whole).
        const std::optional<qint64> declared = declaredLength(reply);
        markCut(result, declared ? QStringLiteral("The connection closed before the whole reply arrived (%1 of %2 bytes).")
                                       .arg(received.wireBytes)
                                       .arg(*declared)
                                 : QStringLiteral("The connection closed before the whole reply arrived."));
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
    // What became of the body stays said, for a caller that needed it.
    if (result.timedOut)
        result.errorString = QStringLiteral("The request timed out.");
    result.timedOut = false;
    result.error = QNetworkReply::NoError;
    result.body.clear();
    return result;
}

}  // namespace

QNetworkAccessManager& manager() {
    static QNetworkAccessManager* nam = [] {
        auto* made = new QNetworkAccessManager();
        made->setCookieJar(new BoundedCookieJar(made));  // bounded as browsers bound theirs
        return made;
    }();
    return *nam;
}

QNetworkRequest request(const QUrl& url, Headers headers, const ServiceConfig& config) {
    QNetworkRequest req(url);
    req.setTransferTimeout(config.requestTimeoutMs);
    req.setAttribute(kDeadlineAttribute, config.callDeadlineMs);
    req.setAttribute(WireReply::kBodyBoundAttribute, config.maxReplyBytes);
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
    // Within the reply's bound, as a body sent as it is.
    BodyDecoder decoder(reply.rawHeader("Content-Encoding"), WireReply::bodyBoundOf(reply.request()));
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

// How often a reading call goes out at most, where its connection broke before any answer.
constexpr int kReadingSends = 3;

struct Attempt {
    Result result;
    // A redirect within the call's origin (redirectToTake()): where the call goes next.
    std::optional<QUrl> redirectTo;
};

QCoro::Task<Attempt> sendOnce(QNetworkAccessManager& nam, const QByteArray& verb, const QNetworkRequest& request,
                              const QByteArray& body, QPointer<QObject> owner) {
    std::unique_ptr<WireReply, void (*)(WireReply*)> reply(startWith(nam, verb, request, new OneShotBody(body)),
                                                           [](WireReply* r) { r->deleteLater(); });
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
    // The body is kept whole in the reply as it arrives (ReplyBody) and taken out at the end, moved;
    // a compressed one is inflated then.
    QNetworkReply* raw = reply.get();
    ReplyBody arriving(*reply);
    if (!reply->isFinished())
        co_await qCoro(raw).waitForFinished(std::chrono::milliseconds{-1});
    QObject::disconnect(ownerGone);

    Attempt attempt;
    QCoro::Task<Received> reading = arriving.take();  // nothing for an aborted reply
    Received received = co_await reading;
    attempt.result = outcomeOf(*reply, std::move(received), *cancelled);
    attempt.redirectTo = redirectToTake(*reply, attempt.result);
    co_return attempt;
}

}  // namespace

QCoro::Task<Result> send(QNetworkAccessManager& nam, QByteArray verb, QNetworkRequest request, QByteArray body,
                         QObject* owner) {
    const QPointer<QObject> guard(owner);
    RedirectTrail trail(request.url());
    QCoro::Task<Attempt> first = sendOnce(nam, verb, request, body, guard);
    Attempt attempt = co_await first;
    int sent = 1;
    for (;;) {
        if (attempt.result.cancelled || attempt.result.redirectRefused || (owner && !guard))
            break;
        // A redirect goes where it points (another request, not this one again): each address is
        // reached once, and the call ends before it would reach one a second time.
        if (attempt.redirectTo) {
            if (!trail.follow(*attempt.redirectTo, attempt.result))
                break;
            request.setUrl(*attempt.redirectTo);
            sent = 1;
            QCoro::Task<Attempt> next = sendOnce(nam, verb, request, body, guard);
            attempt = co_await next;
            continue;
        }
        // A reading call whose connection broke before any answer goes again, on a new connection,
        // a few times: it changes nothing. Never a call that changes something.
        const bool brokeBeforeAnswer =
            !attempt.result.hasStatus() && attempt.result.error == QNetworkReply::RemoteHostClosedError;
        if (sent >= kReadingSends || !brokeBeforeAnswer || !onlyReads(verb.toUpper()))
            break;
        ++sent;
        QCoro::Task<Attempt> again = sendOnce(nam, verb, request, body, guard);
        attempt = co_await again;
    }
    co_return attempt.result;
}

std::optional<QUrl> redirectToTake(const QNetworkReply& reply, Result& result) {
    const int status = result.status;
    if (!isRedirectStatus(status) || result.cancelled || result.redirectRefused || !reply.hasRawHeader("Location"))
        return std::nullopt;
    const QUrl target = reply.url().resolved(QUrl::fromEncoded(reply.rawHeader("Location").trimmed()));
    if (!target.isValid())
        return std::nullopt;
    // Every address the call goes to is of its first address's origin.
    if (!sameOrigin(reply.url(), target)) {
        refuseRedirect(result, target);
        return std::nullopt;
    }
    // A 301, 302 or 303 asks for a read of the target: a reading call goes on, a call that changes
    // something ends with that status (the change was not made where it was sent, and reading the
    // target would report it as done). A 307 or 308 asks for the same request there.
    if (onlyReads(verbOf(reply)) || status == 307 || status == 308)
        return target;
    return std::nullopt;
}

namespace {

// An address as the trail compares it: its origin with the default port spelled out, path and query
// as sent, no fragment.
QString trailKey(const QUrl& url) {
    const QUrl plain = url.adjusted(QUrl::RemoveFragment | QUrl::RemoveUserInfo | QUrl::NormalizePathSegments);
    return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + u':' +
           QString::number(effectivePort(url)) + plain.path(QUrl::FullyEncoded) + u'?' + plain.query(QUrl::FullyEncoded);
}

}  // namespace

bool Result::answerMayBeCut() const {
    if (!endedWithTheConnection || answerCut || status < 200 || status > 299 || error != QNetworkReply::NoError)
        return false;
    try {
        JsonDocument whole(body);
        return false;
    } catch (const JsonError&) {
        return true;
    }
}

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

RedirectTrail::RedirectTrail(const QUrl& first) { m_seen.insert(trailKey(first)); }

bool RedirectTrail::follow(const QUrl& target) {
    if (m_seen.contains(trailKey(target)) || m_seen.size() > kOwnRedirects)
        return false;
    m_seen.insert(trailKey(target));
    return true;
}

bool RedirectTrail::follow(const QUrl& target, Result& result) {
    const bool loop = m_seen.contains(trailKey(target));
    if (follow(target))
        return true;
    result.error = QNetworkReply::TooManyRedirectsError;
    result.errorString =
        loop ? QStringLiteral("The server redirected the request back to an address it had already been sent to; "
                              "the redirect was not followed.")
             : QStringLiteral("The server redirected the request more than %1 times; the last redirect was not "
                              "followed.")
                   .arg(kOwnRedirects);
    result.body.clear();
    result.answerCut = false;
    result.cutShort = false;
    return false;
}

bool isChunked(const QNetworkReply& reply) {
    for (const QByteArray& coding : reply.rawHeader("Transfer-Encoding").split(','))
        if (coding.trimmed().compare("chunked", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool endsWithTheConnection(const QNetworkReply& reply) {
    return !reply.hasRawHeader("Content-Length") && !isChunked(reply);
}

std::optional<QString> pathSegment(const QString& identifier) {
    if (identifier.isEmpty() || identifier == QStringLiteral(".") || identifier == QStringLiteral(".."))
        return std::nullopt;
    // Unreserved and sub-delimiter characters stay as they are; everything else, "/" "?" "#" "%"
    // included, is percent-encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier, "!$&'()*+,;=:@"));
}

}  // namespace quillmoor::Http
