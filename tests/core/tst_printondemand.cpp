// The print-on-demand service and view model against the sample service: exact requests, error
// texts, product image uploads with their notices, and the view model's list and message rules.
#include "SampleServiceFixture.h"
#include "CoroSupport.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/Http.h"
#include "api/PrintondemandAPIService.h"
#include "api/UploadNotificationManager.h"
#include "platform/Log.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "records/PrintondemandAPIError.h"
#include "viewmodels/PrintondemandViewModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace tst_printondemand {

using namespace quillmoor;
using quillmoor::test::await;
using quillmoor::test::LogLines;
using quillmoor::test::thrown;

namespace {

// The sample service and the service under test with a recording notice sink.
struct Harness {
    // Members are built in declaration order: the fixture, settings and sink exist before notices
    // and uploads, and all of them exist before the service that takes them.
    test::SampleServiceFixture fx;
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    BackgroundSessionManager uploads;
    PrintondemandAPIService service{fx.config(), &notices, &uploads};
    // Captures log lines for the harness's lifetime. find returns -1 when no captured line
    // matches.
    LogLines log;

    // All requests the sample service received, oldest first. last() expects at least one recorded
    // request.
    QList<sample::Request> requests() { return fx->requests(); }
    sample::Request last() { return fx->requests().constLast(); }
    // Installs a fault for one path. Unset status or body leave that part as the service would
    // answer. times defaults to 1, so only the next matching request is affected.
    void fault(const QString& path, std::optional<int> status, std::optional<QByteArray> body, int times = 1) {
        sample::Fault f;
        f.status = status;
        f.body = body;
        f.times = times;
        fx->setFault(path, f);
    }
    // The site root. Logged addresses and the returned image addresses begin with it.
    QString root() const { return fx.siteRoot(); }
    // Puts one order with only the required keys (and a status) at the service.
    void addOrder(const QString& orderID, const QString& status = QStringLiteral("Order Generated")) {
        // The stored id is the order number prefixed with "id-". Only the keys needed to decode
        // the order, plus its status, are set.
        fx->withData([&](sample::Data& data) {
            data.podOrders.append(QJsonObject{{QStringLiteral("id"), QString(QStringLiteral("id-") + orderID)},
                                              {QStringLiteral("orderID"), orderID},
                                              {QStringLiteral("userName"), QStringLiteral("Orla Juniper")},
                                              {QStringLiteral("status"), status}});
        });
    }
};

// Lets request bodies be compared as objects, so key order does not matter. A body that is not a
// JSON object gives an empty object.
QJsonObject jsonOf(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// Builds a DTO directly, for view-model tests that make no request.
PrintondemandOrderDTO dto(const QString& id, const QString& orderID, const QString& status) {
    PrintondemandOrderDTO d;
    d.id = id;
    d.orderID = orderID;
    d.userName = QStringLiteral("Ezra Dunmore");
    d.status = status;
    return d;
}

}  // namespace

// Each test builds its own Harness, so faults and recorded requests never carry over between
// tests.
class TestPrintondemand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    // ---- service: requests ----

    void listAndUpdateRequestsAreExact() {
        // A GET carries only the proxy key: no content type, Accept or Authorization header, and
        // no body.
        Harness h;
        const QByteArray key = h.fx.config().proxyKey.toUtf8();

        // The service must return every order the sample data holds.
        const auto orders = await(h.service.fetchAllOrders());
        qsizetype count = 0;
        h.fx->withData([&](sample::Data& data) { count = data.podOrders.size(); });
        QVERIFY(count > 0);
        QCOMPARE(orders.size(), count);
        auto r = h.last();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.rawPath, QByteArray("/api/printondemand"));
        QCOMPARE(r.header("X-Proxy-Key"), key);
        QVERIFY(!r.hasHeader("Content-Type"));
        QVERIFY(!r.hasHeader("Accept"));
        QVERIFY(!r.hasHeader("Authorization"));
        QVERIFY(r.body.isEmpty());

