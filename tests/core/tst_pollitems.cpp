// The catalogue item poller against the sample service: new, removed and changed items with the
// wording of each kind of change, and the formatting of prices and discounts.

#include "polling/ItemPollingService.h"
#include "records/ItemAPIError.h"
#include "TestMain.h"
#include "tst_pollharness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <limits>

namespace tst_pollitems {

using namespace quillmoor;
using test::PollHarness;

namespace {

// Every check of log lines filters by this tag, so lines from other parts of the harness do not
// disturb the comparisons.
const QString kTag = QStringLiteral("[Item Polling]");

// One catalogue record as the tests write it; only image has a default, so rows state id, name,
// price and discount explicitly.
struct Item {
    qint64 id;
    QString name;
    double price;
    double discount;
    // The "new image only" row overrides this default to show that an image change by itself
    // produces no notice.
    QString image = QStringLiteral("/uploads/items/a.jpg");
};

// Builds the service's wire form, one JSON object per Item, with Url the same for every record so
// it never differs between two polls.
QJsonArray items(const QList<Item>& list) {
    QJsonArray result;
    for (const Item& i : list)
        result.append(QJsonObject{{QStringLiteral("id"), i.id},
                                  {QStringLiteral("name"), i.name},
                                  {QStringLiteral("price"), i.price},
                                  {QStringLiteral("discount"), i.discount},
                                  {QStringLiteral("Img_Url"), i.image},
                                  {QStringLiteral("Url"), QStringLiteral("/uploads/items/a-original.jpg")}});
    return result;
}

// Kept unchanged beside item 1 in every before/after pair, so a change to item 1 is one update
// among two items rather than the whole catalogue.
const Item kOther{2, QStringLiteral("Paw Print Poster"), 35, 0};

}  // namespace

}  // namespace tst_pollitems
// Q_DECLARE_METATYPE must stand outside any namespace, which is why tst_pollitems is closed and
// reopened around it; without it QTest::addColumn<Item> and QFETCH(Item, …) cannot hold an Item.
Q_DECLARE_METATYPE(tst_pollitems::Item)
namespace tst_pollitems {

class PollItemsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PollHarness> h;

    // Replaces the sample service's item list; only polls made after this call see the new array.
    void setItems(const QList<Item>& list) {
        const QJsonArray array = items(list);
        h->data([&](sample::Data& d) { d.items = array; });
    }
    // Seeds a poller from the list, returns null if starting fails or seeding has not finished,
    // and resets the harness so later checks see only what the next poll produces.
    std::unique_ptr<ItemPollingService> seeded(const QList<Item>& list) {
        setItems(list);
        auto poller = std::make_unique<ItemPollingService>(h->services());
        if (!test::startAndWait(*poller) || poller->isSeeding())
            return nullptr;
        h->reset();
        return poller;
    }
    // The harness clock's seconds since the epoch as text; the checks expect change identifiers to
    // end with this value.
    QString secondsNow() const { return QString::number(h->clock->now().toSecsSinceEpoch()); }

private Q_SLOTS:
    // The expected strings use "$" and "." as the decimal point, so the locale is fixed before any
    // test runs.
    void initTestCase() { test::useEnglishUSLocale(); }
    // A fresh harness for each test keeps log lines, notices and posted notifications from leaking
    // between tests.
    void init() { h = std::make_unique<PollHarness>(); }
    void cleanup() { h.reset(); }

    void seeding() {
        // Three records but two ids: the seeding log counts 2 items, and for id 1 the later record
        // (price 21) is the one kept.
        setItems({{1, QStringLiteral("Cat Mug"), 19.99, 10}, kOther, {1, QStringLiteral("Cat Mug"), 21, 10}});
        ItemPollingService poller(h->services());
        QVERIFY(test::startAndWait(poller));
        QCOMPARE(h->linesWith(kTag), (QStringList{QStringLiteral("🔄 [Item Polling] Started (interval: 300s)"),
                                                  QStringLiteral("🌱 [Item Polling] Seeded 2 items.")}));
        QVERIFY(h->delivered().isEmpty());
        QVERIFY(h->posted.isEmpty());
        QCOMPARE(poller.lastKnownItems().value(QStringLiteral("1")).price, 21.0);  // the later one wins
        // The snapshot holds each id's state as name, price and discount joined by dashes, numbers
        // written with one decimal.
        QCOMPARE(poller.snapshot().states.value(QStringLiteral("2")), QStringLiteral("Paw Print Poster-35.0-0.0"));
        QCOMPARE(h->fx->requests().first().path, QStringLiteral("/api/Items"));
    }

