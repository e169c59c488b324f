// The order and item status calls against the sample service: the exact PUT of each call, the
// notices of success and failure, the error each failure throws, and identifiers in paths.
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/OrderAPI.h"
#include "api/OrderStatusAPI.h"
#include "api/TransportError.h"
#include "api/UploadNotificationManager.h"
#include "platform/Log.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"

#include <QJsonDocument>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

namespace tst_orderstatus {

using namespace quillmoor;

namespace {

// Holds what a status call ended with, the decoded value on success or the caught exception on
// failure, so tests can inspect either one after the call.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

// Blocks until the task finishes by wrapping it in a coroutine that QCoro::waitFor drives; the
// wrapper catches every exception into out.error, and capturing out by reference holds because
// waitFor returns only after the wrapper has ended.
template <typename T>
Outcome<T> run(QCoro::Task<T> task) {
    Outcome<T> out;
    QCoro::waitFor([&]() -> QCoro::Task<> {
        try {
            out.value = co_await std::move(task);
        } catch (...) {
            out.error = std::current_exception();
        }
    }());
    return out;
}

// Everything a status call talks to, against a fresh sample service without sample data.
struct Harness {
    // Members are built in declaration order, so fx, session and notices exist before api takes
    // the service config and their addresses; the log sink is installed after all of them and
    // appends each log line to logLines.
    Harness() : fx(options()), api(fx.config(), &session, &notices) {
        log::setSink([](const QString& line, void* lines) { static_cast<QStringList*>(lines)->append(line); }, &logLines);
    }
    // Removing the sink keeps later logging from writing into this harness's logLines after it is
    // destroyed.
    ~Harness() { log::setSink(nullptr, nullptr); }

    // Sample data is turned off so each test starts from an empty service.
    static sample::SampleService::Options options() {
        sample::SampleService::Options o;
        o.withSampleData = false;
        return o;
    }
    // Registers a canned reply on the path with the "/api" prefix, which the client puts before
    // every path given in these tests, as the raw-path checks show.
    void replyWith(const QString& path, int status, const QByteArray& body) {
        sample::Fault fault;
        fault.status = status;
        fault.body = body;
        fx->setFault(QStringLiteral("/api") + path, fault);
    }
    // Reads the stored badge counter, 0 when it was never written.
    qint64 storedCounter() const { return settings.value(QLatin1String(UploadNotificationManager::badgeKey), 0).toLongLong(); }

    test::SampleServiceFixture fx;
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    // The manager is given settings and sink, which are declared above it and so are constructed
    // first.
    UploadNotificationManager notices{settings, sink};
    BackgroundSessionManager session;
    OrderStatusAPI api;
    QStringList logLines;
};

using Call = std::function<Outcome<ItemStatusResponse>(const OrderStatusAPI&)>;

// Order-level replies are compared in the item-level form: both carry the same "message".
Outcome<ItemStatusResponse> asItem(Outcome<OrderStatusResponse> o) {
    // Copies the error and keeps only the message; orderStatus is always left empty, which is why
    // exactRequests checks it only on item paths.
    Outcome<ItemStatusResponse> out;
    out.error = o.error;
    if (o.value)
        out.value = ItemStatusResponse{o.value->message, std::nullopt};
    return out;
}

// QJsonDocument::fromJson yields a null document on bad input, so malformed text here would become
// an empty object.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

}  // namespace

}  // namespace tst_orderstatus
// Q_DECLARE_METATYPE must be used at global scope, so the namespace is closed around it; it lets
// Call serve as a QTest data column.
Q_DECLARE_METATYPE(tst_orderstatus::Call)
namespace tst_orderstatus {

class TestOrderStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    // Each row pairs a call with its expected path without "/api", its request body and its notice
    // label; order and item calls share one column through asItem.
    void exactRequests_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("label");

