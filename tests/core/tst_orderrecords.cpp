// Portrait order records: enumerations, the in-memory model, the wire records and their decoding,
// the item conversion, and the sample service's order list.

#include "SampleOrders.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "records/ApiOrder.h"
#include "records/Json.h"
#include "records/Order.h"
#include "records/OrderEnums.h"
#include "records/OrderItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace tst_orderrecords {

using namespace quillmoor;

namespace {

// ---- building wire JSON ----

QJsonObject wireItem() {
    // Carries every key the decoder requires of an item, and none of the optional ones (status,
    // artist_id, end_date, item_urls). With price 120 and fee 20.5, the item total used later is
    // 140.5.
    return QJsonObject{
        {"name", "Pet Portrait"},
        {"urls", QJsonObject{{"petimg1", "https://img.example/p1.jpg"}, {"petimg2", ""}}},
        {"price", 120},
        {"petname", "Biscuit"},
        {"user_ID", 42},
        {"art_style", "Watercolor"},
        {"pet_quantity", 1},
        {"additional_fee", 20.5},
        {"background_style", "Solid Color"},
        {"artist_additional_notes", "white patch"},
        {"background_additional_notes", ""},
    };
}

// Carries exactly the order keys that decodingFailures removes one by one. Every optional order
// key is left out.
QJsonObject wireOrder() {
    return QJsonObject{
        {"ID", 7},
        {"Order_ID", "A17"},
        {"items", QJsonArray{wireItem()}},
        {"User_ID", 42},
        {"Artist_ID", 3},
        {"Status", "Active"},
    };
}

// Wraps a single order, by default wireOrder(), in the reply's "Orders" array.
QJsonObject wireReply(const QJsonObject& order = wireOrder()) { return QJsonObject{{"Orders", QJsonArray{order}}}; }

QByteArray bytes(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// Replaces (or, with an undefined value, removes) `key` in the object reached by `path`.
QJsonValue mutated(const QJsonValue& node, const QStringList& path, const QString& key, const QJsonValue& value) {
    if (path.isEmpty()) {
        QJsonObject o = node.toObject();
        if (value.isUndefined())
            o.remove(key);
        else
            o.insert(key, value);
        return o;
    }
    const QString head = path.first();
    const QStringList rest = path.mid(1);
    // The node's own type decides how the segment is used. The same text "0" indexes an array but
    // would be a key in an object.
    if (node.isArray()) {
        QJsonArray a = node.toArray();
        const int index = head.toInt();
        a[index] = mutated(a[index], rest, key, value);
        return a;
    }
    QJsonObject o = node.toObject();
    o.insert(head, mutated(o.value(head), rest, key, value));
    return o;
}

// Runs the reply through the strict whole-body decoder. Any decoding failure is thrown as
// JsonError.
OrderListResponse decodeReply(const QJsonObject& reply) { return OrderListResponse::fromJson(bytes(reply)); }

// Puts `item` into the default order and decodes the reply. The item therefore reaches the
// conversion tests only after passing through the real decoder.
APIOrderItem apiItem(const QJsonObject& item) {
    QJsonObject order = wireOrder();
    order.insert("items", QJsonArray{item});
    return decodeReply(wireReply(order)).orders.first().items.first();
}

// Builds a list of (image, file) link pairs. The list is always returned as present, even when no
// pairs are given, so an empty call means "present but empty" rather than absent.
std::optional<QList<APIItemURL>> links(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    QList<APIItemURL> list;
    for (const auto& [img, file] : pairs)
        list.append(APIItemURL{QString::fromUtf8(img), QString::fromUtf8(file)});
    return list;
}

// Sets only the fields the totals and notifications depend on, plus an item ID and the current
// time.
OrderItemPtr makeItem(double price, double fees) {
    OrderItem::Fields f;
    f.itemID = QStringLiteral("A17-ITM-1");
    f.price = price;
    f.copyrightFees = fees;
    f.createdAt = QDateTime::currentDateTimeUtc();
    return std::make_shared<OrderItem>(std::move(f));
}

// Handing items to an Order links each item back to it, as orderTotalFollowsItems checks.
OrderPtr makeOrder(QList<OrderItemPtr> items) {
    Order::Fields f;
    f.orderID = QStringLiteral("A17");
    f.customerName = QStringLiteral("Customer #42");
    f.items = std::move(items);
    return std::make_shared<Order>(std::move(f));
}

}  // namespace

}  // namespace tst_orderrecords
// The metatype declaration must stand at global scope. The namespace is closed and reopened around
// it so that std::optional<QString> can be used as a QTest data column.
Q_DECLARE_METATYPE(std::optional<QString>)
namespace tst_orderrecords {

// Tests of the order enumerations, the in-memory records, wire decoding, item conversion and the
// sample service's orders.
class TestOrderRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Keeps locale-dependent text in one form on every machine.
    void initTestCase() { test::useEnglishUSLocale(); }

    // ---- enumerations ----

