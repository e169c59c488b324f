#pragma once
// The process-wide manager's cookie jar, bounded as browsers bound theirs, and the bounded "Cookie"
// header a request carries. A service (or anything in front of it) that sets thousands of cookies
// would otherwise make every later request carry them all: a head past what the service reads, and
// every call after it failing.
//
//   - A cookie whose name and value are longer than kLongestCookie bytes together is not kept (a
//     cookie it would replace stays as it was).
//   - At most kPerDomain cookies a domain (the domain a cookie is set for) and kInAll in all: past
//     either, expired cookies go first, then the oldest (the one set or renewed longest ago).
//   - A request's "Cookie" value is at most kLongestHeader bytes: past it, cookies are left out whole
//     (never a part of one), the most specific (longest path, then longest domain) and then the newest
//     kept; those kept go in the usual order (longest path first, then the oldest first).
//
// QtCore/QtNetwork only.

#include <QByteArray>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

class QUrl;

namespace quillmoor {

class BoundedCookieJar : public QNetworkCookieJar {
    Q_OBJECT
public:
    static constexpr int kPerDomain = 50;
    static constexpr int kInAll = 3000;
    static constexpr qsizetype kLongestCookie = 4096;
    static constexpr qsizetype kLongestHeader = 8 * 1024;

    explicit BoundedCookieJar(QObject* parent = nullptr);

    bool insertCookie(const QNetworkCookie& cookie) override;

    // The "Cookie" value of a request to `url` from `jar` (any jar, bounded or not), at most `limit`
    // bytes; empty when no cookie goes.
    static QByteArray cookieHeader(const QNetworkCookieJar& jar, const QUrl& url, qsizetype limit = kLongestHeader);

    // How many cookies are kept (expired ones that have not been let go yet included).
    qsizetype count() const { return allCookies().size(); }
};

}  // namespace quillmoor
