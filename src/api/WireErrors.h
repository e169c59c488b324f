#pragma once
// The errors and texts a transfer ends its reply with: Qt's codes for an HTTP status, and a table from
// libcurl's results to Qt's codes and texts ("Connection refused", "Connection closed", "SSL handshake
// failed: …"), which callers and people read.

#include <QNetworkReply>
#include <QString>

#include <utility>

class QUrl;

namespace quillmoor::Http {

// The error Qt names an answer of `status` with (and none below 400).
QNetworkReply::NetworkError errorOfStatus(int status);
// What a proxy said to a CONNECT it would not carry out (or to a request, for a 407).
std::pair<QNetworkReply::NetworkError, QString> proxyRefusal(long status);
// The connection closed before the answer ended (its head, or a body that says where it ends).
std::pair<QNetworkReply::NetworkError, QString> connectionClosed();
// An answer that is no HTTP at all (no status line), from the service or from a proxy on the way.
std::pair<QNetworkReply::NetworkError, QString> notHttp(bool fromProxy);
// The refusal of a reply's head past its bound of `kilobytes` (its lines' bytes; a line of more than
// libcurl's own bound is refused as a head that long).
QString headLongerThan(qsizetype kilobytes);
// The refusal of a body, as sent or decompressed, that grew past the reply's bound of `bound` bytes.
QString bodyGrewPastBound(qint64 bound);
// libcurl's own bound of one line of a head, in kilobytes: a longer line ends the transfer.
inline constexpr qsizetype kLongestHeadLineKilobytes = 100;
// A failed transfer to `url`: libcurl's result (a CURLcode), the status a proxy answered a CONNECT
// with (0: none) and libcurl's own words. `proxyAnswered`: what answered was a proxy (one that
// passes requests on, or one asked for a tunnel that it did not open), not the service.
std::pair<QNetworkReply::NetworkError, QString> failureOf(int result, long connectStatus, const QString& detail,
                                                          const QUrl& url, bool proxyAnswered = false);

}  // namespace quillmoor::Http
