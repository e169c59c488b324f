// Print-on-demand order records: the two enumerations, the wire record and its envelopes, the
// conversion with its defaults and date fallback, the error texts, and the sample service's replies.
#include "SamplePrintOnDemand.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "records/Json.h"
#include "records/PrintondemandAPIError.h"
#include "records/PrintondemandItemType.h"
#include "records/PrintondemandOrder.h"
#include "records/PrintondemandOrderDTO.h"
#include "records/PrintondemandOrderStatus.h"
#include "records/WireText.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

namespace tst_podrecords {

using namespace quillmoor;

namespace {

// Parses the bytes into a JsonDocument and hands its root to T::decode. Bad input, whether
// malformed, empty or cut short, must end in a JsonError from here, as listReplyFailures expects
// for every row.
template <typename T>
T decodeText(const QByteArray& json) {
    JsonDocument doc(json);
    return T::decode(doc.root());
}

// Serialises the object to compact text and decodes that text, so every test record takes the same
// text path that a service reply takes.
PrintondemandOrderDTO dtoFrom(const QJsonObject& object) {
    return decodeText<PrintondemandOrderDTO>(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Holds only id, orderID and userName. listReplyFailures shows that each of these three is
// required. Every other field is left out so that it takes its default.
QJsonObject minimalOrder() {
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("a1")},
                       {QStringLiteral("orderID"), QStringLiteral("POD-1042")},
                       {QStringLiteral("userName"), QStringLiteral("Avery Ashcombe")}};
}

// A fixed conversion instant passed to fromDto, so that dates falling back to "now" can be
// compared exactly.
const QDateTime kNow = QDateTime(QDate(2026, 5, 17), QTime(9, 30, 0), Qt::UTC);

}  // namespace

// Covers the two enumerations and their texts, DTO decoding of single records and of whole
// replies, conversion to PrintondemandOrder with its defaults, the error texts, and the sample
// service's generated orders.
class TestPodRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any test, so every case sees the same locale.
    void initTestCase() { test::useEnglishUSLocale(); }

    // The order of allCases is the lifecycle order. successor steps one place forward, so
    // successor(orderGenerated) is trackingIDAdded, and delivered has no successor.
    void statusTextsOrderAndSuccessor() {
        const QList<PrintondemandOrderStatus>& all = allCases<PrintondemandOrderStatus>();
        QStringList texts;
        for (auto s : all)
            texts << rawValue(s);
        QCOMPARE(texts, (QStringList{QStringLiteral("Order Generated"), QStringLiteral("Tracking ID Added"),
                                     QStringLiteral("Out for Delivery"), QStringLiteral("Delivered")}));
        // The bound i + 1 < size keeps all[i + 1] in range. With four statuses it checks three
        // pairs.
        for (qsizetype i = 0; i + 1 < all.size(); ++i)
            QCOMPARE(successor(all[i]), std::optional(all[i + 1]));
        QVERIFY(!successor(PrintondemandOrderStatus::delivered));
        // A status hashes like its raw text under the same seed, here 7.
        QCOMPARE(qHash(PrintondemandOrderStatus::delivered, 7), qHash(QStringLiteral("Delivered"), 7));
    }