        // Gives the updates an order at the sample service to act on.
        h.addOrder(QStringLiteral("POD-1042"));
        const auto tracked = await(h.service.updateTracking(QStringLiteral("POD-1042"), QStringLiteral("TRK 77"),
                                                            QStringLiteral("Lantern Courier")));
        r = h.last();
        QCOMPARE(r.method, QByteArray("PUT"));
        QCOMPARE(r.rawPath, QByteArray("/api/printondemand/update/POD-1042/tracking"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("X-Proxy-Key"), key);
        QVERIFY(!r.hasHeader("Accept"));
        // The exact bytes are compared, so both the key order and the compact form of the JSON are
        // fixed.
        QCOMPARE(r.body, QByteArray(R"({"courierName":"Lantern Courier","trackingNumber":"TRK 77"})"));
        QCOMPARE(tracked.orderID, QStringLiteral("POD-1042"));
        QCOMPARE(tracked.trackingNumber, QStringLiteral("TRK 77"));

        // An advance sends the empty object "{}", still with a JSON content type. After the
        // tracking update it moves the order to "Out for Delivery".
        const auto advanced = await(h.service.advanceStatus(QStringLiteral("POD-1042")));
        r = h.last();
        QCOMPARE(r.rawPath, QByteArray("/api/printondemand/update/POD-1042/advance"));
        QCOMPARE(r.body, QByteArray("{}"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(advanced.status, std::optional<QString>(QStringLiteral("Out for Delivery")));

        // A status is set by sending its raw text under "status".
        const auto set = await(
            h.service.updateStatus(QStringLiteral("POD-1042"), PrintondemandOrderStatus::outForDelivery));
        r = h.last();
        QCOMPARE(r.rawPath, QByteArray("/api/printondemand/update/POD-1042/status"));
        QCOMPARE(r.body, QByteArray(R"({"status":"Out for Delivery"})"));
        QCOMPARE(set.status, std::optional<QString>(QStringLiteral("Out for Delivery")));

        // The exchange is logged with the address as sent.
        const QString base = h.root() + QStringLiteral("/api/printondemand");
        QVERIFY(h.log.find(QStringLiteral("🌐 [POD] GET → ") + base) >= 0);
        QVERIFY(h.log.find(QStringLiteral("   ↓ Status: 200")) >= 0);
        QVERIFY(h.log.find(QStringLiteral("   ↓ Response: {")) >= 0);
        QVERIFY(h.log.find(QStringLiteral("✅ [POD] PUT ") + base + QStringLiteral("/update/POD-1042/status succeeded")) >= 0);
    }

    // Order numbers go into the path as one percent-encoded segment; empty, "." and ".." send nothing.
    void orderNumbersArePathSegments_data() {
        QTest::addColumn<QString>("orderID");
        QTest::addColumn<QByteArray>("rawPath");
        // The order number is percent-encoded as a single segment: a slash becomes %2F, a space
        // %20, "?" %3F, "#" %23 and "%" %25.
        QTest::newRow("slash") << "POD/1" << QByteArray("/api/printondemand/update/POD%2F1/advance");
        QTest::newRow("query and space") << "P 1?x#y" << QByteArray("/api/printondemand/update/P%201%3Fx%23y/advance");
        QTest::newRow("percent") << "100%" << QByteArray("/api/printondemand/update/100%25/advance");
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("dot") << "." << QByteArray();
        QTest::newRow("dotdot") << ".." << QByteArray();
    }
    // An empty rawPath column marks an order number that must fail with invalidURL before any
    // request is sent.
    void orderNumbersArePathSegments() {
        QFETCH(QString, orderID);
        QFETCH(QByteArray, rawPath);
        Harness h;
        if (rawPath.isEmpty()) {
            const auto e = thrown<PrintondemandAPIError>(h.service.advanceStatus(orderID));
            QVERIFY(e);
            QCOMPARE(e->kind(), PrintondemandAPIError::Kind::invalidURL);
            QCOMPARE(e->description(), QStringLiteral("Invalid URL."));
            QCOMPARE(h.requests().size(), 0);
            return;
        }
        // The order is stored under the unencoded number, and the reply must decode back to that
        // same number.
        h.addOrder(orderID);
        const auto advanced = await(h.service.advanceStatus(orderID));
        QCOMPARE(h.last().rawPath, rawPath);
        QCOMPARE(advanced.orderID, orderID);
    }

    // ---- service: failures ----

    void errorTexts_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("404 error") << 404 << QByteArray(R"({"error":"Order not found"})")
                                   << "Server error 404: Order not found";
        QTest::newRow("404 message only") << 404 << QByteArray(R"({"message":"Order not found"})")
                                          << "Server error 404: Unknown error";
        QTest::newRow("500 html") << 500 << QByteArray("<html><body>Bad gateway</body></html>")
                                  << "Server error 500: Unknown error";
        QTest::newRow("500 empty") << 500 << QByteArray() << "Server error 500: Unknown error";
        QTest::newRow("500 number beside error") << 500 << QByteArray(R"({"error":"Broken","code":7})")
                                                 << "Server error 500: Unknown error";
        QTest::newRow("500 error") << 500 << QByteArray(R"({"error":"Database down"})")
                                   << "Server error 500: Database down";
        QTest::newRow("409 error") << 409 << QByteArray(R"({"error":"Order ID already exists","success":"false"})")
                                   << "Server error 409: Order ID already exists";
    }
    // Every row fails with a serverError that carries the HTTP status, and the status is logged as
    // received.
    void errorTexts() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        Harness h;
        h.fault(QStringLiteral("/api/printondemand"), status, body);
        const auto e = thrown<PrintondemandAPIError>(h.service.fetchAllOrders());
        QVERIFY(e);
        QCOMPARE(e->kind(), PrintondemandAPIError::Kind::serverError);
        QCOMPARE(e->statusCode(), qint64(status));
        QCOMPARE(e->description(), text);
        QVERIFY(h.log.find(QStringLiteral("   ↓ Status: ") + QString::number(status)) >= 0);
    }

