// Catalogue item records: the wire record and the list reply, the conversion, equality and hashing
// (signed zeros, NaN, optionals), the error texts, and the sample service's item list.
#include "SampleItems.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "records/ItemAPIError.h"
#include "records/Json.h"
#include "records/QuillmoorItem.h"
#include "records/QuillmoorItemDTO.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>

namespace tst_itemrecords {

using namespace quillmoor;

namespace {

// Parses the text and decodes its root as one item. Malformed text and any key or type mismatch
// surface as JsonError, which decodingFailures relies on.
QuillmoorItemDTO decodeItem(const QByteArray& json) {
    JsonDocument doc(json);
    return QuillmoorItemDTO::decode(doc.root());
}

// Like decodeItem, but the root must be an array; a top-level object or empty text also throws
// JsonError.
QList<QuillmoorItemDTO> decodeList(const QByteArray& json) {
    JsonDocument doc(json);
    return QuillmoorItemDTO::decodeList(doc.root());
}

// Every optional field is present and the discount is a plain 0.0, so each equality row can flip a
// sign, drop one optional or change one field against this base.
QuillmoorItem sampleItem() {
    QuillmoorItem item;
    item.id = 42;
    item.name = QStringLiteral("Moonlit Garden Background");
    item.price = 19.0;
    item.discount = 0.0;
    item.fileURL = QStringLiteral("https://shop.example/f.png");
    item.imgURL = QStringLiteral("https://shop.example/i.png");
    item.itemImageID = 9042;
    return item;
}

}  // namespace

class TestItemRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // initTestCase runs once before all test functions, so en_US applies throughout this class.
    void initTestCase() { test::useEnglishUSLocale(); }

    // Covers every key the decoder reads. The optional keys need the exact spellings item_ID, Url
    // and Img_Url, the integer price 30 decodes as 30.0, and the unknown "extra" array is ignored
    // rather than rejected.
    void allKeysDecodeAndConvert() {
        const QuillmoorItemDTO dto = decodeItem(
            R"({"id":42,"name":"Fox Line Art","price":30,"discount":12.5,"item_ID":7,)"
            R"("Url":"uploads/f.png","Img_Url":"uploads/i.png","extra":[1,2]})");
        QCOMPARE(dto.id, 42);
        QCOMPARE(dto.name, QStringLiteral("Fox Line Art"));
        QCOMPARE(dto.price, 30.0);
        QCOMPARE(dto.discount, 12.5);
        QCOMPARE(dto.itemImageID, std::optional<qint64>(7));
        QCOMPARE(dto.fileURL, std::optional(QStringLiteral("uploads/f.png")));
        QCOMPARE(dto.imgURL, std::optional(QStringLiteral("uploads/i.png")));

        // toItem carries each field over unchanged, the three optionals included.
        const QuillmoorItem item = dto.toItem();
        QCOMPARE(item.id, dto.id);
        QCOMPARE(item.name, dto.name);
        QCOMPARE(item.price, dto.price);
        QCOMPARE(item.discount, dto.discount);
        QCOMPARE(item.fileURL, dto.fileURL);
        QCOMPARE(item.imgURL, dto.imgURL);
        QCOMPARE(item.itemImageID, dto.itemImageID);
    }

