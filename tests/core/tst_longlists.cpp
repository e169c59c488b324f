// Long lists from the service: bodies long enough to be taken out of the reply in pieces as they
// arrive, logged from the background worker and decoded there. Callers get what they get for a
// short list, and every log line keeps its text and its place; the sample service writes long list
// replies as Qt would.
#include "CoroSupport.h"
#include "SampleItems.h"
#include "SamplePrintOnDemand.h"
#include "SampleServiceFixture.h"
#include "SampleUsers.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "WorkerHold.h"
#include "api/CallSupport.h"
#include "api/Http.h"
#include "api/ItemAPIService.h"
#include "api/PrintondemandAPIService.h"
#include "api/ReplyBody.h"
#include "api/SessionManager.h"
#include "api/TransportError.h"
#include "api/UploadNotificationManager.h"
#include "api/OrderStatusAPI.h"
#include "api/UserAPIService.h"
#include "platform/BackgroundWorker.h"
#include "platform/Log.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "records/Json.h"
#include "viewmodels/ItemViewModel.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/PrintondemandViewModel.h"
#include "viewmodels/UserListViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QTest>

#include <functional>

namespace tst_longlists {

using namespace quillmoor;

namespace {

constexpr int kRows = 3000;

using test::LogLines;

Http::Result get(const test::SampleServiceFixture& fx, const QString& path) {
    const QUrl url(fx.siteRoot() + path);
    return test::await(Http::send(Http::manager(), "GET", Http::request(url, Http::Header::ProxyKey, fx.config())));
}

// The checks every long list shares: the reply's lines in their order, the body's own line whole
// and written off the main thread, then the caller's lines.
void verifyReplyLines(const LogLines& log, const QString& request, const QString& bodyLabel, const QByteArray& body,
                      const QStringList& after) {
    const QStringList lines = log.lines();
    const qsizetype start = lines.indexOf(request);
    QVERIFY2(start >= 0, qPrintable(request));
    QCOMPARE(lines.value(start + 1), QStringLiteral("   ↓ Status: 200"));
    QVERIFY(lines.value(start + 2) == bodyLabel + QString::fromUtf8(body));  // megabytes: no QCOMPARE dump
    QVERIFY(!log.writtenOnMainThread(start + 2));
    for (qsizetype i = 0; i < after.size(); ++i)
        QCOMPARE(lines.value(start + 3 + i), after[i]);
}

// The sample service with one list made long, its reply as sent, and the notices the services need.
struct LongList {
    test::SampleServiceFixture fx;
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    QByteArray body;

