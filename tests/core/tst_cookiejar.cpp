// The cookie jar is bounded as browsers bound theirs (per domain, in all, each cookie's length), and
// so is the "Cookie" header a request carries: a service that sets thousands of cookies no longer
// makes every later request carry them all, a head past what the service reads (before, every call
// after such an answer failed).

#include "CoroSupport.h"
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BoundedCookieJar.h"
#include "api/Http.h"
#include "api/ServiceConfig.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QTest>

#include <algorithm>
#include <ctime>

namespace tst_cookiejar {

using namespace quillmoor;

namespace {

// The jar, with a way to set its cookies.
class Jar : public BoundedCookieJar {
public:
    // Sets `name`=`value` as the answer of a request to `host` would.
    void set(const QString& host, const QByteArray& name, const QByteArray& value, const QByteArray& path = "/") {
        QNetworkCookie cookie(name, value);
        cookie.setPath(QString::fromLatin1(path));
        setCookiesFromUrl({cookie}, QUrl(QStringLiteral("http://") + host + QStringLiteral("/")));
    }
    // The names kept for `host`, oldest first.
    QByteArrayList namesFor(const QString& host) const {
        QByteArrayList names;
        for (const QNetworkCookie& c : cookies())
            if (c.domain() == host)
                names.append(c.name());
        return names;
    }
};

QByteArray nameOf(int i) { return "c" + QByteArray::number(i); }

QByteArrayList namesFrom(int first, int last) {
    QByteArrayList names;
    for (int i = first; i <= last; ++i)
        names.append(nameOf(i));
    return names;
}

QString domainOf(int i) { return QStringLiteral("d%1.test").arg(i); }

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

class TestCookieJar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    // Cookies set one after another in several domains: past 50 in a domain, or 3,000 in all, the
    // oldest go (of that domain, or of all), and the rest stay.
    void theJarKeepsWithinItsBounds_data() {
        QTest::addColumn<QList<int>>("setIn");  // how many cookies each domain is set, in turn
        QTest::addColumn<QList<int>>("kept");   // how many of each domain's stay: its newest
        QTest::newRow("50 in a domain") << QList<int>{50} << QList<int>{50};
        QTest::newRow("60 in a domain: its 10 oldest go") << QList<int>{60} << QList<int>{50};
        QTest::newRow("another domain keeps its own") << QList<int>{5, 4000, 7} << QList<int>{5, 50, 7};
        QList<int> sixtyOneFull(61, 50);
        QList<int> firstGone(61, 50);
        firstGone[0] = 0;
        QTest::newRow("3,050 in 61 domains: the oldest 50 go") << sixtyOneFull << firstGone;
        QList<int> ones(3100, 1);
        QList<int> lastKept(3100, 1);
        for (int i = 0; i < 100; ++i)
            lastKept[i] = 0;
        QTest::newRow("3,100 domains of one: the oldest 100 go") << ones << lastKept;
    }
    void theJarKeepsWithinItsBounds() {
        QFETCH(QList<int>, setIn);
        QFETCH(QList<int>, kept);
        Jar jar;
        for (int d = 0; d < setIn.size(); ++d)
            for (int i = 0; i < setIn[d]; ++i)
                jar.set(domainOf(d), nameOf(i), "v");
        int all = 0;
        for (int d = 0; d < setIn.size(); ++d) {
            const QByteArrayList names = jar.namesFor(domainOf(d));
            if (names != namesFrom(setIn[d] - kept[d], setIn[d] - 1))
                QFAIL(qPrintable(QStringLiteral("%1 keeps %2 cookies, from %3").arg(domainOf(d)).arg(names.size()).arg(QString::fromLatin1(names.value(0)))));
            all += kept[d];
        }
        QCOMPARE(jar.count(), qsizetype(all));
    }

    // A cookie renewed counts as the newest; past a bound the expired go before any other; a domain
    // set with and without its leading dot is one domain.
    void theOldestGoFirst() {
        Jar jar;
        for (int i = 0; i < 50; ++i)
            jar.set(domainOf(0), nameOf(i), "v");
        jar.set(domainOf(0), nameOf(0), "renewed");
        jar.set(domainOf(0), nameOf(50), "v");
        const QByteArrayList renewedLast = namesFrom(2, 49) + QByteArrayList{nameOf(0), nameOf(50)};
        QCOMPARE(jar.namesFor(domainOf(0)), renewedLast);

        // The 26th oldest has expired meanwhile: it goes, and the oldest stays.
        QList<QNetworkCookie> cookies = jar.cookies();
        cookies[25].setExpirationDate(QDateTime::currentDateTimeUtc().addDays(-1));
        const QByteArray expired = cookies[25].name();
        jar.setCookies(cookies);
        jar.set(domainOf(0), nameOf(51), "v");
        QCOMPARE(jar.count(), qsizetype(50));
        QVERIFY(!jar.namesFor(domainOf(0)).contains(expired));
        QCOMPARE(jar.namesFor(domainOf(0)).first(), nameOf(2));

        // Set for the domain and its subdomains: counted with the host's own.
        QNetworkCookie wide("wide", "v");
        wide.setDomain(QStringLiteral(".") + domainOf(0));
        jar.setCookiesFromUrl({wide}, QUrl(QStringLiteral("http://") + domainOf(0) + QStringLiteral("/")));
        QCOMPARE(jar.count(), qsizetype(50));
        QCOMPARE(jar.namesFor(domainOf(0)).first(), nameOf(3));
        QCOMPARE(jar.cookies().last().name(), QByteArray("wide"));
    }