    void optionalKeys_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fileURLPresent");
        QTest::addColumn<QString>("fileURL");
        // A missing key, an explicit null and a key in other letter case all leave the optional
        // empty; only an empty text survives, as a present empty string.
        QTest::newRow("missing") << QByteArray(R"({"id":1,"name":"A","price":1,"discount":0})") << false << "";
        QTest::newRow("null")
            << QByteArray(R"({"id":1,"name":"A","price":1,"discount":0,"item_ID":null,"Url":null,"Img_Url":null})")
            << false << "";
        QTest::newRow("other case")
            << QByteArray(R"({"id":1,"name":"A","price":1,"discount":0,"item_id":3,"url":"u","img_url":"i"})")
            << false << "";
        QTest::newRow("empty text") << QByteArray(R"({"id":1,"name":"A","price":1,"discount":0,"Url":""})")
                                    << true << "";
    }
    void optionalKeys() {
        QFETCH(QByteArray, json);
        QFETCH(bool, fileURLPresent);
        QFETCH(QString, fileURL);
        const QuillmoorItemDTO dto = decodeItem(json);
        QCOMPARE(dto.fileURL.has_value(), fileURLPresent);
        if (fileURLPresent)
            QCOMPARE(*dto.fileURL, fileURL);
        // No row supplies Img_Url or item_ID with a value under its exact spelling, so both stay
        // empty in every row, before and after toItem.
        QVERIFY(!dto.imgURL);
        QVERIFY(!dto.itemImageID);
        const QuillmoorItem item = dto.toItem();
        QCOMPARE(item.fileURL, dto.fileURL);
        QVERIFY(!item.imgURL && !item.itemImageID);
    }

    // Each required field (id, name, price, discount) must be present, non-null, exactly cased and
    // of the right JSON type. Text is never coerced to a number, and id must be integral. An
    // optional field may be absent or null, but when it is present its type is checked too.
    void decodingFailures_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("missing id") << QByteArray(R"({"name":"A","price":1,"discount":0})");
        QTest::newRow("null name") << QByteArray(R"({"id":1,"name":null,"price":1,"discount":0})");
        QTest::newRow("price as text") << QByteArray(R"({"id":1,"name":"A","price":"30","discount":0})");
        QTest::newRow("missing discount") << QByteArray(R"({"id":1,"name":"A","price":1})");
        QTest::newRow("null discount") << QByteArray(R"({"id":1,"name":"A","price":1,"discount":null})");
        QTest::newRow("fractional id") << QByteArray(R"({"id":1.5,"name":"A","price":1,"discount":0})");
        QTest::newRow("id as text") << QByteArray(R"({"id":"1","name":"A","price":1,"discount":0})");
        QTest::newRow("name as number") << QByteArray(R"({"id":1,"name":5,"price":1,"discount":0})");
        QTest::newRow("required key in other case") << QByteArray(R"({"id":1,"Name":"A","price":1,"discount":0})");
        QTest::newRow("item_ID as text") << QByteArray(R"({"id":1,"name":"A","price":1,"discount":0,"item_ID":"7"})");
        QTest::newRow("Url as number") << QByteArray(R"({"id":1,"name":"A","price":1,"discount":0,"Url":3})");
        QTest::newRow("Img_Url as boolean") << QByteArray(R"({"id":1,"name":"A","price":1,"discount":0,"Img_Url":true})");
        QTest::newRow("not an object") << QByteArray(R"([1])");
    }
    void decodingFailures() {
        QFETCH(QByteArray, json);
        // The bad object follows a valid one in the list case, so the error from the second
        // element still fails the whole decode.
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeItem(json));
        // One bad element fails the whole list.
        QVERIFY_THROWS_EXCEPTION(JsonError,
                                 decodeList("[" R"({"id":9,"name":"ok","price":2.5,"discount":0},)" + json + "]"));
    }

    void listReply() {
        // An empty array is a valid reply and decodes to an empty list.
        QCOMPARE(decodeList("[]").size(), 0);
        const auto items = decodeList(R"([{"id":3,"name":"C","price":1,"discount":0},)"
                                      R"({"id":1,"name":"A","price":2.25,"discount":10}])");
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].id, 3);  // the service's order
        QCOMPARE(items[1].price, 2.25);
        // The list reply must be a bare array; an object wrapping the array, or empty text, is a
        // decoding failure.
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeList(R"({"items":[]})"));
        QVERIFY_THROWS_EXCEPTION(JsonError, decodeList(""));
    }

    void equalityAndHash_data() {
        QTest::addColumn<QuillmoorItem>("a");
        QTest::addColumn<QuillmoorItem>("b");
        QTest::addColumn<bool>("equal");
        const QuillmoorItem base = sampleItem();
        // Copies the base item and applies one change, so each row differs from sampleItem in a
        // single field.
        auto with = [&](auto change) {
            QuillmoorItem item = base;
            change(item);
            return item;
        };
        QTest::newRow("same") << base << base << true;
        // 0.0 and -0.0 compare equal, so the hash check below also requires them to hash alike.
        QTest::newRow("discount 0.0 vs -0.0") << base << with([](QuillmoorItem& i) { i.discount = -0.0; }) << true;
        QTest::newRow("price 0.0 vs -0.0") << with([](QuillmoorItem& i) { i.price = 0.0; })
                                           << with([](QuillmoorItem& i) { i.price = -0.0; }) << true;
        QTest::newRow("item image id") << base << with([](QuillmoorItem& i) { i.itemImageID = 9043; }) << false;
        QTest::newRow("item image id absent") << base << with([](QuillmoorItem& i) { i.itemImageID.reset(); }) << false;
        QTest::newRow("both image ids absent") << with([](QuillmoorItem& i) { i.itemImageID.reset(); })
                                               << with([](QuillmoorItem& i) { i.itemImageID.reset(); }) << true;
        // An empty string and an absent optional are unequal, and so are two items whose file and
        // image addresses are swapped.
        QTest::newRow("file url empty vs absent") << with([](QuillmoorItem& i) { i.fileURL = QString(); })
                                                  << with([](QuillmoorItem& i) { i.fileURL.reset(); }) << false;
        QTest::newRow("image url swapped with file url")
            << base << with([](QuillmoorItem& i) { std::swap(i.fileURL, i.imgURL); }) << false;
        // Names compare case-sensitively, and prices exactly: 19.000001 differs from 19.0 with no
        // tolerance.
        QTest::newRow("name case") << base << with([](QuillmoorItem& i) { i.name = i.name.toLower(); }) << false;
        QTest::newRow("id") << base << with([](QuillmoorItem& i) { i.id = 43; }) << false;
        QTest::newRow("price") << base << with([](QuillmoorItem& i) { i.price = 19.000001; }) << false;
        // NaN never equals NaN, so two items with NaN prices are unequal to each other, and no
        // hash check runs for this row.
        QTest::newRow("NaN price") << with([](QuillmoorItem& i) { i.price = std::numeric_limits<double>::quiet_NaN(); })
                                   << with([](QuillmoorItem& i) { i.price = std::numeric_limits<double>::quiet_NaN(); })
                                   << false;
    }
    void equalityAndHash() {
        QFETCH(QuillmoorItem, a);
        QFETCH(QuillmoorItem, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
        QCOMPARE(a != b, !equal);
        // Equal items must hash alike under the default seed and under the seed 99. Unequal items
        // may share a hash, so nothing is checked for them.
        if (equal) {
            QCOMPARE(qHash(a), qHash(b));
            QCOMPARE(qHash(a, 99), qHash(b, 99));
        }
    }

    void hashSetKeepsOneOfEqualItems() {
        QuillmoorItem positive = sampleItem();
        QuillmoorItem negative = positive;
        negative.discount = -0.0;
        negative.price = 19.0;
        // QSet deduplicates through qHash and ==, so a set of size 1 shows that the -0.0 discount
        // hashes like 0.0.
        const QSet<QuillmoorItem> set{positive, negative};
        QCOMPARE(set.size(), 1);
        // Absent and present-but-empty optionals must not collide by construction.
        QuillmoorItem absent = positive, empty = positive;
        absent.fileURL.reset();
        empty.fileURL = QString();
        QVERIFY(qHash(absent) != qHash(empty));
    }

    void errorDescriptions() {
        // Server errors read "Server error <status>: <message>", and the status is printed as
        // given, 0 included.
        QCOMPARE(ItemAPIError::serverError(404, QStringLiteral("Item not found")).description(),
                 QStringLiteral("Server error 404: Item not found"));
        QCOMPARE(ItemAPIError::serverError(0, QStringLiteral("Expected 2 file paths in upload response")).description(),
                 QStringLiteral("Server error 0: Expected 2 file paths in upload response"));
        QCOMPARE(ItemAPIError::invalidURL().description(), QStringLiteral("Invalid URL."));
        // A decoding error prefixes the decoder's own path text with "Decode failed: ".
        QCOMPARE(ItemAPIError::decodingError(QStringLiteral("[0]: id: missing")).description(),
                 QStringLiteral("Decode failed: [0]: id: missing"));
        // A network error shows its text alone and keeps the numeric code separately in
        // underlyingCode. what() yields that same text in UTF-8.
        const auto timeout = ItemAPIError::networkError(QStringLiteral("Operation canceled"), 5);
        QCOMPARE(timeout.description(), QStringLiteral("Operation canceled"));
        QCOMPARE(timeout.underlyingCode(), 5);
        QCOMPARE(timeout.kind(), ItemAPIError::Kind::networkError);
        QCOMPARE(QString::fromUtf8(timeout.what()), timeout.description());
    }

    void sampleListReplyDecodes() {
        // The sample items build their addresses from this root, and the loop below requires file
        // and image addresses under root/uploads/sample/.
        const QString root = QStringLiteral("http://127.0.0.1:8080");
        const QJsonArray items = sample::makeSampleItems(root);
        // Two builds from the same root must give equal arrays, so the sample data must be
        // reproducible.
        QCOMPARE(items, sample::makeSampleItems(root));
        const auto decoded = decodeList(QJsonDocument(sample::makeItemListReply(items)).toJson());
        QCOMPARE(decoded.size(), items.size());
        // Besides checking each item's ranges, the counters require the sample to cover every
        // variant: a missing file URL, exactly one empty file URL, a missing image id, a whole
        // price and a discount.
        QVERIFY(decoded.size() >= 12);
        QSet<qint64> ids;
        int noFile = 0, emptyFile = 0, noImageId = 0, wholePrices = 0, discounted = 0;
        for (const QuillmoorItemDTO& dto : decoded) {
            ids.insert(dto.id);
            QVERIFY(!dto.name.isEmpty());
            QVERIFY(std::isfinite(dto.price) && dto.price >= 0);
            QVERIFY(dto.discount >= 0 && dto.discount < 100);
            if (!dto.fileURL)
                ++noFile;
            else if (dto.fileURL->isEmpty())
                ++emptyFile;
            else
                QVERIFY(dto.fileURL->startsWith(root + QStringLiteral("/uploads/sample/")));
            if (dto.imgURL)
                QVERIFY(dto.imgURL->startsWith(root + QStringLiteral("/uploads/sample/")) &&
                        dto.imgURL->endsWith(QStringLiteral(".png")));
            noImageId += dto.itemImageID ? 0 : 1;
            // A whole price equals its own truncation: 19.0 counts here and 2.25 does not.
            wholePrices += dto.price == std::trunc(dto.price) ? 1 : 0;
            discounted += dto.discount > 0 ? 1 : 0;
        }
        // Inserting into a set and comparing sizes proves that no id repeats.
        QCOMPARE(ids.size(), decoded.size());
        QVERIFY(noFile >= 1 && emptyFile == 1 && noImageId >= 1 && wholePrices >= 1 && discounted >= 1);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestItemRecords)
}  // namespace tst_itemrecords

#include "tst_itemrecords.moc"
