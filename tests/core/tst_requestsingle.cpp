// The order-list fetch over real HTTP: the exact request, the cold single reply (one request per
// subscription, disposal cancels and silences), the mapping of statuses, bodies and transport
// failures to OrderAPIError, and the date rule of the shared decoder.
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/OrderAPI.h"
#include "records/ApiOrder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>

namespace tst_requestsingle {

using namespace quillmoor;

namespace {

// What one subscription delivered.
struct Outcome {
    // Counts both callbacks together, so a Single that answers twice, or with a value and then an
    // error, shows up as 2 where the tests expect exactly 1.
    int deliveries = 0;
    // Starts true and is AND-ed on each delivery, so a single delivery off the application's
    // thread leaves it false for good.
    bool onMainThread = true;
    std::optional<OrderListResponse> value;
    std::optional<OrderAPIError> error;
};

// Both callbacks capture the Outcome by reference, so the caller's Outcome has to outlive the
// subscription; every test here declares it before subscribing and keeps it to the end.
Disposable subscribeInto(const Single<OrderListResponse, OrderAPIError>& single, Outcome& out) {
    return single.subscribe(
        [&out](OrderListResponse r) {
            ++out.deliveries;
            out.onMainThread = out.onMainThread && QThread::currentThread() == qApp->thread();
            out.value = std::move(r);
        },
        [&out](OrderAPIError e) {
            ++out.deliveries;
            out.onMainThread = out.onMainThread && QThread::currentThread() == qApp->thread();
            out.error = std::move(e);
        });
}

// Subscribes once and waits for the outcome.
Outcome fetch(test::SampleServiceFixture& fx, const QString& path, const QByteArray& method = "GET",
              const std::optional<QJsonObject>& body = std::nullopt) {
    // The address of this local config is handed to requestSingle, and it stays in this frame
    // until the outcome has been waited for.
    const ServiceConfig config = fx.config();
    Outcome out;
    // The Disposable is kept in d for the whole wait rather than dropped at once.
    const Disposable d = subscribeInto(requestSingle(path, method, body, &config), out);
    // Spins the event loop for up to 15000 ms; on timeout it only warns and returns an Outcome
    // with zero deliveries, which the caller's QCOMPARE on deliveries then reports.
    if (!QTest::qWaitFor([&] { return out.deliveries > 0; }, 15000))
        qWarning("no outcome");
    QCoreApplication::processEvents();  // a second delivery (on this turn or queued for the next) would show here
    return out;
}

// Sets only status and body; every other Fault field keeps its default, so no delay, cut or drop
// is added.
sample::Fault faultWith(int status, QByteArray body) {
    sample::Fault f;
    f.status = status;
    f.body = std::move(body);
    return f;
}

}  // namespace

class TestRequestSingle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    // The expected count is read from the service's own data, so the check does not rest on a
    // fixed number of sample orders.
    void getOrdersIsExactAndDecodes() {
        test::SampleServiceFixture fx;
        qsizetype sampleCount = 0;
        fx->withData([&](sample::Data& d) { sampleCount = d.orders.size(); });
        QVERIFY(sampleCount > 0);

        const Outcome out = fetch(fx, QStringLiteral("/orders"));
        QCOMPARE(out.deliveries, 1);
        QVERIFY(out.onMainThread);
        QVERIFY2(out.value, out.error ? qPrintable(out.error->description()) : "no value");
        QCOMPARE(out.value->orders.size(), sampleCount);

        const auto requests = fx->requests();
        QCOMPARE(requests.size(), 1);
        const sample::Request& r = requests.first();
        QCOMPARE(r.method, QByteArray("GET"));
        // The call is given "/orders" and the service sees "/api/orders"; the same prefix is why
        // outcomes() sets its fault at "/api" plus the path.
        QCOMPARE(r.rawPath, QByteArray("/api/orders"));
        QVERIFY(r.body.isEmpty());
        // A GET without a body may carry no Content-Length or a zero one; both pass.
        QVERIFY(!r.hasHeader("Content-Length") || r.header("Content-Length") == "0");
        // Our own headers are exactly these two; the rest is what the HTTP layer always sends.
        const QList<QByteArray> transport{"host", "connection", "accept-encoding", "accept-language", "user-agent",
                                          "content-length"};
        QList<QByteArray> ours;
        // Names are lowered before the transport list is applied and sorted afterwards, so neither
        // case nor order of the headers matters.
        for (const auto& [name, value] : r.headers)
            if (!transport.contains(name.toLower()))
                ours.append(name.toLower());
        std::sort(ours.begin(), ours.end());
        QCOMPARE(ours, (QList<QByteArray>{"content-type", "x-proxy-key"}));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("X-Proxy-Key"), fx.config().proxyKey.toUtf8());
    }

    void bodyIsSentAsJson() {
        test::SampleServiceFixture fx;
        const Outcome out = fetch(fx, QStringLiteral("/testing/echo"), "POST", QJsonObject{{QStringLiteral("limit"), 25}});
        // The echo is no order list: the reply fails to decode, but the request is what counts here.
        QVERIFY(out.error);
        QCOMPARE(out.error->kind(), OrderAPIError::Kind::decodingError);
        // value(0) yields a default Request when nothing arrived, so the checks below fail instead
        // of reading past the end.
        const sample::Request r = fx->requests().value(0);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(QJsonDocument::fromJson(r.body).object(), (QJsonObject{{QStringLiteral("limit"), 25}}));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QVERIFY(r.hasHeader("X-Proxy-Key"));
        // Only Content-Type and X-Proxy-Key are added by the call, as the exact-header check above
        // also requires.
        QVERIFY(!r.hasHeader("Accept"));
        QVERIFY(!r.hasHeader("Authorization"));
    }

    void coldAndOneRequestPerSubscription() {
        test::SampleServiceFixture fx;
        const ServiceConfig config = fx.config();
        // The events processed next give an eager Single the chance to send, so the zero count
        // shows the request waits for a subscriber.
        const auto single = requestSingle(QStringLiteral("/orders"), "GET", std::nullopt, &config);
        QCoreApplication::processEvents();
        QCOMPARE(fx->requests().size(), 0);  // nothing goes out before a subscription (nor after: two below)

        Outcome a, b;
        DisposeBag bag;
        // Both subscribe to the same Single object; two requests at the service prove each
        // subscription sends its own.
        subscribeInto(single, a).disposed(bag);
        subscribeInto(single, b).disposed(bag);
        QTRY_COMPARE_WITH_TIMEOUT(a.deliveries + b.deliveries, 2, 15000);
        QVERIFY(a.value && b.value);
        QCOMPARE(fx->requests().size(), 2);
    }

    void disposalCancelsAndSilences() {
        test::SampleServiceFixture fx;
        const ServiceConfig config = fx.config();
        sample::Fault late;
        // A 400 ms delay keeps the answer on the wire long enough to dispose of the first
        // subscription mid-flight.
        late.delayMs = 400;
        fx->setFault(QStringLiteral("/api/orders"), late);

        // Disposed of while the request is on the wire.
        Outcome inFlight;
        Disposable d = subscribeInto(requestSingle(QStringLiteral("/orders"), "GET", std::nullopt, &config), inFlight);
        // Waiting until the service has the request makes this case disposal during flight, not
        // before sending.
        QVERIFY(fx->waitForRequests(1));
        d.dispose();
        QVERIFY(d.isDisposed());

        // Disposed of at once, and through a bag that goes away.
        Outcome atOnce, inBag;
        // Disposed of right after subscribing, possibly before the request leaves.
        subscribeInto(requestSingle(QStringLiteral("/orders"), "GET", std::nullopt, &config), atOnce).dispose();
        {
            DisposeBag bag;
            // The bag is destroyed at the closing brace, which has to cancel this subscription as
            // well.
            subscribeInto(requestSingle(QStringLiteral("/orders"), "GET", std::nullopt, &config), inBag).disposed(bag);
        }
        // A request sent after them to the same slow path: once its answer is in, theirs would be too.
        Outcome control;
        const Disposable c = subscribeInto(requestSingle(QStringLiteral("/orders"), "GET", std::nullopt, &config), control);
        QVERIFY(QTest::qWaitFor([&] { return control.deliveries > 0; }, 15000));
        // Runs anything still queued, so a late delivery to one of the disposed outcomes would be
        // counted below.
        QCoreApplication::processEvents();
        QCOMPARE(inFlight.deliveries, 0);
        QCOMPARE(atOnce.deliveries, 0);
        QCOMPARE(inBag.deliveries, 0);
    }

    void outcomes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("faultKind");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");  // whole text, or its start for a decoding failure

        const int server = int(OrderAPIError::Kind::serverError);
        const int network = int(OrderAPIError::Kind::networkError);
        const int decoding = int(OrderAPIError::Kind::decodingError);
        const QString parse = QStringLiteral("Could not parse server response: ");
        // A 404 with a JSON body of its own is still a server error: the status decides before any
        // decoding.
        QTest::newRow("404 with a JSON body") << "/orders" << QByteArray("404") << server
                                              << "Server returned an error (HTTP 404).";
        // The 500 fault carries a valid empty order list as its body, which is ignored because the
        // status alone makes it a server error.
        QTest::newRow("500") << "/orders" << QByteArray("500") << server << "Server returned an error (HTTP 500).";
        // Rows with an empty fault kind set no fault and rely on the testing endpoints to answer
        // with that status.
        QTest::newRow("400") << "/testing/status/400" << QByteArray() << server << "Server returned an error (HTTP 400).";
        // A 300 without a redirect is treated as a server error, like the 4xx and 5xx rows.
        QTest::newRow("300") << "/testing/status/300" << QByteArray() << server << "Server returned an error (HTTP 300).";
        // Neither an empty 200 nor a 204 counts as an empty list; both fail to decode.
        QTest::newRow("200 with zero bytes") << "/testing/status/200" << QByteArray() << decoding << parse;
        QTest::newRow("204") << "/testing/status/204" << QByteArray() << decoding << parse;
        QTest::newRow("not JSON") << "/orders" << QByteArray("notjson") << decoding << parse;
        QTest::newRow("wrong shape") << "/orders" << QByteArray("shape") << decoding << parse;
        // The date uses a blank separator, the same form dateRule's "blank separator" row rejects.
        QTest::newRow("bad date") << "/orders" << QByteArray("date") << decoding << parse;
        // Transport failures give a network error whose text is the transport's own, so no
        // expected text is given.
        QTest::newRow("cut short") << "/orders" << QByteArray("partial") << network << QString();
        QTest::newRow("dropped connection") << "/orders" << QByteArray("drop") << network << QString();
    }

    void outcomes() {
        QFETCH(QString, path);
        QFETCH(QByteArray, faultKind);
        QFETCH(int, kind);
        QFETCH(QString, text);

        test::SampleServiceFixture fx;
        sample::Fault fault;
        // Each kind builds one fault; an unknown or empty kind leaves the fault at its defaults.
        if (faultKind == "404")
            fault = faultWith(404, R"({"error":"Not found"})");
        else if (faultKind == "500")
            fault = faultWith(500, R"({"Orders":[]})");
        else if (faultKind == "notjson")
            fault = faultWith(200, "<html>gateway</html>");
        else if (faultKind == "shape")
            fault = faultWith(200, R"({"Orders":{"ID":1}})");
        else if (faultKind == "date")
            fault = faultWith(200, R"({"Orders":[{"ID":1,"Order_ID":"A1","items":[],"User_ID":2,"Artist_ID":3,)"
                                   R"("Status":"Active","start_date":"2024-05-01 10:20:30"}]})");
        else if (faultKind == "partial")
            fault.partialBody = true;
        else if (faultKind == "drop")
            fault.dropConnection = true;
        // Only set when a kind was given, so the status-endpoint rows reach the service unfaulted.
        if (!faultKind.isEmpty())
            fx->setFault(QStringLiteral("/api") + path, fault);

        const Outcome out = fetch(fx, path);
        QCOMPARE(out.deliveries, 1);
        QVERIFY(out.onMainThread);
        QVERIFY(out.error);
        QCOMPARE(int(out.error->kind()), kind);
        // A decoding failure must start with the fixed prefix and be strictly longer, so the
        // decoder's own detail is appended to it.
        if (kind == int(OrderAPIError::Kind::decodingError)) {
            QVERIFY2(out.error->description().startsWith(text), qPrintable(out.error->description()));
            QVERIFY(out.error->description().size() > text.size());
        } else if (kind == int(OrderAPIError::Kind::networkError)) {
            // The transport's own text, unchanged.
            QVERIFY(!out.error->description().isEmpty());
            // The network error passes the transport's text through: its description and its
            // underlying description are equal.
            QCOMPARE(out.error->description(), out.error->underlyingDescription());
        } else {
            QCOMPARE(out.error->description(), text);
        }
    }

    void chunkedReplyIsJoined() {
        test::SampleServiceFixture fx;
        // {"Orders": + [] + } in three chunks.
        const Outcome out = fetch(fx, QStringLiteral("/testing/chunked?part=%7B%22Orders%22%3A&part=%5B%5D&part=%7D"));
        QVERIFY2(out.value, out.error ? qPrintable(out.error->description()) : "no value");
        QVERIFY(out.value->orders.isEmpty());
    }

    void invalidUrlFailsAtOnce_data() {
        // Rows with an empty site root keep the fixture's, so only the path makes the URL invalid.
        QTest::addColumn<QString>("siteRoot");  // empty: the sample service's
        QTest::addColumn<QString>("path");
        QTest::newRow("blank in the path") << QString() << "/or ders";
        QTest::newRow("not http") << "ftp://127.0.0.1" << "/orders";
        // Plain http to a host other than the sample service's is rejected as an invalid URL,
        // while the fixture's own root is accepted elsewhere.
        QTest::newRow("plain http to another host") << "http://orders.quillmoor.example" << "/orders";
    }

    void invalidUrlFailsAtOnce() {
        QFETCH(QString, siteRoot);
        QFETCH(QString, path);
        test::SampleServiceFixture fx;
        ServiceConfig config = fx.config();
        if (!siteRoot.isEmpty())
            config.siteRoot = QUrl(siteRoot);
        Outcome out;
        const Disposable d = subscribeInto(requestSingle(path, "GET", std::nullopt, &config), out);
        // The error is counted before any event processing, so it was delivered inside subscribe.
        QCOMPARE(out.deliveries, 1);  // synchronously, before subscribe returned
        QVERIFY(out.error);
        QCOMPARE(out.error->kind(), OrderAPIError::Kind::invalidURL);
        QCOMPARE(out.error->description(), QStringLiteral("Invalid request URL."));
        QCoreApplication::processEvents();
        // None of these rows reaches the service.
        QCOMPARE(fx->requests().size(), 0);
    }

    void refusedConnectionIsNetworkError() {
        // The config is copied out of the fixture so it can be used after the fixture and its port
        // are gone.
        ServiceConfig config;
        {
            test::SampleServiceFixture fx;
            config = fx.config();
        }  // the port is closed now
        Outcome out;
        const Disposable d = subscribeInto(requestSingle(QStringLiteral("/orders"), "GET", std::nullopt, &config), out);
        QTRY_COMPARE_WITH_TIMEOUT(out.deliveries, 1, 15000);
        QVERIFY(out.error);
        QCOMPARE(out.error->kind(), OrderAPIError::Kind::networkError);
        // The expected text is the transport's own text for a refused connection, passed on
        // unchanged.
        QCOMPARE(out.error->description(), QStringLiteral("Connection refused"));
    }

    void awaitSingleFromACoroutine() {
        test::SampleServiceFixture fx;
        const ServiceConfig config = fx.config();
        using Result = std::variant<OrderListResponse, OrderAPIError>;
        // QCoro::waitFor never returns from a task that throws: catch inside the coroutine.
        const auto run = [&config](QString path) -> QCoro::Task<Result> {
            try {
                // awaitSingle either resumes with the value or throws the OrderAPIError; the catch
                // below turns the throw into the variant's second alternative.
                co_return co_await awaitSingle(requestSingle(path, "GET", std::nullopt, &config));
            } catch (const OrderAPIError& e) {
                co_return e;
            }
        };
        const Result ok = QCoro::waitFor(run(QStringLiteral("/orders")));
        QVERIFY(std::holds_alternative<OrderListResponse>(ok));
        QVERIFY(!std::get<OrderListResponse>(ok).orders.isEmpty());

        // Any status outside success, here 418, yields the server-error text with its number.
        const Result teapot = QCoro::waitFor(run(QStringLiteral("/testing/status/418")));
        QVERIFY(std::holds_alternative<OrderAPIError>(teapot));
        QCOMPARE(std::get<OrderAPIError>(teapot).description(), QStringLiteral("Server returned an error (HTTP 418)."));

        // A failure known before any waiting (no URL) is thrown as well.
        const Result noUrl = QCoro::waitFor(run(QStringLiteral("/a b")));
        // The blank in "/a b" makes the URL invalid, and awaitSingle throws that error too.
        QVERIFY(std::holds_alternative<OrderAPIError>(noUrl));
        QCOMPARE(std::get<OrderAPIError>(noUrl).kind(), OrderAPIError::Kind::invalidURL);
    }

    void singleDeliversOnceAtMost() {
        // A producer that tries to answer twice, and after disposal, is held to one outcome.
        int successes = 0, failures = 0;
        std::function<void(int)> late;
        // The producer calls ok twice, then fail, and keeps ok in late; only the first call may
        // reach the subscriber.
        Single<int, QString> sloppy([&](std::function<void(int)> ok, std::function<void(QString)> fail) {
            ok(1);
            ok(2);
            fail(QStringLiteral("x"));
            late = ok;
            return Disposable();
        });
        Disposable d = sloppy.subscribe([&](int) { ++successes; }, [&](QString) { ++failures; });
        QCOMPARE(successes, 1);
        QCOMPARE(failures, 0);
        // The subscription reports itself disposed once its single outcome has been delivered.
        QVERIFY(d.isDisposed());  // its work is over

        // This producer stores ok without calling it and is subscribed with a success callback
        // only.
        Disposable d2 = Single<int, QString>([&](auto ok, auto) {
                            late = ok;
                            return Disposable();
                        }).subscribe([&](int) { ++successes; });
        d2.dispose();
        // late now holds the second producer's ok; calling it after dispose must not reach the
        // subscriber, so successes stays at 1.
        late(3);
        QCOMPARE(successes, 1);
    }

    void dateRule_data() {
        QTest::addColumn<QByteArray>("json");
        // An empty expectation means the decoder must throw for that input.
        QTest::addColumn<QString>("expected");  // ISO text in UTC with milliseconds; empty = fails
        QTest::newRow("fraction Z") << QByteArray(R"("2024-05-01T10:20:30.123Z")") << "2024-05-01T10:20:30.123Z";
        QTest::newRow("no fraction") << QByteArray(R"("2024-05-01T10:20:30Z")") << "2024-05-01T10:20:30.000Z";
        // An offset is folded into UTC: 10:20:30 at +02:00 becomes 08:20:30Z.
        QTest::newRow("offset") << QByteArray(R"("2024-05-01T10:20:30+02:00")") << "2024-05-01T08:20:30.000Z";
        QTest::newRow("date only") << QByteArray(R"("2024-05-01")") << QString();
        // The blank separator is rejected even with a zone given; only "T" is accepted.
        QTest::newRow("blank separator") << QByteArray(R"("2024-05-01 10:20:30Z")") << QString();
        // A bare number, such as seconds since the epoch, is rejected; only a string is read as a
        // date.
        QTest::newRow("number") << QByteArray("1714558830") << QString();
    }

    void dateRule() {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // The JSON is a lone scalar, and root() hands that value straight to the decoder.
        const JsonDocument doc(json);
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(JsonError, orderDecoder().date(doc.root()));
            return;
        }
        // Converting to UTC and printing with milliseconds gives ".000" where the input had no
        // fraction, as in the "no fraction" row.
        QCOMPARE(orderDecoder().date(doc.root()).toUTC().toString(Qt::ISODateWithMs), expected);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestRequestSingle)
}  // namespace tst_requestsingle

#include "tst_requestsingle.moc"
