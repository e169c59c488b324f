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
// A failed transfer to `url`: libcurl's result (a CURLcode), the status a proxy answered a CONNECT
// with (0: none) and libcurl's own words.
std::pair<QNetworkReply::NetworkError, QString> failureOf(int result, long connectStatus, const QString& detail,
                                                          const QUrl& url);

}  // namespace quillmoor::Http
