#include "api/Http.h"

#include "api/ServiceConfig.h"

#include <QNetworkAccessManager>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace quillmoor::Http {

QNetworkAccessManager& manager() {
    static QNetworkAccessManager* nam = new QNetworkAccessManager();
    return *nam;
}

QNetworkRequest request(const QUrl& url, Headers headers, const ServiceConfig& config) {
    QNetworkRequest req(url);
    req.setTransferTimeout(ServiceConfig::requestTimeoutMs);
    // Only the headers a call names go out: no user agent or compression negotiation of our own.
    if (headers.testFlag(Header::ContentTypeJson))
        req.setRawHeader("Content-Type", "application/json");
    if (headers.testFlag(Header::AcceptJson))
        req.setRawHeader("Accept", "application/json");
    if (headers.testFlag(Header::ProxyKey))
        req.setRawHeader("X-Proxy-Key", config.proxyKey.toUtf8());
    return req;
}

QCoro::Task<Result> send(QNetworkAccessManager& nam, QByteArray verb, QNetworkRequest request, QByteArray body,
                         QObject* owner) {
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        nam.sendCustomRequest(request, verb, body), [](QNetworkReply* r) { r->deleteLater(); });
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

    Result result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.errorString = reply->errorString();
    if (reply->isOpen())  // an aborted reply is closed and has nothing to read
        result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    result.cancelled = *cancelled;
    // Qt reports a transfer time-out as OperationCanceledError; our own aborts set `cancelled`.
    result.timedOut = result.error == QNetworkReply::OperationCanceledError && !result.cancelled;
    co_return result;
}

std::optional<QString> pathSegment(const QString& identifier) {
    if (identifier.isEmpty() || identifier == QStringLiteral(".") || identifier == QStringLiteral(".."))
        return std::nullopt;
    // Unreserved and sub-delimiter characters stay as they are; everything else, "/" "?" "#" "%"
    // included, is percent-encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier, "!$&'()*+,;=:@"));
}

}  // namespace quillmoor::Http