        // The second link has only img_url, and the expected body omits file_url for it rather
        // than sending null.
        const ArtworkLinks links{ArtworkLink{{QStringLiteral("img_url"), QStringLiteral("https://x.example/a.jpg")},
                                             {QStringLiteral("file_url"), QStringLiteral("https://x.example/a.png")}},
                                 ArtworkLink{{QStringLiteral("img_url"), QStringLiteral("https://x.example/b.jpg")}}};
        // The label is the identifier, an arrow and the target status; artist_id must arrive as a
        // JSON number.
        QTest::newRow("putOrderActive") << Call([](const OrderStatusAPI& a) { return asItem(run(a.putOrderActive(QStringLiteral("A1"), 4))); })
                                        << "/order/active/A1" << QByteArray("{\"artist_id\":4}") << "A1 → Active";
        QTest::newRow("putOrderComplete")
            << Call([links](const OrderStatusAPI& a) {
                   return asItem(run(a.putOrderComplete(QStringLiteral("A1"), QStringLiteral("2026-03-04T05:06:07Z"), links)));
               })
            << "/order/complete/A1"
            << QByteArray("{\"end_date\":\"2026-03-04T05:06:07Z\",\"item_urls\":[{\"img_url\":\"https://x.example/a.jpg\",\"file_url\":\"https://x.example/a.png\"},{\"img_url\":\"https://x.example/b.jpg\"}]}")
            << "A1 → Complete";
        // Without links the body still carries an empty item_urls array.
        QTest::newRow("putOrderComplete no links")
            << Call([](const OrderStatusAPI& a) {
                   return asItem(run(a.putOrderComplete(QStringLiteral("A1"), QStringLiteral("2026-03-04T05:06:07Z"), {})));
               })
            << "/order/complete/A1" << QByteArray("{\"end_date\":\"2026-03-04T05:06:07Z\",\"item_urls\":[]}")
            << "A1 → Complete";
        QTest::newRow("putOrderCancel")
            << Call([](const OrderStatusAPI& a) {
                   return asItem(run(a.putOrderCancel(QStringLiteral("A1"), QStringLiteral("2026-03-04T05:06:07Z"))));
               })
            << "/order/cancel/A1" << QByteArray("{\"end_date\":\"2026-03-04T05:06:07Z\"}") << "A1 → Cancelled";
        QTest::newRow("putItemActive")
            << Call([](const OrderStatusAPI& a) { return run(a.putItemActive(QStringLiteral("17"), QStringLiteral("ORD-5"), 9)); })
            << "/order/item/active/17" << QByteArray("{\"order_id\":\"ORD-5\",\"artist_id\":9}") << "17 → Active";
        QTest::newRow("putItemOngoing")
            << Call([](const OrderStatusAPI& a) { return run(a.putItemOngoing(QStringLiteral("17"), QStringLiteral("ORD-5"))); })
            << "/order/item/ongoing/17" << QByteArray("{\"order_id\":\"ORD-5\"}") << "17 → Ongoing";
        QTest::newRow("putItemCancel")
            << Call([](const OrderStatusAPI& a) {
                   return run(a.putItemCancel(QStringLiteral("17"), QStringLiteral("ORD-5"), QStringLiteral("2026-03-04T05:06:07Z")));
               })
            << "/order/item/cancel/17" << QByteArray("{\"order_id\":\"ORD-5\",\"end_date\":\"2026-03-04T05:06:07Z\"}")
            << "17 → Cancelled";
        // The generic sender takes a path prefix with the identifier, a ready body and the label
        // directly, which is how the item-complete row is covered.
        QTest::newRow("item complete")
            << Call([](const OrderStatusAPI& a) {
                   return run(a.sendItemStatusUpdate(
                       StatusPath{QStringLiteral("/order/item/complete/"), QStringLiteral("17")},
                       json("{\"order_id\":\"ORD-5\",\"end_date\":\"2026-03-04T05:06:07Z\",\"item_urls\":[]}"),
                       QStringLiteral("17 → Complete")));
               })
            << "/order/item/complete/17"
            << QByteArray("{\"order_id\":\"ORD-5\",\"end_date\":\"2026-03-04T05:06:07Z\",\"item_urls\":[]}") << "17 → Complete";
    }

    // Each call sends one PUT with the two headers and its body, returns the decoded reply, logs the
    // path and posts "✅ Order updated" without touching the badge.
    void exactRequests() {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, label);
        Harness h;
        // The reply includes order_status so item calls can be checked for decoding it.
        h.replyWith(path, 200, "{\"message\":\"ok\",\"order_status\":\"Ongoing\"}");

        const auto out = call(h.api);
        QVERIFY(!out.error);
        QCOMPARE(out.value->message, std::optional<QString>(QStringLiteral("ok")));
        if (path.startsWith(QLatin1String("/order/item/")))
            QCOMPARE(out.value->orderStatus, std::optional<QString>(QStringLiteral("Ongoing")));

        const auto requests = h.fx->requests();
        // Exactly one request reaches the service for each call.
        QCOMPARE(requests.size(), 1);
        const auto& r = requests.at(0);
        QCOMPARE(r.method, QByteArray("PUT"));
        QCOMPARE(QString::fromUtf8(r.rawPath), QStringLiteral("/api") + path);
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("X-Proxy-Key"), h.fx.config().proxyKey.toUtf8());
        // Only Content-Type and the proxy key are sent; Accept and Authorization must be absent.
        QVERIFY(!r.hasHeader("Accept"));
        QVERIFY(!r.hasHeader("Authorization"));
        // Key order is free; values and their JSON types are not ("artist_id" is a number).
        QCOMPARE(QJsonDocument::fromJson(r.body).object(), QJsonDocument::fromJson(body).object());
        // Guards against both bodies failing to parse, since two empty objects would compare equal
        // above.
        QVERIFY(!QJsonDocument::fromJson(r.body).object().isEmpty());

        QVERIFY(h.logLines.contains(QStringLiteral("🌐 [Orders] PUT (background) → ") + path));
        QCOMPARE(h.sink.notices().size(), 1);
        const Notice n = h.sink.notices().at(0);
        // The identifier is "order-" plus the path with slashes turned into dashes, e.g.
        // "/order/active/A1" becomes "order--order-active-A1"; the leading slash gives the double
        // dash.
        QString dashed = path;
        dashed.replace(u'/', u'-');
        QCOMPARE(n.identifier, QStringLiteral("order-") + dashed);
        QCOMPARE(n.uploadId, n.identifier);
        QCOMPARE(n.title, QStringLiteral("✅ Order updated"));
        QCOMPARE(n.body, label);
        QVERIFY(n.success);
        QCOMPARE(n.sound, NoticeSound::Default);
        // Success sets no badge and leaves the stored counter at 0.
        QCOMPARE(n.badge, std::optional<qint64>());
        QCOMPARE(h.storedCounter(), 0);
    }

    // Two identical calls post the same identifier, so it depends on the path only and does not
    // change between calls.
    void itemOngoingNoticeIdentifier() {
        Harness h;
        h.replyWith(QStringLiteral("/order/item/ongoing/17"), 200, "{\"message\":\"ok\",\"order_status\":\"Ongoing\"}");
        QVERIFY(!run(h.api.putItemOngoing(QStringLiteral("17"), QStringLiteral("ORD-5"))).error);
        QVERIFY(!run(h.api.putItemOngoing(QStringLiteral("17"), QStringLiteral("ORD-5"))).error);
        QCOMPARE(h.sink.notices().at(0).identifier, QStringLiteral("order--order-item-ongoing-17"));
        QCOMPARE(h.sink.notices().at(1).identifier, QStringLiteral("order--order-item-ongoing-17"));
        QCOMPARE(h.sink.notices().at(0).body, QStringLiteral("17 → Ongoing"));
    }

    // An empty object decodes to a default response with both fields empty and still posts a
    // success notice.
    void emptyObjectIsASuccess() {
        Harness h;
        h.replyWith(QStringLiteral("/order/item/cancel/9"), 200, "{}");
        const auto out = run(h.api.putItemCancel(QStringLiteral("9"), QStringLiteral("B"), QStringLiteral("x")));
        QVERIFY(!out.error);
        QCOMPARE(*out.value, ItemStatusResponse{});
        QCOMPARE(h.sink.notices().size(), 1);
        QVERIFY(h.sink.notices().at(0).success);
    }

    // itemCall chooses item or order cancel on id A1, drop makes the service cut the connection,
    // bodyStart is the expected notice prefix, and kind names the exception type expected.
    void failures_data() {
        QTest::addColumn<bool>("itemCall");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("bodyStart");
        QTest::addColumn<QString>("kind");

        QTest::newRow("500") << false << 500 << QByteArray("{\"message\":\"boom\"}") << false
                             << "A1 → Cancelled — Server returned HTTP 500" << "server";
        QTest::newRow("404") << false << 404 << QByteArray() << false << "A1 → Cancelled — Server returned HTTP 404"
                             << "server";
        QTest::newRow("empty 200") << false << 200 << QByteArray() << false
                                   << "A1 → Cancelled — Could not parse server response: " << "decoding";
        QTest::newRow("not JSON") << false << 200 << QByteArray("<html>") << false
                                  << "A1 → Cancelled — Could not parse server response: " << "decoding";
        QTest::newRow("array") << false << 200 << QByteArray("[]") << false
                               << "A1 → Cancelled — Could not parse server response: " << "decoding";
        // This row uses the item call, whose reply includes order_status; a number there fails
        // decoding.
        QTest::newRow("order_status a number") << true << 200 << QByteArray("{\"order_status\":3}") << false
                                               << "A1 → Cancelled — Could not parse server response: " << "decoding";
        QTest::newRow("message a number") << false << 200 << QByteArray("{\"message\":3}") << false
                                          << "A1 → Cancelled — Could not parse server response: " << "decoding";
        // A transport error's text is not fixed here, so only the label and separator are checked
        // as the prefix.
        QTest::newRow("dropped connection") << false << 200 << QByteArray() << true << "A1 → Cancelled — " << "transport";
    }

    // Every failure posts "❌ Order update failed" with the label and the error's text, raises the
    // badge by one, and throws: serverError of the session, decodingError, or the transport error.
    void failures() {
        QFETCH(bool, itemCall);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, bodyStart);
        QFETCH(QString, kind);
        Harness h;
        const QString path = itemCall ? QStringLiteral("/order/item/cancel/A1") : QStringLiteral("/order/cancel/A1");
        if (drop) {
            sample::Fault fault;
            fault.dropConnection = true;
            h.fx->setFault(QStringLiteral("/api") + path, fault);
        } else {
            h.replyWith(path, status, body);
        }
        // The badge starts at 2 so the failure's raise by one shows as 3 both in the notice and in
        // settings.
        h.settings.setValue(QLatin1String(UploadNotificationManager::badgeKey), 2);

        std::exception_ptr error = itemCall
            ? run(h.api.putItemCancel(QStringLiteral("A1"), QStringLiteral("A"), QStringLiteral("x"))).error
            : run(h.api.putOrderCancel(QStringLiteral("A1"), QStringLiteral("x"))).error;
        QVERIFY(error);
        QString description;
        try {
            // Rethrowing sorts the failure by type; each branch asserts that the row expected that
            // kind and takes its description.
            std::rethrow_exception(error);
        } catch (const BackgroundSessionError& e) {
            QCOMPARE(kind, QStringLiteral("server"));
            QCOMPARE(e.kind(), BackgroundSessionError::Kind::serverError);
            QCOMPARE(e.statusCode(), status);
            description = e.description();
        } catch (const OrderAPIError& e) {
            QCOMPARE(kind, QStringLiteral("decoding"));
            QCOMPARE(e.kind(), OrderAPIError::Kind::decodingError);
            description = e.description();
        } catch (const TransportError& e) {
            QCOMPARE(kind, QStringLiteral("transport"));
            description = e.description();
        }
        QVERIFY(!description.isEmpty());
        // describe() must give the same text from the stored exception that the notice body uses
        // below.
        QCOMPARE(description, OrderStatusAPI::describe(error));

        QCOMPARE(h.sink.notices().size(), 1);
        const Notice n = h.sink.notices().at(0);
        QCOMPARE(n.title, QStringLiteral("❌ Order update failed"));
        QString dashed = path;
        dashed.replace(u'/', u'-');
        // Failure identifiers add "fail-", e.g. "/order/cancel/A1" becomes
        // "order-fail--order-cancel-A1".
        QCOMPARE(n.identifier, QStringLiteral("order-fail-") + dashed);
        QVERIFY2(n.body.startsWith(bodyStart), qPrintable(n.body));
        // The body is the call's label, " — ", then the error description.
        QCOMPARE(n.body, QStringLiteral("A1 → Cancelled — ") + description);
        QVERIFY(!n.success);
        QCOMPARE(n.sound, NoticeSound::Critical);
        QCOMPARE(n.badge, std::optional<qint64>(3));
        QCOMPARE(h.storedCounter(), 3);
    }

    // Characters that would end or split a path segment are percent-encoded: '/' as %2F, '?' as
    // %3F, '#' as %23, a space as %20 and '%' itself as %25, while an ordinary identifier passes
    // unchanged.
    void identifiersTravelAsOneSegment_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("rawPath");
        QTest::newRow("slash") << "A/1" << QByteArray("/api/order/item/ongoing/A%2F1");
        QTest::newRow("question mark") << "B?2" << QByteArray("/api/order/item/ongoing/B%3F2");
        QTest::newRow("hash and blank") << "C#3 x" << QByteArray("/api/order/item/ongoing/C%233%20x");
        QTest::newRow("percent") << "50%" << QByteArray("/api/order/item/ongoing/50%25");
        QTest::newRow("ordinary") << "ORD-5-ITM-1" << QByteArray("/api/order/item/ongoing/ORD-5-ITM-1");
    }

    // Identifiers are encoded on the wire only; the log, the label and the notice keep them raw.
    void identifiersTravelAsOneSegment() {
        QFETCH(QString, id);
        QFETCH(QByteArray, rawPath);
        Harness h;
        h.replyWith(QStringLiteral("/order/item/ongoing/") + id, 200, "{}");
        QVERIFY(!run(h.api.putItemOngoing(id, QStringLiteral("ORD"))).error);
        const auto requests = h.fx->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).rawPath, rawPath);
        // The decoded path equals the raw identifier and the query is empty, so '?' and '#' did
        // not start a query or fragment.
        QCOMPARE(requests.at(0).path, QStringLiteral("/api/order/item/ongoing/") + id);
        QVERIFY(requests.at(0).query.isEmpty());
        // E.g. "A/1" is logged as "…/ongoing/A/1" and its notice identifier becomes
        // "order--order-item-ongoing-A-1", since slashes inside the identifier are dashed like the
        // rest.
        QVERIFY(h.logLines.contains(QStringLiteral("🌐 [Orders] PUT (background) → /order/item/ongoing/") + id));
        QString dashed = QStringLiteral("/order/item/ongoing/") + id;
        dashed.replace(u'/', u'-');
        QCOMPARE(h.sink.notices().at(0).identifier, QStringLiteral("order-") + dashed);
        QCOMPARE(h.sink.notices().at(0).body, id + QStringLiteral(" → Ongoing"));
    }

    // Empty, "." and ".." would make the last segment empty or a reference to the current or
    // parent path.
    void refusedIdentifiers_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
    }

    // An identifier that would address another resource fails with invalidURL: nothing is logged,
    // sent or notified.
    void refusedIdentifiers() {
        QFETCH(QString, id);
        Harness h;
        const auto order = run(h.api.putOrderCancel(id, QStringLiteral("x")));
        const auto item = run(h.api.putItemOngoing(id, QStringLiteral("A")));
        // Both the order call and the item call are checked, each for the invalidURL kind and its
        // fixed text.
        for (const std::exception_ptr& error : {order.error, item.error}) {
            QVERIFY(error);
            try {
                std::rethrow_exception(error);
            } catch (const OrderAPIError& e) {
                QCOMPARE(e.kind(), OrderAPIError::Kind::invalidURL);
                QCOMPARE(e.description(), QStringLiteral("Invalid request URL."));
            }
        }
        // Events are processed before the checks so that any request queued by the calls would
        // already have reached the service.
        QCoreApplication::processEvents();
        QVERIFY(h.fx->requests().isEmpty());
        QVERIFY(h.sink.notices().isEmpty());
        QVERIFY(h.logLines.isEmpty());
    }

    // Plain http goes to this computer only.
    void refusedSiteRoot() {
        Harness h;
        // This configuration points plain http at a non-local host; the call fails with "Invalid
        // request URL." and leaves no log line or notice.
        const OrderStatusAPI remote(ServiceConfig{QUrl(QStringLiteral("http://example.com")), QStringLiteral("k")},
                                    &h.session, &h.notices);
        const auto out = run(remote.putItemOngoing(QStringLiteral("1"), QStringLiteral("A")));
        QVERIFY(out.error);
        QCOMPARE(OrderStatusAPI::describe(out.error), QStringLiteral("Invalid request URL."));
        QVERIFY(h.sink.notices().isEmpty());
        QVERIFY(h.logLines.isEmpty());
    }

    // A large artist identifier keeps every digit on the wire.
    void artistIdentifierIsExact() {
        Harness h;
        h.replyWith(QStringLiteral("/order/active/A1"), 200, "{}");
        // 9007199254740993 is 2^53 + 1, the smallest positive integer a double cannot hold
        // exactly; a value passed through a double would arrive as 9007199254740992.
        QVERIFY(!run(h.api.putOrderActive(QStringLiteral("A1"), 9007199254740993LL)).error);
        // The raw body bytes are searched instead of parsed JSON, since parsing could round the
        // number again.
        QVERIFY2(h.fx->requests().at(0).body.contains("\"artist_id\":9007199254740993"), h.fx->requests().at(0).body.constData());
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestOrderStatus)
}  // namespace tst_orderstatus

#include "tst_orderstatus.moc"
