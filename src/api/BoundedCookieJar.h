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
// The cookies are kept by domain, each domain's from the oldest to the newest, beside an index of
// all of them by age and of those that expire by when: setting a cookie costs time in step with its
// domain's cookies, never with the whole jar (a reply that sets thousands is read within a frame).
// Which cookies a request carries is Qt's rule, over the jar's list (allCookies()), brought up to
// date before a request reads it: read the jar through cookies(), not allCookies().
//
// QtCore/QtNetwork only.

#include <QByteArray>
#include <QHash>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

#include <map>
#include <set>
#include <utility>
#include <vector>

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
    bool deleteCookie(const QNetworkCookie& cookie) override;
    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override;

    // The "Cookie" value of a request to `url` from `jar` (any jar, bounded or not), at most `limit`
    // bytes; empty when no cookie goes.
    static QByteArray cookieHeader(const QNetworkCookieJar& jar, const QUrl& url, qsizetype limit = kLongestHeader);

    // How many cookies are kept (expired ones that have not been let go yet included).
    qsizetype count() const { return qsizetype(m_ages.size()); }
    // Every cookie kept, the oldest first.
    QList<QNetworkCookie> cookies() const;
    // Keeps `cookies` (the oldest first) in place of what the jar holds, as they are: a jar loaded
    // again, with no bound applied.
    void setCookies(const QList<QNetworkCookie>& cookies);

private:
    struct Kept {
        quint64 age;  // the order cookies were set or renewed in
        QNetworkCookie cookie;
    };
    using Domain = std::vector<Kept>;  // the oldest first

    void keep(const QString& domain, const QNetworkCookie& cookie);
    // Lets go of the cookie at `index` of `domain`'s (which goes when it holds no more).
    void letGo(const QString& domain, size_t index);
    // Within both bounds again, after a cookie was kept in `domain`.
    void bound(const QString& domain);

    QHash<QString, Domain> m_domains;
    std::map<quint64, QString> m_ages;             // every cookie's age, and its domain
    std::set<std::pair<qint64, quint64>> m_expiries;  // when each cookie that expires does (ms), with its age
    quint64 m_nextAge = 0;
    mutable bool m_listStale = false;  // allCookies() is not yet what the jar holds
};

}  // namespace quillmoor