    // Checks three outcomes: a dropped connection, a decodable empty list, and replies that do not
    // decode.
    void transportAndDecodingFailures() {
        Harness h;
        sample::Fault drop;
        drop.dropConnection = true;  // every time: Qt may resend once on a closed connection
        h.fx->setFault(QStringLiteral("/api/printondemand"), drop);
        // A transport failure becomes a networkError. Its text comes from the network layer, so
        // the test only checks that it is not empty.
        const auto network = thrown<PrintondemandAPIError>(h.service.fetchAllOrders());
        QVERIFY(network);
        QCOMPARE(network->kind(), PrintondemandAPIError::Kind::networkError);
        QVERIFY(!network->description().isEmpty());
        // The drop fault has no count, so it must be cleared before the next step can reach the
        // service.
        h.fx->clearFaults();

        // Orders arrive under "data". An empty array decodes to an empty list, not an error.
        h.fault(QStringLiteral("/api/printondemand"), 200, QByteArray(R"({"data":[]})"));
        QCOMPARE(await(h.service.fetchAllOrders()).size(), 0);

        // The decoder rejects a numeric price, even at status 200.
        h.fault(QStringLiteral("/api/printondemand"), 200, QByteArray(R"({"data":[{"id":"1","orderID":"P","userName":"U","price":12.5}]})"));
        const auto badPrice = thrown<PrintondemandAPIError>(h.service.fetchAllOrders());
        QVERIFY(badPrice);
        QCOMPARE(badPrice->kind(), PrintondemandAPIError::Kind::decodingError);
        QVERIFY(badPrice->description().startsWith(QStringLiteral("Failed to decode response: ")));

        h.addOrder(QStringLiteral("POD-7"));
        // An update reply without a "data" order is a decoding error, even at status 200.
        h.fault(QStringLiteral("/api/printondemand/update/POD-7/tracking"), 200, QByteArray(R"({"success":true})"));
        const auto noData = thrown<PrintondemandAPIError>(
            h.service.updateTracking(QStringLiteral("POD-7"), QStringLiteral("T"), QStringLiteral("C")));
        QVERIFY(noData);
        QCOMPARE(noData->kind(), PrintondemandAPIError::Kind::decodingError);
    }

    // ---- service: product image upload ----

    void uploadSendsOnePngPartAndAnswersWithItsAddress() {
        Harness h;
        // Values of i times 7 wrap within a byte, for example i = 37 gives 259, which becomes 3.
        // The image therefore holds zero bytes and high bytes, and the exact comparison shows the
        // bytes pass through unchanged.
        QByteArray image(1000, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = char(i * 7);
        const QString address = await(h.service.uploadProductImage(image, QStringLiteral("POD-1042")));

        const auto r = h.last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.rawPath, QByteArray("/upload"));
        QCOMPARE(r.header("X-Proxy-Key"), h.fx.config().proxyKey.toUtf8());
        const QByteArray contentType = r.header("Content-Type");
        // The boundary is "Boundary-" followed by an uppercase UUID. It is captured so the
        // expected body can be rebuilt.
        const QRegularExpression form(QStringLiteral(
            "^multipart/form-data; boundary=(Boundary-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})$"));
        const auto match = form.match(QString::fromLatin1(contentType));
        QVERIFY2(match.hasMatch(), contentType.constData());
        const QByteArray b = match.captured(1).toLatin1();
        // Exactly one part, named "files", with the file name product.png and a PNG content type,
        // followed by the closing delimiter and a final CRLF.
        const QByteArray expected = "--" + b + "\r\n" +
                                    "Content-Disposition: form-data; name=\"files\"; filename=\"product.png\"\r\n" +
                                    "Content-Type: image/png\r\n\r\n" + image + "\r\n--" + b + "--\r\n";
        QCOMPARE(r.body, expected);

        // The service answered "/uploads/pod/…": one slash dropped, the site root in front.
        QVERIFY(address.startsWith(h.root() + QStringLiteral("/uploads/pod/")));
        // Fetches the returned address, to show the file was stored with the same bytes.
        const auto fetched = await(Http::send(Http::manager(), "GET", QNetworkRequest(QUrl(address))));
        QCOMPARE(fetched.status, 200);
        QCOMPARE(fetched.body, image);

        // Started and succeeded notices; the upload counts the image bytes only.
        const auto notices = h.sink.notices();
        QCOMPARE(notices.size(), 2);
        // The start notice is "pod-", the order number, a run of digits, then "-start".
        const QRegularExpression id(QStringLiteral("^pod-POD-1042-\\d+-start$"));
        QVERIFY2(id.match(notices[0].identifier).hasMatch(), qPrintable(notices[0].identifier));
        QCOMPARE(notices[0].title, QStringLiteral("✅ Upload started"));
        QCOMPARE(notices[0].body, QStringLiteral("Uploading image for order POD-1042…"));
        QCOMPARE(notices[1].title, QStringLiteral("✅ Upload complete"));
        QCOMPARE(notices[1].body, QStringLiteral("Order POD-1042 image uploaded successfully."));
        // Chopping "-success" (8 characters) and "-start" (6 characters) must leave the same
        // prefix, so both notices belong to one upload.
        QCOMPARE(notices[1].identifier.chopped(int(qstrlen("-success"))),
                 notices[0].identifier.chopped(int(qstrlen("-start"))));
        // The logged size is the image's 1000 bytes, without the multipart framing.
        QVERIFY(h.log.find(QStringLiteral("🌐 [POD] POST → ") + h.root() +
                           QStringLiteral("/upload (background image upload, 1000 bytes)")) >= 0);
        QVERIFY(h.log.find(QStringLiteral("✅ [POD] Constructed image URL: ") + address) >= 0);
    }

