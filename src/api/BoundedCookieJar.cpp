#include "api/BoundedCookieJar.h"

#include <QDateTime>
#include <QNetworkCookie>
#include <QUrl>

#include <algorithm>
#include <numeric>
#include <vector>

namespace quillmoor {

namespace {

// The domain a cookie is kept for, with or without its leading dot (set for the host alone or for
// its subdomains too): both count against the same domain's bound.
QString domainOf(const QNetworkCookie& cookie) {
    QString domain = cookie.domain().toLower();
    if (domain.startsWith(u'.'))
        domain.remove(0, 1);
    return domain;
}

}  // namespace

BoundedCookieJar::BoundedCookieJar(QObject* parent) : QNetworkCookieJar(parent) {}

bool BoundedCookieJar::insertCookie(const QNetworkCookie& cookie) {
    if (cookie.name().size() + cookie.value().size() > kLongestCookie)
        return false;
    // The jar keeps its cookies from the oldest to the newest: a cookie set again goes to the end.
    if (!QNetworkCookieJar::insertCookie(cookie))
        return false;
    const QString domain = domainOf(cookie);
    QList<QNetworkCookie> cookies = allCookies();
    const auto inDomain = [&domain](const QNetworkCookie& c) { return domainOf(c) == domain; };
    if (cookies.size() <= kInAll && std::count_if(cookies.cbegin(), cookies.cend(), inDomain) <= kPerDomain)
        return true;
    // Past a bound: the expired go first (they are never sent again), then the oldest.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    cookies.removeIf([&now](const QNetworkCookie& c) { return !c.isSessionCookie() && c.expirationDate() < now; });
    qsizetype overDomain = std::count_if(cookies.cbegin(), cookies.cend(), inDomain) - kPerDomain;
    qsizetype overAll = cookies.size() - kInAll;
    if (overDomain > 0)
        overAll -= overDomain;
    QList<QNetworkCookie> kept;
    kept.reserve(cookies.size());
    for (QNetworkCookie& c : cookies) {
        if (overDomain > 0 && inDomain(c))
            --overDomain;
        else if (overAll > 0)
            --overAll;
        else
            kept.append(std::move(c));
    }
    setAllCookies(kept);
    return true;
}

QByteArray BoundedCookieJar::cookieHeader(const QNetworkCookieJar& jar, const QUrl& url, qsizetype limit) {
    // In the usual order: the longest path first, then the oldest first.
    const QList<QNetworkCookie> cookies = jar.cookiesForUrl(url);
    QList<QByteArray> pairs;
    pairs.reserve(cookies.size());
    qsizetype total = 0;
    for (const QNetworkCookie& cookie : cookies) {
        pairs.append(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
        total += (pairs.size() > 1 ? 2 : 0) + pairs.last().size();
    }
    std::vector<bool> keep(size_t(pairs.size()), true);
    if (total > limit) {
        // Past the bound, the most specific and then the newest are kept, each whole or not at all.
        std::vector<qsizetype> byPriority(size_t(pairs.size()));
        std::iota(byPriority.begin(), byPriority.end(), qsizetype(0));
        std::stable_sort(byPriority.begin(), byPriority.end(), [&cookies](qsizetype a, qsizetype b) {
            const QNetworkCookie& x = cookies[a];
            const QNetworkCookie& y = cookies[b];
            if (x.path().size() != y.path().size())
                return x.path().size() > y.path().size();
            if (domainOf(x).size() != domainOf(y).size())
                return domainOf(x).size() > domainOf(y).size();
            return a > b;  // the later of two alike is the newer
        });
        qsizetype used = 0;
        for (const qsizetype i : byPriority) {
            const qsizetype size = (used > 0 ? 2 : 0) + pairs[i].size();
            keep[size_t(i)] = used + size <= limit;
            if (keep[size_t(i)])
                used += size;
        }
    }
    QByteArray header;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (!keep[size_t(i)])
            continue;
        if (!header.isEmpty())
            header += "; ";
        header += pairs[i];
    }
    return header;
}

}  // namespace quillmoor

#include "moc_BoundedCookieJar.cpp"