    // A cookie's name and value are at most 4,096 bytes together; a longer one is not kept, and the
    // cookie it would have replaced stays.
    void aCookieTooLongIsNotKept_data() {
        QTest::addColumn<int>("nameBytes");
        QTest::addColumn<int>("valueBytes");
        QTest::addColumn<bool>("kept");
        QTest::newRow("4,096 bytes") << 96 << 4000 << true;
        QTest::newRow("4,097 bytes") << 96 << 4001 << false;
        QTest::newRow("a name of 4,097 bytes") << 4097 << 0 << false;
    }
    void aCookieTooLongIsNotKept() {
        QFETCH(int, nameBytes);
        QFETCH(int, valueBytes);
        QFETCH(bool, kept);
        Jar jar;
        const QByteArray name(nameBytes, 'n');
        jar.set(domainOf(0), name, "before");
        jar.set(domainOf(0), name, QByteArray(valueBytes, 'v'));
        const QList<QNetworkCookie> cookies = jar.cookies();
        QCOMPARE(cookies.size(), nameBytes + 6 <= BoundedCookieJar::kLongestCookie ? 1 : 0);
        if (!cookies.isEmpty())
            QCOMPARE(cookies.first().value(), kept ? QByteArray(valueBytes, 'v') : QByteArray("before"));
    }

    // The "Cookie" value of a request: every cookie in the usual order (the longest path first, then
    // the oldest) while they fit in 8 kB; past it, whole cookies are left out, the most specific and
    // then the newest kept.
    void theCookieHeaderKeepsWithinItsBound_data() {
        QTest::addColumn<QList<QByteArrayList>>("cookies");  // name, value, path; set in this order
        QTest::addColumn<QByteArrayList>("sent");            // the names sent, in order
        const QByteArray kB(1000, 'v');
        QTest::newRow("all fit: the longest path first, then the oldest")
            << QList<QByteArrayList>{{"a", "1", "/"}, {"b", "2", "/api"}, {"c", "3", "/"}} << QByteArrayList{"b", "a", "c"};
        QList<QByteArrayList> ten;
        for (int i = 0; i < 10; ++i)
            ten.append({nameOf(i), kB, "/"});
        QTest::newRow("10 of 1 kB: the newest 8 fit") << ten << namesFrom(2, 9);
        QList<QByteArrayList> specific{{"deep", kB, "/api/orders"}};
        specific += ten;
        QTest::newRow("the most specific before the newest") << specific << QByteArrayList{"deep"} + namesFrom(3, 9);
        QList<QByteArrayList> large{{"tiny", "1", "/"}, {"large", QByteArray(4090, 'v'), "/"}};
        large += ten.mid(0, 6);
        QTest::newRow("one that does not fit is left out whole, an older one that does is sent")
            << large << QByteArrayList{"tiny"} + namesFrom(0, 5);
    }
    void theCookieHeaderKeepsWithinItsBound() {
        QFETCH(QList<QByteArrayList>, cookies);
        QFETCH(QByteArrayList, sent);
        Jar jar;
        QHash<QByteArray, QByteArray> values;
        for (const QByteArrayList& c : cookies) {
            jar.set(domainOf(0), c[0], c[1], c[2]);
            values.insert(c[0], c[1]);
        }
        QByteArrayList expected;
        for (const QByteArray& name : sent)
            expected.append(name + '=' + values.value(name));
        const QByteArray header = BoundedCookieJar::cookieHeader(jar, QUrl(QStringLiteral("http://") + domainOf(0) + QStringLiteral("/api/orders")));
        QVERIFY(header.size() <= BoundedCookieJar::kLongestHeader);
        QCOMPARE(header.split(';').size(), expected.size());
        QCOMPARE(header, expected.join("; "));
    }