    // Only an exact, case-sensitive match gives a status. Wrong case, a trailing space, other
    // words and the empty string give none. The value -1 stands in the int column because an
    // optional cannot be one.
    void statusFromRaw_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");  // -1: no value
        QTest::newRow("exact") << "Out for Delivery" << int(PrintondemandOrderStatus::outForDelivery);
        QTest::newRow("tracking") << "Tracking ID Added" << int(PrintondemandOrderStatus::trackingIDAdded);
        QTest::newRow("lower case") << "out for delivery" << -1;
        QTest::newRow("trailing space") << "Delivered " << -1;
        QTest::newRow("other word") << "Shipped" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void statusFromRaw() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto status = fromRaw<PrintondemandOrderStatus>(text);
        // Maps a missing status to -1, so one comparison covers both outcomes.
        QCOMPARE(status ? int(*status) : -1, expected);
    }

    // Item types follow the same exact-match rule. "Pet Bandana" is not a case, yet
    // textsAreCopiedUnchanged shows that an order still keeps it as text.
    void itemTypes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");  // -1: no value
        QTest::newRow("Tote Bag") << "Tote Bag" << int(PrintondemandItemType::tote);
        QTest::newRow("T-Shirt") << "T-Shirt" << int(PrintondemandItemType::tShirt);
        QTest::newRow("Custom") << "Custom" << int(PrintondemandItemType::custom);
        QTest::newRow("lower case") << "tote bag" << -1;
        QTest::newRow("first word") << "Tote" << -1;
        QTest::newRow("custom text") << "Pet Bandana" << -1;
    }
    void itemTypes() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto type = fromRaw<PrintondemandItemType>(text);
        QCOMPARE(type ? int(*type) : -1, expected);
    }

    // Labels and icon names pair by position in allCases, so reordering the cases changes both
    // lists together.
    void itemTypeCasesAndIcons() {
        QStringList labels, icons;
        for (auto t : allCases<PrintondemandItemType>()) {
            labels << rawValue(t);
            icons << icon(t);
        }
        QCOMPARE(labels, (QStringList{"Canvas", "T-Shirt", "Phone Case", "Mug", "Hoodie", "Poster", "Tote Bag",
                                      "Cushion", "Notebook", "Custom"}));
        QCOMPARE(icons, (QStringList{"photo.artframe", "tshirt", "iphone", "cup.and.saucer", "tshirt.fill",
                                     "rectangle.portrait", "bag", "square.fill", "book.closed",
                                     "pencil.and.list.clipboard"}));
    }

    // A record with only the required keys converts to empty texts, itemType "Canvas" (the first
    // case), status orderGenerated and no product image, and all three dates equal the conversion
    // instant.
    void minimalOrderTakesDefaults() {
        const PrintondemandOrderDTO dto = dtoFrom(minimalOrder());
        const PrintondemandOrder order = PrintondemandOrder::fromDto(dto, kNow);
        QCOMPARE(order.id, QStringLiteral("a1"));
        QCOMPARE(order.orderID, QStringLiteral("POD-1042"));
        QCOMPARE(order.userName, QStringLiteral("Avery Ashcombe"));
        // Pointers let one loop check all six optional text fields for emptiness.
        for (const QString* text : {&order.email, &order.trackingNumber, &order.courierName, &order.notes,
                                    &order.price, &order.shippingCharge})
            QVERIFY(text->isEmpty());
        QCOMPARE(order.itemType, QStringLiteral("Canvas"));
        QCOMPARE(order.status, PrintondemandOrderStatus::orderGenerated);
        QVERIFY(!order.productImageURL);
        QCOMPARE(order.estimatedDelivery, kNow);
        QCOMPARE(order.createdAt, kNow);
        QCOMPARE(order.updatedAt, kNow);
    }

    // Without an explicit instant, fromDto reads the current UTC time on each call, so two
    // conversions of one DTO can carry different dates.
    void missingDatesUseTheTimeOfConversion() {
        const PrintondemandOrderDTO dto = dtoFrom(minimalOrder());
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const PrintondemandOrder first = PrintondemandOrder::fromDto(dto);
        const QDateTime after = QDateTime::currentDateTimeUtc();
        QVERIFY(first.createdAt >= before && first.createdAt <= after);
        QVERIFY(first.estimatedDelivery >= before && first.updatedAt <= after);
        // Waits until the clock has passed first.createdAt. Without this wait, both conversions
        // could fall in the same millisecond and the strict comparison below would fail.
        QTRY_VERIFY(QDateTime::currentDateTimeUtc() > first.createdAt);  // the clock has moved on
        const PrintondemandOrder second = PrintondemandOrder::fromDto(dto);
        QVERIFY(second.createdAt > first.createdAt);
    }

    // A full timestamp with a Z or a numeric offset parses, with or without fractional seconds. A
    // date alone, a time with no zone, an empty string or words fall back to the conversion
    // instant. For example, 07:06:07.250+02:00 is 05:06:07.250Z, and 00:06:07-05:00 is 05:06:07Z.
    void dateRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");  // invalid: the time of conversion
        const QDateTime instant(QDate(2026, 3, 4), QTime(5, 6, 7, 250), Qt::UTC);
        QTest::newRow("fraction, Z") << "2026-03-04T05:06:07.250Z" << instant;
        QTest::newRow("no fraction") << "2026-03-04T05:06:07Z" << instant.addMSecs(-250);
        QTest::newRow("offset") << "2026-03-04T07:06:07.250+02:00" << instant;
        QTest::newRow("negative offset") << "2026-03-04T00:06:07-05:00" << instant.addMSecs(-250);
        QTest::newRow("date alone") << "2026-03-04" << QDateTime();
        QTest::newRow("no zone") << "2026-03-04T05:06:07" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("words") << "next Tuesday" << QDateTime();
    }
    // Writes the same text into all three date fields, so each field is shown to follow the same
    // rule.
    void dateRule() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QJsonObject o = minimalOrder();
        o.insert(u"createdAt", text);
        o.insert(u"updatedAt", text);
        o.insert(u"estimatedDelivery", text);
        const PrintondemandOrder order = PrintondemandOrder::fromDto(dtoFrom(o), kNow);
        const QDateTime want = expected.isValid() ? expected : kNow;
        // Compares milliseconds since the epoch, so an instant parsed with an offset equals the
        // same instant held in UTC.
        QCOMPARE(order.createdAt.toMSecsSinceEpoch(), want.toMSecsSinceEpoch());
        QCOMPARE(order.updatedAt.toMSecsSinceEpoch(), want.toMSecsSinceEpoch());
        QCOMPARE(order.estimatedDelivery.toMSecsSinceEpoch(), want.toMSecsSinceEpoch());
    }

    // Status conversion never fails. Unknown text, wrong case, null or an absent key all become
    // orderGenerated.
    void statusConversion_data() {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<int>("expected");
        QTest::newRow("out for delivery") << QJsonValue("Out for Delivery") << int(PrintondemandOrderStatus::outForDelivery);
        QTest::newRow("delivered") << QJsonValue("Delivered") << int(PrintondemandOrderStatus::delivered);
        QTest::newRow("lower case") << QJsonValue("out for delivery") << int(PrintondemandOrderStatus::orderGenerated);
        QTest::newRow("other word") << QJsonValue("Lost") << int(PrintondemandOrderStatus::orderGenerated);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << int(PrintondemandOrderStatus::orderGenerated);
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << int(PrintondemandOrderStatus::orderGenerated);
    }
    void statusConversion() {
        QFETCH(QJsonValue, status);
        QFETCH(int, expected);
        QJsonObject o = minimalOrder();
        // An Undefined row is not inserted, so the key is truly absent rather than null.
        if (!status.isUndefined())
            o.insert(u"status", status);
        QCOMPARE(int(PrintondemandOrder::fromDto(dtoFrom(o), kNow).status), expected);
    }

    // Texts pass through unchanged: a price keeps its spaces and is not parsed, and an unknown
    // item type stays as given. The "unlisted" key is ignored without error.
    void textsAreCopiedUnchanged() {
        QJsonObject o = minimalOrder();
        o.insert(u"price", QStringLiteral(" 49.90 "));
        o.insert(u"shippingCharge", QStringLiteral("0"));
        o.insert(u"notes", QString());
        o.insert(u"itemType", QStringLiteral("Pet Bandana"));
        // An empty imageURL yields a productImageURL that is present but empty, so present and
        // absent stay distinct through conversion.
        o.insert(u"imageURL", QString());
        o.insert(u"productImageURL", QStringLiteral("https://ignored.example/a.png"));
        o.insert(u"unlisted", 12);
        const PrintondemandOrderDTO dto = dtoFrom(o);
        // An empty notes string decodes as a present empty value, not as absent.
        QCOMPARE(dto.notes, std::optional(QString()));
        const PrintondemandOrder order = PrintondemandOrder::fromDto(dto, kNow);
        QCOMPARE(order.price, QStringLiteral(" 49.90 "));
        QCOMPARE(order.shippingCharge, QStringLiteral("0"));
        QCOMPARE(order.itemType, QStringLiteral("Pet Bandana"));
        QVERIFY(order.productImageURL.has_value());
        QVERIFY(order.productImageURL->isEmpty());

        // The DTO takes its image from "imageURL". A key named "productImageURL" alone leaves the
        // image unset.
        QJsonObject other = minimalOrder();
        other.insert(u"productImageURL", QStringLiteral("https://ignored.example/a.png"));
        QVERIFY(!dtoFrom(other).productImageURL);
    }

    // Every row must throw. The rows cover a missing or null data key, an object where an array
    // belongs, a top-level array, a non-object element, a required key that is missing, null,
    // numeric or wrongly cased, an optional field of the wrong type, and empty or cut-short bytes.
    // A null optional field is accepted, as listAndSingleReplies shows.
    void listReplyFailures_data() {
        QTest::addColumn<QByteArray>("json");
        const QByteArray ok = R"({"id":"a","orderID":"POD-1","userName":"U"})";
        QTest::newRow("no data") << QByteArray(R"({"orders":[]})");
        QTest::newRow("null data") << QByteArray(R"({"data":null})");
        QTest::newRow("data object") << QByteArray(R"({"data":)" + ok + "}");
        QTest::newRow("reply is array") << QByteArray("[" + ok + "]");
        QTest::newRow("element not object") << QByteArray(R"({"data":[)" + ok + R"(,"x"]})");
        QTest::newRow("missing id") << QByteArray(R"({"data":[{"orderID":"POD-1","userName":"U"}]})");
        QTest::newRow("null orderID") << QByteArray(R"({"data":[{"id":"a","orderID":null,"userName":"U"}]})");
        QTest::newRow("missing userName") << QByteArray(R"({"data":[{"id":"a","orderID":"POD-1"}]})");
        QTest::newRow("numeric id") << QByteArray(R"({"data":[{"id":7,"orderID":"POD-1","userName":"U"}]})");
        QTest::newRow("numeric price, second element")
            << QByteArray(R"({"data":[)" + ok + R"(,{"id":"b","orderID":"POD-2","userName":"U","price":49.9}]})");
        QTest::newRow("boolean email") << QByteArray(R"({"data":[{"id":"a","orderID":"P","userName":"U","email":false}]})");
        QTest::newRow("wrong-case required key") << QByteArray(R"({"data":[{"ID":"a","orderID":"P","userName":"U"}]})");
        QTest::newRow("empty body") << QByteArray();
        // Taking the first 20 bytes of ok cuts the text off inside the first record.
        QTest::newRow("cut short") << QByteArray(R"({"data":[)" + ok.left(20));
    }
    void listReplyFailures() {
        QFETCH(QByteArray, json);
        // Gets the text of the JsonError that the whole-reply decode throws. It must not be empty.
        const QString whole = test::messageThrown<JsonError>([&] { decodeText<PrintondemandListResponse>(json); });
        QVERIFY(!whole.isEmpty());
        // Read one record at a time, the reply fails with the same text.
        const QString streamed = test::messageThrown<JsonError>(
            [&] { PrintondemandListResponse::visitBody(json, [](const PrintondemandOrderDTO&) {}); });
        // Decoding record by record must report the same text, even when the failure lies in a
        // later element after earlier ones were visited.
        QCOMPARE(streamed, whole);
    }

    // An empty data array decodes to no records. The extra "success" key is ignored, and a null
    // email reads as absent.
    void listAndSingleReplies() {
        QCOMPARE(decodeText<PrintondemandListResponse>(R"({"data":[]})").data.size(), 0);
        const auto list = decodeText<PrintondemandListResponse>(
            R"({"success":true,"data":[{"id":"a","orderID":"POD-1","userName":"U","price":"49.90"},)"
            R"({"id":"b","orderID":"POD-2","userName":"V","email":null}]})");
        QCOMPARE(list.data.size(), 2);
        QCOMPARE(list.data[0].price, std::optional(QStringLiteral("49.90")));
        QCOMPARE(list.data[1].orderID, QStringLiteral("POD-2"));
        QVERIFY(!list.data[1].email);

        const auto single = decodeText<PrintondemandSingleResponse>(
            R"({"data":{"id":"a","orderID":"POD-7","userName":"U","status":"Delivered"}})");
        QCOMPARE(single.data.orderID, QStringLiteral("POD-7"));
        QCOMPARE(single.data.status, std::optional(QStringLiteral("Delivered")));
        // A single reply needs data to be an object: null, an array or a missing key all throw.
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeText<PrintondemandSingleResponse>(R"({"data":null})"));
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeText<PrintondemandSingleResponse>(R"({"data":[]})"));
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeText<PrintondemandSingleResponse>(R"({"order":{}})"));
    }

    // A server error reads "Server error <code>: <message>", and code 0 is still printed. A
    // decoding error adds a fixed prefix, and a network error is its message alone. what() is the
    // UTF-8 form of the description.
    void errorDescriptions() {
        const auto server = PrintondemandAPIError::serverError(404, QStringLiteral("Order not found"));
        QCOMPARE(server.description(), QStringLiteral("Server error 404: Order not found"));
        QCOMPARE(server.kind(), PrintondemandAPIError::Kind::serverError);
        QCOMPARE(QString::fromUtf8(server.what()), server.description());
        QCOMPARE(PrintondemandAPIError::serverError(0, QStringLiteral("Could not parse upload response")).description(),
                 QStringLiteral("Server error 0: Could not parse upload response"));
        QCOMPARE(PrintondemandAPIError::invalidURL().description(), QStringLiteral("Invalid URL."));
        QCOMPARE(PrintondemandAPIError::decodingError(QStringLiteral("data: missing")).description(),
                 QStringLiteral("Failed to decode response: data: missing"));
        QCOMPARE(PrintondemandAPIError::networkError(QStringLiteral("The request timed out.")).description(),
                 QStringLiteral("The request timed out."));
        // debugDescription names the kind and lists its arguments, with the message quoted.
        QCOMPARE(server.debugDescription(), QStringLiteral("serverError(404, \"Order not found\")"));
    }

    // The sample service's list reply is exactly what the client reads: it decodes whole, every
    // status and date is read without falling back, and every item type occurs.
    void sampleListReplyDecodes() {
        // The same root builds the sample image URLs and later checks their prefix.
        const QString root = QStringLiteral("http://127.0.0.1:8080");
        const QDateTime now = kNow;
        const QJsonArray orders = sample::makeSamplePrintOnDemandOrders(now, root);
        // Two builds with the same instant and root must be equal.
        QCOMPARE(orders, sample::makeSamplePrintOnDemandOrders(now, root));  // deterministic
        const QByteArray reply = QJsonDocument(sample::makePrintOnDemandListReply(orders)).toJson();
        const auto decoded = decodeText<PrintondemandListResponse>(reply);
        QCOMPARE(decoded.data.size(), orders.size());
        QList<PrintondemandOrderDTO> visited;
        // Visiting records one by one must yield the same DTOs, in the same order, as the whole
        // decode.
        PrintondemandListResponse::visitBody(reply, [&](PrintondemandOrderDTO dto) { visited.append(std::move(dto)); });
        QCOMPARE(visited, decoded.data);
        QVERIFY(decoded.data.size() >= 24);

        QSet<PrintondemandOrderStatus> statuses;
        QSet<QString> types;
        QSet<QString> ids;
        int tracked = 0, customTexts = 0, withoutImage = 0;
        for (const PrintondemandOrderDTO& dto : decoded.data) {
            // Every status text is a known case, so conversion never falls back to orderGenerated.
            QVERIFY(dto.status && fromRaw<PrintondemandOrderStatus>(*dto.status));
            for (const auto& date : {dto.createdAt, dto.updatedAt, dto.estimatedDelivery}) {
                QVERIFY2(date && wire::parseRfc3339(*date), qPrintable(date.value_or(QStringLiteral("<none>"))));
            }
            // Converting with an instant five years ahead makes any date fallback show up as a
            // far-future date, which the bounds below would reject. Real dates lie within the last
            // eight months.
            const PrintondemandOrder order = PrintondemandOrder::fromDto(dto, now.addYears(5));
            QVERIFY(order.createdAt <= now && order.createdAt > now.addMonths(-8));
            QVERIFY(order.updatedAt >= order.createdAt && order.updatedAt <= now);
            statuses.insert(order.status);
            types.insert(order.itemType);
            ids.insert(order.id);
            // Counts item types that are not enumeration cases. At least one must occur.
            if (!fromRaw<PrintondemandItemType>(order.itemType))
                ++customTexts;
            // An order with a tracking number has moved past orderGenerated and names a courier.
            if (!order.trackingNumber.isEmpty()) {
                ++tracked;
                QVERIFY(order.status != PrintondemandOrderStatus::orderGenerated);
                QVERIFY(!order.courierName.isEmpty());
            }
            QVERIFY(wire::parseNumber(order.price) && wire::parseNumber(order.shippingCharge));
            if (order.productImageURL)
                QVERIFY(order.productImageURL->startsWith(root + QStringLiteral("/uploads/sample/")));
            else
                ++withoutImage;
        }
        // All four statuses occur among the sample orders.
        QCOMPARE(statuses.size(), 4);
        for (auto t : allCases<PrintondemandItemType>())
            QVERIFY2(types.contains(rawValue(t)), qPrintable(rawValue(t)));
        QVERIFY(customTexts >= 1);
        QVERIFY(tracked >= 4);
        QVERIFY(withoutImage >= 1);
        // Record ids are unique across the sample list.
        QCOMPARE(ids.size(), decoded.data.size());
        // A single reply built from the first order must decode to the same DTO as the first
        // element of the list.
        QCOMPARE(decodeText<PrintondemandSingleResponse>(
                     QJsonDocument(sample::makePrintOnDemandSingleReply(orders.first().toObject())).toJson())
                     .data,
                 decoded.data.first());
    }
};

// Registers TestPodRecords as the test entry point of this executable.
QUILLMOOR_GUILESS_TEST_MAIN(TestPodRecords)
}  // namespace tst_podrecords

#include "tst_podrecords.moc"