    // Each row changes item 1 only; an empty title means the poll must log, deliver and post
    // nothing.
    void changes_data() {
        QTest::addColumn<Item>("before");
        QTest::addColumn<Item>("after");
        QTest::addColumn<QString>("title");  // empty: no notice at all
        QTest::addColumn<QString>("body");
        const QString mug = QStringLiteral("Cat Mug");
        // 24.5 is shown as $24.50: prices always carry two decimals.
        QTest::newRow("price up") << Item{1, mug, 19.99, 0} << Item{1, mug, 24.5, 0} << QStringLiteral("✅ Price updated ⬆️")
                                  << QStringLiteral("Cat Mug: $19.99 → $24.50");
        QTest::newRow("price down") << Item{1, mug, 20, 0} << Item{1, mug, 15, 0} << QStringLiteral("✅ Price updated ⬇️")
                                    << QStringLiteral("Cat Mug: $20.00 → $15.00");
        // 12.9 is shown as 12%: the fraction is dropped, not rounded.
        QTest::newRow("discount") << Item{1, mug, 20, 12.9} << Item{1, mug, 20, 25}
                                  << QStringLiteral("✅ Discount updated 🏷️") << QStringLiteral("Cat Mug: 12% → 25%");
        QTest::newRow("rename") << Item{1, mug, 20, 0} << Item{1, QStringLiteral("Cat Cup"), 20, 0}
                                << QStringLiteral("✅ Item renamed ✏️") << QStringLiteral("\"Cat Mug\" → \"Cat Cup\"");
        // Two fields changed at once fall back to the generic wording, which names the item by its
        // new name.
        QTest::newRow("rename and price") << Item{1, mug, 20, 0} << Item{1, QStringLiteral("Cat Cup"), 22, 0}
                                          << QStringLiteral("✅ Item updated 🛍️")
                                          << QStringLiteral("\"Cat Cup\" has been updated.");
        // The image is not part of the state text (name-price-discount), so this row expects no
        // notice at all.
        QTest::newRow("new image only") << Item{1, mug, 20, 0} << Item{1, mug, 20, 0, QStringLiteral("/uploads/items/b.jpg")}
                                        << QString() << QString();
    }
    void changes() {
        QFETCH(Item, before);
        QFETCH(Item, after);
        QFETCH(QString, title);
        QFETCH(QString, body);
        auto poller = seeded({before, kOther});
        QVERIFY(poller);
        setItems({after, kOther});
        QVERIFY(test::pollOnce(*poller));

        if (title.isEmpty()) {
            QVERIFY(h->lines.filter(kTag).isEmpty());
            QVERIFY(h->delivered().isEmpty());
            QVERIFY(h->posted.isEmpty());
            return;
        }
        // One log line per poll that found changes, with the three counts.
        QCOMPARE(h->linesWith(kTag), QStringList{QStringLiteral("🔄 [Item Polling] Changes — new: 0, removed: 0, updated: 1")});
        QCOMPARE(h->delivered().size(), 1);
        const Notice notice = h->delivered().first();
        QCOMPARE(notice.title, title);
        QCOMPARE(notice.body, body);
        QVERIFY(notice.success);
        // Change identifiers are item-change-<id>-<seconds>, so two changes of one item in
        // different seconds get different identifiers.
        QCOMPARE(notice.identifier, QStringLiteral("item-change-1-") + secondsNow());
        QCOMPARE(h->posted.size(), 1);
        QCOMPARE(h->posted.first().name, QStringLiteral("polling.items.didUpdate"));
        // noticesBefore is 1: the notice was delivered before the update notification was posted.
        QCOMPARE(h->posted.first().noticesBefore, 1);
        QCOMPARE(h->posted.first().userInfo.value(QStringLiteral("changedItemIDs")).toStringList(), QStringList{"1"});
    }

    // Both replies are compared on the worker before either is applied: the later one must be
    // compared again with the snapshot the earlier one left, not announce the change a second time.
    void overlappingPollsAnnounceAChangeOnce() {
        auto poller = seeded({{1, QStringLiteral("Cat Mug"), 20, 0}, kOther});
        QVERIFY(poller);
        setItems({{1, QStringLiteral("Cat Cup"), 20, 0}, kOther});
        QSignalSpy finished(poller.get(), &ChangePoller::pollFinished);
        // Two ticks back to back, before either reply is handled, so both replies carry the same
        // renamed list.
        poller->tick();
        poller->tick();
        // Only after both polls have finished can the single notice and single post be checked.
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(h->delivered().size(), 1);
        QCOMPARE(h->delivered().first().title, QStringLiteral("✅ Item renamed ✏️"));
        QCOMPARE(h->posted.size(), 1);
        QCOMPARE(poller->lastKnownItems().value(QStringLiteral("1")).name, QStringLiteral("Cat Cup"));
    }

