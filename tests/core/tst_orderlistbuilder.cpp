// The one-pass order list conversion against the strict decoder and the record-by-record
// conversion: the same orders, items and console lines for every reply, the decoder's own failure
// texts for every reply that does not decode, dates read from their fixed form, and replaced lists
// destroyed on the background worker without touching records that are still held elsewhere.
#include "SampleOrders.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "platform/BackgroundWorker.h"
#include "records/ApiOrder.h"
#include "records/Json.h"
#include "records/WireText.h"
#include "viewmodels/OrderListBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>

#include <memory>

namespace tst_orderlistbuilder {

using namespace quillmoor;

namespace {

const QDateTime kNow(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);

// Builds one wire item that carries every required item key. Each entry in `extra` is inserted
// over it, so a key that already exists is replaced. For example, `item({{"art_style",
// "watercolor"}})` swaps out "Watercolor", and `item({{"status", "Completed"}})` adds a key the
// base item lacks.
QJsonObject item(const QJsonObject& extra = {}) {
    QJsonObject o{{"name", "Pet Portrait"},
                  {"urls", QJsonObject{{"petimg1", "https://x.example/p1.jpg"}, {"petimg2", ""}}},
                  {"price", 99.5},
                  {"petname", "Mochi"},
                  {"user_ID", 42},
                  {"art_style", "Watercolor"},
                  {"pet_quantity", 2},
                  {"additional_fee", 10},
                  {"background_style", "Solid Color"},
                  {"artist_additional_notes", "Ears up"},
                  {"background_additional_notes", ""}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Builds one wire order with ID 7, User_ID 42 and Artist_ID 3, and inserts `extra` over those
// keys. The failure rows rely on this: `{{"Artist_ID", QJsonValue::Null}}` replaces the 3 with
// null rather than adding a second key.
QJsonObject order(const QString& id, const QString& status, const QJsonArray& items, const QJsonObject& extra = {}) {
    QJsonObject o{{"ID", 7}, {"Order_ID", id}, {"items", items}, {"User_ID", 42}, {"Artist_ID", 3}, {"Status", status}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Compact form matters here. The rows of onePassMatchesRecordByRecord_data search for exact
// substrings such as "\"ID\":7", which only appear when no blanks are written between key and
// value.
QByteArray body(const QJsonArray& orders) {
    return QJsonDocument(QJsonObject{{"Orders", orders}}).toJson(QJsonDocument::Compact);
}

// Orders of every shape the conversion rules tell apart.
QJsonArray awkwardOrders() {
    // One link with an empty image text and a file URL. A2 uses it at the order level and A3 uses
    // it at the item level, so both places artwork can come from are exercised.
    const QJsonArray links{QJsonObject{{"img_url", ""}, {"file_url", "https://a.example/f.png"}}};
    // A1 has item statuses that are present, absent and empty. A4 has an unknown order status and
    // a lower-case style. A5 has no items and offset dates. Ä6 has a non-ASCII ID, a padded status
    // and nulls. A7 has item end dates in accepted and rejected forms.
    return {
        order("A1", "Active", {item(), item({{"status", "Completed"}}), item({{"status", ""}})}),
        order("A2", "COMPLETED", {item({{"item_urls", QJsonArray{}}})}, {{"item_urls", links}}),
        order("A3", "Canceled", {item({{"item_urls", links}, {"status", "ongoing"}})}),
        order("A4", "Done", {item({{"art_style", "watercolor"}, {"background_style", "Pre-made"}})}),
        order("A5", "ÄCTIVE", {}, {{"start_date", "2026-01-02T03:04:05.25+02:00"}, {"end_date", "2026-02-03T04:05:06Z"}}),
        order("Ä6", " Active ", {item({{"end_date", "2026-02-03T04:05:06.5Z"}, {"artist_id", 9}})},
              {{"payment_intent", QJsonValue::Null}, {"item_urls", QJsonValue::Null}}),
        order("A7", "ongoing", {item({{"end_date", "2026-02-03"}}), item({{"end_date", ""}}),
                                item({{"end_date", "2026-02-03T04:05:06"}, {"status", "Cancelled"}})}),
    };
}

// Two builds write their logs at different moments. Any bracket group ending in AM or PM, for
// example "[10:15:02 AM]", becomes "[time]" so that only the rest of each line is compared.
QString withoutTimes(QString log) {
    static const QRegularExpression time(QStringLiteral("\\[[^\\]]*(AM|PM)\\]"));
    return log.replace(time, QStringLiteral("[time]"));
}

// Compares every field except the record id. Each conversion makes its own item records, so the
// two ids differ and each is only required to be set.
void compareItems(const OrderItem& a, const OrderItem& b) {
    QCOMPARE(a.itemID(), b.itemID());
    QCOMPARE(a.petName(), b.petName());
    QCOMPARE(a.numberOfPets(), b.numberOfPets());
    QCOMPARE(a.artStyle(), b.artStyle());
    QCOMPARE(a.backgroundStyle(), b.backgroundStyle());
    QCOMPARE(a.artistNotes(), b.artistNotes());
    QCOMPARE(a.backgroundNotes(), b.backgroundNotes());
    QCOMPARE(a.price(), b.price());
    QCOMPARE(a.copyrightFees(), b.copyrightFees());
    QCOMPARE(a.createdAt(), b.createdAt());
    QCOMPARE(a.status(), b.status());
    QCOMPARE(a.artistID(), b.artistID());
    QCOMPARE(a.endDate(), b.endDate());
    QCOMPARE(a.petimg1(), b.petimg1());
    QCOMPARE(a.petimg2(), b.petimg2());
    QCOMPARE(a.petimg3(), b.petimg3());
    QCOMPARE(a.petimg4(), b.petimg4());
    QCOMPARE(a.custombackgroundimg(), b.custombackgroundimg());
    QCOMPARE(a.artworkImgURL(), b.artworkImgURL());
    QCOMPARE(a.artworkFileURL(), b.artworkFileURL());
    QVERIFY(!a.id().isNull());
}

// Walks both lists row by row. It checks the summary each row gives before its order is made, the
// made orders of both lists field by field, their items and the back-links, and finally the logs
// with times masked.
void compareLists(const BuiltOrderList& a, const BuiltOrderList& b) {
    QCOMPARE(a.rows->size(), b.rows->size());
    for (qsizetype i = 0; i < a.rows->size(); ++i) {
        // What the list draws from the rows, before the orders are made, is what they show after.
        const OrderRows::Summary before = a.rows->summary(i);
        const OrderPtr madeX = a.rows->order(i);
        const OrderPtr madeY = b.rows->order(i);
        // A second call must return the same pointer. The order is made on first request and then
        // kept, not rebuilt on each call.
        QCOMPARE(a.rows->order(i), madeX);  // made once
        const Order& x = *madeX;
        const Order& y = *madeY;
        QCOMPARE(before.orderID, x.orderID());
        QCOMPARE(before.customerName, x.customerName());
        QCOMPARE(before.status, x.status());
        QCOMPARE(before.createdAt, x.createdAt());
        QCOMPARE(before.totalPrice, x.totalPrice());
        QCOMPARE(x.orderID(), y.orderID());
        QCOMPARE(x.customerName(), y.customerName());
        QCOMPARE(x.customerEmail(), y.customerEmail());
        QCOMPARE(x.status(), y.status());
        QCOMPARE(x.createdAt(), y.createdAt());
        QCOMPARE(x.updatedAt(), y.updatedAt());
        QCOMPARE(x.adminNotes(), y.adminNotes());
        QCOMPARE(x.artistID(), y.artistID());
        QCOMPARE(x.startDate(), y.startDate());
        QCOMPARE(x.endDate(), y.endDate());
        QCOMPARE(x.items().size(), y.items().size());
        for (qsizetype k = 0; k < x.items().size(); ++k) {
            compareItems(*x.items()[k], *y.items()[k]);
            // Each made item must point back to the order that holds it, not merely to some equal
            // order.
            QCOMPARE(x.items()[k]->order(), &x);
        }
    }
    // Both conversions must write the same console lines, in the same order.
    QCOMPARE(withoutTimes(QString::fromUtf8(a.log)), withoutTimes(QString::fromUtf8(b.log)));
}

// The decoder's own failure text for `data`.
QString decoderFailure(const QByteArray& data) {
    try {
        OrderListResponse::fromJson(data);
    } catch (const JsonError& e) {
        return e.message();
    }
    return QString();
}

// Blocks until a task posted now has run on the background worker. The test relies on work posted
// earlier being finished by the time this returns. The semaphore is shared with the task, so the
// task still owns it while `release()` returns, even after `acquire()` has let this function go
// on.
void waitForWorker() {
    const auto done = std::make_shared<QSemaphore>();
    background::post([done] { done->release(); });
    done->acquire();
}

}  // namespace

// Test class that runs the one-pass builder against the strict decoder, checks the date parsers
// and exercises the lifetime of the built rows.
class TestOrderListBuilder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The English (US) locale keeps locale-dependent text, such as the logged times, in one form
    // on every machine.
    void initTestCase() { test::useEnglishUSLocale(); }

    void onePassMatchesRecordByRecord_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("sample orders") << body(sample::makeSampleOrders(kNow));
        QTest::newRow("awkward orders") << body(awkwardOrders());
        QTest::newRow("no orders") << body({});
        // Not of the plain shape: the strict decoder takes over, with the same result.
        QTest::newRow("integer written as 5.0") << QByteArray(body(awkwardOrders())).replace("\"ID\":7", "\"ID\":7.0");
        // The match is case-sensitive, so only the orders' "User_ID" keys are repeated. The items'
        // "user_ID" keys are left as they were.
        QTest::newRow("repeated key") << QByteArray(body(awkwardOrders())).replace("\"User_ID\":42", "\"User_ID\":42,\"User_ID\":5");
    }
    // Builds the same reply twice: once straight from the bytes and once from the strict decoder's
    // records. The two results must agree in every field and log line.
    void onePassMatchesRecordByRecord() {
        QFETCH(QByteArray, reply);
        const OrderListBuilder builder(kNow);
        const BuiltOrderList plain = builder.build(reply);
        const BuiltOrderList strict = builder.build(OrderListResponse::fromJson(reply));
        compareLists(plain, strict);
        // QCOMPARE inside compareLists only returns from that helper. This check stops the extra
        // assertions from running after a mismatch has already been recorded.
        if (QTest::currentTestFailed())
            return;
        if (QByteArray(QTest::currentDataTag()) == "awkward orders") {
            // Row 3 is A4, whose status "Done" is unknown. It is mapped to active, and the log
            // line below records that default.
            QCOMPARE(plain.rows->order(3)->status(), OrderStatus::active);
            QVERIFY(plain.log.contains("[mapStatus] ⚠️ Unknown status 'Done' — defaulting to .active\n"));
            // The logged line shows the padded raw text " Active " next to the mapped status.
            QVERIFY(plain.log.contains("[makeOrder] 📦 Ä6 | status= Active →Active | items=1\n"));
            // A5 starts at 03:04:05.25 at +02:00. Subtracting the offset gives 01:04:05.250 UTC.
            QCOMPARE(plain.rows->order(4)->startDate(), QDateTime(QDate(2026, 1, 2), QTime(1, 4, 5, 250), Qt::UTC));
        }
    }

    void failureTextsAreTheDecoders_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("{\"Orders\": [");
        QTest::newRow("no Orders") << QByteArray("{}");
        QTest::newRow("Orders not an array") << QByteArray("{\"Orders\":{}}");
        QTest::newRow("order not an object") << body({order("A1", "Active", {}), 5});
        // Built by hand because `order()` always adds Artist_ID, so the key could not be left out
        // any other way.
        QTest::newRow("Artist_ID missing") << body({QJsonObject{{"ID", 1}, {"Order_ID", "A"}, {"items", QJsonArray{}}, {"User_ID", 1}, {"Status", "Active"}}});
        QTest::newRow("Artist_ID null") << body({order("A1", "Active", {}, {{"Artist_ID", QJsonValue::Null}})});
        QTest::newRow("date without time") << body({order("A1", "Active", {}, {{"start_date", "2024-05-01"}})});
        QTest::newRow("date as number") << body({order("A1", "Active", {}, {{"end_date", 5}})});
        QTest::newRow("zone beyond 14 h") << body({order("A1", "Active", {}, {{"end_date", "2024-05-01T10:20:30+15:00"}})});
        QTest::newRow("fractional integer") << body({order("A1", "Active", {}, {{"User_ID", 4.5}})});
        QTest::newRow("price as text") << body({order("A1", "Active", {item({{"price", "9"}})})});
        // The first item is valid and the second has `urls` as an array, so the failure comes
        // after one item has already been read.
        QTest::newRow("urls not an object") << body({order("A1", "Active", {item(), item({{"urls", QJsonArray{}}})})});
        QTest::newRow("link without file") << body({order("A1", "Active", {item({{"item_urls", QJsonArray{QJsonObject{{"img_url", "x"}}}}})})});
        QTest::newRow("status as number") << body({order("A1", "Active", {item({{"status", 3}})})});
        QTest::newRow("payment intent as number") << body({order("A1", "Active", {}, {{"payment_intent", 1}})});
    }
    // Whatever the one-pass builder rejects must be rejected with exactly the message the strict
    // decoder gives.
    void failureTextsAreTheDecoders() {
        QFETCH(QByteArray, reply);
        const QString expected = decoderFailure(reply);
        // Makes sure each row really fails under the strict decoder. Without this, an empty
        // expected text would make the comparison below meaningless.
        QVERIFY(!expected.isEmpty());
        try {
            OrderListBuilder(kNow).build(reply);
            QFAIL("no failure");
        } catch (const JsonError& e) {
            QCOMPARE(e.message(), expected);
        }
    }

    // Each row gives a text and the UTC instant both date parsers must return. An invalid
    // QDateTime means both parsers must refuse the text.
    void datesFromTheirFixedForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");  // invalid: no date
        const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms = 0) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
        };
        QTest::newRow("fraction and Z") << "2024-05-01T10:20:30.123Z" << utc(2024, 5, 1, 10, 20, 30, 123);
        QTest::newRow("whole seconds") << "2024-05-01T10:20:30Z" << utc(2024, 5, 1, 10, 20, 30);
        QTest::newRow("offset") << "2024-05-01T10:20:30+02:00" << utc(2024, 5, 1, 8, 20, 30);
        // Adding 1:30 to 23:59:59.9999 crosses into 2025-01-01 01:29:59. The fraction is cut to
        // 999 ms instead of being rounded up into the next second.
        QTest::newRow("negative offset, long fraction") << "2024-12-31T23:59:59.9999-01:30" << utc(2025, 1, 1, 1, 29, 59, 999);
        QTest::newRow("lower-case letters") << "2024-05-01t10:20:30z" << utc(2024, 5, 1, 10, 20, 30);
        // +14:00 is the largest offset accepted. 14:00 at +14:00 is midnight UTC on the same date.
        QTest::newRow("14 hours ahead") << "2024-05-01T14:00:00+14:00" << utc(2024, 5, 1, 0, 0, 0);
        QTest::newRow("leap day") << "2024-02-29T00:00:00Z" << utc(2024, 2, 29, 0, 0, 0);
        // The result is a negative millisecond count since the epoch, which must still convert
        // both ways.
        QTest::newRow("before 1970") << "1969-12-31T23:59:59Z" << utc(1969, 12, 31, 23, 59, 59);
        QTest::newRow("no leap day") << "2023-02-29T00:00:00Z" << QDateTime();
        QTest::newRow("year 0") << "0000-01-01T00:00:00Z" << QDateTime();
        QTest::newRow("15 hours ahead") << "2024-05-01T10:20:30+15:00" << QDateTime();
        QTest::newRow("second 60") << "2024-05-01T10:20:60Z" << QDateTime();
        QTest::newRow("no zone") << "2024-05-01T10:20:30" << QDateTime();
        QTest::newRow("blank separator") << "2024-05-01 10:20:30Z" << QDateTime();
        QTest::newRow("empty fraction") << "2024-05-01T10:20:30.Z" << QDateTime();
        // The row's name says a wide digit stands in the seconds. Both parsers must reject it even
        // though it is a digit outside ASCII.
        QTest::newRow("wide digit") << QString::fromUtf8("2024-05-01T10:20:3\xef\xbc\x90Z") << QDateTime();
    }
    void datesFromTheirFixedForm() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // Two parsers are checked on the same input. One takes a QString and gives a QDateTime;
        // the other takes UTF-8 bytes and gives milliseconds since the epoch. They must agree on
        // what they accept and what they return.
        const std::optional<QDateTime> parsed = wire::parseRfc3339(text);
        const QByteArray utf8 = text.toUtf8();
        // The view points into `utf8`, which stays alive until the end of this function.
        const auto msecs = wire::parseRfc3339Msecs(std::string_view(utf8.constData(), size_t(utf8.size())));
        if (!expected.isValid()) {
            QVERIFY(!parsed);
            QVERIFY(!msecs);
            return;
        }
        QVERIFY(parsed && msecs);
        QCOMPARE(*parsed, expected);
        // The result must carry the UTC spec whatever offset the text gave, not just the same
        // instant in another zone.
        QCOMPARE(parsed->timeSpec(), Qt::UTC);
        QCOMPARE(*msecs, expected.toMSecsSinceEpoch());
    }

    // Checks that a row reads its values from the made order once one exists, so a change made
    // through the order is visible in the row and in the status counts.
    void rowsReadTheMadeOrder() {
        BuiltOrderList built = OrderListBuilder(kNow).build(body(awkwardOrders()));
        OrderRows& rows = *built.rows;
        // The counts are indexed by the OrderStatus value, one slot for each of its four cases.
        const std::array<qsizetype, 4> before = rows.statusCounts();
        const OrderStatus was = rows.status(0);
        // The row must start in another status; otherwise setting cancelled would move no count.
        QVERIFY(was != OrderStatus::cancelled);
        // A change made in place on the made order is what the row shows from then on.
        rows.order(0)->setStatus(OrderStatus::cancelled);
        QCOMPARE(rows.status(0), OrderStatus::cancelled);
        QCOMPARE(rows.summary(0).status, OrderStatus::cancelled);
        const std::array<qsizetype, 4> after = rows.statusCounts();
        // The change moves one order out of its old status slot and into the cancelled slot.
        QCOMPARE(after[std::size_t(OrderStatus::cancelled)], before[std::size_t(OrderStatus::cancelled)] + 1);
        QCOMPARE(after[std::size_t(was)], before[std::size_t(was)] - 1);
        // all() keeps the order made before and makes the others.
        const OrderPtr first = rows.order(0);
        QCOMPARE(rows.all().size(), rows.size());
        QCOMPARE(rows.all().first(), first);
        // An index past the end, or below zero, gives a null pointer rather than an order.
        QVERIFY(!rows.order(rows.size()));
        QVERIFY(!rows.order(-1));
    }

    // Checks that dropping the built rows destroys their orders through the background worker,
    // while records still held by the test survive.
    void replacedListsGoToTheWorker() {
        BuiltOrderList built = OrderListBuilder(kNow).build(body(awkwardOrders()));
        // QPointer clears itself when the QObject it tracks is destroyed. That is how the test
        // sees, from this thread, that a deletion has happened.
        QPointer<Order> first = built.rows->order(0).get();
        QPointer<Order> second = built.rows->order(1).get();
        QPointer<Order> third = built.rows->order(2).get();
        const OrderPtr keptOrder = built.rows->order(1);               // still shown elsewhere
        // Holds only the first item of A3, not A3 itself.
        const OrderItemPtr keptItem = built.rows->order(2)->items()[0];  // an item held without its order
        built.rows.reset();
        // Lets queued work from the reset run first; waitForWorker then waits for what was handed
        // to the worker.
        QCoreApplication::processEvents();
        waitForWorker();
        QVERIFY(!first);  // destroyed on the worker
        QVERIFY(second);  // still held
        QCOMPARE(keptOrder->orderID(), QStringLiteral("A2"));
        // The order of the held item goes with the last reference to it, here; the item lives on.
        QCoreApplication::processEvents();
        waitForWorker();
        QVERIFY(!third);
        // The item's back-link does not own its order, so once A3 is gone it reads as null while
        // `keptItem` keeps the item itself alive.
        QCOMPARE(keptItem->order(), nullptr);
        // The item ID is the order ID followed by "-ITM-" and the item's position counted from 1.
        QCOMPARE(keptItem->itemID(), QStringLiteral("A3-ITM-1"));
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestOrderListBuilder)
}  // namespace tst_orderlistbuilder

#include "tst_orderlistbuilder.moc"