    LongList(const std::function<void(sample::Data&)>& lengthen, const QString& path) {
        fx->withData(lengthen);
        body = get(fx, path).body;
    }
};

}  // namespace

class TestLongLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void bodiesArriveWhole_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qsizetype>("bytes");
        const qsizetype mb = 1 << 20;
        QTest::newRow("declared length") << QStringLiteral("/api/testing/long/%1").arg(mb) << mb;
        QTest::newRow("chunked, no length") << QStringLiteral("/api/testing/long/%1?chunked=1").arg(mb) << mb;
        const qsizetype edge = Http::ReplyBody::kLongBody;
        QTest::newRow("just short") << QStringLiteral("/api/testing/long/%1").arg(edge - 1) << edge - 1;
        QTest::newRow("just long") << QStringLiteral("/api/testing/long/%1").arg(edge) << edge;
    }
    void bodiesArriveWhole() {
        QFETCH(QString, path);
        QFETCH(qsizetype, bytes);
        test::SampleServiceFixture fx;
        const Http::Result result = get(fx, path);
        QCOMPARE(result.status, 200);
        QVERIFY(!TransportError::from(result));
        QCOMPARE(result.body.size(), bytes);
        QVERIFY(result.body == sample::longTestBody(bytes));
        // Parsed where it lies.
        QVERIFY(result.body.capacity() - result.body.size() >= kJsonReadPastEnd);
    }

    // A body arrives whole however the server frames it, also when every byte of it is there at once:
    // chunked in one write (as a proxy or a server compressing on the fly sends it), close-delimited,
    // gzip-compressed, and after a redirect whose own answer carries a body. The reply's bounded buffer
    // must never wait on a reader that waits on it (the silence time-out would end the call).
    void bodiesArriveWholeHoweverFramed_data() {
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<int>("framing");
        QTest::addColumn<bool>("gzip");
        QTest::addColumn<qsizetype>("redirectBody");  // -1: asked directly
        const QList<std::pair<const char*, sample::Framing>> framings{
            {"chunked in one write", sample::Framing::chunkedOneWrite},
            {"close-delimited", sample::Framing::closeDelimited},
            {"length", sample::Framing::asRouted},
        };
        for (const auto& [name, framing] : framings) {
            for (const qsizetype bytes : {qsizetype(200'000), qsizetype(300'000), qsizetype(1 << 20), qsizetype(3'200'000)}) {
                for (const bool gzip : {false, true})
                    QTest::addRow("%s, %lld bytes%s", name, qlonglong(bytes), gzip ? ", gzip" : "")
                        << bytes << int(framing) << gzip << qsizetype(-1);
            }
            QTest::addRow("%s, after a redirect with a body of 1 MB", name)
                << qsizetype(1 << 20) << int(framing) << false << qsizetype(1 << 20);
            QTest::addRow("%s, gzip, after a redirect with a body of 300 kB", name)
                << qsizetype(300'000) << int(framing) << true << qsizetype(300'000);
        }
    }
    void bodiesArriveWholeHoweverFramed() {
        QFETCH(qsizetype, bytes);
        QFETCH(int, framing);
        QFETCH(bool, gzip);
        QFETCH(qsizetype, redirectBody);
        test::SampleServiceFixture fx;
        fx->setReplyForm(sample::Framing(framing), gzip);
        // Noisy lines: compressed, the body is still about half its size, long on the wire too.
        const QString target = QStringLiteral("/api/testing/long/%1?noisy=1").arg(bytes);
        QString path = target;
        if (redirectBody >= 0) {
            path = QStringLiteral("/api/testing/long/10");
            sample::Fault redirect;
            redirect.redirectTo = (fx.siteRoot() + target).toUtf8();
            redirect.redirectStatus = 302;
            redirect.redirectBody = sample::noisyTestBody(redirectBody);
            fx->setFault(path, redirect);
        }
        ServiceConfig config = fx.config();
        config.requestTimeoutMs = 10000;  // a stalled reply fails here, not after a minute
        // The services of the rows before are gone; their kept-alive connections go with them.
        Http::manager().clearConnectionCache();
        const Http::Result result = test::await(Http::send(
            Http::manager(), "GET", Http::request(QUrl(fx.siteRoot() + path), Http::Header::ProxyKey, config)));
        QVERIFY2(!TransportError::from(result), qPrintable(result.errorString));
        QCOMPARE(result.status, 200);
        QCOMPARE(result.body.size(), bytes);
        QVERIFY(result.body == sample::noisyTestBody(bytes));  // megabytes: no QCOMPARE dump
        QVERIFY(result.body.capacity() - result.body.size() >= kJsonReadPastEnd);
        if (gzip)
            QVERIFY(fx->requests().constLast().header("Accept-Encoding").contains("gzip"));
    }

    // While the worker's thread for lists the user waits for is busy with another, a long body stops
    // being taken out of the reply once a window of it waits for the worker, and the download stops
    // with it: the reply holds no more than its bound, the rest waits in the network. The reading
    // goes on when the worker has caught up, and the body arrives whole and in order.
    void longBodyWaitsForABusyWorker_data() {
        QTest::addColumn<bool>("redirected");
        QTest::addColumn<bool>("gzip");
        QTest::newRow("as asked") << false << false;
        QTest::newRow("after a redirect") << true << false;  // the bound goes with the request made anew
        // Inflated where it is joined: the main thread only takes the compressed pieces out.
        QTest::newRow("gzip") << false << true;
    }
    void longBodyWaitsForABusyWorker() {
        QFETCH(bool, redirected);
        QFETCH(bool, gzip);
        test::SampleServiceFixture fx;
        fx->setReplyForm(sample::Framing::asRouted, gzip);
        const qsizetype bytes = 8 << 20;
        const QString target = QStringLiteral("/api/testing/long/%1?noisy=1").arg(bytes);
        QString path = target;
        if (redirected) {
            path = QStringLiteral("/api/testing/long/70000");
            sample::Fault redirect;
            redirect.redirectTo = (fx.siteRoot() + target).toUtf8();
            redirect.redirectStatus = 302;
            fx->setFault(path, redirect);
        }
        test::WorkerHold busy(background::Lane::lists, background::Urgency::userWaits);
        QVERIFY(busy.waitUntilHeld());
        QCoro::Task<Http::Result> sending = Http::send(
            Http::manager(), "GET",
            Http::request(QUrl(fx.siteRoot() + path), Http::Header::ProxyKey, fx.config()));
        // The reply that carries the long body (after a redirect, the second the call made).
        QNetworkReply* reply = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QNetworkReply* r : Http::manager().findChildren<QNetworkReply*>())
                    if (!r->isFinished() && r->url().path() == QUrl(fx.siteRoot() + target).path())
                        reply = r;
                return reply != nullptr;
            }(),
            60000);
        int arrivals = 0;
        const QMetaObject::Connection watching =
            connect(reply, &QNetworkReply::readyRead, this, [&arrivals] { ++arrivals; });
        // Until nothing has arrived for twenty turns of the event loop: the reader waits for the
        // worker, and Qt for the reader. Counted in turns, not timed: a busy machine that delivers
        // less in a turn only makes the check come sooner, and what it checks holds at any moment.
        QTRY_VERIFY_WITH_TIMEOUT(arrivals > 0, 60000);
        for (int quiet = 0, turns = 0; quiet < 20 && turns < 5000; ++turns) {
            const int seen = arrivals;
            QTest::qWait(20);
            quiet = arrivals == seen ? quiet + 1 : 0;
        }
        const bool finished = reply->isFinished();
        const qint64 held = reply->bytesAvailable();
        busy.release();
        QVERIFY(arrivals > 0);
        QVERIFY(!finished);
        QVERIFY2(held <= Http::ReplyBody::kLongBody, qPrintable(QString::number(held)));

        const Http::Result result = test::await(std::move(sending));
        disconnect(watching);
        QCOMPARE(result.status, 200);
        QVERIFY2(!TransportError::from(result), qPrintable(result.errorString + QStringLiteral(" after %1 bytes").arg(result.body.size())));
        QCOMPARE(result.body.size(), bytes);
        QVERIFY(result.body == sample::noisyTestBody(bytes));
    }

    // Work behind the window (a poll being decoded, a list being freed) holds no read: on a busy
    // desktop it runs ten steps behind, and the lists the user waits for would wait for it.
    void longBodyDoesNotWaitForWorkBehindTheWindow() {
        test::SampleServiceFixture fx;
        const qsizetype bytes = 8 << 20;
        ServiceConfig config = fx.config();
        config.requestTimeoutMs = 10000;  // a stalled reply fails here, not after a minute
        test::WorkerHold behind;
        QVERIFY(behind.waitUntilHeld());
        const Http::Result result = test::await(Http::send(
            Http::manager(), "GET",
            Http::request(QUrl(fx.siteRoot() + QStringLiteral("/api/testing/long/%1?noisy=1").arg(bytes)),
                          Http::Header::ProxyKey, config)));
        QVERIFY2(!TransportError::from(result), qPrintable(result.errorString));
        QCOMPARE(result.body.size(), bytes);
        QVERIFY(result.body == sample::noisyTestBody(bytes));
    }

    void longBodyAfterARedirectIsTheTargetsAlone() {
        test::SampleServiceFixture fx;
        sample::Fault redirect;
        redirect.redirectTo = (fx.siteRoot() + QStringLiteral("/api/testing/long/1048576")).toUtf8();
        fx->setFault(QStringLiteral("/api/testing/long/70000"), redirect);
        const Http::Result result = get(fx, QStringLiteral("/api/testing/long/70000"));
        QCOMPARE(result.status, 200);
        QVERIFY(result.body == sample::longTestBody(1 << 20));
    }

    void bodyCutShortIsATransportFailureWhateverItsLength() {
        test::SampleServiceFixture fx;
        std::optional<int> code;
        for (const QString& path : {QStringLiteral("/api/testing/long/1000"), QStringLiteral("/api/testing/long/1048576")}) {
            sample::Fault cut;
            cut.partialBody = true;
            fx->setFault(path, cut);
            const std::optional<TransportError> failure = TransportError::from(get(fx, path));
            QVERIFY2(failure, qPrintable(path));
            if (code)
                QCOMPARE(failure->code(), *code);
            code = failure->code();
        }
    }

    // A reply's body line is the body as it came (a byte-order mark and other characters included), short
    // or long; a body that is not UTF-8 leaves only its status line.
    void bodyLinesCarryTheBodyAsItCame_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("logged");
        const QByteArray text = QByteArrayLiteral("{\"note\":\"caf\xC3\xA9 \xF0\x9F\x90\xBE\"}");
        const QByteArray mark = QByteArrayLiteral("\xEF\xBB\xBF");
        const QByteArray filler(Http::ReplyBody::kLongBody, 'x');
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("short") << text << true;
        QTest::newRow("short, byte-order mark") << mark + text << true;
        QTest::newRow("short, not UTF-8") << QByteArrayLiteral("{\"a\":\"\xC3\"}") << false;
        QTest::newRow("short, encoded surrogate") << QByteArrayLiteral("\xED\xA0\x80") << false;
        QTest::newRow("long") << text + filler << true;
        QTest::newRow("long, byte-order mark") << mark + filler + text << true;
        QTest::newRow("long, not UTF-8") << filler + QByteArrayLiteral("\xFF") << false;
    }
    void bodyLinesCarryTheBodyAsItCame() {
        QFETCH(QByteArray, body);
        QFETCH(bool, logged);
        Http::Result result;
        result.status = 200;
        result.body = body;
        test::StdoutCapture capture;
        QVERIFY(!test::await(calls::logReplyAndCheckFailed(result, QStringLiteral("   ↓ Body: "))));
        const QByteArray written = capture.text().toUtf8();
        const QByteArray status = QByteArrayLiteral("   ↓ Status: 200\n");
        if (logged)
            QVERIFY(written == status + QByteArrayLiteral("   ↓ Body: ") + body + '\n');  // long: no QCOMPARE dump
        else
            QCOMPARE(written, status);
    }

    void catalogue() {
        LongList list([](sample::Data& d) { d.items = sample::repeatItems(d.items, kRows); }, QStringLiteral("/api/Items"));
        QVERIFY(list.body.size() > Http::ReplyBody::kLongBody);
        ItemAPIService service(list.fx.config(), &list.notices);
        ItemViewModel vm(&service);
        LogLines log;
        test::await(vm.syncItems());

        QCOMPARE(vm.items().size(), kRows);
        QCOMPARE(vm.items().first().id, 100000);
        QCOMPARE(vm.items().last().id, 100000 + kRows - 1);
        const QList<QuillmoorItemDTO> wire = test::await(service.fetchItems());
        QCOMPARE(vm.items()[kRows / 2], wire[kRows / 2].toItem());
        const QString address = service.kBaseURL();
        verifyReplyLines(log, QStringLiteral("🌐 [Items] GET → ") + address, QStringLiteral("   ↓ Body: "), list.body,
                         {QStringLiteral("✅ [Items] GET ") + address + QStringLiteral(" succeeded"),
                          QStringLiteral("✅ [ItemVM] Fetched %1 items").arg(kRows)});
    }

    void printOnDemand() {
        LongList list([](sample::Data& d) { d.podOrders = sample::repeatPrintOnDemandOrders(d.podOrders, kRows); },
                      QStringLiteral("/api/printondemand"));
        QVERIFY(list.body.size() > Http::ReplyBody::kLongBody);
        PrintondemandAPIService service(list.fx.config(), &list.notices);
        PrintondemandViewModel vm(&service);
        LogLines log;
        test::await(vm.syncOrders());

        QCOMPARE(vm.orders().size(), kRows);
        QCOMPARE(vm.orders().first().orderID, QStringLiteral("POD-100000"));
        QCOMPARE(vm.orders().last().orderID, QStringLiteral("POD-%1").arg(100000 + kRows - 1));
        const QList<PrintondemandOrderDTO> wire = test::await(service.fetchAllOrders());
        const PrintondemandOrder expected = PrintondemandOrder::fromDto(wire[kRows / 2]);
        const PrintondemandOrder& got = vm.orders()[kRows / 2];
        QCOMPARE(got.id, expected.id);
        QCOMPARE(got.status, expected.status);
        QCOMPARE(got.estimatedDelivery, expected.estimatedDelivery);
        QCOMPARE(got.productImageURL, expected.productImageURL);
        const QString address = service.kBaseURL();
        verifyReplyLines(log, QStringLiteral("🌐 [POD] GET → ") + address, QStringLiteral("   ↓ Response: "), list.body,
                         {QStringLiteral("✅ [POD] GET ") + address + QStringLiteral(" succeeded"),
                          QStringLiteral("✅ [VM] Fetched %1 orders from API").arg(kRows)});
    }

    void users() {
        const int kUsers = 1000;  // a third of a megabyte: its "Raw JSON" line goes to the console
        test::SampleServiceFixture fx;
        fx->withData([&](sample::Data& d) { d.users = sample::repeatUsers(d.users, kUsers); });
        SessionManager session(fx.config());
        MemorySettingsStore settings;
        LogLines log;
        UserListViewModel vm(UserAPIService(fx.config()), session, settings);
        QTRY_VERIFY_WITH_TIMEOUT(!vm.users().isEmpty() && !vm.isLoading(), 20000);
        QCOMPARE(vm.users().size(), kUsers);
        QCOMPARE(vm.userIndex()->users().size(), kUsers);
        vm.setSearchText(QStringLiteral("CALLOWAY+2@"));
        const QList<User> found = vm.filteredUsers();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().email, QStringLiteral("iris.calloway+2@mail.example"));

        // One broken account fails the whole list: its body is logged whole, off the main thread.
        fx->withData([&](sample::Data& d) {
            QJsonObject user = d.users.at(kUsers - 10).toObject();
            user.remove(u"phone");
            d.users.replace(kUsers - 10, user);
        });
        const QByteArray body = get(fx, QStringLiteral("/api/user")).body;
        test::await(vm.fetchUsers());
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Failed to decode response")));
        QCOMPARE(vm.users().size(), kUsers);
        const qsizetype raw = log.find(QStringLiteral("Raw JSON: "));
        QVERIFY(raw >= 0);
        QVERIFY(log.lines()[raw] == QStringLiteral("Raw JSON: ") + QString::fromUtf8(body));
        QVERIFY(!log.writtenOnMainThread(raw));
    }

    // Every list of the program loads whole behind a proxy that passes the service's answers on
    // compressed and chunked (every chunk in one write), or close-delimited: the sample orders alone
    // are past the reply's bound.
    void everyListLoadsBehindAProxy_data() {
        QTest::addColumn<int>("framing");
        QTest::addColumn<bool>("gzip");
        QTest::newRow("chunked in one write, gzip") << int(sample::Framing::chunkedOneWrite) << true;
        QTest::newRow("chunked in one write") << int(sample::Framing::chunkedOneWrite) << false;
        QTest::newRow("close-delimited, gzip") << int(sample::Framing::closeDelimited) << true;
    }
    void everyListLoadsBehindAProxy() {
        QFETCH(int, framing);
        QFETCH(bool, gzip);
        test::SampleServiceFixture fx;
        Http::manager().clearConnectionCache();  // those of the services of earlier rows
        fx->withData([](sample::Data& d) {
            d.items = sample::repeatItems(d.items, kRows);
            d.podOrders = sample::repeatPrintOnDemandOrders(d.podOrders, kRows);
            d.users = sample::repeatUsers(d.users, kRows);
        });
        qsizetype orders = 0;
        fx->withData([&](sample::Data& d) { orders = d.orders.size(); });
        QVERIFY(get(fx, QStringLiteral("/api/orders")).body.size() > Http::ReplyBody::kLongBody);
        fx->setReplyForm(sample::Framing(framing), gzip);
        ServiceConfig config = fx.config();
        config.requestTimeoutMs = 10000;  // a stalled reply fails here, not after a minute
        MemorySettingsStore settings;
        RecordingNoticeSink sink;
        UploadNotificationManager notices{settings, sink};

        ItemAPIService items(config, &notices);
        ItemViewModel itemsVM(&items);
        test::await(itemsVM.syncItems());
        QCOMPARE(itemsVM.items().size(), kRows);

        PrintondemandAPIService pod(config, &notices);
        PrintondemandViewModel podVM(&pod);
        test::await(podVM.syncOrders());
        QCOMPARE(podVM.orders().size(), kRows);

        SessionManager session(config);
        UserListViewModel usersVM(UserAPIService(config), session, settings);
        QTRY_VERIFY_WITH_TIMEOUT(!usersVM.users().isEmpty() && !usersVM.isLoading(), 20000);
        QCOMPARE(usersVM.users().size(), kRows);

        OrderViewModel::Services services;
        services.config = config;
        services.network = &Http::manager();
        services.statusAPI = OrderStatusAPI(config);
        OrderViewModel ordersVM(std::move(services));
        ordersVM.fetchOrders();
        QTRY_VERIFY_WITH_TIMEOUT(ordersVM.viewState().isLoaded() || ordersVM.viewState().isError(), 20000);
        QVERIFY(ordersVM.viewState().isLoaded());
        QCOMPARE(ordersVM.orders().size(), orders);
        if (gzip)
            QVERIFY(fx->requests().constLast().header("Accept-Encoding").contains("gzip"));
    }

    void listRepliesAreQtsCompactJsonAndFollowChanges() {
        test::SampleServiceFixture fx;
        QByteArray expected;
        fx->withData([&](sample::Data& d) {
            d.items = sample::repeatItems(d.items, 500);
            // Texts Qt escapes, lone surrogates, numbers of every form.
            QJsonObject odd = d.items.at(0).toObject();
            odd.insert(u"name", QString(QStringLiteral("Quote \" back\\slash\b\f\n\r\t \x01\x1f\x7f é 😀 ") +
                                       QChar(0xD800) + u'x' + QChar(0xDC00)));
            odd.insert(u"price", 1e21);
            odd.insert(u"discount", -0.0);
            odd.insert(u"item_ID", qint64(1) << 53);
            odd.insert(u"Url", 0.1);
            d.items.replace(0, odd);
            expected = QJsonDocument(d.items).toJson(QJsonDocument::Compact);
        });
        QCOMPARE(get(fx, QStringLiteral("/api/Items")).body, expected);

        // A change through the API shows in the next reply.
        const QUrl rename(fx.siteRoot() + QStringLiteral("/api/Items/100003/name"));
        const Http::Result renamed = test::await(
            Http::send(Http::manager(), "PUT",
                       Http::request(rename, Http::Header::ProxyKey | Http::Header::ContentTypeJson, fx.config()),
                       QByteArray("{\"name\":\"Renamed\"}")));
        QCOMPARE(renamed.status, 200);
        fx->withData([&](sample::Data& d) { expected = QJsonDocument(d.items).toJson(QJsonDocument::Compact); });
        QVERIFY(expected.contains("\"Renamed\""));
        QCOMPARE(get(fx, QStringLiteral("/api/Items")).body, expected);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestLongLists)
}  // namespace tst_longlists

#include "tst_longlists.moc"