    void rawValuesAndCases() {
        // The order of allCases is fixed and checked as written. Order statuses are capitalised
        // while item statuses are lower case.
        QStringList texts;
        for (auto s : allCases<OrderStatus>())
            texts << rawValue(s);
        QCOMPARE(texts, (QStringList{"Active", "Ongoing", "Completed", "Cancelled"}));
        texts.clear();
        for (auto s : allCases<ItemStatus>())
            texts << rawValue(s);
        QCOMPARE(texts, (QStringList{"pending", "active", "ongoing", "completed", "cancelled"}));
        texts.clear();
        for (auto s : allCases<ArtStyle>())
            texts << rawValue(s);
        QCOMPARE(texts,
                 (QStringList{"Realistic", "Watercolor", "Cartoon", "Oil Painting", "Sketch", "Anime", "Custom"}));
        texts.clear();
        for (auto s : allCases<BackgroundStyle>())
            texts << rawValue(s);
        QCOMPARE(texts, (QStringList{"Pre-made", "Custom", "Transparent", "Gradient", "Solid Color"}));
        texts.clear();
        for (auto s : allCases<OrderImageKey>())
            texts << rawValue(s);
        QCOMPARE(texts, (QStringList{"petimg1", "petimg2", "petimg3", "petimg4", "custombackgroundimg"}));

        // Every raw value reads back as its case.
        for (auto s : allCases<OrderStatus>())
            QCOMPARE(fromRaw<OrderStatus>(rawValue(s)), s);
        for (auto s : allCases<ItemStatus>())
            QCOMPARE(fromRaw<ItemStatus>(rawValue(s)), s);
        for (auto s : allCases<ArtStyle>())
            QCOMPARE(fromRaw<ArtStyle>(rawValue(s)), s);
        for (auto s : allCases<BackgroundStyle>())
            QCOMPARE(fromRaw<BackgroundStyle>(rawValue(s)), s);
        for (auto s : allCases<OrderImageKey>())
            QCOMPARE(fromRaw<OrderImageKey>(rawValue(s)), s);
    }

    // fromRaw matches the raw text exactly. Case, surrounding blanks and the "Canceled" spelling
    // all fail, and so does the empty string.
    void fromRawIsExact() {
        QCOMPARE(fromRaw<OrderStatus>(u"active"), std::nullopt);
        QCOMPARE(fromRaw<OrderStatus>(u"Active"), OrderStatus::active);
        QCOMPARE(fromRaw<OrderStatus>(u" Active"), std::nullopt);
        QCOMPARE(fromRaw<OrderStatus>(u"Canceled"), std::nullopt);
        QCOMPARE(fromRaw<ItemStatus>(u"Completed"), std::nullopt);
        QCOMPARE(fromRaw<ItemStatus>(u"completed"), ItemStatus::completed);
        QCOMPARE(fromRaw<ItemStatus>(u"completed "), std::nullopt);
        QCOMPARE(fromRaw<ItemStatus>(u""), std::nullopt);
        QCOMPARE(fromRaw<BackgroundStyle>(u"Solid Color"), BackgroundStyle::solid);
        QCOMPARE(fromRaw<BackgroundStyle>(u"Solid"), std::nullopt);
        QCOMPARE(fromRaw<BackgroundStyle>(u"pre-made"), std::nullopt);
        QCOMPARE(fromRaw<ArtStyle>(u"Oil Painting"), ArtStyle::oilPainting);
        QCOMPARE(fromRaw<ArtStyle>(u"watercolor"), std::nullopt);
        QCOMPARE(fromRaw<OrderImageKey>(u"petImg1"), std::nullopt);
    }

    // Of the five item statuses, only completed and cancelled count as terminal.
    void terminalStatuses() {
        QList<ItemStatus> terminal;
        for (auto s : allCases<ItemStatus>())
            if (isTerminal(s))
                terminal << s;
        QCOMPARE(terminal, (QList<ItemStatus>{ItemStatus::completed, ItemStatus::cancelled}));
    }

    // ---- model ----

    // Each row: the items as (price, copyright fee) pairs; the first item's total and the order's.
    void totals_data() {
        QTest::addColumn<QList<QPointF>>("items");
        QTest::addColumn<double>("firstItemTotal");
        QTest::addColumn<double>("orderTotal");
        QTest::newRow("no items") << QList<QPointF>{} << 0.0 << 0.0;
        QTest::newRow("120 + 20") << QList<QPointF>{{120, 20}} << 140.0 << 140.0;
        QTest::newRow("120 + 20 and 99 + 0") << QList<QPointF>{{120, 20}, {99, 0}} << 140.0 << 239.0;
        // The sum is written as an expression, so the expected value is the floating-point result
        // of 0.1 + 0.2 rather than the literal 0.3.
        QTest::newRow("fractions summed in order") << QList<QPointF>{{0.1, 0.2}} << 0.1 + 0.2 << 0.1 + 0.2;
        // A fee counts even when the price is zero. The order total is 35.5 + 10 = 45.5.
        QTest::newRow("fee only") << QList<QPointF>{{0, 35.5}, {10, 0}} << 35.5 << 45.5;
    }
    void totals() {
        QFETCH(QList<QPointF>, items);
        QFETCH(double, firstItemTotal);
        QFETCH(double, orderTotal);
        QList<OrderItemPtr> list;
        for (const QPointF& pf : items)
            list.append(makeItem(pf.x(), pf.y()));
        // A list with no items has no first item to check; only the order total of 0 is compared.
        if (!list.isEmpty())
            QCOMPARE(list.first()->totalPrice(), firstItemTotal);
        QCOMPARE(makeOrder(list)->totalPrice(), orderTotal);
    }