    // What setting a cookie costs grows with its domain's cookies, never with the whole jar: one
    // answer's 4,000 cookies cost as much in a jar that holds 2,950 others as in an empty one. Judged
    // by the processor time of this thread, the best of three tries each (no clock time: a loaded
    // machine or a sanitized build slows both alike); its figure is bench/bench_cookiejar's. Before,
    // each cookie counted the whole jar: 55 times as much beside 2,950 others (1.2 s against 22 ms).
    void settingCookiesCostsTheirDomainNotTheJar_data() {
        QTest::addColumn<int>("otherDomains");  // the 2,950 others, spread over this many domains
        QTest::newRow("2,950 others in 59 domains") << 59;
        QTest::newRow("2,950 others in 2,950 domains") << 2950;
    }
    void settingCookiesCostsTheirDomainNotTheJar() {
        QFETCH(int, otherDomains);
        QList<QNetworkCookie> others;
        for (int i = 0; i < 2950; ++i) {
            QNetworkCookie cookie(nameOf(i), "v");
            cookie.setDomain(domainOf(1 + i % otherDomains));
            cookie.setPath(QStringLiteral("/"));
            others.append(cookie);
        }
        QList<QNetworkCookie> answer;
        for (int i = 0; i < 4000; ++i)
            answer.append(QNetworkCookie("flood" + QByteArray::number(i), QByteArray(16, 'x')));
        const QUrl url(QStringLiteral("http://") + domainOf(0) + QStringLiteral("/"));
        qsizetype kept = 0;
        const auto cost = [&](const QList<QNetworkCookie>& before) {
            double best = 1e9;
            for (int i = 0; i < 3; ++i) {
                Jar jar;
                jar.setCookies(before);
                const double start = threadSeconds();
                jar.setCookiesFromUrl(answer, url);
                best = std::min(best, threadSeconds() - start);
                kept = jar.count() - before.size();
            }
            return best;
        };
        const double alone = cost({});
        QCOMPARE(kept, qsizetype(BoundedCookieJar::kPerDomain));
        const double beside = cost(others);
        QCOMPARE(kept, qsizetype(BoundedCookieJar::kPerDomain));
        QVERIFY2(beside <= 2 * alone, qPrintable(QStringLiteral("%1 ms beside 2,950 others, %2 ms alone")
                                                      .arg(beside * 1e3, 0, 'f', 1)
                                                      .arg(alone * 1e3, 0, 'f', 1)));
    }

    // Over HTTP, with the program's own manager: answers that set thousands of new cookies (one
    // answer of 4,000 short ones; twenty of 200 longer ones) leave the calls after them working, each
    // carrying a bounded "Cookie" header. Before, the next call carried them all (over 100 kB) and
    // the service closed on it.
    void callsAfterAFloodOfCookiesStillWork_data() {
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("cookiesEach");
        QTest::addColumn<int>("valueBytes");
        QTest::newRow("one answer of 4,000 cookies") << 1 << 4000 << 16;
        QTest::newRow("twenty answers of 200 cookies of 300 bytes") << 20 << 200 << 300;
    }
    void callsAfterAFloodOfCookiesStillWork() {
        QFETCH(int, answers);
        QFETCH(int, cookiesEach);
        QFETCH(int, valueBytes);
        test::SampleServiceFixture fx;
        // An answer that sets `count` new cookies of `bytes` bytes each, named after `from` on.
        QMetaObject::invokeMethod(
            &fx.service(),
            [&fx] {
                fx->route("GET", QStringLiteral("/api/testing/cookies"), [](const sample::Request& request, const QStringList&, sample::Data&) {
                    const int from = request.query.queryItemValue(QStringLiteral("from")).toInt();
                    const int count = request.query.queryItemValue(QStringLiteral("count")).toInt();
                    const int bytes = request.query.queryItemValue(QStringLiteral("bytes")).toInt();
                    sample::Response response = sample::Response::json(QJsonObject());
                    for (int i = from; i < from + count; ++i)
                        response.headers.append({"Set-Cookie", "flood" + QByteArray::number(i) + '=' + QByteArray(bytes, 'x') + "; Path=/"});
                    return response;
                });
            },
            Qt::BlockingQueuedConnection);
        const ServiceConfig config = fx.config();
        QNetworkAccessManager& nam = Http::manager();
        QVERIFY(qobject_cast<BoundedCookieJar*>(nam.cookieJar()));
        const auto get = [&](const QString& path) {
            return test::await(Http::send(nam, "GET", Http::request(QUrl(fx.siteRoot() + path), Http::Header::ProxyKey, config)));
        };
        for (int a = 0; a < answers; ++a) {
            const Http::Result set =
                get(QStringLiteral("/api/testing/cookies?from=%1&count=%2&bytes=%3").arg(a * cookiesEach).arg(cookiesEach).arg(valueBytes));
            QVERIFY2(set.status == 200, qPrintable(QStringLiteral("answer %1: %2").arg(a).arg(set.errorString)));
        }
        fx->clearRequests();
        for (int i = 0; i < 3; ++i) {
            const Http::Result next = get(QStringLiteral("/api/testing/status/200"));
            QVERIFY2(next.status == 200 && next.error == QNetworkReply::NoError,
                     qPrintable(QStringLiteral("call %1 after the cookies: %2").arg(i).arg(next.errorString)));
        }
        const QList<sample::Request> requests = fx->requests();
        QCOMPARE(requests.size(), 3);
        for (const sample::Request& r : requests) {
            const QByteArray cookie = r.header("Cookie");
            QVERIFY(!cookie.isEmpty());
            QVERIFY2(cookie.size() <= BoundedCookieJar::kLongestHeader, qPrintable(QString::number(cookie.size())));
            // The newest cookie set is among those sent.
            const QByteArray newest = "flood" + QByteArray::number(answers * cookiesEach - 1) + '=';
            QVERIFY(cookie.contains(newest));
        }
    }
};

QUILLMOOR_TEST_MAIN(TestCookieJar)
}  // namespace tst_cookiejar

#include "tst_cookiejar.moc"