    void newAndRemoved() {
        auto poller = seeded({{1, QStringLiteral("Cat Mug"), 20, 0}, kOther});
        QVERIFY(poller);
        setItems({kOther, {3, QStringLiteral("Dog Tote"), 18, 5}});
        QVERIFY(test::pollOnce(*poller));

        QCOMPARE(h->linesWith(kTag), QStringList{QStringLiteral("🔄 [Item Polling] Changes — new: 1, removed: 1, updated: 0")});
        const QList<Notice> notices = h->delivered();
        QCOMPARE(notices.size(), 2);
        // The new item's notice comes before the removal's.
        QCOMPARE(notices[0].title, QStringLiteral("✅ New item added 🛍️"));
        QCOMPARE(notices[0].body, QStringLiteral("\"Dog Tote\" has been added to the catalogue."));
        QCOMPARE(notices[0].identifier, QStringLiteral("item-new-3"));
        QVERIFY(notices[0].success);
        // A removal is a failure notice: critical sound and the badge counter up by one.
        QCOMPARE(notices[1].title, QStringLiteral("❌ Item removed 🗑️"));
        QCOMPARE(notices[1].body, QStringLiteral("\"Cat Mug\" has been removed from the catalogue."));
        QCOMPARE(notices[1].identifier, QStringLiteral("item-removed-1"));
        QVERIFY(!notices[1].success);
        QCOMPARE(notices[1].sound, NoticeSound::Critical);
        // The badge comes from the notice centre's failure count, here 1 after the single removal.
        QCOMPARE(notices[1].badge, std::optional<qint64>(1));
        QCOMPARE(h->notices.failureCount(), 1);

        QCOMPARE(h->posted.size(), 1);
        const test::Posted& p = h->posted.first();
        // Both notices are delivered before the one post.
        QCOMPARE(p.noticesBefore, 2);
        QCOMPARE(p.userInfo.value(QStringLiteral("newItemIDs")).toStringList(), QStringList{"3"});
        QCOMPARE(p.userInfo.value(QStringLiteral("removedItemIDs")).toStringList(), QStringList{"1"});
        // "items" carries the whole fetched list, both remaining items, not just the new one.
        QCOMPARE(p.userInfo.value(QStringLiteral("items")).value<QList<QuillmoorItemDTO>>().size(), 2);
        QCOMPARE(poller->lastKnownItems().keys().size(), 2);
    }

    // Five items change in one poll, within the same clock second; the id in each identifier keeps
    // them apart.
    void changesInOneSecondGetTheirOwnIdentifiers() {
        QList<Item> before, after;
        // Ids 10 to 14, each priced 10 before and 12 after.
        for (qint64 id = 10; id < 15; ++id) {
            before.append({id, QStringLiteral("Item %1").arg(id), 10, 0});
            after.append({id, QStringLiteral("Item %1").arg(id), 12, 0});
        }
        auto poller = seeded(before);
        QVERIFY(poller);
        setItems(after);
        QVERIFY(test::pollOnce(*poller));
        QStringList identifiers;
        for (const Notice& n : h->delivered())
            identifiers.append(n.identifier);
        QCOMPARE(identifiers.size(), 5);
        for (qint64 id = 10; id < 15; ++id)
            QVERIFY(identifiers.contains(QStringLiteral("item-change-%1-").arg(id) + secondsNow()));
    }

    void failure() {
        auto poller = seeded({kOther});
        QVERIFY(poller);
        sample::Fault fault;
        fault.status = 500;
        // times = 1 makes only the next request fail.
        fault.times = 1;
        h->fx->setFault(QStringLiteral("/api/Items"), fault);
        QVERIFY(test::pollOnce(*poller));
        QCOMPARE(h->linesWith(kTag).size(), 1);
        // Only the prefix is fixed by this check; the rest of the message is not compared.
        QVERIFY(h->linesWith(kTag).first().startsWith(QStringLiteral("⚠️ [Item Polling] Fetch failed: Server error 500: ")));
        QCOMPARE(h->posted.size(), 1);
        QCOMPARE(h->posted.first().name, QStringLiteral("polling.items.didError"));
        // The next line checks this is not null, so the posted error must be held as an
        // ItemAPIError.
        const auto error = test::held<ItemAPIError>(h->posted.first().userInfo.value(QStringLiteral("error")));
        QVERIFY(error);
        QCOMPARE(error->statusCode(), 500);
        // The failed poll leaves the seeded snapshot of one item in place.
        QCOMPARE(poller->snapshot().size(), 1);
    }

