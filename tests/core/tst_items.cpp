// The catalogue service and view model against the sample service: exact requests, error texts,
// the two-part image upload with its notices, and the view model's list, patch and message rules.
#include "SampleItems.h"
#include "SampleServiceFixture.h"
#include "CoroSupport.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/Http.h"
#include "api/ItemAPIService.h"
#include "api/UploadNotificationManager.h"
#include "platform/Log.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "records/ItemAPIError.h"
#include "viewmodels/ItemViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <cmath>
#include <limits>

namespace tst_items {

using namespace quillmoor;
using quillmoor::test::await;
using quillmoor::test::LogLines;
using quillmoor::test::thrown;

namespace {

// The sample service, holding the given items, and the service under test with a recording
// notice sink.
struct Harness {
    // Members are built in declaration order. notices needs settings and sink, and service needs
    // fx's config, notices and uploads, so moving a member above one it uses would hand it an
    // unbuilt object.
    test::SampleServiceFixture fx;
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    BackgroundSessionManager uploads;
    ItemAPIService service{fx.config(), &notices, &uploads};
    // The tests search these lines with find and treat a non-negative result as a match.
    LogLines log;

    QList<sample::Request> requests() { return fx->requests(); }
    // constLast needs at least one recorded request, so this is only called after some request was
    // made.
    sample::Request last() { return fx->requests().constLast(); }
    // Arms a fault for one path. The tests rely on it applying times requests (one by default),
    // after which that path answers normally again.
    void fault(const QString& path, std::optional<int> status, std::optional<QByteArray> body, int times = 1) {
        sample::Fault f;
        f.status = status;
        f.body = body;
        f.times = times;
        fx->setFault(path, f);
    }
    QString root() const { return fx.siteRoot(); }
    // withData gives access to the sample service's stored data: setItems replaces the whole list,
    // and items copies it out.
    void setItems(const QJsonArray& items) {
        fx->withData([&](sample::Data& data) { data.items = items; });
    }
    QJsonArray items() {
        QJsonArray out;
        fx->withData([&](sample::Data& data) { out = data.items; });
        return out;
    }
};

// Fixed old addresses and an item_ID of id + 1000 let the tests tell patched fields from untouched
// ones; item 3, for example, gets image id 1003.
QJsonObject wireItem(qint64 id, const QString& name, double price = 30, double discount = 0) {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("price"), price},
                       {QStringLiteral("discount"), discount},
                       {QStringLiteral("Url"), QStringLiteral("http://files.example/old.zip")},
                       {QStringLiteral("Img_Url"), QStringLiteral("http://files.example/old.jpg")},
                       {QStringLiteral("item_ID"), id + 1000}};
}

// Sets only id, name and price 30. The view-model calls below use it to name an id that may or may
// not be in the list.
QuillmoorItem item(qint64 id, const QString& name) {
    QuillmoorItem i;
    i.id = id;
    i.name = name;
    i.price = 30;
    return i;
}

