// Redirects every service call meets, over real HTTP against the sample service: to another origin
// (nothing is sent there), within the origin (a read follows any, a write a 307/308 only, once), a
// write never followed as a read, a read never given two answers joined, and loops that end before
// an address is reached again. One row per service and form of the redirect.

#include "tst_servicecalls.h"

namespace tst_redirects {

using namespace servicecalls;

class RedirectsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void redirectToAnotherOriginSendsNothingThere_data() { redirectForms(3, 10); }
    void redirectToAnotherOriginSendsNothingThere() {
        // Also where Qt does not follow the redirect itself: its "Location" is read before the answer
        // counts as cut. Before, a read redirected so ended "The connection closed before the whole
        // reply arrived." after three sends.
        QFETCH(QString, service);
        QFETCH(QString, form);
        QFETCH(int, tries);
        Harness h(service);
        test::SampleServiceFixture other;  // another port: another origin
        for (int i = 0; i < tries; ++i) {
            for (const int status : {302, 307, 308}) {
                h.fx->clearRequests();
                sample::Fault redirect;
                redirect.redirectTo = (other.siteRoot() + h.path).toUtf8();
                redirect.redirectStatus = status;
                shapeRedirect(redirect, form);
                h.fx->setFault(h.path, redirect);
                const Outcome outcome = h.run(h.fx.config());
                const QString at = QStringLiteral("try %1, %2: ").arg(i).arg(status);
                QVERIFY(!outcome.succeeded);
                QVERIFY2(outcome.error.contains(QStringLiteral("redirected")), qPrintable(at + outcome.error));
                // The text names the origin only, never the path (nor anything else of the target).
                QVERIFY2(outcome.error.contains(other.siteRoot()) && !outcome.error.contains(other.siteRoot() + h.path),
                         qPrintable(at + outcome.error));
                QCoreApplication::processEvents();
                QVERIFY2(h.requestsTo(h.path) == 1, qPrintable(at + QString::number(h.requestsTo(h.path))));
            }
        }
        QCoreApplication::processEvents();
        QCOMPARE(other->requests().size(), 0);
    }

    void redirectToTheSameOriginIsFollowed_data() { redirectForms(20, 10); }
    void redirectToTheSameOriginIsFollowed() {
        // 307 and 308 keep the method and the body: the second request is the same call, at the
        // target (the same path, marked by its query), now unfaulted. The first address is reached
        // exactly once, the target once. Before, a write behind a long body reached its first address
        // twice in 6 of 15 tries, and one behind a body ended by the close failed with "Server error
        // (code 307)" in half of them.
        QFETCH(QString, service);
        QFETCH(QString, form);
        QFETCH(int, tries);
        Harness h(service);
        for (int i = 0; i < tries; ++i) {
            for (const int status : {307, 308}) {
                h.fx->clearRequests();
                sample::Fault redirect;
                redirect.redirectTo = (h.fx.siteRoot() + h.path + QStringLiteral("?via=redirect")).toUtf8();
                redirect.redirectStatus = status;
                redirect.times = 1;
                shapeRedirect(redirect, form);
                h.fx->setFault(h.path, redirect);
                const Outcome outcome = h.run(h.fx.config());
                QCoreApplication::processEvents();
                const QString at = QStringLiteral("try %1, %2: ").arg(i).arg(status);
                QVERIFY2(outcome.succeeded, qPrintable(at + outcome.error));
                QList<sample::Request> first;
                QList<sample::Request> target;
                for (const sample::Request& r : h.fx->requests())
                    if (r.path == h.path)
                        (r.query.hasQueryItem(QStringLiteral("via")) ? target : first).append(r);
                // A reading call changes nothing, and may go out again where Qt would have sent it again.
                const bool reads = !first.isEmpty() && first[0].method == "GET";
                QVERIFY2(reads ? !first.isEmpty() && first.size() <= 3 && !target.isEmpty() && target.size() <= 3
                               : first.size() == 1 && target.size() == 1,
                         qPrintable(at + QStringLiteral("%1 to the first address, %2 to the target")
                                             .arg(first.size())
                                             .arg(target.size())));
                QCOMPARE(target[0].method, first[0].method);
                QCOMPARE(target[0].body, first[0].body);
                QCOMPARE(target[0].header("X-Proxy-Key"), first[0].header("X-Proxy-Key"));
            }
        }
    }

