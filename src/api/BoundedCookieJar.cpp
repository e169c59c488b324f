#include "api/BoundedCookieJar.h"

#include <QDateTime>
#include <QNetworkCookie>
#include <QUrl>

#include <algorithm>
#include <numeric>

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

// Whether `cookie` has expired by `now` (milliseconds since the epoch, UTC).
bool expiredBy(const QNetworkCookie& cookie, qint64 now) {
    return !cookie.isSessionCookie() && cookie.expirationDate().toMSecsSinceEpoch() < now;
}

}  // namespace

BoundedCookieJar::BoundedCookieJar(QObject* parent) : QNetworkCookieJar(parent) {}

bool BoundedCookieJar::insertCookie(const QNetworkCookie& cookie) {
    if (cookie.name().size() + cookie.value().size() > kLongestCookie)
        return false;
    const QString domain = domainOf(cookie);
    // The cookie it renews goes (a cookie set again counts as the newest); one set already expired
    // only deletes it.
    deleteCookie(cookie);
    if (expiredBy(cookie, QDateTime::currentMSecsSinceEpoch()))
        return false;
    keep(domain, cookie);
    bound(domain);
    return true;
}

bool BoundedCookieJar::deleteCookie(const QNetworkCookie& cookie) {
    const QString domain = domainOf(cookie);
    const auto it = m_domains.constFind(domain);
    if (it == m_domains.constEnd())
        return false;
    for (size_t i = 0; i < it->size(); ++i)
        if ((*it)[i].cookie.hasSameIdentifier(cookie)) {
            letGo(domain, i);
            return true;
        }
    return false;
}

QList<QNetworkCookie> BoundedCookieJar::cookiesForUrl(const QUrl& url) const {
    if (std::exchange(m_listStale, false))
        const_cast<BoundedCookieJar*>(this)->setAllCookies(cookies());
    return QNetworkCookieJar::cookiesForUrl(url);
}

QList<QNetworkCookie> BoundedCookieJar::cookies() const {
    QList<QNetworkCookie> all;
    all.reserve(qsizetype(m_ages.size()));
    QHash<QString, size_t> next;  // each domain's cookies come in its own order, the oldest first
    for (const auto& [age, domain] : m_ages)
        all.append(m_domains.constFind(domain)->at(next[domain]++).cookie);
    return all;
}

void BoundedCookieJar::setCookies(const QList<QNetworkCookie>& cookies) {
    m_domains.clear();
    m_ages.clear();
    m_expiries.clear();
    for (const QNetworkCookie& cookie : cookies)
        keep(domainOf(cookie), cookie);
    m_listStale = true;
}

void BoundedCookieJar::keep(const QString& domain, const QNetworkCookie& cookie) {
    const quint64 age = m_nextAge++;
    m_domains[domain].push_back(Kept{age, cookie});
    m_ages.emplace(age, domain);
    if (!cookie.isSessionCookie())
        m_expiries.emplace(cookie.expirationDate().toMSecsSinceEpoch(), age);
    m_listStale = true;
}

void BoundedCookieJar::letGo(const QString& domain, size_t index) {
    const auto it = m_domains.find(domain);
    const Kept& kept = it->at(index);
    if (!kept.cookie.isSessionCookie())
        m_expiries.erase({kept.cookie.expirationDate().toMSecsSinceEpoch(), kept.age});
    m_ages.erase(kept.age);
    it->erase(it->begin() + qsizetype(index));
    if (it->empty())
        m_domains.erase(it);
    m_listStale = true;
}

void BoundedCookieJar::bound(const QString& domain) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The soonest to expire first: none has expired when it has not.
    const bool anyExpired = !m_expiries.empty() && m_expiries.begin()->first < now;
    // Past the domain's bound: its expired go first (they are never sent again), then its oldest. It
    // keeps cookies throughout, so that `kept` stays its own.
    const Domain& kept = *m_domains.constFind(domain);
    if (kept.size() > size_t(kPerDomain)) {
        for (size_t i = 0; anyExpired && kept.size() > size_t(kPerDomain) && i < kept.size();) {
            if (expiredBy(kept[i].cookie, now))
                letGo(domain, i);
            else
                ++i;
        }
        while (kept.size() > size_t(kPerDomain))
            letGo(domain, 0);
    }
    // Past the bound of all: the expired go first, the soonest expired first, then the oldest of all.
    while (m_ages.size() > size_t(kInAll) && !m_expiries.empty() && m_expiries.begin()->first < now) {
        const quint64 age = m_expiries.begin()->second;
        const QString of = m_ages.at(age);
        const Domain& its = *m_domains.constFind(of);
        const auto at = std::lower_bound(its.begin(), its.end(), age, [](const Kept& k, quint64 a) { return k.age < a; });
        letGo(of, size_t(at - its.begin()));
    }
    while (m_ages.size() > size_t(kInAll)) {
        const QString of = m_ages.begin()->second;
        letGo(of, 0);  // the oldest of all is its domain's oldest
    }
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
