#include "api/WireErrors.h"

#include <QUrl>

#include <curl/curl.h>

namespace quillmoor::Http {

namespace {

bool isSslFailure(CURLcode code) {
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::pair<QNetworkReply::NetworkError, QString> connectionClosed() {
    return {QNetworkReply::RemoteHostClosedError, QStringLiteral("Connection closed")};
}

std::pair<QNetworkReply::NetworkError, QString> notHttp(bool fromProxy) {
    if (fromProxy)
        return {QNetworkReply::UnknownProxyError, QStringLiteral("The proxy's answer is not HTTP.")};
    return {QNetworkReply::ProtocolFailure, QStringLiteral("The service's answer is not HTTP.")};
}

// The error Qt names an answer of `status` with (and none below 400).
QNetworkReply::NetworkError errorOfStatus(int status) {
    switch (status) {
    case 400: return QNetworkReply::ProtocolInvalidOperationError;
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 407: return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409: return QNetworkReply::ContentConflictError;
    case 410: return QNetworkReply::ContentGoneError;
    case 418: return QNetworkReply::ProtocolInvalidOperationError;
    case 500: return QNetworkReply::InternalServerError;
    case 501: return QNetworkReply::OperationNotImplementedError;
    case 503: return QNetworkReply::ServiceUnavailableError;
    default: break;
    }
    if (status >= 400 && status < 500)
        return QNetworkReply::UnknownContentError;
    if (status >= 500)
        return QNetworkReply::UnknownServerError;
    return QNetworkReply::NoError;
}

// What a proxy said to a CONNECT it would not carry out.
std::pair<QNetworkReply::NetworkError, QString> proxyRefusal(long status) {
    if (status == 407)
        return {QNetworkReply::ProxyAuthenticationRequiredError,
                QStringLiteral("The proxy asks for a sign-in (407 Proxy Authentication Required); the program does not "
                               "sign in to proxies.")};
    return {QNetworkReply::ProxyConnectionRefusedError,
            QStringLiteral("The proxy refused to connect to the service (status %1).").arg(status)};
}

QString headLongerThan(qsizetype kilobytes) { return QStringLiteral("The reply's head is longer than %1 KB.").arg(kilobytes); }

QString bodyGrewPastBound(qint64 bound) {
    return QStringLiteral("The reply grew larger than the program accepts (%1 MB).").arg(bound / (1024 * 1024));
}

// The error and text a failed transfer ends the reply with: Qt's codes, and Qt's texts where the
// callers know them ("Connection refused", "Connection closed", "SSL handshake failed: …").
std::pair<QNetworkReply::NetworkError, QString> failureOf(int result, long connectStatus, const QString& detail,
                                                          const QUrl& url, bool proxyAnswered) {
    const auto code = CURLcode(result);
    if (connectStatus >= 300)
        return proxyRefusal(connectStatus);
    if (isSslFailure(code))
        return {QNetworkReply::SslHandshakeFailedError, QStringLiteral("SSL handshake failed: ") + detail};
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return {QNetworkReply::HostNotFoundError, QStringLiteral("Host %1 not found").arg(url.host())};
    case CURLE_COULDNT_RESOLVE_PROXY:
        return {QNetworkReply::ProxyNotFoundError, QStringLiteral("Proxy not found: ") + detail};
    case CURLE_COULDNT_CONNECT:
        // libcurl names the host it could not reach: another than the service's is the proxy.
        if (!detail.contains(QStringLiteral(" to %1 port %2 ").arg(url.host()).arg(url.port(url.scheme() == u"https" ? 443 : 80))))
            return {QNetworkReply::ProxyConnectionRefusedError, QStringLiteral("Proxy connection refused: ") + detail};
        return {QNetworkReply::ConnectionRefusedError, QStringLiteral("Connection refused")};
    case CURLE_OPERATION_TIMEDOUT:
        return {QNetworkReply::TimeoutError, QStringLiteral("Socket operation timed out")};
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
        return connectionClosed();
    case CURLE_RECV_ERROR:
        // Framing it cannot read (a chunk's size that is no number) is the answer's fault.
        if (detail.contains(QStringLiteral("hunk"), Qt::CaseInsensitive))
            return {QNetworkReply::ProtocolFailure, detail};
        return connectionClosed();
    case CURLE_PROXY:
        return {QNetworkReply::UnknownProxyError, QStringLiteral("Proxy error: ") + detail};
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Only http and https are ever asked for: what libcurl does not take is the answer, which
        // has no HTTP status line (an HTTP/0.9 answer, or another protocol's greeting).
        return notHttp(proxyAnswered);
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP3:
        return {QNetworkReply::ProtocolFailure, detail};
    default:
        return {QNetworkReply::UnknownNetworkError, detail};
    }
}


}  // namespace quillmoor::Http