    // Setters notify on every assignment, including a value equal to the current one. Status emits
    // twice (same value, then ongoing), artist once, and the total twice: setPrice(120) with an
    // unchanged price and setCopyrightFees(30), which gives 150.
    void everyAssignmentNotifies() {
        const auto item = makeItem(120, 20);
        QSignalSpy status(item.get(), &OrderItem::statusChanged);
        QSignalSpy artist(item.get(), &OrderItem::artistIDChanged);
        QSignalSpy artwork(item.get(), &OrderItem::artworkImgURLChanged);
        QSignalSpy total(item.get(), &OrderItem::totalPriceChanged);
        item->setStatus(item->status());  // same value: still a notice
        item->setStatus(ItemStatus::ongoing);
        item->setArtistID(item->artistID());
        item->setArtworkImgURL(QStringLiteral("https://img.example/art.jpg"));
        item->setPrice(120);
        item->setCopyrightFees(30);
        QCOMPARE(status.count(), 2);
        QCOMPARE(artist.count(), 1);
        QCOMPARE(artwork.count(), 1);
        QCOMPARE(total.count(), 2);
        QCOMPARE(item->totalPrice(), 150.0);

        // Through the property system too (what bindings use).
        QSignalSpy name(item.get(), &OrderItem::petNameChanged);
        // setProperty returns true because the property exists and accepted the value. The second,
        // identical assignment still notifies, so the spy counts 2.
        QVERIFY(item->setProperty("petName", QStringLiteral("Mochi")));
        QVERIFY(item->setProperty("petName", QStringLiteral("Mochi")));
        QCOMPARE(name.count(), 2);
        QCOMPARE(item->property("status").value<ItemStatus>(), ItemStatus::ongoing);

        const auto order = makeOrder({});
        QSignalSpy orderStatus(order.get(), &Order::statusChanged);
        order->setStatus(order->status());
        // Order follows the same rule: assigning the unchanged status emits once.
        QCOMPARE(orderStatus.count(), 1);
    }

    // Checks that an order's total tracks the prices of the items it currently holds, and only
    // those items.
    void orderTotalFollowsItems() {
        const auto a = makeItem(120, 20);
        const auto b = makeItem(99, 0);
        const auto order = makeOrder({a});
        // Building the order already set the item's back-link.
        QCOMPARE(a->order(), order.get());
        QSignalSpy total(order.get(), &Order::totalPriceChanged);
        QSignalSpy items(order.get(), &Order::itemsChanged);

        // The order total becomes 120 + 25 = 145, and the change emits on the order, not only on
        // the item.
        a->setCopyrightFees(25);  // an item's fee changes the order's total
        QCOMPARE(total.count(), 1);
        QCOMPARE(order->totalPrice(), 145.0);

        // Replacing the items emits itemsChanged once and a total change, and the total is now b's
        // 99.
        order->setItems({b});
        QCOMPARE(items.count(), 1);
        QCOMPARE(total.count(), 2);
        QCOMPARE(order->totalPrice(), 99.0);
        QCOMPARE(b->order(), order.get());
        QCOMPARE(a->order(), nullptr);  // left the list

        // `a` has left the list, so its price change must not emit on the order.
        a->setPrice(500);  // no longer part of the order
        QCOMPARE(total.count(), 2);
        // `b` is in the list, so its new price of 100 emits and becomes the order's total.
        b->setPrice(100);
        QCOMPARE(total.count(), 3);
        QCOMPARE(order->totalPrice(), 100.0);
    }

    void itemsAreSharedByReference() {
        const auto a = makeItem(10, 0);
        auto order = makeOrder({a});
        OrderItemPtr held = order->items().first();
        held->setStatus(ItemStatus::completed);
        QCOMPARE(a->status(), ItemStatus::completed);
        QVERIFY(held == a);
        // Records compare by pointer, so two items with equal fields are still different records.
        QVERIFY(makeItem(10, 0) != makeItem(10, 0));  // equal fields, different records
        QVERIFY(a->id() != makeItem(10, 0)->id());
        // The back-link does not keep the order alive.
        std::weak_ptr<Order> weak = order;
        // Dropping the only owner destroys the order. This shows the item's back-link does not own
        // it, and the link then reads as null.
        order.reset();
        QVERIFY(weak.expired());
        QCOMPARE(a->order(), nullptr);
    }

    // Rows give the text stored in the petimg3 slot and the URL expected back, where an empty
    // expectation means no URL is given.
    void imageUrl_data() {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("expected");  // empty: no URL
        QTest::newRow("absent") << std::optional<QString>() << QString();
        QTest::newRow("empty") << std::optional<QString>(QString()) << QString();
        QTest::newRow("valid") << std::optional<QString>("https://img.example/pets/p3.jpg")
                               << "https://img.example/pets/p3.jpg";
        QTest::newRow("with query") << std::optional<QString>("https://img.example/p3.jpg?size=large&v=2")
                                    << "https://img.example/p3.jpg?size=large&v=2";
        // A blank inside the text is rejected rather than percent-encoded, so the stored text
        // yields no URL.
        QTest::newRow("blank inside") << std::optional<QString>("https://img.example/my pet.jpg") << QString();
        QTest::newRow("blank only") << std::optional<QString>(" ") << QString();
        QTest::newRow("broken escape") << std::optional<QString>("https://img.example/%zz.jpg") << QString();
        QTest::newRow("unclosed IPv6 host") << std::optional<QString>("http://[::1/p.jpg") << QString();
        QTest::newRow("bad port") << std::optional<QString>("http://img.example:port/p.jpg") << QString();
    }