// QJsonDocument::fromJson returns a null document for invalid JSON, and its object() is empty, so
// lookups on such a body read as empty values.
QJsonObject jsonOf(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// The boundary announced by a multipart request.
QByteArray boundaryOf(const sample::Request& r) {
    // The Content-Type must match this pattern exactly, anchored at both ends, with an upper-case
    // hexadecimal boundary in 8-4-4-4-12 groups. Anything else gives an empty boundary, and the
    // callers' body comparisons then fail.
    const QRegularExpression form(QStringLiteral(
        "^multipart/form-data; boundary=(Boundary-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})$"));
    const auto match = form.match(QString::fromLatin1(r.header("Content-Type")));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// Rebuilds the exact expected body: the display part first as display.jpg, then the download part
// as original.jpg, both image/jpeg, with CRLF line ends and a closing boundary followed by
// "--\r\n". The payload bytes are inserted unaltered.
QByteArray twoParts(const QByteArray& b, const QByteArray& display, const QByteArray& download) {
    return "--" + b + "\r\n" + "Content-Disposition: form-data; name=\"display\"; filename=\"display.jpg\"\r\n" +
           "Content-Type: image/jpeg\r\n\r\n" + display + "\r\n" + "--" + b + "\r\n" +
           "Content-Disposition: form-data; name=\"download\"; filename=\"original.jpg\"\r\n" +
           "Content-Type: image/jpeg\r\n\r\n" + download + "\r\n" + "--" + b + "--\r\n";
}

}  // namespace

// Each private slot is a QtTest function that builds its own Harness, and with it a fresh sample
// service, so faults and data never carry over between functions.
class TestItems : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    // ---- service: requests ----

    void catalogueRequestsAreExact() {
        Harness h;
        h.setItems(QJsonArray{wireItem(42, QStringLiteral("Watercolour Brush Set")), wireItem(7, QStringLiteral("Sketch Pack"))});
        // The proxy key comes from the fixture's config and must appear on every request checked
        // below.
        const QByteArray key = h.fx.config().proxyKey.toUtf8();

        // The list request is a bare GET to /api/Items, with neither a Content-Type nor an Accept
        // header.
        const auto items = await(h.service.fetchItems());
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].id, qint64(42));
        QCOMPARE(items[1].name, QStringLiteral("Sketch Pack"));
        auto r = h.last();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.rawPath, QByteArray("/api/Items"));
        QCOMPARE(r.header("X-Proxy-Key"), key);
        QVERIFY(!r.hasHeader("Content-Type"));
        QVERIFY(!r.hasHeader("Accept"));

        struct Case {
            std::function<QCoro::Task<void>()> call;
            QByteArray method;
            QByteArray path;
            QByteArray body;
        };
        // Prices and discounts travel as JSON strings with at least one decimal, so 19 becomes
        // "19.0" and 29.99 stays "29.99". Quotes in a name are escaped, the image address goes
        // under "image_url" and the file address under "url".
        const QList<Case> cases{
            {[&] { return h.service.updateName(42, QStringLiteral("Brush Set \"Deluxe\"")); }, "PUT", "/api/Items/42/name",
             "{\"name\":\"Brush Set \\\"Deluxe\\\"\"}"},
            {[&] { return h.service.updatePrice(42, 19); }, "PUT", "/api/Items/42/price", "{\"price\":\"19.0\"}"},
            {[&] { return h.service.updatePrice(42, 29.99); }, "PUT", "/api/Items/42/price", "{\"price\":\"29.99\"}"},
            {[&] { return h.service.updateDiscount(42, 12.5); }, "PUT", "/api/Items/42/discount", "{\"discount\":\"12.5\"}"},
            {[&] { return h.service.updateImageURL(42, QStringLiteral("http://img.example/a.jpg")); }, "PUT",
             "/api/Items/42/imgurl", "{\"image_url\":\"http://img.example/a.jpg\"}"},
            {[&] { return h.service.updateFileURL(42, QStringLiteral("http://img.example/a.zip")); }, "PUT",
             "/api/Items/42/fileurl", "{\"url\":\"http://img.example/a.zip\"}"},
            {[&] { return h.service.deleteItem(7); }, "DELETE", "/api/Items/7", QByteArray()},
        };
        for (const Case& c : cases) {
            await(c.call());
            r = h.last();
            QCOMPARE(r.method, c.method);
            QCOMPARE(r.rawPath, c.path);
            QCOMPARE(r.body, c.body);
            QCOMPARE(r.header("X-Proxy-Key"), key);
            // Content-Type is application/json exactly when there is a body; the DELETE sends
            // neither.
            QCOMPARE(r.header("Content-Type"), c.body.isEmpty() ? QByteArray() : QByteArray("application/json"));
            QVERIFY(!r.hasHeader("Accept"));
        }
        // The sample service applied every change. The second price update, 29.99, is the one
        // stored, and item 7 is gone, which leaves item 42 alone.
        const QJsonObject stored = h.items().at(0).toObject();
        QCOMPARE(stored.value(QStringLiteral("price")).toDouble(), 29.99);
        QCOMPARE(stored.value(QStringLiteral("discount")).toDouble(), 12.5);
        QCOMPARE(stored.value(QStringLiteral("Img_Url")).toString(), QStringLiteral("http://img.example/a.jpg"));
        QCOMPARE(h.items().size(), 1);

        // The DELETE leaves three log lines: the outgoing request, the reply body and the success
        // line.
        QVERIFY(h.log.find(QStringLiteral("🌐 [Items] DELETE → ") + h.root() + QStringLiteral("/api/Items/7")) >= 0);
        QVERIFY(h.log.find(QStringLiteral("   ↓ Body: {\"message\":\"Item deleted\"}")) >= 0);
        QVERIFY(h.log.find(QStringLiteral("✅ [Items] DELETE ") + h.root() + QStringLiteral("/api/Items/7 succeeded")) >= 0);
    }

    void errorTexts_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The message shown comes from a "message" string only. An "error" key, HTML, an empty
        // body and a message beside a numeric "status" all give "Unknown error".
        QTest::newRow("404 message") << 404 << QByteArray("{\"message\":\"Item not found\"}")
                                     << "Server error 404: Item not found";
        QTest::newRow("404 error only") << 404 << QByteArray("{\"error\":\"Item not found\"}")
                                        << "Server error 404: Unknown error";
        QTest::newRow("500 html") << 500 << QByteArray("<html>oops</html>") << "Server error 500: Unknown error";
        QTest::newRow("500 empty") << 500 << QByteArray() << "Server error 500: Unknown error";
        QTest::newRow("500 number beside message") << 500 << QByteArray("{\"message\":\"Broken\",\"status\":500}")
                                                   << "Server error 500: Unknown error";
        QTest::newRow("500 message") << 500 << QByteArray("{\"message\":\"Database down\"}")
                                     << "Server error 500: Database down";
        // The service's message is shown isolated: its override dropped, its direction its own.
        QTest::newRow("500 message with an override")
            << 500 << QByteArray("{\"message\":\"\xE2\x80\xAE" "Database down\"}")
            << QStringLiteral("Server error 500: \u2068Database down\u2069");
    }
    void errorTexts() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        Harness h;
        h.setItems(QJsonArray{wireItem(42, QStringLiteral("A"))});
        h.fault(QStringLiteral("/api/Items/42/price"), status, body);
        const auto e = thrown<ItemAPIError>(h.service.updatePrice(42, 1));
        QVERIFY(e);
        QCOMPARE(e->kind(), ItemAPIError::Kind::serverError);
        // The HTTP status is kept as the error's status code, and every row is of kind
        // serverError.
        QCOMPARE(e->statusCode(), qint64(status));
        QCOMPARE(e->description(), text);
    }

    void emptyRepliesAndDecoding() {
        Harness h;
        h.setItems(QJsonArray{wireItem(42, QStringLiteral("A"))});
        // 204 without a body: success for an update, a decoding failure for the list.
        h.fault(QStringLiteral("/api/Items/42/name"), 204, QByteArray());
        await(h.service.updateName(42, QStringLiteral("B")));
        h.fault(QStringLiteral("/api/Items"), 204, QByteArray());
        // A decoding failure reads "Decode failed: " followed by the decoder's own text.
        const auto empty = thrown<ItemAPIError>(h.service.fetchItems());
        QVERIFY(empty);
        QCOMPARE(empty->kind(), ItemAPIError::Kind::decodingError);
        QVERIFY(empty->description().startsWith(QStringLiteral("Decode failed: ")));

        // The 204 fault above was used up by one request, so this fetch reaches the stored, now
        // empty, array.
        h.setItems(QJsonArray());
        QCOMPARE(await(h.service.fetchItems()).size(), 0);

        // A 200 reply whose one element has its price as text fails the whole list as a decoding
        // error.
        h.fault(QStringLiteral("/api/Items"), 200, QByteArray("[{\"id\":1,\"name\":\"A\",\"price\":\"30\",\"discount\":0}]"));
        const auto textPrice = thrown<ItemAPIError>(h.service.fetchItems());
        QVERIFY(textPrice);
        QCOMPARE(textPrice->kind(), ItemAPIError::Kind::decodingError);

        sample::Fault drop;
        drop.dropConnection = true;
        // dropConnection closes the connection without any reply, which surfaces as networkError.
        h.fx->setFault(QStringLiteral("/api/Items"), drop);
        const auto network = thrown<ItemAPIError>(h.service.fetchItems());
        QVERIFY(network);
        QCOMPARE(network->kind(), ItemAPIError::Kind::networkError);
        h.fx->clearFaults();
    }

    // ---- service: image upload ----

    void uploadSendsTwoJpegParts() {
        Harness h;
        // The display bytes contain a CRLF and a line starting with "--". The exact body
        // comparison therefore shows that they are sent unaltered inside their part.
        const QByteArray display("display-bytes\r\n--not-a-boundary");
        const QByteArray download("download-bytes");

        const auto both = await(h.service.uploadImages(display, download, QStringLiteral("Pet Portrait Pack")));
        auto r = h.last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.rawPath, QByteArray("/upload/items"));
        QCOMPARE(r.header("X-Proxy-Key"), h.fx.config().proxyKey.toUtf8());
        QByteArray b = boundaryOf(r);
        QVERIFY(!b.isEmpty());
        QCOMPARE(r.body, twoParts(b, display, download));
        // Both returned addresses are absolute, under the site root's /uploads/items/.
        QVERIFY(both.imageURL.startsWith(h.root() + QStringLiteral("/uploads/items/")));
        QVERIFY(both.fileURL.startsWith(h.root() + QStringLiteral("/uploads/items/")));
        QVERIFY(h.log.find(QStringLiteral("🌐 [Items] POST → ") + h.root() + QStringLiteral("/upload/items (display + custom download)")) >= 0);
        QVERIFY(h.log.find(QStringLiteral("✅ [Items] imgURL  : ") + both.imageURL) >= 0);
        QVERIFY(h.log.find(QStringLiteral("✅ [Items] fileURL : ") + both.fileURL) >= 0);

        // The stored files are served back at their addresses.
        const auto image = await(Http::send(Http::manager(), "GET", QNetworkRequest(QUrl(both.imageURL))));
        QCOMPARE(image.body, display);
        const auto file = await(Http::send(Http::manager(), "GET", QNetworkRequest(QUrl(both.fileURL))));
        QCOMPARE(file.body, download);

        // There is one notice at the start and one on completion. The start identifier holds the
        // item name and a run of digits between fixed texts.
        const auto notices = h.sink.notices();
        QCOMPARE(notices.size(), 2);
        const QRegularExpression id(QStringLiteral("^items-Pet Portrait Pack-\\d+-start$"));
        QVERIFY2(id.match(notices[0].identifier).hasMatch(), qPrintable(notices[0].identifier));
        QCOMPARE(notices[0].body, QStringLiteral("Uploading image for \"Pet Portrait Pack\"..."));
        QCOMPARE(notices[1].title, QStringLiteral("✅ Upload complete"));
        QCOMPARE(notices[1].body, QStringLiteral("\"Pet Portrait Pack\" image uploaded successfully."));

        // Without a download file the display bytes travel twice.
        await(h.service.uploadImages(display, std::nullopt, QStringLiteral("Solo")));
        r = h.last();
        b = boundaryOf(r);
        QCOMPARE(r.body, twoParts(b, display, display));
        QVERIFY(h.log.find(QStringLiteral("🌐 [Items] POST → ") + h.root() + QStringLiteral("/upload/items (display + display reused as download)")) >= 0);
    }

    void uploadReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("usable");
        // The first two entries must be non-empty strings. Later entries are ignored when they are
        // strings or null, but a number among them makes the reply unusable.
        QTest::newRow("two paths, third ignored") << QByteArray("{\"files\":[\"uploads/a.jpg\",\"uploads/b.jpg\",\"uploads/c.jpg\"]}") << true;
        QTest::newRow("one path") << QByteArray("{\"files\":[\"uploads/a.jpg\"]}") << false;
        QTest::newRow("none") << QByteArray("{\"files\":[]}") << false;
        QTest::newRow("no files") << QByteArray("{\"paths\":[\"a\",\"b\"]}") << false;
        QTest::newRow("not json") << QByteArray("\xff\xfe") << false;
        QTest::newRow("second null") << QByteArray("{\"files\":[\"uploads/a.jpg\",null]}") << false;
        QTest::newRow("first null") << QByteArray("{\"files\":[null,\"uploads/b.jpg\"]}") << false;
        QTest::newRow("first empty") << QByteArray("{\"files\":[\"\",\"uploads/b.jpg\"]}") << false;
        QTest::newRow("third entry a number") << QByteArray("{\"files\":[\"uploads/a.jpg\",\"uploads/b.jpg\",7]}") << false;
        QTest::newRow("third entry null") << QByteArray("{\"files\":[\"uploads/a.jpg\",\"uploads/b.jpg\",null]}") << true;
    }
    void uploadReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, usable);
        Harness h;
        h.fault(QStringLiteral("/upload/items"), 200, reply);
        // Relative paths are joined to the site root with a slash, so "uploads/a.jpg" becomes root
        // + "/uploads/a.jpg". The first path becomes the image address and the second the file
        // address.
        if (usable) {
            const auto files = await(h.service.uploadImages(QByteArray("img"), std::nullopt, QStringLiteral("X")));
            QCOMPARE(files.imageURL, h.root() + QStringLiteral("/uploads/a.jpg"));
            QCOMPARE(files.fileURL, h.root() + QStringLiteral("/uploads/b.jpg"));
            return;
        }
        const auto e = thrown<ItemAPIError>(h.service.uploadImages(QByteArray("img"), std::nullopt, QStringLiteral("X")));
        QVERIFY(e);
        // An unusable reply fails with status 0 and fixed text. The failure notice repeats that
        // text after the item name, and the notice manager counts one failure.
        QCOMPARE(e->description(), QStringLiteral("Server error 0: Expected 2 file paths in upload response"));
        const auto notices = h.sink.notices();
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices[1].title, QStringLiteral("❌ Upload failed"));
        QCOMPARE(notices[1].body, QStringLiteral("Failed to upload image for \"X\" — Server error 0: Expected 2 file paths in upload response"));
        QCOMPARE(h.notices.failureCount(), qint64(1));
        // The log shows the raw reply, except for the row that is not valid UTF-8, which is logged
        // as "<non-utf8>".
        const QString shown = reply.startsWith('\xff') ? QStringLiteral("<non-utf8>") : QString::fromUtf8(reply);
        QVERIFY(h.log.find(QStringLiteral("⚠️ [Items] Expected 2 files in upload response, got: ") + shown) >= 0);
    }

    void uploadRejectedByFileStoreKeepsTheSessionError() {
        Harness h;
        h.fault(QStringLiteral("/upload/items"), 413, QByteArray("{\"message\":\"Too large\"}"));
        // A rejection by the upload endpoint surfaces as BackgroundSessionError carrying the HTTP
        // status, not as ItemAPIError. Its notice gives "Server returned HTTP 413" rather than the
        // reply's message.
        const auto e = thrown<BackgroundSessionError>(h.service.uploadImages(QByteArray(4096, 'j'), std::nullopt, QStringLiteral("Big")));
        QVERIFY(e);
        QCOMPARE(e->statusCode(), 413);
        QCOMPARE(h.sink.notices().constLast().body, QStringLiteral("Failed to upload image for \"Big\" — Server returned HTTP 413"));
    }

    // ---- view model ----

    void syncItemsAndNotifications() {
        Harness h;
        h.setItems(QJsonArray{wireItem(3, QStringLiteral("C")), wireItem(1, QStringLiteral("A")), wireItem(2, QStringLiteral("B"))});
        ItemViewModel vm(&h.service);
        // The success message is set beforehand, to show that syncItems leaves it alone.
        vm.setSuccessMessage(QStringLiteral("kept"));
        QSignalSpy items(&vm, &ItemViewModel::itemsChanged);
        QSignalSpy loading(&vm, &ItemViewModel::isLoadingChanged);
        await(vm.syncItems());
        // The list keeps the service's order, and item_ID becomes itemImageID, 3 + 1000 for the
        // first entry.
        QCOMPARE(vm.items().size(), 3);
        QCOMPARE(vm.items()[0].id, qint64(3));
        QCOMPARE(vm.items()[2].name, QStringLiteral("B"));
        QCOMPARE(vm.items()[0].itemImageID, std::optional<qint64>(1003));
        QCOMPARE(items.size(), 1);
        // Each sync turns isLoading on and then off, hence two signals; the list changes once.
        QCOMPARE(loading.size(), 2);
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("kept")));
        QVERIFY(h.log.find(QStringLiteral("✅ [ItemVM] Fetched 3 items")) >= 0);

        // The same list again notifies nobody.
        await(vm.syncItems());
        // An equal list emits no itemsChanged, whether it is fetched again or set directly as a
        // copy.
        vm.setItems(QList<QuillmoorItem>(vm.items()));
        QCOMPARE(items.size(), 1);

        // A failing refresh keeps the list.
        h.fault(QStringLiteral("/api/Items"), 503, QByteArray("{\"message\":\"Maintenance\"}"));
        // The 503 fault fails this refresh. The current list stays, and errorMessage becomes the
        // error's description.
        await(vm.syncItems());
        QCOMPARE(vm.items().size(), 3);
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server error 503: Maintenance")));
        QVERIFY(h.log.find(QStringLiteral("❌ [ItemVM] syncItems: serverError(503")) >= 0);
        QVERIFY(!vm.isLoading());

        // Messages and flags notify only on a change.
        QSignalSpy error(&vm, &ItemViewModel::errorMessageChanged);
        // Setting the message it already has emits nothing, and clearing it emits once.
        vm.setErrorMessage(vm.errorMessage());
        vm.setIsUploadingImage(false);
        QCOMPARE(error.size(), 0);
        vm.setErrorMessage(std::nullopt);
        QCOMPARE(error.size(), 1);
    }

    void createItemSendsFiveTextEntries() {
        Harness h;
        h.setItems(QJsonArray());
        ItemViewModel vm(&h.service);
        // With no images the body still carries all five keys as strings, with image_url and url
        // empty. A QJsonObject keeps its keys in alphabetical order, which fixes the byte order
        // compared below.
        QVERIFY(await(vm.createItem(QStringLiteral("Gold Frame"), 30, 15, std::nullopt, std::nullopt)));
        const auto requests = h.requests();
        QCOMPARE(requests.size(), 2);  // create, then the list
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].rawPath, QByteArray("/api/Items/create"));
        QCOMPARE(requests[0].header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(requests[0].body, QByteArray("{\"discount\":\"15.0\",\"image_url\":\"\",\"name\":\"Gold Frame\",\"price\":\"30.0\",\"url\":\"\"}"));
        QCOMPARE(requests[1].rawPath, QByteArray("/api/Items"));
        QCOMPARE(vm.items().size(), 1);
        // The refresh after the create brings the new item into the list, and the message reads
        // "<name> created successfully.".
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Gold Frame created successfully.")));
        QVERIFY(!vm.isLoading());

        // With images: the upload first, its two addresses in the body.
        QVERIFY(await(vm.createItem(QStringLiteral("Silver Frame"), 29.99, 0, QByteArray("jpg"), QByteArray("zip"))));
        const auto all = h.requests();
        // Five requests in all: the first create and its refresh, then the upload, the create and
        // the refresh.
        QCOMPARE(all.size(), 5);
        QCOMPARE(all[2].rawPath, QByteArray("/upload/items"));
        // all[3] is the second create, and its body holds the two addresses the upload returned.
        const QJsonObject body = jsonOf(all[3].body);
        QCOMPARE(body.value(QStringLiteral("price")).toString(), QStringLiteral("29.99"));
        const QString imageURL = body.value(QStringLiteral("image_url")).toString();
        const QString fileURL = body.value(QStringLiteral("url")).toString();
        QVERIFY(imageURL.startsWith(h.root() + QStringLiteral("/uploads/items/")));
        QVERIFY(fileURL.startsWith(h.root() + QStringLiteral("/uploads/items/")));
        QVERIFY(h.log.find(QStringLiteral("✅ [Items] imgURL=") + imageURL + QStringLiteral("  fileURL=") + fileURL) >= 0);
        QCOMPARE(vm.items().constLast().imgURL, std::optional<QString>(imageURL));
    }

    // With the list lengthened as `--items 10000` does, a new item gets an id of its own (its sheet
    // opens on it, not on another item).
    void createdItemGetsAnIdOfItsOwn() {
        Harness h;
        // The stored list is lengthened to 10000 entries before the view model exists.
        h.fx->withData([](sample::Data& d) { d.items = sample::repeatItems(d.items, 10000); });
        ItemViewModel vm(&h.service);
        QVERIFY(await(vm.createItem(QStringLiteral("Gold Frame"), 30, 15, std::nullopt, std::nullopt)));
        QCOMPARE(vm.items().size(), 10001);
        QSet<qint64> ids;
        for (const auto& item : vm.items())
            ids.insert(item.id);
        // All 10001 ids are distinct, and the new item comes last.
        QCOMPARE(ids.size(), 10001);
        QCOMPARE(vm.items().constLast().name, QStringLiteral("Gold Frame"));
    }

    void createItemRefusals() {
        Harness h;
        ItemViewModel vm(&h.service);
        QSignalSpy loading(&vm, &ItemViewModel::isLoadingChanged);

        // A download file without a display image is not silently dropped.
        QVERIFY(!await(vm.createItem(QStringLiteral("Orphan"), 10, 0, std::nullopt, QByteArray("zip"))));
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Choose a display image to upload a download file.")));
        QVERIFY(h.log.find(QStringLiteral("❌ [ItemVM] createItem: Choose a display image")) >= 0);

        // A NaN price is refused, and so is an infinite discount next to a finite price.
        // updatePrice applies the same price rule to -∞.
        QVERIFY(!await(vm.createItem(QStringLiteral("NaN"), std::numeric_limits<double>::quiet_NaN(), 0, std::nullopt, std::nullopt)));
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Price must be a finite number.")));
        QVERIFY(!await(vm.createItem(QStringLiteral("Inf"), 1, std::numeric_limits<double>::infinity(), std::nullopt, std::nullopt)));
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Discount must be a finite number.")));
        await(vm.updatePrice(item(1, QStringLiteral("A")), -std::numeric_limits<double>::infinity()));
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Price must be a finite number.")));
        // Every refusal above comes before any request and without a loading change.
        QCOMPARE(h.requests().size(), 0);
        QCOMPARE(loading.size(), 0);
    }

    void createItemFailures() {
        Harness h;
        h.setItems(QJsonArray());
        ItemViewModel vm(&h.service);

        // A failed upload: no creation request, no refresh.
        h.fault(QStringLiteral("/upload/items"), 500, QByteArray());
        QVERIFY(!await(vm.createItem(QStringLiteral("A"), 1, 0, QByteArray("jpg"), std::nullopt)));
        QCOMPARE(h.requests().size(), 1);
        // The failed upload is the only request. Its message is the session error's own text,
        // without a "Server error" prefix.
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server returned HTTP 500")));
        QVERIFY(h.log.find(QStringLiteral("❌ [ItemVM] createItem: BackgroundSessionError.serverError(500)")) >= 0);

        // An upload reply without two usable paths: nothing is created with empty addresses.
        h.fx->clearRequests();
        // An empty second path makes the reply unusable, so no create request follows it.
        h.fault(QStringLiteral("/upload/items"), 200, QByteArray("{\"files\":[\"uploads/a.jpg\",\"\"]}"));
        QVERIFY(!await(vm.createItem(QStringLiteral("A"), 1, 0, QByteArray("jpg"), std::nullopt)));
        QCOMPARE(h.requests().size(), 1);
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server error 0: Expected 2 file paths in upload response")));
        QCOMPARE(vm.successMessage(), std::nullopt);

        // Created, but the refresh fails: both messages, and the call still reports the creation.
        vm.setErrorMessage(std::nullopt);
        h.fault(QStringLiteral("/api/Items"), 500, QByteArray("{\"message\":\"List down\"}"));
        // The create succeeds but its refresh hits the list fault. createItem still returns true,
        // both messages are set, and the service holds the one new item.
        QVERIFY(await(vm.createItem(QStringLiteral("Created"), 5, 0, std::nullopt, std::nullopt)));
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server error 500: List down")));
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Created created successfully.")));
        QCOMPARE(h.items().size(), 1);

        // A stale error message stays after a successful creation.
        QVERIFY(await(vm.createItem(QStringLiteral("Second"), 5, 0, std::nullopt, std::nullopt)));
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server error 500: List down")));
        // The list fault was used up by the previous refresh, so this one succeeds and the list
        // shows both items.
        QCOMPARE(vm.items().size(), 2);
    }

    void lostAnswersAreReportedNotRepeated_data() {
        QTest::addColumn<QString>("lostPath");
        QTest::addColumn<int>("items");  // at the service afterwards
        // Losing the create's answer leaves one item at the service; losing the upload's answer
        // stops before any create.
        QTest::newRow("the create") << QStringLiteral("/api/Items/create") << 1;
        QTest::newRow("the upload") << QStringLiteral("/upload/items") << 0;
    }
    void lostAnswersAreReportedNotRepeated() {
        // The service carries the request out, then the connection goes before its answer: sent once,
        // one item (or none, when the upload's answer was lost and no create followed), and the
        // message says that the outcome is unknown, never a success.
        QFETCH(QString, lostPath);
        QFETCH(int, items);
        Harness h;
        h.setItems(QJsonArray());
        ItemViewModel vm(&h.service);
        sample::Fault lost;
        // dropAfterHandling lets the sample service carry out the request and then drop the
        // connection before answering, once.
        lost.dropAfterHandling = true;
        lost.times = 1;
        h.fx->setFault(lostPath, lost);
        // A display image is passed so that both rows go through the upload before any create.
        QVERIFY(!await(vm.createItem(QStringLiteral("Gold Frame"), 30, 0, QByteArray("jpg"), std::nullopt)));
        QCoreApplication::processEvents();  // a sending again would have come before the outcome
        qsizetype sent = 0;
        // Exactly one request reached the lost path, so neither the service nor the view model
        // sent it again.
        for (const sample::Request& r : h.requests())
            sent += r.path == lostPath;
        QCOMPARE(sent, 1);
        QCOMPARE(h.items().size(), items);
        QVERIFY(vm.errorMessage());
        QVERIFY2(vm.errorMessage()->contains(QStringLiteral("not known whether the service carried out the request")),
                 qPrintable(*vm.errorMessage()));
        QCOMPARE(vm.successMessage(), std::nullopt);
    }

    void fieldUpdatesPatchTheListedEntry() {
        Harness h;
        h.setItems(QJsonArray{wireItem(1, QStringLiteral("A")), wireItem(2, QStringLiteral("B"))});
        ItemViewModel vm(&h.service);
        await(vm.syncItems());
        QSignalSpy items(&vm, &ItemViewModel::itemsChanged);
        // b is a copy taken before the updates. Its price and discount updates still patch entry 1
        // after its name changed, so entries are found by id.
        const QuillmoorItem b = vm.items()[1];

        await(vm.updateName(b, QStringLiteral("Bee")));
        QCOMPARE(vm.items()[1].name, QStringLiteral("Bee"));
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Name updated.")));
        await(vm.updatePrice(b, 19));
        QCOMPARE(vm.items()[1].price, 19.0);
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Price updated.")));
        await(vm.updateDiscount(b, 30));
        QCOMPARE(vm.items()[1].discount, 30.0);
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Discount updated.")));
        // Three updates emit three itemsChanged signals, and entry 0 stays untouched.
        QCOMPARE(items.size(), 3);
        QCOMPARE(vm.items()[0].name, QStringLiteral("A"));

        // Patching an entry to the value it already has still notifies.
        await(vm.updateDiscount(b, 30));
        QCOMPARE(items.size(), 4);

        // A stale change: the service still has the item, the list no longer does.
        vm.setItems({vm.items()[0]});
        const qsizetype before = items.size();
        // The service accepts the change and the success message is set, but with no entry to
        // patch neither the list nor its signal changes.
        await(vm.updatePrice(b, 42));
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Price updated.")));
        QCOMPARE(vm.items().size(), 1);
        QCOMPARE(vm.items()[0].price, 30.0);
        QCOMPARE(items.size(), before);

        // A failure changes nothing in the list.
        h.fault(QStringLiteral("/api/Items/1/name"), 404, QByteArray("{\"message\":\"Item not found\"}"));
        await(vm.updateName(vm.items()[0], QStringLiteral("Gone")));
        QCOMPARE(vm.items()[0].name, QStringLiteral("A"));
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server error 404: Item not found")));
        QVERIFY(h.log.find(QStringLiteral("❌ [ItemVM] updateName: serverError(404")) >= 0);
        QVERIFY(!vm.isLoading());
    }

    // Two reads in flight (a screen shown twice), the newer one shown, then a price saved: the older
    // read, answered before the save and arriving after it, keeps the saved price. A deletion made
    // while a read is held is not undone by it either.
    void aReadAnsweredBeforeAChangeKeepsIt_data() { test::addReplyFormRows(); }
    // Runs once per reply form that addReplyFormRows defines; useReplyFormOfRow applies that row's
    // form to the fixture.
    void aReadAnsweredBeforeAChangeKeepsIt() {
        Harness h;
        test::useReplyFormOfRow(h.fx);
        h.setItems(QJsonArray{wireItem(1, QStringLiteral("Mug"), 12.99), wireItem(2, QStringLiteral("Tote"))});
        ItemViewModel vm(&h.service);
        sample::Fault held;
        held.held = true;
        held.times = 1;
        // The held fault keeps the next /api/Items reply back until releaseHeld. The service
        // answers it with the data as it then stood, price 12.99.
        h.fx->setFault(QStringLiteral("/api/Items"), held);
        QCoro::Task<void> older = vm.syncItems();
        // Waits until the held read has reached the service, so it is answered before the save
        // that follows.
        QVERIFY(h.fx->waitForRequests(1));
        await(vm.syncItems());
        QCOMPARE(vm.items().size(), 2);
        QCOMPARE(vm.items()[0].price, 12.99);
        await(vm.updatePrice(vm.items()[0], 15.55));
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Price updated.")));
        h.fx->releaseHeld();
        await(std::move(older));
        QCOMPARE(vm.items().size(), 2);
        // The older read arrives only after the save, yet the saved 15.55 stays and the list is
        // not replaced by that read's content.
        QCOMPARE(vm.items()[0].price, 15.55);
        QCOMPARE(vm.items()[1].name, QStringLiteral("Tote"));
        QVERIFY(!vm.isLoading());

        h.fx->setFault(QStringLiteral("/api/Items"), held);
        QCoro::Task<void> held2 = vm.syncItems();
        // Four requests by now: the first held read, the second read, the price save and this new
        // held read. The deletion therefore comes after the read was answered.
        QVERIFY(h.fx->waitForRequests(4));
        await(vm.deleteItem(vm.items()[1]));
        QCOMPARE(vm.items().size(), 1);
        h.fx->releaseHeld();
        await(std::move(held2));
        // The held read was answered while item 2 still existed, yet it does not bring item 2
        // back.
        QCOMPARE(vm.items().size(), 1);
        QCOMPARE(vm.items()[0].price, 15.55);

        // With nothing written in between, a read shows what the service holds.
        await(vm.syncItems());
        QCOMPARE(vm.items().size(), 1);
        QCOMPARE(vm.items()[0].price, 15.55);
    }

    void imageAndFileReplacement() {
        Harness h;
        h.setItems(QJsonArray{wireItem(5, QStringLiteral("Poster"))});
        ItemViewModel vm(&h.service);
        await(vm.syncItems());
        const QuillmoorItem poster = vm.items()[0];
        QSignalSpy uploading(&vm, &ItemViewModel::isUploadingImageChanged);
        QSignalSpy loading(&vm, &ItemViewModel::isLoadingChanged);

        // The new file's bytes are uploaded as both parts, and then only the file address is sent
        // with a PUT; the image address keeps its old value.
        await(vm.updateFileURL(poster, QByteArray("new file")));
        auto requests = h.requests();
        // The upload is the second-to-last request, just before the fileurl PUT.
        const auto& upload = requests[requests.size() - 2];
        QCOMPARE(upload.rawPath, QByteArray("/upload/items"));
        QCOMPARE(upload.body, twoParts(boundaryOf(upload), "new file", "new file"));
        QCOMPARE(requests.constLast().rawPath, QByteArray("/api/Items/5/fileurl"));
        const QString fileURL = jsonOf(requests.constLast().body).value(QStringLiteral("url")).toString();
        // The new file address is the upload's second path, which ends "-download.jpg";
        // updateImgURL below takes the first path, which ends "-display.jpg".
        QVERIFY(fileURL.endsWith(QStringLiteral("-download.jpg")));
        QCOMPARE(vm.items()[0].fileURL, std::optional<QString>(fileURL));
        QCOMPARE(vm.items()[0].imgURL, std::optional<QString>(QStringLiteral("http://files.example/old.jpg")));
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Download file updated.")));
        QVERIFY(h.log.find(QStringLiteral("✅ [ItemVM] fileURL: ") + fileURL) >= 0);
        // For a replacement the upload notice identifier begins with "items-item-".
        QVERIFY(h.sink.notices()[0].identifier.startsWith(QStringLiteral("items-item-")));

        await(vm.updateImgURL(poster, QByteArray("new image")));
        requests = h.requests();
        QCOMPARE(requests.constLast().rawPath, QByteArray("/api/Items/5/imgurl"));
        const QString imageURL = jsonOf(requests.constLast().body).value(QStringLiteral("image_url")).toString();
        QVERIFY(imageURL.endsWith(QStringLiteral("-display.jpg")));
        QCOMPARE(vm.items()[0].imgURL, std::optional<QString>(imageURL));
        QCOMPARE(vm.items()[0].fileURL, std::optional<QString>(fileURL));
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Display image updated.")));
        QVERIFY(h.log.find(QStringLiteral("✅ [ItemVM] imgURL : ") + imageURL) >= 0);
        // isUploadingImage goes on and off for each of the two replacements, four signals in all;
        // isLoading is never toggled, as the final check shows.
        QCOMPARE(uploading.size(), 4);

        // A null display path is a failed upload: the stored address is not overwritten with "".
        h.fx->clearRequests();
        // A null first path makes the upload unusable. Only the upload request is made, and the
        // stored image address stays.
        h.fault(QStringLiteral("/upload/items"), 200, QByteArray("{\"files\":[null,\"uploads/b.jpg\"]}"));
        await(vm.updateImgURL(poster, QByteArray("x")));
        QCOMPARE(h.requests().size(), 1);
        QCOMPARE(vm.items()[0].imgURL, std::optional<QString>(imageURL));
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server error 0: Expected 2 file paths in upload response")));

        // The upload succeeds, the address change fails: the item keeps its address.
        h.fault(QStringLiteral("/api/Items/5/fileurl"), 500, QByteArray("{\"message\":\"Read only\"}"));
        await(vm.updateFileURL(poster, QByteArray("y")));
        QCOMPARE(vm.items()[0].fileURL, std::optional<QString>(fileURL));
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server error 500: Read only")));
        QVERIFY(h.log.find(QStringLiteral("❌ [ItemVM] updateFileURL: serverError(500")) >= 0);
        QVERIFY(!vm.isUploadingImage());
        QCOMPARE(loading.size(), 0);
    }

    void deleteItemRemovesEveryEntryWithItsId() {
        Harness h;
        // Two entries share id 8, and the sample service stores both of them.
        h.setItems(QJsonArray{wireItem(8, QStringLiteral("Twin")), wireItem(9, QStringLiteral("Other")), wireItem(8, QStringLiteral("Twin again"))});
        ItemViewModel vm(&h.service);
        await(vm.syncItems());
        QCOMPARE(vm.items().size(), 3);
        QSignalSpy items(&vm, &ItemViewModel::itemsChanged);
        // The passed item matches only by id. Every listed entry with id 8 goes in one
        // itemsChanged, and the message uses the passed item's name.
        await(vm.deleteItem(item(8, QStringLiteral("Passed Name"))));
        QCOMPARE(vm.items().size(), 1);
        QCOMPARE(vm.items()[0].id, qint64(9));
        QCOMPARE(vm.successMessage(), std::optional<QString>(QStringLiteral("Passed Name deleted.")));
        QCOMPARE(items.size(), 1);
        QCOMPARE(h.last().method, QByteArray("DELETE"));
        // The service dropped both id-8 entries as well, which leaves item 9.
        QCOMPARE(h.items().size(), 1);

        // A deletion that matched no listed entry still notifies.
        h.setItems(QJsonArray{wireItem(9, QStringLiteral("Other")), wireItem(10, QStringLiteral("Unlisted"))});
        // Item 10 is at the service but not in the list. The deletion succeeds and still emits
        // itemsChanged, with the list unchanged.
        await(vm.deleteItem(item(10, QStringLiteral("Unlisted"))));
        QCOMPARE(items.size(), 2);
        QCOMPARE(vm.items().size(), 1);

        // A failed deletion keeps the entry.
        await(vm.deleteItem(item(99, QStringLiteral("Missing"))));
        // Id 99 is neither listed nor stored. The service's 404 becomes the message, and the
        // listed entry stays.
        QCOMPARE(vm.errorMessage(), std::optional<QString>(QStringLiteral("Server error 404: Item not found")));
        QVERIFY(h.log.find(QStringLiteral("❌ [ItemVM] deleteItem: ")) >= 0);
        QCOMPARE(vm.items().size(), 1);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestItems)
}  // namespace tst_items

#include "tst_items.moc"