    void aWriteIsNeverFollowedAsARead_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("status");
        for (const auto& [name, write] : writes())
            for (const int status : {301, 302, 303})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name).arg(status))) << name << status;
    }
    void aWriteIsNeverFollowedAsARead() {
        // A 301, 302 or 303 asks for a read of its target, as a proxy or a framework answers a request
        // whose session ran out with its own sign-in page. A call that changes something ends with that
        // status, whatever the redirect's own body: its first address reached once, the target never,
        // nothing shown done. Before, Qt followed it as a GET without the body, and every catalogue
        // write and order-status call read the service's order list and reported success, the item
        // unchanged. (The service carries nothing out behind a redirect: one service serves each form.)
        QFETCH(QString, write);
        QFETCH(int, status);
        WriteHarness h(write);
        for (const char* form : {"empty", "long", "chunked", "close"}) {
            h.fx->clearRequests();
            sample::Fault redirect;
            redirect.redirectTo = (h.fx.siteRoot() + QStringLiteral("/api/orders")).toUtf8();  // a JSON object
            redirect.redirectStatus = status;
            shapeRedirect(redirect, QString::fromLatin1(form));
            h.fx->setFault(h.path, redirect);
            const Outcome outcome = h.run();
            QCoreApplication::processEvents();
            const QString at = QString::fromLatin1(form) + QStringLiteral(": ") + outcome.error;
            QVERIFY2(!outcome.succeeded, qPrintable(at));
            QVERIFY2(outcome.error.contains(QString::number(status)), qPrintable(at));
            QCOMPARE(h.requestsTo(h.path), 1);
            QCOMPARE(h.requestsTo(QStringLiteral("/api/orders")), 0);
            if (h.write.done && !h.write.done(h.before))
                QVERIFY2(!h.made(), qPrintable(at));
        }
    }

    void aRedirectedReadIsOneAnswer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("form");
        for (const int status : {301, 302, 303, 307, 308})
            for (const char* form : {"long", "chunked", "close"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(status).arg(QLatin1String(form))))
                    << status << QString::fromLatin1(form);
    }
    void aRedirectedReadIsOneAnswer() {
        // A read redirected within its origin by an answer with a long body of its own returns the
        // target's answer alone, each address asked once. Before, Qt joined part of its own second
        // reading of the first answer to the target's now and then (24 of 140 tries: status 200, no
        // error, a body that was neither).
        QFETCH(int, status);
        QFETCH(QString, form);
        test::SampleServiceFixture fx;
        const QString first = QStringLiteral("/api/testing/long/300000");
        const QString second = QStringLiteral("/api/testing/long/200000");
        const QByteArray expected = sample::longTestBody(200000);
        sample::Fault redirect;
        redirect.redirectTo = (fx.siteRoot() + second).toUtf8();
        redirect.redirectStatus = status;
        shapeRedirect(redirect, form);
        fx->setFault(first, redirect);
        const ServiceConfig config = fx.config();
        const QUrl url(config.siteRootText() + first);
        constexpr int kTries = 8;
        for (int i = 0; i < kTries; ++i) {
            fx->clearRequests();
            const Http::Result result = QCoro::waitFor(
                Http::send(Http::manager(), "GET", Http::request(url, Http::Header::ProxyKey, config)));
            QCoreApplication::processEvents();
            const QString at = QStringLiteral("try %1: status %2, error %3 (%4), %5 bytes")
                                   .arg(i)
                                   .arg(result.status)
                                   .arg(int(result.error))
                                   .arg(result.errorString)
                                   .arg(result.body.size());
            QVERIFY2(result.status == 200 && result.error == QNetworkReply::NoError && result.body == expected, qPrintable(at));
            qsizetype toFirst = 0;
            qsizetype toSecond = 0;
            for (const sample::Request& r : fx->requests()) {
                toFirst += r.path == first;
                toSecond += r.path == second;
            }
            QVERIFY2(toFirst == 1 && toSecond == 1, qPrintable(at + QStringLiteral(": %1 and %2 requests").arg(toFirst).arg(toSecond)));
        }
    }

    void aRedirectLoopEndsAtOnce_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("throughAnother");  // A → B → A, else A → A
        QTest::addColumn<int>("status");
        for (const char* name : {"block", "restrict", "sign-in", "order status", "catalogue upload", "print-on-demand upload",
                                 "push device token", "users"}) {
            for (const int status : {302, 307, 308}) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, to itself").arg(QLatin1String(name)).arg(status)))
                    << QString::fromLatin1(name) << false << status;
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, through another").arg(QLatin1String(name)).arg(status)))
                    << QString::fromLatin1(name) << true << status;
            }
        }
    }
    void aRedirectLoopEndsAtOnce() {
        // A redirect back to an address the call was sent to ends the call before it is sent there
        // again, with a text that says so. Before, a block, a sign-in with its password or an upload
        // went out six times to its own address, and three times to each of two.
        QFETCH(QString, service);
        QFETCH(bool, throughAnother);
        QFETCH(int, status);
        Harness h(service);
        const QString other = QStringLiteral("/api/elsewhere");
        sample::Fault there;
        there.redirectTo = (h.fx.siteRoot() + (throughAnother ? other : h.path)).toUtf8();
        there.redirectStatus = status;
        h.fx->setFault(h.path, there);
        if (throughAnother) {
            sample::Fault back;
            back.redirectTo = (h.fx.siteRoot() + h.path).toUtf8();
            back.redirectStatus = status;
            h.fx->setFault(other, back);
        }
        const Outcome outcome = h.run(h.fx.config());
        QCoreApplication::processEvents();
        QVERIFY(!outcome.succeeded);
        const QList<sample::Request> requests = h.fx->requests();
        const bool reads = !requests.isEmpty() && requests.first().method == "GET";
        // A write's 302 ends with its status; everything else reaches the loop.
        if (reads || status != 302)
            QVERIFY2(outcome.error.contains(QStringLiteral("back to an address it had already been sent to")),
                     qPrintable(outcome.error));
        QCOMPARE(h.requestsTo(h.path), 1);
        QCOMPARE(h.requestsTo(other), throughAnother && (reads || status != 302) ? 1 : 0);
    }
};

QUILLMOOR_TEST_MAIN(RedirectsTest)
}  // namespace tst_redirects

#include "tst_redirects.moc"