    // The slot takes an optional text, so both "absent" and "empty" rows can be stored as they
    // are.
    void imageUrl() {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, expected);
        const auto item = makeItem(1, 0);
        item->setPetimg3(text);
        const auto url = item->imageUrl(OrderImageKey::petImg3);
        if (expected.isEmpty()) {
            // If a URL comes back when none was expected, the failure message shows it.
            QVERIFY2(!url, qPrintable(url ? url->toString() : QString()));
        } else {
            QVERIFY(url);
            QCOMPARE(url->toString(), expected);
        }
    }

    // Fills all five slots with distinct file names, so a key that reads the wrong slot shows up
    // in the name list.
    void imageUrlSelectsItsSlot() {
        const auto item = makeItem(1, 0);
        item->setPetimg1(QStringLiteral("https://img.example/1.jpg"));
        item->setPetimg2(QStringLiteral("https://img.example/2.jpg"));
        item->setPetimg3(QStringLiteral("https://img.example/3.jpg"));
        item->setPetimg4(QStringLiteral("https://img.example/4.jpg"));
        item->setCustombackgroundimg(QStringLiteral("https://img.example/bg.jpg"));
        QStringList got;
        for (auto key : allCases<OrderImageKey>())
            got << item->imageUrl(key).value_or(QUrl()).fileName();
        QCOMPARE(got, (QStringList{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "bg.jpg"}));
    }

    // ---- decoding ----

    void decodesFullOrder() {
        // The first item carries every optional key plus an unknown key, "unlisted", which the
        // decoder must skip. The second item is bare, so absent optional keys are checked as well.
        QJsonObject item = wireItem();
        item.insert("item_urls", QJsonArray{QJsonObject{{"img_url", "https://a/i.jpg"}, {"file_url", "https://a/f.png"}}});
        item.insert("status", "ongoing");
        item.insert("artist_id", 9);
        item.insert("end_date", "2024-06-01T10:00:00Z");
        item.insert("unlisted", QJsonObject{{"x", 1}});
        QJsonObject order = wireOrder();
        order.insert("items", QJsonArray{item, wireItem()});
        order.insert("start_date", "2024-05-01T10:20:30.123Z");
        // 10:20:30 at +02:00 is 08:20:30 UTC. Comparing milliseconds makes the check independent
        // of the zone spec the decoder keeps.
        order.insert("end_date", "2024-05-01T10:20:30+02:00");
        order.insert("item_urls", QJsonArray{QJsonObject{{"img_url", ""}, {"file_url", "f"}}});
        order.insert("payment_intent", "pi_1");
        // A key the order record does not decode; the name of the stored text marks it as ignored.
        order.insert("Customer_Email", "ignored@example.com");

        const OrderListResponse r = decodeReply(wireReply(order));
        QCOMPARE(r.orders.size(), 1);
        const APIOrder& o = r.orders.first();
        QCOMPARE(o.id, 7);
        QCOMPARE(o.orderID, QStringLiteral("A17"));
        QCOMPARE(o.userID, 42);
        QCOMPARE(o.artistID, 3);
        QCOMPARE(o.status, QStringLiteral("Active"));
        QCOMPARE(o.paymentIntent, QStringLiteral("pi_1"));
        QCOMPARE(o.startDate->toMSecsSinceEpoch(),
                 QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30, 123), Qt::UTC).toMSecsSinceEpoch());
        QCOMPARE(o.endDate->toMSecsSinceEpoch(),
                 QDateTime(QDate(2024, 5, 1), QTime(8, 20, 30), Qt::UTC).toMSecsSinceEpoch());
        QCOMPARE(o.itemURLs, (QList<APIItemURL>{{"", "f"}}));
        QCOMPARE(o.items.size(), 2);
        const APIOrderItem& i = o.items.first();
        QCOMPARE(i.name, QStringLiteral("Pet Portrait"));
        QCOMPARE(i.price, 120.0);
        QCOMPARE(i.additionalFee, 20.5);
        QCOMPARE(i.petName, QStringLiteral("Biscuit"));
        QCOMPARE(i.userID, 42);
        QCOMPARE(i.petQuantity, 1);
        QCOMPARE(i.artStyle, QStringLiteral("Watercolor"));
        QCOMPARE(i.backgroundStyle, QStringLiteral("Solid Color"));
        QCOMPARE(i.artistAdditionalNotes, QStringLiteral("white patch"));
        QCOMPARE(i.backgroundAdditionalNotes, QString(""));
        QCOMPARE(i.status, QStringLiteral("ongoing"));
        QCOMPARE(i.artistID, 9);
        // The wire item keeps its end date as text; only the conversion to OrderItem reads a date
        // from it.
        QCOMPARE(i.endDate, QStringLiteral("2024-06-01T10:00:00Z"));  // kept as text
        QCOMPARE(i.itemURLs, (QList<APIItemURL>{{"https://a/i.jpg", "https://a/f.png"}}));
        QCOMPARE(i.urls.petImg1, QStringLiteral("https://img.example/p1.jpg"));
        QCOMPARE(i.urls.petImg2, QString(""));  // empty stays empty on the wire record
        QCOMPARE(i.urls.petImg3, std::nullopt);
        const APIOrderItem& bare = o.items.last();
        QCOMPARE(bare.status, std::nullopt);
        QCOMPARE(bare.artistID, std::nullopt);
        QCOMPARE(bare.itemURLs, std::nullopt);
        QCOMPARE(bare.endDate, std::nullopt);
    }

    // Checks that an empty order list decodes, and that optional keys decode as absent whether
    // they are left out or sent as null.
    void emptyListAndOptionalKeys() {
        QCOMPARE(decodeReply(QJsonObject{{"Orders", QJsonArray{}}}).orders.size(), 0);

        // Optional keys absent or null give absent values.
        QJsonObject withNulls = wireOrder();
        for (const char* key : {"start_date", "end_date", "item_urls", "payment_intent"})
            withNulls.insert(key, QJsonValue::Null);
        QJsonObject item = wireItem();
        for (const char* key : {"item_urls", "status", "artist_id", "end_date"})
            item.insert(key, QJsonValue::Null);
        // Replacing urls leaves only a null petimg1, so petimg2 is absent here, not empty.
        item.insert("urls", QJsonObject{{"petimg1", QJsonValue::Null}});
        withNulls.insert("items", QJsonArray{item});
        // The same checks run on an order without the optional keys and on one where they are
        // null, and both must give absent values.
        for (const QJsonObject& order : {wireOrder(), withNulls}) {
            const APIOrder o = decodeReply(wireReply(order)).orders.first();
            QVERIFY(!o.startDate && !o.endDate && !o.itemURLs && !o.paymentIntent);
            const APIOrderItem& i = o.items.first();
            QVERIFY(!i.itemURLs && !i.artistID);
        }
        const APIOrderItem i = decodeReply(wireReply(withNulls)).orders.first().items.first();
        QVERIFY(!i.status && !i.endDate && !i.urls.petImg1 && !i.urls.petImg2);
    }

    // Each row names a path to an object, a key in it, and the value to put there. An undefined
    // value removes the key, through mutated().
    void decodingFailures_data() {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");  // undefined: remove the key
        const QJsonValue remove(QJsonValue::Undefined);
        const QStringList top{"Orders", "0"};
        const QStringList item{"Orders", "0", "items", "0"};

        // An empty path edits the reply's top object itself.
        QTest::newRow("no Orders") << QStringList() << "Orders" << remove;
        QTest::newRow("Orders null") << QStringList() << "Orders" << QJsonValue(QJsonValue::Null);
        QTest::newRow("Orders an object") << QStringList() << "Orders" << QJsonValue(QJsonObject());
        QTest::newRow("order not an object") << QStringList{"Orders"} << "0" << QJsonValue(5);
        // Every required order key fails both when removed and when null, e.g. "order without ID"
        // and "order ID null".
        for (const char* key : {"ID", "Order_ID", "items", "User_ID", "Artist_ID", "Status"}) {
            QTest::addRow("order without %s", key) << top << key << remove;
            QTest::addRow("order %s null", key) << top << key << QJsonValue(QJsonValue::Null);
        }
        QTest::newRow("ID as text") << top << "ID" << QJsonValue("7");
        // An integer key given a fractional number, 7.5, must fail rather than be cut to 7.
        QTest::newRow("ID fractional") << top << "ID" << QJsonValue(7.5);
        QTest::newRow("Order_ID as number") << top << "Order_ID" << QJsonValue(17);
        QTest::newRow("items an object") << top << "items" << QJsonValue(QJsonObject());
        QTest::newRow("Artist_ID as text") << top << "Artist_ID" << QJsonValue("3");
        QTest::newRow("Status as number") << top << "Status" << QJsonValue(1);
        QTest::newRow("payment_intent as number") << top << "payment_intent" << QJsonValue(1);
        QTest::newRow("item_urls an object") << top << "item_urls" << QJsonValue(QJsonObject());
        QTest::newRow("item_urls entry without file_url")
            << top << "item_urls" << QJsonValue(QJsonArray{QJsonObject{{"img_url", "x"}}});
        QTest::newRow("item_urls entry with null img_url")
            << top << "item_urls" << QJsonValue(QJsonArray{QJsonObject{{"img_url", QJsonValue::Null}, {"file_url", "f"}}});
        QTest::newRow("start_date as number") << top << "start_date" << QJsonValue(1714558830);
        // A date without a time part is refused by the decoder itself, not only by the later
        // conversion.
        QTest::newRow("start_date a date alone") << top << "start_date" << QJsonValue("2024-05-01");
        QTest::newRow("end_date with a blank separator") << top << "end_date" << QJsonValue("2024-05-01 10:20:30Z");
        QTest::newRow("end_date without zone") << top << "end_date" << QJsonValue("2024-05-01T10:20:30");
        // The same absent and null rows for each of the eleven required item keys.
        for (const char* key : {"name", "urls", "price", "petname", "user_ID", "art_style", "pet_quantity",
                                "additional_fee", "background_style", "artist_additional_notes",
                                "background_additional_notes"}) {
            QTest::addRow("item without %s", key) << item << key << remove;
            QTest::addRow("item %s null", key) << item << key << QJsonValue(QJsonValue::Null);
        }
        QTest::newRow("price as text") << item << "price" << QJsonValue("120");
        QTest::newRow("pet_quantity fractional") << item << "pet_quantity" << QJsonValue(1.5);
        QTest::newRow("petname as number") << item << "petname" << QJsonValue(3);
        QTest::newRow("urls an array") << item << "urls" << QJsonValue(QJsonArray());
        // Appending "urls" to the item path reaches the urls object inside the item.
        QTest::newRow("petimg1 as number") << (item + QStringList{"urls"}) << "petimg1" << QJsonValue(1);
        QTest::newRow("status as bool") << item << "status" << QJsonValue(true);
        QTest::newRow("artist_id as text") << item << "artist_id" << QJsonValue("9");
        QTest::newRow("item end_date as number") << item << "end_date" << QJsonValue(5);
    }

    // Checks that both decoding routes reject each broken reply with identical text: decoding the
    // whole body at once and visiting it one order at a time.
    void decodingFailures() {
        QFETCH(QStringList, path);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        const QByteArray body = bytes(mutated(wireReply(), path, key, value).toObject());
        // The message must not be empty, which also shows that a JsonError was thrown.
        const QString whole = test::messageThrown<JsonError>([&] { OrderListResponse::fromJson(body); });
        QVERIFY(!whole.isEmpty());
        // Read one record at a time, the reply fails with the same text.
        const QString streamed =
            test::messageThrown<JsonError>([&] { OrderListResponse::visitBody(body, [](const APIOrder&) {}); });
        QCOMPARE(streamed, whole);
    }

    // Checks that failure messages locate the problem and quote the bad text.
    void failureNamesWhere() {
        const QJsonObject reply =
            mutated(wireReply(), {"Orders", "0", "items", "0"}, "price", QJsonValue("12")).toObject();
        try {
            decodeReply(reply);
            QFAIL("decoded");
        } catch (const JsonError& e) {
            // The message must name both the item's position in its list and the failing key.
            QVERIFY2(e.message().contains(u"items[0]") && e.message().contains(u"price"), qPrintable(e.message()));
        }
        try {
            decodeReply(mutated(wireReply(), {"Orders", "0"}, "start_date", QJsonValue("yesterday")).toObject());
            QFAIL("decoded");
        } catch (const JsonError& e) {
            QVERIFY2(e.message().contains(u"Cannot parse date: yesterday"), qPrintable(e.message()));
        }
        // The served text the message quotes is isolated (it is shown in the list's banner).
        try {
            decodeReply(mutated(wireReply(), {"Orders", "0"}, "start_date", QJsonValue(QStringLiteral("\u202Eyesterday")))
                            .toObject());
            QFAIL("decoded");
        } catch (const JsonError& e) {
            // The right-to-left override that leads the served text is missing from the message.
            // The rest is wrapped in the first-strong-isolate and pop-directional-isolate marks,
            // so it cannot reorder the surrounding message text.
            QVERIFY2(e.message().endsWith(u"Cannot parse date: \u2068yesterday\u2069"), qPrintable(e.message()));
        }
    }

    void notJson() {
        // Covers an empty body, a truncated body and a body whose top level is an array instead of
        // an object.
        QVERIFY_THROWS_EXCEPTION(JsonError, OrderListResponse::fromJson(QByteArray()));
        QVERIFY_THROWS_EXCEPTION(JsonError, OrderListResponse::fromJson(bytes(wireReply()).chopped(3)));
        QVERIFY_THROWS_EXCEPTION(JsonError, OrderListResponse::fromJson(QByteArray("[]")));
    }

    // ---- item conversion ----

    void conversionStatus_data() {
        // Rows give the item's status value, whether the item and the order carry artwork links,
        // and the item status the conversion must give.
        QTest::addColumn<QJsonValue>("status");      // undefined: no key
        QTest::addColumn<bool>("itemArtwork");
        QTest::addColumn<bool>("orderArtwork");
        QTest::addColumn<ItemStatus>("expected");
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("Completed") << QJsonValue("Completed") << false << false << ItemStatus::completed;
        // Case is ignored, since "COMPLETED" maps to completed. Blanks are not trimmed and other
        // spellings are not accepted, so those rows fall back to pending.
        QTest::newRow("COMPLETED") << QJsonValue("COMPLETED") << false << false << ItemStatus::completed;
        QTest::newRow("ongoing") << QJsonValue("ongoing") << false << false << ItemStatus::ongoing;
        QTest::newRow("Cancelled") << QJsonValue("Cancelled") << false << false << ItemStatus::cancelled;
        QTest::newRow("canceled spelling") << QJsonValue("canceled") << false << false << ItemStatus::pending;
        QTest::newRow("Done") << QJsonValue("Done") << false << false << ItemStatus::pending;
        QTest::newRow("empty") << QJsonValue("") << false << false << ItemStatus::pending;
        QTest::newRow("blanks") << QJsonValue(" completed ") << false << false << ItemStatus::pending;
        // A present status is used as it is, even when artwork exists at both levels.
        QTest::newRow("present status beats artwork") << QJsonValue("active") << true << true << ItemStatus::active;
        QTest::newRow("absent, item artwork") << none << true << false << ItemStatus::completed;
        QTest::newRow("absent, order artwork") << none << false << true << ItemStatus::completed;
        QTest::newRow("absent, no artwork") << none << false << false << ItemStatus::pending;
        // A null status is treated like an absent one, so order artwork makes the item completed.
        QTest::newRow("null, order artwork") << QJsonValue(QJsonValue::Null) << false << true << ItemStatus::completed;
    }

    void conversionStatus() {
        QFETCH(QJsonValue, status);
        QFETCH(bool, itemArtwork);
        QFETCH(bool, orderArtwork);
        QFETCH(ItemStatus, expected);
        QJsonObject item = wireItem();
        if (!status.isUndefined())
            item.insert("status", status);
        if (itemArtwork)
            item.insert("item_urls", QJsonArray{QJsonObject{{"img_url", ""}, {"file_url", ""}}});
        const auto orderUrls = orderArtwork ? links({{"", ""}}) : std::nullopt;
        const auto converted = OrderItem::fromApiItem(apiItem(item), QStringLiteral("A17-ITM-1"), orderUrls);
        QCOMPARE(converted->status(), expected);
    }

    // Checks where the artwork links come from: the item's own entries first, then the order's,
    // with empty texts read as absent.
    void conversionArtwork() {
        QJsonObject item = wireItem();
        // Empty item list: the order's first entry is used, its empty image text becomes absent.
        item.insert("item_urls", QJsonArray{});
        // The item's own list is present but empty, so the order's first entry is taken. Its empty
        // image becomes absent, its file is kept, and the status is completed though the item sent
        // none.
        auto c = OrderItem::fromApiItem(apiItem(item), "A17-ITM-1", links({{"", "https://a/f1.png"}, {"https://a/i2.jpg", "x"}}));
        QCOMPARE(c->status(), ItemStatus::completed);
        QCOMPARE(c->artworkImgURL(), std::nullopt);
        QCOMPARE(c->artworkFileURL(), QStringLiteral("https://a/f1.png"));

        // Both levels carry entries: the item's first entry wins.
        item.insert("item_urls", QJsonArray{QJsonObject{{"img_url", "https://a/item.jpg"}, {"file_url", ""}},
                                            QJsonObject{{"img_url", "https://a/second.jpg"}, {"file_url", "s"}}});
        // The item's first entry is used, not the order's. Its empty file text becomes absent.
        c = OrderItem::fromApiItem(apiItem(item), "A17-ITM-1", links({{"https://a/order.jpg", "o"}}));
        QCOMPARE(c->artworkImgURL(), QStringLiteral("https://a/item.jpg"));
        QCOMPARE(c->artworkFileURL(), std::nullopt);

        // No entry anywhere.
        item.remove("item_urls");
        // No item entries and an empty order list leave no artwork, so the item stays pending.
        c = OrderItem::fromApiItem(apiItem(item), "A17-ITM-1", QList<APIItemURL>{});
        QCOMPARE(c->status(), ItemStatus::pending);
        QCOMPARE(c->artworkImgURL(), std::nullopt);
        QCOMPARE(c->artworkFileURL(), std::nullopt);
    }

    // Only exact raw values map to their case; anything else, including a lower-case spelling or
    // an empty text, becomes custom.
    void conversionStyles_data() {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("background");
        QTest::addColumn<ArtStyle>("expectedArt");
        QTest::addColumn<BackgroundStyle>("expectedBackground");
        QTest::newRow("exact") << "Watercolor" << "Pre-made" << ArtStyle::watercolor << BackgroundStyle::preMade;
        QTest::newRow("lower case falls back") << "watercolor" << "solid color" << ArtStyle::custom
                                               << BackgroundStyle::custom;
        QTest::newRow("unknown") << "Pop Art" << "Starry" << ArtStyle::custom << BackgroundStyle::custom;
        QTest::newRow("two words") << "Oil Painting" << "Solid Color" << ArtStyle::oilPainting << BackgroundStyle::solid;
        QTest::newRow("empty") << "" << "" << ArtStyle::custom << BackgroundStyle::custom;
    }

    void conversionStyles() {
        QFETCH(QString, art);
        QFETCH(QString, background);
        QFETCH(ArtStyle, expectedArt);
        QFETCH(BackgroundStyle, expectedBackground);
        QJsonObject item = wireItem();
        item.insert("art_style", art);
        item.insert("background_style", background);
        const auto c = OrderItem::fromApiItem(apiItem(item), "A17-ITM-1", std::nullopt);
        QCOMPARE(c->artStyle(), expectedArt);
        QCOMPARE(c->backgroundStyle(), expectedBackground);
    }

    // Rows give the item's end_date value and the instant the conversion must give, where an
    // invalid QDateTime means the date is absent.
    void conversionEndDate_data() {
        QTest::addColumn<QJsonValue>("text");
        QTest::addColumn<QDateTime>("expected");  // invalid: absent
        QTest::newRow("fraction Z") << QJsonValue("2024-05-01T10:20:30.123Z")
                                    << QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30, 123), Qt::UTC);
        QTest::newRow("no fraction") << QJsonValue("2024-05-01T10:20:30Z")
                                     << QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::UTC);
        QTest::newRow("offset") << QJsonValue("2024-05-01T10:20:30-01:00")
                                << QDateTime(QDate(2024, 5, 1), QTime(11, 20, 30), Qt::UTC);
        QTest::newRow("date alone") << QJsonValue("2024-05-01") << QDateTime();
        // Text the conversion cannot read gives an absent date instead of a failure. The decoder
        // kept it only as text.
        QTest::newRow("no zone") << QJsonValue("2024-05-01T10:20:30") << QDateTime();
        QTest::newRow("empty") << QJsonValue("") << QDateTime();
        QTest::newRow("garbage") << QJsonValue("soon") << QDateTime();
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QDateTime();
    }

    void conversionEndDate() {
        QFETCH(QJsonValue, text);
        QFETCH(QDateTime, expected);
        QJsonObject item = wireItem();
        if (!text.isUndefined())
            item.insert("end_date", text);
        const auto c = OrderItem::fromApiItem(apiItem(item), "A17-ITM-1", std::nullopt);
        if (!expected.isValid()) {
            QCOMPARE(c->endDate(), std::nullopt);
        } else {
            QVERIFY(c->endDate());
            // Compared in milliseconds, so the zone spec of the result does not matter.
            QCOMPARE(c->endDate()->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        }
    }

    void conversionFields() {
        QJsonObject item = wireItem();
        // The image slots hold a URL, an empty text, a blank, a null and a background URL, to show
        // how each is carried over.
        item.insert("urls", QJsonObject{{"petimg1", "https://img.example/1.jpg"},
                                        {"petimg2", ""},
                                        {"petimg3", " "},
                                        {"petimg4", QJsonValue::Null},
                                        {"custombackgroundimg", "https://img.example/bg.jpg"}});
        item.insert("artist_id", 12);
        item.insert("pet_quantity", 2);
        item.insert("background_additional_notes", "teal");
        const QDateTime now(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);
        // Passing `now` fixes the creation time, so it can be compared exactly.
        const auto c = OrderItem::fromApiItem(apiItem(item), "A17-ITM-2", std::nullopt, now);
        QCOMPARE(c->itemID(), QStringLiteral("A17-ITM-2"));
        QCOMPARE(c->petName(), QStringLiteral("Biscuit"));
        QCOMPARE(c->numberOfPets(), 2);
        QCOMPARE(c->price(), 120.0);
        QCOMPARE(c->copyrightFees(), 20.5);
        QCOMPARE(c->totalPrice(), 140.5);
        QCOMPARE(c->artistNotes(), QStringLiteral("white patch"));
        QCOMPARE(c->backgroundNotes(), QStringLiteral("teal"));
        QCOMPARE(c->artistID(), 12);
        QCOMPARE(c->createdAt(), now);
        QCOMPARE(c->order(), nullptr);
        QVERIFY(!c->id().isNull());
        QCOMPARE(c->petimg1(), QStringLiteral("https://img.example/1.jpg"));
        QCOMPARE(c->petimg2(), std::nullopt);           // "" becomes absent
        // The blank is stored unchanged, yet imageUrl still gives no URL for it.
        QCOMPARE(c->petimg3(), QStringLiteral(" "));    // blanks are not trimmed
        QCOMPARE(c->petimg4(), std::nullopt);
        QCOMPARE(c->custombackgroundimg(), QStringLiteral("https://img.example/bg.jpg"));
        QCOMPARE(c->imageUrl(OrderImageKey::petImg3), std::nullopt);  // kept, but no URL

        // Without an explicit time the current time is taken; every item gets its own id.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const auto d = OrderItem::fromApiItem(apiItem(item), "A17-ITM-2", std::nullopt);
        // Without a time argument the creation time lies between the two clock readings. The
        // one-second slack on the lower bound allows for a coarser clock.
        QVERIFY(d->createdAt() >= before.addSecs(-1) && d->createdAt() <= QDateTime::currentDateTimeUtc());
        QVERIFY(d->id() != c->id());
    }

    // ---- the sample service's order list ----

    void sampleOrdersDecode() {
        // The sample service's reply must decode through both routes, produce the same records,
        // and cover every case of every enumeration.
        const QDateTime now(QDate(2026, 3, 4), QTime(12, 0, 0), Qt::UTC);
        const QString root = QStringLiteral("http://127.0.0.1:8080");
        const QJsonArray orders = sample::makeSampleOrders(now, root);
        // The same time and root must give the same orders on every call.
        QCOMPARE(orders, sample::makeSampleOrders(now, root));  // deterministic
        QVERIFY(orders.size() >= 200 && orders.size() <= 500);

        const QByteArray body = bytes(sample::makeOrderListReply(orders));
        const OrderListResponse r = OrderListResponse::fromJson(body);
        QCOMPARE(r.orders.size(), orders.size());
        QList<APIOrder> visited;
        qsizetype counted = -1;
        // The second callback receives the order count. `counted` starts at -1, so a callback that
        // is never called fails the comparison.
        OrderListResponse::visitBody(
            body, [&](APIOrder order) { visited.append(std::move(order)); }, [&](qsizetype count) { counted = count; });
        QCOMPARE(counted, r.orders.size());
        // Records read one at a time must equal those from the whole-body decode.
        QCOMPARE(visited, r.orders);

        QSet<QString> orderStatuses, itemStatuses, artStyles, backgroundStyles, orderIds;
        int withArtwork = 0, withPhotos = 0, withoutStatus = 0;
        QDateTime oldest = now;
        for (const APIOrder& o : r.orders) {
            orderStatuses << o.status;
            QVERIFY(fromRaw<OrderStatus>(o.status));
            QVERIFY(!orderIds.contains(o.orderID));
            orderIds << o.orderID;
            QVERIFY(o.items.size() >= 1 && o.items.size() <= 3);
            QVERIFY(o.startDate);
            QVERIFY(*o.startDate <= now);
            oldest = std::min(oldest, *o.startDate);
            qsizetype position = 0;
            for (const APIOrderItem& api : o.items) {
                ++position;
                QVERIFY(fromRaw<ArtStyle>(api.artStyle));
                QVERIFY(fromRaw<BackgroundStyle>(api.backgroundStyle));
                artStyles << api.artStyle;
                backgroundStyles << api.backgroundStyle;
                if (!api.status)
                    ++withoutStatus;
                // Item IDs are built from the order ID and the item's position counted from 1,
                // e.g. "A17-ITM-1" for the first item of A17.
                const auto item = OrderItem::fromApiItem(api, o.orderID + QStringLiteral("-ITM-%1").arg(position), o.itemURLs);
                itemStatuses << rawValue(item->status());
                if (item->artworkImgURL())
                    ++withArtwork;
                // Every non-empty end date text from the sample service must be one the conversion
                // can read.
                if (api.endDate && !api.endDate->isEmpty())
                    QVERIFY2(item->endDate(), qPrintable(*api.endDate));
                for (auto key : allCases<OrderImageKey>()) {
                    const auto url = item->imageUrl(key);
                    if (!url)
                        continue;
                    // The custom background is left out of the count; it is not one of the pet
                    // photos.
                    if (key != OrderImageKey::customBackgroundImg)
                        ++withPhotos;
                    QVERIFY2(url->toString().startsWith(root + QStringLiteral("/uploads/sample/")),
                             qPrintable(url->toString()));
                    // Each image path must be one the sample service lists as available.
                    QVERIFY(sample::sampleOrderImagePaths().contains(url->path()));
                }
            }
        }
        // Each set must hold every case of its enumeration: 4 order statuses, 5 item statuses, 7
        // art styles and 5 background styles.
        QCOMPARE(orderStatuses.size(), 4);
        QCOMPARE(itemStatuses.size(), 5);
        QCOMPARE(artStyles.size(), 7);
        QCOMPARE(backgroundStyles.size(), 5);
        QVERIFY(withArtwork > 20);
        QVERIFY(withPhotos > 100);
        QVERIFY(withoutStatus > 0);
        // Spread over the last two years.
        QVERIFY(oldest < now.addDays(-600));
        // The oldest order is no more than 740 days old. The line above requires it to be more
        // than 600 days old.
        QVERIFY(oldest >= now.addDays(-740));
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestOrderRecords)
}  // namespace tst_orderrecords

#include "tst_orderrecords.moc"
