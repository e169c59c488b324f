#include "api/Http.h"

#include "api/ReplyBody.h"
#include "api/ServiceConfig.h"
#include "api/TransportError.h"
#include "records/Json.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <memory>

namespace quillmoor::Http {

namespace {

// Set on a reply whose redirect was refused: the origin it pointed to, for the error text.
constexpr const char* refusedRedirectProperty = "quillmoorRefusedRedirect";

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

QNetworkRequest withRedirectRule(QNetworkRequest request) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

QNetworkReply* guardRedirects(QNetworkReply* reply, const QUrl& origin) {
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, origin](const QUrl& target) {
        const QUrl absolute = target.isRelative() ? reply->url().resolved(target) : target;
        if (sameOrigin(origin, absolute)) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        reply->setProperty(refusedRedirectProperty, originText(absolute));
        reply->abort();
    });
    return reply;
}

// Statuses that carry no body whatever their headers say.
bool statusHasNoBody(int status) { return (status >= 100 && status < 200) || status == 204 || status == 304; }

// The declared body length, when the body arrives as it was sent (not decompressed by Qt).
std::optional<qint64> declaredLength(const QNetworkReply& reply) {
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed();
    if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    bool ok = false;
    const qint64 length = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (!ok || length < 0)
        return std::nullopt;
    return length;
}

}  // namespace

QNetworkAccessManager& manager() {
    static QNetworkAccessManager* nam = new QNetworkAccessManager();
    return *nam;
}

QNetworkRequest request(const QUrl& url, Headers headers, const ServiceConfig& config) {
    QNetworkRequest req(url);
    req.setTransferTimeout(config.requestTimeoutMs);
    // Only the headers a call names go out: no user agent or compression negotiation of our own.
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
    const QUrl origin = request.url();
    return guardRedirects(nam.sendCustomRequest(withRedirectRule(std::move(request)), verb, body), origin);
}

QNetworkReply* start(QNetworkAccessManager& nam, const QByteArray& verb, QNetworkRequest request, QIODevice* body) {
    const QUrl origin = request.url();
    return guardRedirects(nam.sendCustomRequest(withRedirectRule(std::move(request)), verb, body), origin);
}

Result outcome(const QNetworkReply& reply, QByteArray body, bool cancelled) {
    Result result;
    result.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply.error();
    result.errorString = reply.errorString();
    result.body = std::move(body);
    result.headers = reply.rawHeaderPairs();
    result.cancelled = cancelled;

    if (const QVariant refused = reply.property(refusedRedirectProperty); refused.isValid() && !cancelled) {
        result.redirectRefused = true;
        result.error = QNetworkReply::InsecureRedirectError;
        result.errorString = QStringLiteral("The server redirected the request to another address (%1); "
                                            "the redirect was not followed.")
                                 .arg(refused.toString());
        result.body.clear();
        return result;
    }
    // Qt reports a transfer time-out as OperationCanceledError; our own aborts set `cancelled`.
    result.timedOut = result.error == QNetworkReply::OperationCanceledError && !cancelled;

    // A reply cut short after its headers may finish without an error: a body shorter than its
    // declared length is a broken connection, whatever the status said.
    if (result.hasStatus() && !statusHasNoBody(result.status) && reply.operation() != QNetworkAccessManager::HeadOperation &&
        !TransportError::from(result)) {
        if (const std::optional<qint64> declared = declaredLength(reply); declared && result.body.size() < *declared) {
            result.cutShort = true;
            result.error = QNetworkReply::RemoteHostClosedError;
            result.errorString = QStringLiteral("The connection closed before the whole reply arrived "
                                                "(%1 of %2 bytes).")
                                     .arg(result.body.size())
                                     .arg(*declared);
            result.body.clear();
        }
    }
    return result;
}

QCoro::Task<Result> send(QNetworkAccessManager& nam, QByteArray verb, QNetworkRequest request, QByteArray body,
                         QObject* owner) {
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(start(nam, verb, std::move(request), body),
                                                                   [](QNetworkReply* r) { r->deleteLater(); });
    ReplyBody received(*reply);  // a long body is taken out as it arrives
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
    if (!reply->isFinished())
        co_await qCoro(reply.get()).waitForFinished(std::chrono::milliseconds{-1});
    QObject::disconnect(ownerGone);

    QCoro::Task<QByteArray> reading = received.take();
    QByteArray whole = co_await reading;
    co_return outcome(*reply, std::move(whole), *cancelled);
}

std::optional<QString> pathSegment(const QString& identifier) {
    if (identifier.isEmpty() || identifier == QStringLiteral(".") || identifier == QStringLiteral(".."))
        return std::nullopt;
    // Unreserved and sub-delimiter characters stay as they are; everything else, "/" "?" "#" "%"
    // included, is percent-encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier, "!$&'()*+,;=:@"));
}

}  // namespace quillmoor::Http