    // The wording of a change, including values the service does not send today.
    void changeNotice_data() {
        // The kind travels as an int and is cast back to the enum in changeNotice.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        const int price = int(ItemPollingChangeType::Kind::priceChanged);
        const int discount = int(ItemPollingChangeType::Kind::discountChanged);
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Equal prices take the up arrow; only a lower "to" value chooses the down arrow.
        QTest::newRow("same price counts as up") << price << 5.0 << 5.0 << QStringLiteral("Price updated ⬆️")
                                                 << QStringLiteral("Mug: $5.00 → $5.00");
        // 0.125 is exact in binary, so the tie goes to the even digit, $0.12; large prices get no
        // thousands separators.
        QTest::newRow("price rounds like printf") << price << 0.125 << 1234567.891 << QStringLiteral("Price updated ⬆️")
                                                  << QStringLiteral("Mug: $0.12 → $1234567.89");
        // 99.99 becomes 99 and 0.5 becomes 0: discounts are cut toward zero.
        QTest::newRow("discount fractions dropped") << discount << 99.99 << 0.5 << QStringLiteral("Discount updated 🏷️")
                                                    << QStringLiteral("Mug: 99% → 0%");
        // -0.5 cuts to 0 and is written "0", not "-0"; -7.9 cuts to -7.
        QTest::newRow("negative discount") << discount << -0.5 << -7.9 << QStringLiteral("Discount updated 🏷️")
                                           << QStringLiteral("Mug: 0% → -7%");
        // 1e20 is beyond the qint64 range yet is written out in full.
        QTest::newRow("discount beyond 64 bits") << discount << 0.0 << 1e20 << QStringLiteral("Discount updated 🏷️")
                                                 << QStringLiteral("Mug: 0% → 100000000000000000000%");
        // Infinity, like NaN below, cannot be written as a percentage, so the wording falls back
        // to the generic update with the name in quotes.
        QTest::newRow("infinite discount") << discount << 10.0 << inf << QStringLiteral("Item updated 🛍️")
                                           << QStringLiteral("\"Mug\" has been updated.");
        QTest::newRow("nan discount") << discount << nan << 10.0 << QStringLiteral("Item updated 🛍️")
                                      << QStringLiteral("\"Mug\" has been updated.");
    }
    void changeNotice() {
        QFETCH(int, kind);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QString, title);
        QFETCH(QString, body);
        // Only id and name are set; changeNotice reads the values from the change, not the item.
        QuillmoorItemDTO item;
        item.id = 1;
        item.name = QStringLiteral("Mug");
        ItemPollingChangeType change;
        change.kind = ItemPollingChangeType::Kind(kind);
        change.fromValue = from;
        change.toValue = to;
        // Titles from changeNotice lack the leading check mark that the delivered notices in
        // changes carry.
        const auto notice = ItemPollingService::changeNotice(item, change);
        QCOMPARE(notice.title, title);
        QCOMPARE(notice.body, body);
    }

    void changeKind() {
        QuillmoorItemDTO a;
        a.name = QStringLiteral("Mug");
        a.price = 10;
        a.discount = 5;
        QuillmoorItemDTO b = a;
        // Identical items have no single changed field, so between reports multipleFieldsChanged.
        QCOMPARE(ItemPollingChangeType::between(a, b).kind, ItemPollingChangeType::Kind::multipleFieldsChanged);
        b.discount = 6;
        // Only the discount differs, so the specific kind is chosen.
        QCOMPARE(ItemPollingChangeType::between(a, b).kind, ItemPollingChangeType::Kind::discountChanged);
        b.price = 11;
        // Price and discount both differ, so the kind goes back to multipleFieldsChanged.
        QCOMPARE(ItemPollingChangeType::between(a, b).kind, ItemPollingChangeType::Kind::multipleFieldsChanged);
        // -0 and 0 write differently in the state text but are the same number: "Item updated".
        a.discount = 0.0;
        b = a;
        b.discount = -0.0;
        // The state texts differ, so a poll would count an update, but between sees no field
        // change and falls back to the generic kind.
        QVERIFY(ItemPollingService::stateText(a) != ItemPollingService::stateText(b));
        QCOMPARE(ItemPollingChangeType::between(a, b).kind, ItemPollingChangeType::Kind::multipleFieldsChanged);
    }
};

// A test main without a GUI; the pollers need only an event loop.
QUILLMOOR_GUILESS_TEST_MAIN(PollItemsTest)
}  // namespace tst_pollitems

#include "tst_pollitems.moc"