    // The first entry of "files" is used and the rest ignored. One slash is added in front when it
    // is missing, and a leading "//" is kept. An empty array, null, a missing key, non-JSON, an
    // empty path or "/" alone all fail.
    void uploadReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("path");  // empty: the upload fails
        QTest::newRow("leading slash, second path ignored") << QByteArray(R"({"files":["/uploads/a.png","/uploads/b.png"]})")
                                                            << "/uploads/a.png";
        QTest::newRow("no leading slash") << QByteArray(R"({"files":["uploads/a.png"]})") << "/uploads/a.png";
        QTest::newRow("two slashes keep one") << QByteArray("{\"files\":[\"//uploads/a.png\"]}") << "//uploads/a.png";
        QTest::newRow("empty array") << QByteArray(R"({"files":[]})") << QString();
        QTest::newRow("null entry") << QByteArray(R"({"files":[null]})") << QString();
        QTest::newRow("no files") << QByteArray(R"({"path":"/uploads/a.png"})") << QString();
        QTest::newRow("not json") << QByteArray("uploaded") << QString();
        QTest::newRow("empty path") << QByteArray(R"({"files":[""]})") << QString();
        QTest::newRow("slash only") << QByteArray(R"({"files":["/"]})") << QString();
    }
    // A reply without a usable path fails as serverError with status 0. It gives a started notice
    // and a failed notice and raises the failure count to 1. The raw reply is logged in every row.
    void uploadReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, path);
        Harness h;
        h.fault(QStringLiteral("/upload"), 200, reply);
        // The task is made before the branch and then either awaited or checked for its exception,
        // being moved in both cases.
        auto task = h.service.uploadProductImage(QByteArray("png"), QStringLiteral("POD-9"));
        if (!path.isEmpty()) {
            QCOMPARE(await(std::move(task)), h.root() + path);
        } else {
            const auto e = thrown<PrintondemandAPIError>(std::move(task));
            QVERIFY(e);
            QCOMPARE(e->kind(), PrintondemandAPIError::Kind::serverError);
            QCOMPARE(e->description(), QStringLiteral("Server error 0: Could not parse upload response"));
            const auto notices = h.sink.notices();
            QCOMPARE(notices.size(), 2);  // started, failed
            QCOMPARE(notices[1].title, QStringLiteral("❌ Upload failed"));
            QVERIFY(notices[1].identifier.endsWith(QStringLiteral("-failure")));
            QCOMPARE(notices[1].body, QStringLiteral("Failed to upload image for order POD-9 — Server error 0: "
                                                     "Could not parse upload response"));
            QCOMPARE(h.notices.failureCount(), qint64(1));
        }
        QVERIFY(h.log.find(QStringLiteral("   ↓ Upload response: ") + QString::fromUtf8(reply)) >= 0);
    }

    // An HTTP error from the upload surfaces as the session's own error, with its status code, not
    // as a PrintondemandAPIError. No upload response line is logged.
    void uploadRejectedByFileStoreKeepsTheSessionError() {
        Harness h;
        h.fault(QStringLiteral("/upload"), 413, QByteArray(R"({"error":"Too large"})"));
        // Fails with the session's serverError carrying status 413.
        const auto e = thrown<BackgroundSessionError>(h.service.uploadProductImage(QByteArray(2048, 'x'), QStringLiteral("POD-5")));
        QVERIFY(e);
        QCOMPARE(e->kind(), BackgroundSessionError::Kind::serverError);
        QCOMPARE(e->statusCode(), 413);
        const auto notices = h.sink.notices();
        QCOMPARE(notices.size(), 2);
        // The failed notice's body appends the session error's text after a dash.
        QCOMPARE(notices[1].body, QStringLiteral("Failed to upload image for order POD-5 — Server returned HTTP 413"));
        QCOMPARE(h.log.find(QStringLiteral("   ↓ Upload response: ")), qsizetype(-1));
    }

    // The pictures the sample data links are served by their paths, without the proxy key, as the
    // screens fetch them.
    void sampleImagesAreServed() {
        // Takes the first order that links a non-empty image, and expects it under the sample
        // uploads.
        Harness h;
        const auto orders = await(h.service.fetchAllOrders());
        QString address;
        for (const PrintondemandOrderDTO& order : orders) {
            if (order.productImageURL && !order.productImageURL->isEmpty()) {
                address = *order.productImageURL;
                break;
            }
        }
        QVERIFY(address.startsWith(h.root() + QStringLiteral("/uploads/sample/")));
        const auto image = await(Http::send(Http::manager(), "GET", QNetworkRequest(QUrl(address))));
        QCOMPARE(image.status, 200);
        // The body must begin with the PNG file signature.
        QVERIFY(image.body.startsWith("\x89PNG\r\n\x1a\n"));
        bool png = false;
        // Header names are compared case-insensitively, since the stored casing is not fixed.
        for (const auto& [name, value] : image.headers)
            png = png || (name.compare("Content-Type", Qt::CaseInsensitive) == 0 && value == "image/png");
        QVERIFY(png);

        const auto missing = await(Http::send(Http::manager(), "GET",
                                              QNetworkRequest(QUrl(h.root() + QStringLiteral("/uploads/sample/none.png")))));
        // An image that does not exist answers 404.
        QCOMPARE(missing.status, 404);
    }

    // ---- view model ----

    void syncOrdersKeepsTheServiceOrder() {
        // The list must follow the service's order exactly. isLoadingChanged fires twice, once on
        // start and once on end.
        Harness h;
        PrintondemandViewModel vm(&h.service);
        QSignalSpy loading(&vm, &PrintondemandViewModel::isLoadingChanged);
        await(vm.syncOrders());
        QStringList expected;
        h.fx->withData([&](sample::Data& data) {
            for (const auto& o : data.podOrders)
                expected.append(o.toObject().value(QStringLiteral("orderID")).toString());
        });
        QStringList got;
        for (const auto& o : vm.orders())
            got.append(o.orderID);
        QCOMPARE(got, expected);
        QCOMPARE(loading.size(), 2);
        QVERIFY(!vm.isLoading());
        QVERIFY(h.log.find(QStringLiteral("✅ [VM] Fetched ") + QString::number(expected.size()) +
                           QStringLiteral(" orders from API")) >= 0);

        // A failing refresh keeps the list; an empty reply empties it.
        h.fault(QStringLiteral("/api/printondemand"), 500, QByteArray(R"({"error":"Maintenance"})"));
        // The failed refresh sets the error message but leaves the earlier orders in place.
        await(vm.syncOrders());
        QCOMPARE(vm.orders().size(), expected.size());
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server error 500: Maintenance")));
        QVERIFY(h.log.find(QStringLiteral("❌ [VM] syncOrders error: serverError(500")) >= 0);

        // An empty reply is a success and empties the list.
        h.fx->withData([](sample::Data& data) { data.podOrders = QJsonArray(); });
        await(vm.syncOrders());
        QVERIFY(vm.orders().isEmpty());
        QVERIFY(h.log.find(QStringLiteral("✅ [VM] Fetched 0 orders from API")) >= 0);
    }

    // Notes are sent untrimmed. Price and shipping are trimmed of spaces, tabs and the no-break
    // space. Missing tracking, courier and image are sent as empty strings. All ten entries are
    // text.
    void createOrderSendsTenTextEntries() {
        Harness h;
        PrintondemandViewModel vm(&h.service);
        const bool created = await(vm.createOrder(QStringLiteral("POD-2001"), QStringLiteral("Imogen Hawthorne"),
                                                  QStringLiteral("imogen@example.org"), QStringLiteral("Mug"),
                                                  QStringLiteral("  gift wrap\n"), QStringLiteral(" 12.50\t"),
                                                  QStringLiteral("\u00a04.99 "), QString(), QString(), std::nullopt));
        QVERIFY(created);
        const auto requests = h.requests();
        // Without an image there is no upload: the create is sent first, then the list is
        // refreshed.
        QCOMPARE(requests.size(), 2);  // no upload: the create, then the list
        const auto& create = requests[0];
        QCOMPARE(create.method, QByteArray("POST"));
        QCOMPARE(create.rawPath, QByteArray("/api/printondemand/create"));
        QCOMPARE(create.header("Content-Type"), QByteArray("application/json"));
        const QJsonObject body = jsonOf(create.body);
        QCOMPARE(body, (QJsonObject{{"orderID", "POD-2001"},
                                    {"userName", "Imogen Hawthorne"},
                                    {"email", "imogen@example.org"},
                                    {"itemType", "Mug"},
                                    {"notes", "  gift wrap\n"},
                                    {"price", "12.50"},
                                    {"shipping_charge", "4.99"},
                                    {"trackingNumber", ""},
                                    {"courierName", ""},
                                    {"imageURL", ""}}));
        QCOMPARE(requests[1].rawPath, QByteArray("/api/printondemand"));
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Order POD-2001 created.")));
        QCOMPARE(vm.errorMessage(), std::nullopt);
        QVERIFY(!vm.isLoading());
        // After the refresh, the new order heads the list.
        QCOMPARE(vm.orders().constFirst().orderID, QStringLiteral("POD-2001"));
    }

    // The service starts an order created with both its courier and its tracking number at
    // "Tracking ID Added" (the add form says so); otherwise at "Order Generated".
    void createdOrderStatusFollowsItsTracking_data() {
        QTest::addColumn<QString>("tracking");
        QTest::addColumn<QString>("courier");
        QTest::addColumn<QString>("status");
        QTest::newRow("both") << "JD014600" << "DHL" << "Tracking ID Added";
        QTest::newRow("tracking only") << "JD014600" << "" << "Order Generated";
        QTest::newRow("courier only") << "" << "DHL" << "Order Generated";
        QTest::newRow("neither") << "" << "" << "Order Generated";
    }
    // The status is read from the refreshed list, so it is the one the service assigned.
    void createdOrderStatusFollowsItsTracking() {
        QFETCH(QString, tracking);
        QFETCH(QString, courier);
        QFETCH(QString, status);
        Harness h;
        PrintondemandViewModel vm(&h.service);
        QVERIFY(await(vm.createOrder(QStringLiteral("POD-2101"), QStringLiteral("Ana Ruiz"), QStringLiteral("ana@example.com"),
                                     QStringLiteral("Mug"), QString(), QStringLiteral("12"), QStringLiteral("3"), tracking,
                                     courier, std::nullopt)));
        QCOMPARE(vm.orders().constFirst().orderID, QStringLiteral("POD-2101"));
        QCOMPARE(rawValue(vm.orders().constFirst().status), status);
    }

    void lostCreateAnswerIsReportedNotRepeated() {
        // The service creates the order, then the connection goes before its answer. The create is
        // sent once (no second request, no "Order ID already exists"), one order exists, and the
        // message says that the outcome is unknown.
        Harness h;
        PrintondemandViewModel vm(&h.service);
        qsizetype before = 0;
        h.fx->withData([&](sample::Data& d) { before = d.podOrders.size(); });
        sample::Fault lost;
        // The service stores the order and then drops the connection before answering.
        lost.dropAfterHandling = true;
        lost.times = 1;
        h.fx->setFault(QStringLiteral("/api/printondemand/create"), lost);
        const bool created = await(vm.createOrder(QStringLiteral("POD-3001"), QStringLiteral("Ada Moss"), QString(),
                                                  QStringLiteral("Mug"), QString(), QStringLiteral("12"),
                                                  QStringLiteral("3"), QString(), QString(), std::nullopt));
        QCoreApplication::processEvents();  // a sending again would have come before the outcome
        QVERIFY(!created);
        // Counts create requests, to show the create was not sent again.
        qsizetype creates = 0;
        for (const sample::Request& r : h.requests())
            creates += r.rawPath == "/api/printondemand/create";
        QCOMPARE(creates, 1);
        qsizetype withId = 0, after = 0;
        h.fx->withData([&](sample::Data& d) {
            after = d.podOrders.size();
            for (const QJsonValue& o : d.podOrders)
                withId += o.toObject().value(QStringLiteral("orderID")).toString() == QStringLiteral("POD-3001");
        });
        QCOMPARE(after, before + 1);
        QCOMPARE(withId, 1);
        QVERIFY(vm.errorMessage());
        QVERIFY2(vm.errorMessage()->contains(QStringLiteral("not known whether the service carried out the request")),
                 qPrintable(*vm.errorMessage()));
        QVERIFY(!vm.errorMessage()->contains(QStringLiteral("already exists")));
        QCOMPARE(vm.successMessage(), std::nullopt);
    }

    // Accepted forms are returned trimmed but otherwise as typed, so "1e2" stays "1e2" and "12.50"
    // keeps its zero. Any rejected form is sent as "0": a comma, a word, empty text, infinity, NaN
    // or an overflow. A trailing line break is not trimmed, so "12.50\n" is rejected.
    void amountTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sent");
        QTest::newRow("decimal") << "12.50" << "12.50";
        QTest::newRow("blanks trimmed") << " \t12.5\t " << "12.5";
        QTest::newRow("exponent") << "1e2" << "1e2";
        QTest::newRow("comma") << "12,50" << "0";
        QTest::newRow("word") << "abc" << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("trailing line break") << "12.50\n" << "0";
        QTest::newRow("infinity") << "inf" << "0";
        QTest::newRow("nan") << "nan" << "0";
        QTest::newRow("overflow") << "1e400" << "0";
    }
    void amountTexts() {
        QFETCH(QString, text);
        QFETCH(QString, sent);
        QCOMPARE(PrintondemandViewModel::amountText(text), sent);
    }

    // With an image there are three requests: upload, create, list. The create body carries the
    // uploaded address and still has exactly ten entries. The shipping text "x" is sent as "0".
    void createOrderUploadsTheImageFirst() {
        Harness h;
        PrintondemandViewModel vm(&h.service);
        QVERIFY(await(vm.createOrder(QStringLiteral("POD-2002"), QStringLiteral("Nico Ellery"), QString(),
                                     QStringLiteral("Canvas"), QString(), QStringLiteral("30"), QStringLiteral("x"),
                                     QStringLiteral("TRK-1"), QStringLiteral("Harbourline Post"),
                                     QByteArray("\x89PNG image"))));
        const auto requests = h.requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].rawPath, QByteArray("/upload"));
        const QJsonObject body = jsonOf(requests[1].body);
        const QString imageURL = body.value(QStringLiteral("imageURL")).toString();
        QVERIFY(imageURL.startsWith(h.root() + QStringLiteral("/uploads/pod/")));
        QCOMPARE(body.value(QStringLiteral("shipping_charge")).toString(), QStringLiteral("0"));
        QCOMPARE(body.size(), 10);
        QVERIFY(h.log.find(QStringLiteral("✅ [POD] Image uploaded: ") + imageURL) >= 0);
        QCOMPARE(vm.orders().constFirst().productImageURL, std::optional<QString>(imageURL));
    }

    // Each failure returns false, sets the error message and leaves no success message.
    void createOrderFailures() {
        Harness h;
        PrintondemandViewModel vm(&h.service);

        // A failed upload sends no creation request.
        h.fault(QStringLiteral("/upload"), 413, QByteArray());
        // The failed upload is the only request; no create follows.
        QVERIFY(!await(vm.createOrder(QStringLiteral("POD-3001"), QStringLiteral("A"), QString(), QStringLiteral("Mug"),
                                      QString(), QString(), QString(), QString(), QString(), QByteArray("img"))));
        QCOMPARE(h.requests().size(), 1);
        // The message is the session error's text alone.
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server returned HTTP 413")));
        QCOMPARE(vm.successMessage(), std::nullopt);
        QVERIFY(!vm.isLoading());
        QVERIFY(h.log.find(QStringLiteral("❌ [VM] createOrder error: ")) >= 0);

        // An upload reply without a path: no creation request either.
        h.fx->clearRequests();
        h.fault(QStringLiteral("/upload"), 200, QByteArray(R"({"files":[""]})"));
        QVERIFY(!await(vm.createOrder(QStringLiteral("POD-3001"), QStringLiteral("A"), QString(), QStringLiteral("Mug"),
                                      QString(), QString(), QString(), QString(), QString(), QByteArray("img"))));
        QCOMPARE(h.requests().size(), 1);
        QCOMPARE(vm.errorMessage(),
                 std::optional<QString>(QStringLiteral("Server error 0: Could not parse upload response")));

        // A duplicate order number is refused by the service.
        h.addOrder(QStringLiteral("POD-3002"));
        // The sample service refuses an order number it already holds, with status 409.
        QVERIFY(!await(vm.createOrder(QStringLiteral("POD-3002"), QStringLiteral("A"), QString(), QStringLiteral("Mug"),
                                      QString(), QString(), QString(), QString(), QString(), std::nullopt)));
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server error 409: Order ID already exists")));

        // A creation reply that is no single-order envelope.
        h.fault(QStringLiteral("/api/printondemand/create"), 201, QByteArray(R"({"success":true})"));
        h.fx->clearRequests();
        QVERIFY(!await(vm.createOrder(QStringLiteral("POD-3003"), QStringLiteral("A"), QString(), QStringLiteral("Mug"),
                                      QString(), QString(), QString(), QString(), QString(), std::nullopt)));
        QCOMPARE(h.requests().size(), 1);  // not refreshed
        QVERIFY(vm.errorMessage()->startsWith(QStringLiteral("Failed to decode response: ")));
        QCOMPARE(vm.successMessage(), std::nullopt);
    }

    // The add form closes on the call's own outcome: a stale message or a failed refresh does not
    // hide a creation that happened.
    void createOrderReportsItsOwnOutcome() {
        Harness h;
        PrintondemandViewModel vm(&h.service);
        // A stale error is neither cleared nor consulted: the create still returns true and sets
        // its success message.
        vm.setErrorMessage(QStringLiteral("earlier failure"));
        QVERIFY(await(vm.createOrder(QStringLiteral("POD-4001"), QStringLiteral("A"), QString(), QStringLiteral("Mug"),
                                     QString(), QString(), QString(), QString(), QString(), std::nullopt)));
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("earlier failure")));
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Order POD-4001 created.")));

        // The create succeeds but the refresh fails. The result stays true, the refresh's error is
        // shown, and the success message is still set.
        h.fault(QStringLiteral("/api/printondemand"), 500, QByteArray(R"({"error":"List unavailable"})"));
        QVERIFY(await(vm.createOrder(QStringLiteral("POD-4002"), QStringLiteral("A"), QString(), QStringLiteral("Mug"),
                                     QString(), QString(), QString(), QString(), QString(), std::nullopt)));
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server error 500: List unavailable")));
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Order POD-4002 created.")));
        QVERIFY(!vm.isLoading());
    }

    void updateOrderDetailsSendsSevenEntries() {
        Harness h;
        PrintondemandViewModel vm(&h.service);
        // Syncs after adding the order, so the last list entry is the order to edit.
        h.addOrder(QStringLiteral("POD-5001"));
        await(vm.syncOrders());
        const PrintondemandOrder order = vm.orders().constLast();
        QSignalSpy ordersSpy(&vm, &PrintondemandViewModel::ordersChanged);
        // The date carries milliseconds and a +02:00 offset. It must be sent in UTC as whole
        // seconds with "Z": 07:06:07.250+02:00 becomes 05:06:07Z.
        const QDateTime delivery = QDateTime::fromString(QStringLiteral("2026-03-04T07:06:07.250+02:00"), Qt::ISODateWithMs);
        QVERIFY(delivery.isValid());
        // The price is trimmed, while "4,99" with a comma is sent as "0".
        await(vm.updateOrderDetails(order, QStringLiteral("Orla J."), QStringLiteral("o@example.org"),
                                    QStringLiteral("Pet Bandana"), QStringLiteral("note"), QStringLiteral("19.99 "),
                                    QStringLiteral("4,99"), delivery));
        const auto r = h.last();
        QCOMPARE(r.method, QByteArray("PUT"));
        QCOMPARE(r.rawPath, QByteArray("/api/printondemand/update/POD-5001/details"));
        QCOMPARE(jsonOf(r.body), (QJsonObject{{"userName", "Orla J."},
                                              {"email", "o@example.org"},
                                              {"itemType", "Pet Bandana"},
                                              {"notes", "note"},
                                              {"price", "19.99"},
                                              {"shipping_charge", "0"},
                                              {"estimatedDelivery", "2026-03-04T05:06:07Z"}}));
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Order details updated.")));
        // The list is replaced once with the answered order, so ordersChanged fires once.
        QCOMPARE(ordersSpy.size(), 1);
        QCOMPARE(vm.orders().constLast().userName, QStringLiteral("Orla J."));
        QCOMPARE(vm.orders().constLast().itemType, QStringLiteral("Pet Bandana"));
        // The stored delivery date loses the 250 ms.
        QCOMPARE(vm.orders().constLast().estimatedDelivery, delivery.addMSecs(-250));  // whole seconds

        // An order number that cannot address the order sends nothing.
        PrintondemandOrder nameless = order;
        // ".." cannot be one path segment, so nothing is sent and the error is invalidURL.
        nameless.orderID = QStringLiteral("..");
        h.fx->clearRequests();
        await(vm.updateOrderDetails(nameless, QString(), QString(), QString(), QString(), QString(), QString(), delivery));
        QCOMPARE(h.requests().size(), 0);
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Invalid URL.")));
        QVERIFY(h.log.find(QStringLiteral("❌ [VM] updateOrderDetails error: invalidURL")) >= 0);
    }

    void trackingAdvanceAndStatusReplaceTheOrder() {
        Harness h;
        PrintondemandViewModel vm(&h.service);
        h.addOrder(QStringLiteral("POD-6001"));
        await(vm.syncOrders());
        const qsizetype index = vm.orders().size() - 1;
        const PrintondemandOrder order = vm.orders().at(index);

        // The tracking update moves the order to trackingIDAdded and sets the success message
        // "Tracking updated.".
        await(vm.updateTracking(order, QStringLiteral("TRK-9"), QStringLiteral("Swiftwing Parcels")));
        QCOMPARE(vm.orders().at(index).trackingNumber, QStringLiteral("TRK-9"));
        QCOMPARE(vm.orders().at(index).status, PrintondemandOrderStatus::trackingIDAdded);
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Tracking updated.")));

        // Cleared first, to show that advancing and setting a status set no success message.
        vm.setSuccessMessage(std::nullopt);
        await(vm.advanceStatus(order));
        QCOMPARE(vm.orders().at(index).status, PrintondemandOrderStatus::outForDelivery);
        await(vm.setStatus(order, PrintondemandOrderStatus::delivered));
        QCOMPARE(vm.orders().at(index).status, PrintondemandOrderStatus::delivered);
        QCOMPARE(vm.successMessage(), std::nullopt);
        QCOMPARE(vm.errorMessage(), std::nullopt);
        // The last request sent the status's raw text.
        QCOMPARE(h.last().body, QByteArray(R"({"status":"Delivered"})"));

        // The service renamed the order: nothing in the list matches, nothing changes, no error.
        h.fault(QStringLiteral("/api/printondemand/update/POD-6001/advance"), 200,
                QByteArray(R"({"data":{"id":"x","orderID":"POD-RENAMED","userName":"U","status":"Delivered"}})"));
        // The answered order number matches no entry, so the list keeps its size and entries and
        // no error is raised.
        const auto before = vm.orders();
        await(vm.advanceStatus(order));
        QCOMPARE(vm.orders().size(), before.size());
        QCOMPARE(vm.orders().at(index).orderID, QStringLiteral("POD-6001"));
        QCOMPARE(vm.errorMessage(), std::nullopt);

        // A failing status change leaves what the detail sheet wrote into the list.
        PrintondemandOrder edited = vm.orders().at(index);
        edited.status = PrintondemandOrderStatus::trackingIDAdded;
        vm.setOrderAt(index, edited);
        h.fault(QStringLiteral("/api/printondemand/update/POD-6001/status"), 500, QByteArray(R"({"error":"Locked"})"));
        // The failure sets the error and logs it, but does not restore the earlier status.
        await(vm.setStatus(edited, PrintondemandOrderStatus::trackingIDAdded));
        QCOMPARE(vm.orders().at(index).status, PrintondemandOrderStatus::trackingIDAdded);
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server error 500: Locked")));
        QVERIFY(h.log.find(QStringLiteral("❌ [VM] setStatus error: ")) >= 0);
        QVERIFY(!vm.isLoading());
    }

    void replaceOrderAndNotifications() {
        // Uses the shared service but sends no request: every step here works on the list and the
        // setters alone.
        PrintondemandViewModel vm(&PrintondemandAPIService::shared());
        QSignalSpy orders(&vm, &PrintondemandViewModel::ordersChanged);
        QSignalSpy loading(&vm, &PrintondemandViewModel::isLoadingChanged);
        QSignalSpy error(&vm, &PrintondemandViewModel::errorMessageChanged);
        QSignalSpy success(&vm, &PrintondemandViewModel::successMessageChanged);

        // Two entries share the order number "POD-2", at indexes 1 and 2.
        const QList<PrintondemandOrder> list{PrintondemandOrder::fromDto(dto("1", "POD-1", "Order Generated")),
                                             PrintondemandOrder::fromDto(dto("2", "POD-2", "Order Generated")),
                                             PrintondemandOrder::fromDto(dto("3", "POD-2", "Order Generated"))};
        vm.setOrders(list);
        // setOrders notifies even when the list is equal.
        vm.setOrders(vm.orders());  // the same list notifies again
        QCOMPARE(orders.size(), 2);

        // No entry has this order number, so nothing changes and nothing is signalled.
        vm.replaceOrder(dto("9", "POD-404", "Delivered"));
        QCOMPARE(orders.size(), 2);
        QCOMPARE(vm.orders().size(), 3);
        QCOMPARE(vm.orders()[0].id, QStringLiteral("1"));

        // Matched by order number, and only the first match is replaced: index 1 takes the new id
        // and status, while index 2 keeps its id 3 and its old status.
        vm.replaceOrder(dto("20", "POD-2", "Delivered"));
        QCOMPARE(orders.size(), 3);
        QCOMPARE(vm.orders()[1].id, QStringLiteral("20"));
        QCOMPARE(vm.orders()[1].status, PrintondemandOrderStatus::delivered);
        QCOMPARE(vm.orders()[2].id, QStringLiteral("3"));
        QCOMPARE(vm.orders()[2].status, PrintondemandOrderStatus::orderGenerated);

        // Setting the values already held signals nothing.
        vm.setIsLoading(false);
        vm.setErrorMessage(std::nullopt);
        vm.setSuccessMessage(std::nullopt);
        QCOMPARE(loading.size() + error.size() + success.size(), 0);
        // The first "x" signals, the repeated "x" does not, and the empty text signals again, for
        // two signals in all.
        vm.setErrorMessage(QStringLiteral("x"));
        vm.setErrorMessage(QStringLiteral("x"));
        vm.setErrorMessage(QString());  // an empty text differs from none
        QCOMPARE(error.size(), 2);
    }
};

// Runs the tests without a GUI application.
QUILLMOOR_GUILESS_TEST_MAIN(TestPrintondemand)
}  // namespace tst_printondemand

#include "tst_printondemand.moc"
