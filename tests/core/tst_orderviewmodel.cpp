// OrderViewModel against the sample service: the order list fetch with its log lines, the status
// mapping, the seven transitions with their requests, the automatic completion, the roll-backs and
// the rule for overlapping transitions.
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/Http.h"
#include "api/OrderStatusAPI.h"
#include "api/UploadNotificationManager.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "records/WireText.h"
#include "viewmodels/OrderViewModel.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace tst_orderviewmodel {

using namespace quillmoor;

namespace {

// One wire item: its status text (empty: no "status" key), artwork texts (both empty: no link)
// and artist.
struct ItemSpec {
    // Every field defaults to absent, so a brace list gives only the leading fields:
    // {{QStringLiteral("pending")}} sets just the status, and {{}} gives an item with no status
    // key, no link and no artist.
    ItemSpec(QString status = {}, QString img = {}, QString file = {}, std::optional<qint64> artist = {})
        : status(std::move(status)), img(std::move(img)), file(std::move(file)), artist(artist) {}
    QString status;
    QString img;
    QString file;
    // When empty, itemJson writes no "artist_id" key at all, rather than a null or zero.
    std::optional<qint64> artist;
};

// Builds one wire item from fixed sample fields plus whatever the spec sets; n only numbers the
// pet name, so the first item of an order reads "Pet 1" and the second "Pet 2".
QJsonObject itemJson(const ItemSpec& spec, int n) {
    QJsonObject item{{QStringLiteral("name"), QStringLiteral("Pet Portrait")},
                     {QStringLiteral("urls"), QJsonObject{{QStringLiteral("petimg1"), QStringLiteral("https://x.example/p.jpg")}}},
                     {QStringLiteral("price"), 99.0},
                     {QStringLiteral("petname"), QStringLiteral("Pet %1").arg(n)},
                     {QStringLiteral("user_ID"), 42},
                     {QStringLiteral("art_style"), QStringLiteral("Watercolor")},
                     {QStringLiteral("pet_quantity"), 1},
                     {QStringLiteral("additional_fee"), 10.0},
                     {QStringLiteral("background_style"), QStringLiteral("Solid Color")},
                     {QStringLiteral("artist_additional_notes"), QString()},
                     {QStringLiteral("background_additional_notes"), QString()}};
    // An empty status leaves the key out, so the item's status is whatever the view model makes of
    // a missing "status".
    if (!spec.status.isEmpty())
        item.insert(QStringLiteral("status"), spec.status);
    if (!spec.img.isEmpty() || !spec.file.isEmpty())
        item.insert(QStringLiteral("item_urls"),
                    QJsonArray{QJsonObject{{QStringLiteral("img_url"), spec.img}, {QStringLiteral("file_url"), spec.file}}});
    if (spec.artist)
        item.insert(QStringLiteral("artist_id"), *spec.artist);
    return item;
}

// Builds one order as the service stores it. "ID" is 1 for every order, so the tests tell orders
// apart only by Order_ID, which is what Harness::order looks up.
QJsonObject orderJson(const QString& orderID, const QString& status, const QList<ItemSpec>& items, qint64 userID = 42,
                      bool withDates = false) {
    QJsonArray list;
    // Items are numbered from 1 in list order, and fetchBuildsOrders expects the item IDs to
    // follow the same count ("A17-ITM-1" to "A17-ITM-3").
    for (int i = 0; i < items.size(); ++i)
        list.append(itemJson(items.at(i), i + 1));
    QJsonObject order{{QStringLiteral("ID"), 1},
                      {QStringLiteral("Order_ID"), orderID},
                      {QStringLiteral("items"), list},
                      {QStringLiteral("User_ID"), userID},
                      {QStringLiteral("Artist_ID"), 0},
                      {QStringLiteral("Status"), status}};
    // Without these texts, fetchBuildsOrders expects createdAt and updatedAt to fall back to the
    // clock's now, with no start or end date. With them, start_date gives createdAt and startDate,
    // and end_date, milliseconds included, gives updatedAt.
    if (withDates) {
        order.insert(QStringLiteral("start_date"), QStringLiteral("2026-01-02T03:04:05Z"));
        order.insert(QStringLiteral("end_date"), QStringLiteral("2026-02-03T04:05:06.250Z"));
    }
    return order;
}

// Builds an explicit UTC time so comparisons with parsed wire dates and the fixed clock do not
// depend on the host's time zone.
QDateTime utc(int y, int m, int d, int h, int min, int s) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

// One per test: a sample service with no data, a view model wired to it with a fixed clock and a
// recording notice sink, and every log line captured into logLines. Members are built in
// declaration order, so the view model is made only after all it points at exists.
struct Harness {
    Harness() : fx(options()) {
        OrderViewModel::Services services;
        services.config = fx.config();
        services.network = &Http::manager();
        // The status API gets pointers to session and notices, which are members declared before
        // vm. Notices raised by transitions therefore end up in sink, where the tests read them.
        services.statusAPI = OrderStatusAPI(fx.config(), &session, &notices);
        services.clock = clock;
        vm = std::make_unique<OrderViewModel>(std::move(services));
        // The lambda captures nothing and receives the list through the void* context argument.
        // Every line logged from here on, by any code, lands in logLines until the sink is
        // cleared.
        log::setSink([](const QString& line, void* lines) { static_cast<QStringList*>(lines)->append(line); }, &logLines);
    }
    // The destructor body runs before any member is destroyed. Resetting vm first means the view
    // model goes while logLines, clock and the API's session and notices still exist, so anything
    // it logs on the way out is still captured.
    ~Harness() {
        vm.reset();
        // Clears the sink before logLines is destroyed; otherwise a later log call would write
        // through a pointer to a list that no longer exists.
        log::setSink(nullptr, nullptr);
    }
    // Sample data is turned off so the service starts empty and each test sees only the orders it
    // put in with load or withData.
    static sample::SampleService::Options options() {
        sample::SampleService::Options o;
        o.withSampleData = false;
        return o;
    }

    // Puts `orders` into the service and fetches them.
    bool load(const QJsonArray& orders) {
        // Replaces the service's whole order list, so a second load fully discards the first.
        fx->withData([&](sample::Data& d) { d.orders = orders; });
        vm->fetchOrders();
        // Either state ends the wait, so a failed fetch returns false at once instead of using the
        // full 5000 ms timeout; a timeout also returns false.
        if (!QTest::qWaitFor([&] { return vm->viewState().isLoaded() || vm->viewState().isError(); }, 5000))
            return false;
        // Clears the fetch's request, its log lines and any notices, so what a test asserts
        // afterwards comes only from the steps that follow the load.
        fx->clearRequests();
        logLines.clear();
        sink.clear();
        // Reports success only for a loaded state, so QVERIFY(h.load(...)) fails the test when the
        // fetch ends in error.
        return vm->viewState().isLoaded();
    }
    // Searches the current list on every call and gives nullptr when nothing matches. Because a
    // refetch replaces the records, calling it again after a fetch can return a new object, which
    // the transitions test relies on to tell a replaced record from a kept one.
    OrderPtr order(const QString& orderID) const {
        for (const OrderPtr& o : vm->orders())
            if (o->orderID() == orderID)
                return o;
        return nullptr;
    }
    // Gives one "METHOD rawPath" line per request, in arrival order. The raw path keeps
    // percent-encoding, so awkwardIdentifiers can check "Q%2F7%3Fx" exactly.
    QStringList requestLines() {
        QStringList lines;
        for (const auto& r : fx->requests())
            lines.append(QString::fromLatin1(r.method) + u' ' + QString::fromUtf8(r.rawPath));
        return lines;
    }
    // Parses the body of request i. A body that is not a JSON object gives an empty object, which
    // then fails the comparison instead of throwing.
    QJsonObject body(qsizetype i) { return QJsonDocument::fromJson(fx->requests().at(i).body).object(); }
    // Waits until no transition is in flight and `count` requests have reached the service.
    bool settle(qsizetype count) {
        // The three waits run in order and && stops at the first timeout. The request count comes
        // first, so the later checks cannot pass before the call has even gone out; the loading
        // check also covers the list fetch that follows an order-level success.
        return fx->waitForRequests(count) && QTest::qWaitFor([&] { return !vm->isUpdatingStatus(); }, 5000) &&
               QTest::qWaitFor([&] { return !vm->viewState().isLoading(); }, 5000);
    }
    // The messages of the lines logged for `operation` ("emoji [time] [operation] message").
    QStringList messages(const QString& operation) const {
        QStringList out;
        const QString tag = QStringLiteral("] [") + operation + QStringLiteral("] ");
        for (const QString& line : logLines)
            if (const qsizetype at = line.indexOf(tag); at >= 0)
                out.append(line.mid(at + tag.size()));
        return out;
    }
    // Makes the next request to the path get a 500 with a JSON error body after delayMs. times = 1
    // limits it to that one request, so a later transition on the same path reaches the service
    // normally.
    void fail(const QString& path, int delayMs = 0) {
        sample::Fault fault;
        fault.status = 500;
        fault.body = "{\"error\":\"boom\"}";
        fault.delayMs = delayMs;
        fault.times = 1;
        fx->setFault(QStringLiteral("/api") + path, fault);
    }
    // Replaces the service's answer for the next request to the path with a 200 carrying the given
    // body. autoComplete uses it to feed the item reply that the automatic completion reads.
    void replyWith(const QString& path, const QByteArray& body) {
        sample::Fault fault;
        fault.status = 200;
        fault.body = body;
        fault.times = 1;
        fx->setFault(QStringLiteral("/api") + path, fault);
    }

    // Declared first, so it is the first member built and the last destroyed; the view model's
    // config and requests all point at it.
    test::SampleServiceFixture fx;
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    // The initializer uses settings and sink, which works only because both are declared above it;
    // moving it above them would hand it unbuilt members.
    UploadNotificationManager notices{settings, sink};
    BackgroundSessionManager session;
    // Fixed at 2026-03-04 05:06:07 UTC, so every end date a transition sends reads
    // "2026-03-04T05:06:07Z". It is shared with the view model's services, so set and advance in a
    // test change the time the view model sees.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(utc(2026, 3, 4, 5, 6, 7));
    // Held by pointer so a test can destroy the view model mid-flight with vm.reset() while the
    // rest of the harness lives on.
    std::unique_ptr<OrderViewModel> vm;
    QStringList logLines;
};

using Action = std::function<void(OrderViewModel&, const OrderPtr&)>;

}  // namespace

}  // namespace tst_orderviewmodel
// Q_DECLARE_METATYPE has to appear at global scope, which is why the namespace is closed and
// reopened around it. QTest::addColumn<Action> and QFETCH(Action, ...) need the declaration.
Q_DECLARE_METATYPE(tst_orderviewmodel::Action)
namespace tst_orderviewmodel {

class TestOrderViewModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fixed English (US) locale keeps the time inside log lines in the "5:06:07 AM" form that
    // logLineShape matches.
    void initTestCase() { test::useEnglishUSLocale(); }

    // ---- the list ----

    void fetchBuildsOrders() {
        // Six orders, with statuses in mixed case and one order carrying dates and User_ID 7, so
        // one fetch covers ordering, item building, status mapping and date parsing.
        Harness h;
        QJsonArray orders{orderJson(QStringLiteral("B1"), QStringLiteral("Ongoing"), {{QStringLiteral("ongoing")}}),
                          orderJson(QStringLiteral("A17"), QStringLiteral("Active"),
                                    {{QStringLiteral("pending")}, {QStringLiteral("active")}, {QStringLiteral("ongoing")}}, 42),
                          orderJson(QStringLiteral("C1"), QStringLiteral("Cancelled"), {{QStringLiteral("cancelled")}}),
                          orderJson(QStringLiteral("B2"), QStringLiteral("ongoing"), {{QStringLiteral("ongoing")}}, 7, true),
                          orderJson(QStringLiteral("A2"), QStringLiteral("ACTIVE"), {{QStringLiteral("pending")}}),
                          orderJson(QStringLiteral("B3"), QStringLiteral("Ongoing"), {{QStringLiteral("ongoing")}})};
        h.fx->withData([&](sample::Data& d) { d.orders = orders; });
        // Both spies start before fetchOrders, so they count every signal the fetch emits.
        QSignalSpy stateSpy(h.vm.get(), &OrderViewModel::viewStateChanged);
        QSignalSpy ordersSpy(h.vm.get(), &OrderViewModel::ordersChanged);
        h.vm->fetchOrders();
        // Loading is set inside fetchOrders itself, before any reply can arrive.
        QVERIFY(h.vm->viewState().isLoading());
        QTRY_VERIFY(h.vm->viewState().isLoaded());
        // Exactly two state changes: to loading when the fetch starts, then to loaded when it
        // ends.
        QCOMPARE(stateSpy.size(), 2);
        QCOMPARE(ordersSpy.size(), 1);

        const auto r = h.fx->requests().at(0);
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.rawPath, QByteArray("/api/orders"));

        QStringList ids;
        for (const OrderPtr& o : h.vm->orders())
            ids.append(o->orderID());
        // The list keeps the order the service sent, not an order by status or by number.
        QCOMPARE(ids, (QStringList{"B1", "A17", "C1", "B2", "A2", "B3"}));

        const OrderPtr a17 = h.order(QStringLiteral("A17"));
        QCOMPARE(a17->items().size(), 3);
        // Item IDs are built as the order number, "-ITM-" and the position counted from 1.
        QCOMPARE(a17->items().at(0)->itemID(), QStringLiteral("A17-ITM-1"));
        QCOMPARE(a17->items().at(1)->itemID(), QStringLiteral("A17-ITM-2"));
        QCOMPARE(a17->items().at(2)->itemID(), QStringLiteral("A17-ITM-3"));
        QCOMPARE(a17->items().at(2)->status(), ItemStatus::ongoing);
        // With no name on the wire, the name is built from User_ID: 42 gives "Customer #42".
        QCOMPARE(a17->customerName(), QStringLiteral("Customer #42"));
        QCOMPARE(a17->customerEmail(), QString());
        QCOMPARE(a17->adminNotes(), QString());
        // A17 has no date texts, so both times equal the fixed clock's now.
        QCOMPARE(a17->createdAt(), h.clock->now());
        QCOMPARE(a17->updatedAt(), h.clock->now());
        QCOMPARE(a17->startDate(), std::nullopt);
        QCOMPARE(a17->endDate(), std::nullopt);
        QVERIFY(!a17->id().isNull());

        const OrderPtr b2 = h.order(QStringLiteral("B2"));
        QCOMPARE(b2->status(), OrderStatus::ongoing);
        QCOMPARE(b2->customerName(), QStringLiteral("Customer #7"));
        // B2's start_date "2026-01-02T03:04:05Z" gives both createdAt and startDate. Its end_date
        // "2026-02-03T04:05:06.250Z" gives updatedAt with the 250 ms kept.
        QCOMPARE(b2->createdAt(), utc(2026, 1, 2, 3, 4, 5));
        QCOMPARE(b2->startDate(), std::optional<QDateTime>(utc(2026, 1, 2, 3, 4, 5)));
        QCOMPARE(b2->updatedAt(), utc(2026, 2, 3, 4, 5, 6).addMSecs(250));

        const QStringList fetchLines = h.messages(QStringLiteral("fetchOrders"));
        QCOMPARE(fetchLines.first(), QStringLiteral("▶︎ Starting fetch…"));
        // The counts come from the mapped statuses: Active 2 (A17 and "ACTIVE" A2), Cancelled 1,
        // Ongoing 3 (B1, "ongoing" B2 and B3), and the 6 is the total.
        QCOMPARE(fetchLines.last(), QStringLiteral("✅ Loaded 6 orders — [Active: 2, Cancelled: 1, Ongoing: 3]"));
        // The line's leading mark is separate from the message's own: the first fetch line starts
        // "📡 [" while its message starts "▶︎".
        QVERIFY(h.logLines.first().startsWith(QStringLiteral("📡 [")));
        QVERIFY(h.logLines.last().startsWith(QStringLiteral("✅ [")));
        const QStringList made = h.messages(QStringLiteral("makeOrder"));
        QCOMPARE(made.size(), 6);
        // Each makeOrder line shows the wire status text and, after the arrow, the status it
        // mapped to. For A2, "ACTIVE" becomes Active.
        QCOMPARE(made.at(1), QStringLiteral("📦 A17 | status=Active→Active | items=3"));
        QCOMPARE(made.at(3), QStringLiteral("📦 B2 | status=ongoing→Ongoing | items=1"));
        QCOMPARE(made.at(4), QStringLiteral("📦 A2 | status=ACTIVE→Active | items=1"));
    }

    void emptyList() {
        Harness h;
        // load has already fetched once; fetching again from a loaded state must reach loaded
        // again, with an empty list and a summary of "[]".
        QVERIFY(h.load(QJsonArray()));
        h.vm->fetchOrders();
        QTRY_VERIFY(h.vm->viewState().isLoaded());
        QVERIFY(h.vm->orders().isEmpty());
        QCOMPARE(h.messages(QStringLiteral("fetchOrders")).last(), QStringLiteral("✅ Loaded 0 orders — []"));
    }

    // A failed fetch sets the error state but leaves the list as it was, holding the same record
    // pointers.
    void failedFetchKeepsOrders() {
        Harness h;
        QVERIFY(h.load(QJsonArray{orderJson(QStringLiteral("A1"), QStringLiteral("Active"), {{}})}));
        const QList<OrderPtr> before = h.vm->orders();
        sample::Fault fault;
        fault.status = 500;
        // A 500 on the list path makes the next fetch fail.
        h.fx->setFault(QStringLiteral("/api/orders"), fault);
        h.vm->fetchOrders();
        QTRY_VERIFY(h.vm->viewState().isError());
        // The error state carries this exact message, which the fetch's log line repeats.
        QCOMPARE(h.vm->viewState(), ViewState::error(QStringLiteral("Server returned an error (HTTP 500).")));
        QCOMPARE(h.vm->orders(), before);
        QCOMPARE(h.messages(QStringLiteral("fetchOrders")).last(),
                 QStringLiteral("❌ FAILED — Server returned an error (HTTP 500)."));
        QVERIFY(h.logLines.last().startsWith(QStringLiteral("❌ [")));
    }

    // Each reply is applied as it arrives: the one that arrives last decides.
    void overlappingFetches() {
        // The slow reply is answered with data changed after load, so its two orders show it was
        // applied last. Its fault is used up by the first request, which is why the second fault
        // can then be set on the same path.
        Harness h;
        QVERIFY(h.load(QJsonArray{orderJson(QStringLiteral("A1"), QStringLiteral("Active"), {{}})}));
        sample::Fault slow;
        slow.delayMs = 300;
        slow.times = 1;
        h.fx->setFault(QStringLiteral("/api/orders"), slow);
        h.fx->withData([&](sample::Data& d) {
            d.orders.append(orderJson(QStringLiteral("B1"), QStringLiteral("Active"), {{}}));
        });
        h.vm->fetchOrders();  // slow, answers with A1 and B1
        QVERIFY(h.fx->waitForRequests(1));
        sample::Fault fail;
        fail.status = 503;
        fail.times = 1;
        h.fx->setFault(QStringLiteral("/api/orders"), fail);
        h.vm->fetchOrders();  // fast failure
        // The fast 503 arrives first and sets the error state while the old single-order list
        // stays.
        QTRY_VERIFY(h.vm->viewState().isError());
        QCOMPARE(h.vm->orders().size(), 1);
        // The slow success then overwrites the error state: no reply is discarded for being older.
        QTRY_VERIFY(h.vm->viewState().isLoaded());
        QCOMPARE(h.vm->orders().size(), 2);
    }

    // A list read answered before an item change and arriving after it keeps the order as the change
    // left it (the very object, which the open sheet holds), and the counts follow; a read sent after
    // the change shows the service's state as before.
    void aHeldListKeepsAnItemChangeAnsweredMeanwhile_data() { test::addReplyFormRows(); }
    // Runs once per row added by test::addReplyFormRows, with the service set to that row's reply
    // form.
    void aHeldListKeepsAnItemChangeAnsweredMeanwhile() {
        Harness h;
        test::useReplyFormOfRow(h.fx);
        QVERIFY(h.load(QJsonArray{
            orderJson(QStringLiteral("QM-100011"), QStringLiteral("Active"), {{QStringLiteral("pending")}, {QStringLiteral("pending")}}),
            orderJson(QStringLiteral("QM-100012"), QStringLiteral("Active"), {{QStringLiteral("pending")}})}));
        const OrderPtr order = h.order(QStringLiteral("QM-100011"));
        sample::Fault held;
        held.held = true;
        held.times = 1;
        // held keeps the list request waiting at the service until releaseHeld, so the item change
        // can be sent and answered while the list request is still open.
        h.fx->setFault(QStringLiteral("/api/orders"), held);
        h.vm->fetchOrders();
        QVERIFY(h.fx->waitForRequests(1));
        h.vm->setItemOngoing(order, order->items().at(0));
        QVERIFY(h.fx->waitForRequests(2));
        QVERIFY(QTest::qWaitFor([&] { return !h.vm->isUpdatingStatus(); }, 10000));
        // Setting the first item ongoing moves the order to ongoing at once.
        QCOMPARE(order->status(), OrderStatus::ongoing);

        h.fx->releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return h.vm->viewState().isLoaded(); }, 10000));
        // The same object is still in the list after the held reply, so a screen holding it keeps
        // seeing the change.
        QCOMPARE(h.order(QStringLiteral("QM-100011")), order);
        QCOMPARE(order->status(), OrderStatus::ongoing);
        QCOMPARE(order->items().at(0)->status(), ItemStatus::ongoing);
        QCOMPARE(h.vm->rows()->status(0), OrderStatus::ongoing);
        // The row counts follow the kept change: QM-100011 is ongoing and QM-100012 still active,
        // which gives "Active: 1, Ongoing: 1".
        QCOMPARE(OrderViewModel::statusSummary(h.vm->rows()->statusCounts()), QStringLiteral("Active: 1, Ongoing: 1"));
        QVERIFY2(h.messages(QStringLiteral("fetchOrders")).constLast().endsWith(QStringLiteral("[Active: 1, Ongoing: 1]")),
                 qPrintable(h.messages(QStringLiteral("fetchOrders")).join(u'\n')));

        // This fetch is sent after the change, so its reply carries the service's new state.
        h.vm->fetchOrders();
        QVERIFY(QTest::qWaitFor([&] { return h.vm->viewState().isLoaded(); }, 10000));
        QCOMPARE(h.order(QStringLiteral("QM-100011"))->status(), OrderStatus::ongoing);
        QCOMPARE(h.order(QStringLiteral("QM-100011"))->items().at(0)->status(), ItemStatus::ongoing);
    }

    // Known texts match in any letter case, and both "Canceled" and "cancelled" map to cancelled.
    // Unknown text, text with surrounding blanks, empty text and non-ASCII letters all map to
    // active with one warning.
    void mapStatus_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OrderStatus>("status");
        QTest::addColumn<bool>("warns");
        QTest::newRow("Active") << "Active" << OrderStatus::active << false;
        QTest::newRow("ongoing") << "ongoing" << OrderStatus::ongoing << false;
        QTest::newRow("COMPLETED") << "COMPLETED" << OrderStatus::completed << false;
        QTest::newRow("Canceled") << "Canceled" << OrderStatus::cancelled << false;
        QTest::newRow("cancelled") << "cancelled" << OrderStatus::cancelled << false;
        QTest::newRow("Done") << "Done" << OrderStatus::active << true;
        QTest::newRow("blanks") << " Completed " << OrderStatus::active << true;
        QTest::newRow("empty") << "" << OrderStatus::active << true;
        QTest::newRow("not ASCII") << "ÄCTIVE" << OrderStatus::active << true;
    }

    void mapStatus() {
        QFETCH(QString, text);
        QFETCH(OrderStatus, status);
        QFETCH(bool, warns);
        QStringList lines;
        // The sink points at a list on this function's stack, so it is cleared right after the
        // single call, before the list goes away.
        log::setSink([](const QString& line, void* l) { static_cast<QStringList*>(l)->append(line); }, &lines);
        const OrderStatus mapped = OrderViewModel::mapStatus(text);
        log::setSink(nullptr, nullptr);
        QCOMPARE(mapped, status);
        // Known texts log nothing; each unknown one logs exactly one warning line.
        QCOMPARE(lines.size(), warns ? 1 : 0);
        if (warns) {
            QVERIFY(lines.at(0).startsWith(QStringLiteral("⚠️ [")));
            // The warning quotes the text unchanged, so the " Completed " row shows its blanks
            // inside the quotes.
            QVERIFY(lines.at(0).endsWith(QStringLiteral("] [mapStatus] ⚠️ Unknown status '") + text +
                                         QStringLiteral("' — defaulting to .active")));
        }
    }

    // logOrderEvent writes one line as "emoji [time] [operation] message", with the emoji argument
    // as the leading mark.
    void logLineShape() {
        QStringList lines;
        log::setSink([](const QString& line, void* l) { static_cast<QStringList*>(l)->append(line); }, &lines);
        OrderViewModel::logOrderEvent(QStringLiteral("op"), QStringLiteral("message"), QStringLiteral("🎯"));
        log::setSink(nullptr, nullptr);
        QCOMPARE(lines.size(), 1);
        // en_US medium time: "5:06:07 AM" (ICU puts a narrow no-break space before the day period).
        static const QRegularExpression shape(
            QStringLiteral("^🎯 \\[\\d{1,2}:\\d{2}:\\d{2}[ \\x{202F}](AM|PM)\\] \\[op\\] message$"));
        // The pattern allows a one- or two-digit hour and either a plain space or U+202F before AM
        // or PM.
        QVERIFY2(shape.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
    }

    // Error states compare equal only when their messages match, a default ViewState equals idle,
    // and a new view model starts in idle.
    void viewStateEquality() {
        QCOMPARE(ViewState::error(QStringLiteral("x")), ViewState::error(QStringLiteral("x")));
        QVERIFY(!(ViewState::error(QStringLiteral("x")) == ViewState::error(QStringLiteral("y"))));
        QVERIFY(!(ViewState::loading() == ViewState::loaded()));
        QVERIFY(!(ViewState::loading() == ViewState::idle()));
        QCOMPARE(ViewState(), ViewState::idle());
        Harness h;
        QCOMPARE(h.vm->viewState(), ViewState::idle());
    }

    // ---- transitions ----

    void transitions_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        // The body is compared after every "END" is replaced with the clock's ISO text, so one row
        // covers any clock value.
        QTest::addColumn<QByteArray>("body");  // "END" stands for the end date text
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("startLine");
        QTest::addColumn<QString>("successLine");
        QTest::addColumn<bool>("refetch");

        // Each item row acts on the order's first item, so their paths and bodies use "Q7-ITM-1".
        const auto item = [](const OrderPtr& o, int i) { return o->items().at(i); };
        // Order-level rows expect a list fetch after success, and setActive sends its artist ID in
        // the body.
        QTest::newRow("setActive") << Action([](OrderViewModel& vm, const OrderPtr& o) { vm.setActive(o, 12); })
                                   << "setActive" << "/order/active/Q7" << QByteArray("{\"artist_id\":12}")
                                   << "Q7 → Active" << "▶︎ orderID=Q7 artistID=12" << "✅ Order Q7 is now Active" << true;
        // The link has only an img_url key, so the body's item_urls holds exactly that key, next
        // to the end date.
        QTest::newRow("setComplete")
            << Action([](OrderViewModel& vm, const OrderPtr& o) {
                   vm.setComplete(o, {ArtworkLink{{QStringLiteral("img_url"), QStringLiteral("https://x.example/i.jpg")}}});
               })
            << "setComplete" << "/order/complete/Q7"
            << QByteArray("{\"end_date\":\"END\",\"item_urls\":[{\"img_url\":\"https://x.example/i.jpg\"}]}") << "Q7 → Complete"
            << "▶︎ orderID=Q7 urls=1" << "✅ Order Q7 is now Completed" << true;
        // An empty link list is still sent as an empty item_urls array, not left out.
        QTest::newRow("setComplete without links")
            << Action([](OrderViewModel& vm, const OrderPtr& o) { vm.setComplete(o, {}); }) << "setComplete"
            << "/order/complete/Q7" << QByteArray("{\"end_date\":\"END\",\"item_urls\":[]}") << "Q7 → Complete"
            << "▶︎ orderID=Q7 urls=0" << "✅ Order Q7 is now Completed" << true;
        QTest::newRow("cancelOrder") << Action([](OrderViewModel& vm, const OrderPtr& o) { vm.cancelOrder(o); })
                                     << "cancelOrder" << "/order/cancel/Q7" << QByteArray("{\"end_date\":\"END\"}")
                                     << "Q7 → Cancelled" << "▶︎ orderID=Q7"
                                     << "✅ refund triggered — Order Q7 is now Cancelled" << true;
        // Item rows expect no refetch. Making the first item active or ongoing moves the order to
        // Ongoing, while completing or cancelling it leaves the order Active because the second
        // item is still pending.
        QTest::newRow("setItemActive")
            << Action([item](OrderViewModel& vm, const OrderPtr& o) { vm.setItemActive(o, item(o, 0), 13); })
            << "setItemActive" << "/order/item/active/Q7-ITM-1" << QByteArray("{\"order_id\":\"Q7\",\"artist_id\":13}")
            << "Q7-ITM-1 → Active" << "▶︎ Q7-ITM-1 artistID=13" << "✅ Q7-ITM-1 → active | order → Ongoing" << false;
        QTest::newRow("setItemOngoing")
            << Action([item](OrderViewModel& vm, const OrderPtr& o) { vm.setItemOngoing(o, item(o, 0)); })
            << "setItemOngoing" << "/order/item/ongoing/Q7-ITM-1" << QByteArray("{\"order_id\":\"Q7\"}")
            << "Q7-ITM-1 → Ongoing" << "▶︎ Q7-ITM-1" << "✅ Q7-ITM-1 → ongoing | order → Ongoing" << false;
        QTest::newRow("setItemComplete")
            << Action([item](OrderViewModel& vm, const OrderPtr& o) { vm.setItemComplete(o, item(o, 0), {}); })
            << "setItemComplete" << "/order/item/complete/Q7-ITM-1"
            << QByteArray("{\"order_id\":\"Q7\",\"end_date\":\"END\",\"item_urls\":[]}") << "Q7-ITM-1 → Complete"
            << "▶︎ Q7-ITM-1" << "✅ Q7-ITM-1 → completed | order → Active" << false;
        QTest::newRow("cancelItem") << Action([item](OrderViewModel& vm, const OrderPtr& o) { vm.cancelItem(o, item(o, 0)); })
                                    << "cancelItem" << "/order/item/cancel/Q7-ITM-1"
                                    << QByteArray("{\"order_id\":\"Q7\",\"end_date\":\"END\"}") << "Q7-ITM-1 → Cancelled"
                                    << "▶︎ Q7-ITM-1" << "✅ Q7-ITM-1 → cancelled | order → Active" << false;
    }

    // The exact PUT of each transition, its notice and log lines; an order-level success fetches the
    // list again (which shows the service's new state), an item-level one does not.
    void transitions() {
        QFETCH(Action, action);
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, label);
        QFETCH(QString, startLine);
        QFETCH(QString, successLine);
        QFETCH(bool, refetch);
        // Q7 starts Active with two pending items, so no item transition here can trigger the
        // automatic completion.
        Harness h;
        QVERIFY(h.load(QJsonArray{
            orderJson(QStringLiteral("Q7"), QStringLiteral("Active"), {{QStringLiteral("pending")}, {QStringLiteral("pending")}})}));
        const OrderPtr order = h.order(QStringLiteral("Q7"));

        QSignalSpy busy(h.vm.get(), &OrderViewModel::isUpdatingStatusChanged);
        action(*h.vm, order);
        // The busy flag is up and the error empty as soon as the action returns, before any reply.
        QVERIFY(h.vm->isUpdatingStatus());
        QCOMPARE(h.vm->statusUpdateError(), std::nullopt);
        // Order-level rows wait for two requests (the PUT and the list GET), item-level rows for
        // one.
        QVERIFY(h.settle(refetch ? 2 : 1));
        QCoreApplication::processEvents();

        const QString endDate = wire::isoUtcString(h.clock->now());
        // The fixed clock has no milliseconds, so the wire text has none either.
        QCOMPARE(endDate, QStringLiteral("2026-03-04T05:06:07Z"));
        QStringList expected{QStringLiteral("PUT /api") + path};
        if (refetch)
            expected.append(QStringLiteral("GET /api/orders"));
        // The whole request list must match: exactly one PUT, plus the GET only for order-level
        // rows.
        QCOMPARE(h.requestLines(), expected);
        const auto put = h.fx->requests().at(0);
        QCOMPARE(put.header("Content-Type"), QByteArray("application/json"));
        // Each PUT carries the JSON content type and the proxy key from the fixture's config.
        QCOMPARE(put.header("X-Proxy-Key"), h.fx.config().proxyKey.toUtf8());
        // The bodies are compared as JSON objects, so key order does not matter but every key and
        // value does.
        QCOMPARE(h.body(0), QJsonDocument::fromJson(QByteArray(body).replace("END", endDate.toUtf8())).object());

        // A successful transition logs exactly two lines under its own operation: the start line,
        // then the success line.
        QCOMPARE(h.messages(operation), (QStringList{startLine, successLine}));
        QCOMPARE(h.sink.notices().size(), 1);
        QCOMPARE(h.sink.notices().at(0).title, QStringLiteral("✅ Order updated"));
        QCOMPARE(h.sink.notices().at(0).body, label);
        // Two changes means the flag went up once and down once.
        QCOMPARE(busy.size(), 2);
        QVERIFY(!h.vm->isUpdatingStatus());
        QCOMPARE(h.vm->statusUpdateError(), std::nullopt);

        // The list fetch replaced the record, and the new one's status equals the one set locally
        // before the reply, so the service reached the same state.
        if (refetch) {
            // The list was replaced by new records that carry the service's new state.
            const OrderPtr fresh = h.order(QStringLiteral("Q7"));
            QVERIFY(fresh != order);
            QCOMPARE(fresh->status(), order->status());
            if (operation == QLatin1String("setActive"))
                QCOMPARE(fresh->artistID(), 12);
        } else {
            // An item-level success keeps the same record in the list.
            QCOMPARE(h.order(QStringLiteral("Q7")), order);
            // The next fetch shows the item's new status.
            h.vm->fetchOrders();
            // Waits for a new record as well as the loaded state, since loaded alone is already
            // true before this fetch.
            QTRY_VERIFY(h.vm->viewState().isLoaded() && h.order(QStringLiteral("Q7")) != order);
            QCOMPARE(h.order(QStringLiteral("Q7"))->items().at(0)->status(), order->items().at(0)->status());
        }
    }

    // Each transition changes the record before its reply arrives. Checking right after each call,
    // with the first PUT delayed by 200 ms, shows this.
    void localChangesAreImmediate() {
        Harness h;
        QVERIFY(h.load(QJsonArray{orderJson(QStringLiteral("Q7"), QStringLiteral("Active"),
                                            {{QStringLiteral("pending")}, {QStringLiteral("pending")}})}));
        const OrderPtr order = h.order(QStringLiteral("Q7"));
        const OrderItemPtr item = order->items().at(0);
        // The 500 arrives after 200 ms, so the active status is visible first and is rolled back
        // only when settle(1) waits.
        h.fail(QStringLiteral("/order/item/active/Q7-ITM-1"), 200);
        h.vm->setItemActive(order, item, 5);
        QCOMPARE(item->status(), ItemStatus::active);
        QCOMPARE(item->artistID(), std::optional<qint64>(5));
        QVERIFY(h.settle(1));
        // With the second item still pending, completing this one does not trigger the automatic
        // completion.
        h.vm->setItemComplete(order, item, {});
        QCOMPARE(item->status(), ItemStatus::completed);
        QCOMPARE(item->endDate(), std::optional<QDateTime>(h.clock->now()));
        // Request counts add up over the test, since nothing clears them: 1 for the failed PUT, 2
        // after the completion, 4 after the cancel PUT and its list fetch.
        QVERIFY(h.settle(2));
        // Moving the clock on by 60000 ms shows that the cancel takes its end date and updatedAt
        // from the current clock value.
        h.clock->advance(60000);
        h.vm->cancelOrder(order);
        QCOMPARE(order->status(), OrderStatus::cancelled);
        QCOMPARE(order->endDate(), std::optional<QDateTime>(h.clock->now()));
        QCOMPARE(order->updatedAt(), h.clock->now());
        QVERIFY(h.settle(4));
    }

    // ---- automatic completion ----

    void autoComplete_data() {
        // The rows vary the order's status, the item statuses, whether the last item is cancelled
        // or completed, and the item reply, and say whether the automatic completion fires and
        // which status the order ends with.
        QTest::addColumn<QString>("orderStatus");
        QTest::addColumn<QStringList>("itemStatuses");
        QTest::addColumn<bool>("cancel");          // cancel the last item instead of completing it
        QTest::addColumn<QByteArray>("itemReply");  // empty: the service's own reply
        QTest::addColumn<bool>("completes");
        QTest::addColumn<QString>("finalStatus");

        // Rows, traced: a plain "ok" reply and the service's own reply both complete the order. A
        // reply that already says Completed sends nothing more, and an unknown order_status still
        // completes after a warning. Cancelling the last open item completes only while some item
        // is completed. A Cancelled order still completes, and any other open item stops the
        // completion.
        QTest::newRow("last open item completed") << "Ongoing" << QStringList{"completed", "cancelled", "ongoing"} << false
                                                  << QByteArray("{\"message\":\"ok\"}") << true << "Completed";
        QTest::newRow("service reply") << "Ongoing" << QStringList{"completed", "ongoing"} << false << QByteArray() << true
                                       << "Completed";
        QTest::newRow("reply says Completed") << "Ongoing" << QStringList{"completed", "ongoing"} << false
                                              << QByteArray("{\"order_status\":\"Completed\"}") << false << "Completed";
        QTest::newRow("reply status unknown") << "Ongoing" << QStringList{"completed", "ongoing"} << false
                                              << QByteArray("{\"order_status\":\"Finished\"}") << true << "Completed";
        QTest::newRow("cancel last open item") << "Ongoing" << QStringList{"completed", "ongoing"} << true << QByteArray()
                                               << true << "Completed";
        QTest::newRow("cancel every item") << "Ongoing" << QStringList{"cancelled", "ongoing"} << true << QByteArray()
                                           << false << "Ongoing";
        QTest::newRow("cancelled order") << "Cancelled" << QStringList{"completed", "ongoing"} << false
                                         << QByteArray("{}") << true << "Completed";
        QTest::newRow("another item open") << "Ongoing" << QStringList{"pending", "ongoing"} << false << QByteArray()
                                           << false << "Ongoing";
    }

    // Finishing the last open item completes the order: the item PUT, then the order PUT with the
    // artwork links, then a fetch of the list. A reply that already says Completed sends nothing more.
    void autoComplete() {
        QFETCH(QString, orderStatus);
        QFETCH(QStringList, itemStatuses);
        QFETCH(bool, cancel);
        QFETCH(QByteArray, itemReply);
        QFETCH(bool, completes);
        QFETCH(QString, finalStatus);
        Harness h;
        QList<ItemSpec> items;
        for (int i = 0; i < itemStatuses.size(); ++i) {
            // A default spec has only a status. Completed items get an image, a file and artist
            // 11, and cancelled items get only an image. The index in their URLs counts positions
            // before the prepend that follows.
            ItemSpec spec{itemStatuses.at(i), {}, {}, {}};
            if (itemStatuses.at(i) == QLatin1String("completed"))
                spec = ItemSpec{itemStatuses.at(i), QStringLiteral("https://x.example/a%1.jpg").arg(i),
                                QStringLiteral("https://x.example/a%1.png").arg(i), 11};
            else if (itemStatuses.at(i) == QLatin1String("cancelled"))
                spec = ItemSpec{itemStatuses.at(i), QStringLiteral("https://x.example/c%1.jpg").arg(i), QString(), {}};
            items.append(spec);
        }
        // An item with only a download file contributes no link.
        items.prepend(ItemSpec{QStringLiteral("cancelled"), QString(), QStringLiteral("https://x.example/only.png"), {}});
        QVERIFY(h.load(QJsonArray{orderJson(QStringLiteral("F1"), orderStatus, items)}));
        const OrderPtr order = h.order(QStringLiteral("F1"));
        const OrderItemPtr last = order->items().last();
        // The last item's ID includes the prepended item in its count, so three listed statuses
        // give "F1-ITM-4".
        const QString itemPath = (cancel ? QStringLiteral("/order/item/cancel/") : QStringLiteral("/order/item/complete/")) +
                                 last->itemID();
        if (!itemReply.isEmpty())
            h.replyWith(itemPath, itemReply);

        if (cancel)
            h.vm->cancelItem(order, last);
        else
            h.vm->setItemComplete(order, last, {});
        // A completion means three requests: the item PUT, the order PUT and the list GET.
        // Otherwise there is just the item PUT.
        QVERIFY(h.settle(completes ? 3 : 1));
        QCoreApplication::processEvents();

        QStringList expected{QStringLiteral("PUT /api") + itemPath};
        if (completes)
            expected << QStringLiteral("PUT /api/order/complete/F1") << QStringLiteral("GET /api/orders");
        QCOMPARE(h.requestLines(), expected);
        if (completes) {
            // Rebuilds the expected links from the order's items: each item with an image gives
            // img_url, plus file_url when it has a file. Items without an image are skipped, in
            // list order.
            QJsonArray links;
            for (const OrderItemPtr& it : order->items()) {
                if (!it->artworkImgURL())
                    continue;
                QJsonObject link{{QStringLiteral("img_url"), *it->artworkImgURL()}};
                if (it->artworkFileURL())
                    link.insert(QStringLiteral("file_url"), *it->artworkFileURL());
                links.append(link);
            }
            // Every completing row has at least one completed or cancelled item with an image, so
            // the body never holds an empty link list here.
            QVERIFY(!links.isEmpty());
            QCOMPARE(h.body(1), (QJsonObject{{QStringLiteral("end_date"), QStringLiteral("2026-03-04T05:06:07Z")},
                                             {QStringLiteral("item_urls"), links}}));
            // Counts the items that are not cancelled. For "last open item completed" that is 2,
            // the originally completed item and the one just completed, which gives "All 2 items
            // done". For "cancel last open item" it is 1.
            qsizetype open = 0;
            for (const OrderItemPtr& it : order->items())
                open += it->status() != ItemStatus::cancelled;
            QCOMPARE(h.messages(QStringLiteral("autoComplete")),
                     QStringList{QStringLiteral("🎉 All %1 items done — completing order F1").arg(open)});
            QCOMPARE(h.order(QStringLiteral("F1"))->status(), OrderStatus::completed);
        } else {
            QVERIFY(h.messages(QStringLiteral("autoComplete")).isEmpty());
        }
        // An unknown order_status in the item reply is logged by mapStatus and is still treated as
        // not yet completed.
        if (itemReply.contains("Finished"))
            QVERIFY(h.messages(QStringLiteral("mapStatus")).contains(
                QStringLiteral("⚠️ Unknown status 'Finished' — defaulting to .active")));
        // The item's success line shows the order's status after the automatic completion.
        const QString op = cancel ? QStringLiteral("cancelItem") : QStringLiteral("setItemComplete");
        QCOMPARE(h.messages(op).last(), QStringLiteral("✅ ") + last->itemID() +
                                             (cancel ? QStringLiteral(" → cancelled") : QStringLiteral(" → completed")) +
                                             QStringLiteral(" | order → ") + finalStatus);
        // Covers the rows without completion as well: cancelling every item leaves the order
        // "Ongoing".
        QCOMPARE(rawValue(order->status()), finalStatus);
    }

    // The screen that started an item completion can go away before the reply: the order is still
    // completed at the service (no list to refetch then), so it is not left open.
    void autoCompleteOutlivesTheViewModel() {
        // The first item is completed with one image and the second is ongoing, so completing the
        // second should send the order PUT with exactly one link.
        Harness h;
        const QList<ItemSpec> items{
            ItemSpec{QStringLiteral("completed"), QStringLiteral("https://x.example/a.jpg"), QString(), 11},
            ItemSpec{QStringLiteral("ongoing"), {}, {}, {}}};
        QVERIFY(h.load(QJsonArray{orderJson(QStringLiteral("G1"), QStringLiteral("Ongoing"), items)}));
        const OrderPtr order = h.order(QStringLiteral("G1"));
        const OrderItemPtr last = order->items().last();
        sample::Fault slow;
        slow.delayMs = 300;
        slow.times = 1;
        // A 300 ms delay on the item PUT gives time to destroy the view model after the request is
        // sent and before its reply.
        h.fx->setFault(QStringLiteral("/api/order/item/complete/") + last->itemID(), slow);

        h.vm->setItemComplete(order, last, {});
        QVERIFY(h.fx->waitForRequests(1));
        h.vm.reset();  // the screen closes while the item PUT is in flight

        // The second request is the order PUT, which is sent even though no view model exists any
        // more.
        QVERIFY(h.fx->waitForRequests(2));
        // The completion's answer is handled (and logged); nothing follows it.
        QTRY_VERIFY_WITH_TIMEOUT(!h.messages(QStringLiteral("setComplete")).isEmpty(), 10000);
        // Lets any remaining events run, so the check below would see a list GET if one had been
        // sent.
        QCoreApplication::processEvents();
        QCOMPARE(h.requestLines(), (QStringList{QStringLiteral("PUT /api/order/item/complete/") + last->itemID(),
                                                QStringLiteral("PUT /api/order/complete/G1")}));
        // The end date still comes from the fixed clock, and item_urls has only the first item's
        // image.
        QCOMPARE(h.body(1).value(QStringLiteral("end_date")).toString(), QStringLiteral("2026-03-04T05:06:07Z"));
        QCOMPARE(h.body(1).value(QStringLiteral("item_urls")).toArray().size(), 1);
        QCOMPARE(h.messages(QStringLiteral("autoComplete")),
                 QStringList{QStringLiteral("🎉 All 2 items done — completing order G1")});
    }

    // Completed and cancelled items with an image give a link, with file_url only when a file is
    // set. A completed item with only a file gives none, and an ongoing item gives none.
    void artworkLinks() {
        Harness h;
        QVERIFY(h.load(QJsonArray{orderJson(
            QStringLiteral("L1"), QStringLiteral("Ongoing"),
            {{QStringLiteral("completed"), QStringLiteral("i1"), QStringLiteral("f1")},
             {QStringLiteral("cancelled"), QStringLiteral("i2"), QString()},
             {QStringLiteral("completed"), QString(), QStringLiteral("f3")},
             {QStringLiteral("ongoing")}})}));
        // Gives the links in item order: i1 with f1, then i2 alone.
        const ArtworkLinks links = OrderViewModel::artworkLinks(*h.order(QStringLiteral("L1")));
        QCOMPARE(links, (ArtworkLinks{ArtworkLink{{QStringLiteral("img_url"), QStringLiteral("i1")},
                                                  {QStringLiteral("file_url"), QStringLiteral("f1")}},
                                      ArtworkLink{{QStringLiteral("img_url"), QStringLiteral("i2")}}}));
    }

    // ---- roll-back ----

    void rollback_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("operation");
        // Tells whether the row changes the order itself, which decides what updatedAt must read
        // after the roll-back.
        QTest::addColumn<bool>("orderLevel");

        const auto item = [](const OrderPtr& o) { return o->items().at(0); };
        QTest::newRow("setActive") << Action([](OrderViewModel& vm, const OrderPtr& o) { vm.setActive(o, 12); })
                                   << "/order/active/R1" << "setActive" << true;
        QTest::newRow("setComplete") << Action([](OrderViewModel& vm, const OrderPtr& o) { vm.setComplete(o, {}); })
                                     << "/order/complete/R1" << "setComplete" << true;
        QTest::newRow("cancelOrder") << Action([](OrderViewModel& vm, const OrderPtr& o) { vm.cancelOrder(o); })
                                     << "/order/cancel/R1" << "cancelOrder" << true;
        QTest::newRow("setItemActive")
            << Action([item](OrderViewModel& vm, const OrderPtr& o) { vm.setItemActive(o, item(o), 13); })
            << "/order/item/active/R1-ITM-1" << "setItemActive" << false;
        QTest::newRow("setItemOngoing")
            << Action([item](OrderViewModel& vm, const OrderPtr& o) { vm.setItemOngoing(o, item(o)); })
            << "/order/item/ongoing/R1-ITM-1" << "setItemOngoing" << false;
        QTest::newRow("setItemComplete")
            << Action([item](OrderViewModel& vm, const OrderPtr& o) { vm.setItemComplete(o, item(o), {}); })
            << "/order/item/complete/R1-ITM-1" << "setItemComplete" << false;
        QTest::newRow("cancelItem") << Action([item](OrderViewModel& vm, const OrderPtr& o) { vm.cancelItem(o, item(o)); })
                                    << "/order/item/cancel/R1-ITM-1" << "cancelItem" << false;
    }

    // A 500 reply puts back every field the transition changed (absent values become absent again);
    // an order-level failure leaves updatedAt at the time of the failure.
    void rollback() {
        // Every row starts from R1, Ongoing, with a pending first item and an ongoing second one,
        // and fails the row's PUT once after 100 ms.
        QFETCH(Action, action);
        QFETCH(QString, path);
        QFETCH(QString, operation);
        QFETCH(bool, orderLevel);
        Harness h;
        QVERIFY(h.load(QJsonArray{orderJson(QStringLiteral("R1"), QStringLiteral("Ongoing"),
                                            {{QStringLiteral("pending")}, {QStringLiteral("ongoing")}})}));
        const OrderPtr order = h.order(QStringLiteral("R1"));
        const OrderItemPtr item = order->items().at(0);
        // Taken from the loaded record, which has no date texts, so it equals the clock's value at
        // load.
        const QDateTime updatedBefore = order->updatedAt();
        QCOMPARE(item->artistID(), std::nullopt);
        QCOMPARE(item->endDate(), std::nullopt);
        QCOMPARE(order->endDate(), std::nullopt);

        h.fail(path, 100);
        // The transition is sent at 06:00:00, and the clock moves to 06:00:30 before the delayed
        // failure arrives. An order-level roll-back then shows 06:00:30, the time of the failure,
        // not either earlier value.
        h.clock->set(utc(2026, 3, 4, 6, 0, 0));
        action(*h.vm, order);
        const QDateTime failureTime = utc(2026, 3, 4, 6, 0, 30);
        h.clock->set(failureTime);
        QVERIFY(h.settle(1));
        QCoreApplication::processEvents();

        // setActive had moved the order to active, and the roll-back restores ongoing; the other
        // rows leave it ongoing.
        QCOMPARE(order->status(), OrderStatus::ongoing);
        QCOMPARE(order->endDate(), std::nullopt);
        QCOMPARE(order->updatedAt(), orderLevel ? failureTime : updatedBefore);
        QCOMPARE(item->status(), ItemStatus::pending);
        // Values that were absent before the transition are absent again, not kept at what it set.
        QCOMPARE(item->artistID(), std::nullopt);
        QCOMPARE(item->endDate(), std::nullopt);
        QCOMPARE(h.vm->statusUpdateError(), std::optional<QString>(QStringLiteral("Server returned HTTP 500")));
        QVERIFY(!h.vm->isUpdatingStatus());
        QCOMPARE(h.messages(operation).last(), QStringLiteral("❌ rollback — Server returned HTTP 500"));
        QVERIFY(h.logLines.last().startsWith(QStringLiteral("❌ [")));
        // One request in total: a failure is not followed by a list fetch.
        QCOMPARE(h.requestLines().size(), 1);  // no fetch after a failure
        QCOMPARE(h.sink.notices().size(), 1);
        QCOMPARE(h.sink.notices().at(0).title, QStringLiteral("❌ Order update failed"));
        // One failure notice, with badge 1.
        QCOMPARE(h.sink.notices().at(0).badge, std::optional<qint64>(1));

        // The next transition clears the error.
        h.vm->setItemOngoing(order, order->items().at(1));
        QCOMPARE(h.vm->statusUpdateError(), std::nullopt);
        QVERIFY(h.settle(2));
    }

    // Reuses the roll-back rows. The orderLevel column is simply not fetched here.
    void answerCutAfterItsStatusKeepsTheChange_data() { rollback_data(); }
    // The service carries the transition out and answers 200, and the connection closes halfway
    // through the body. The change was made: it stays, with the success notice and no error, and it
    // went out once.
    void answerCutAfterItsStatusKeepsTheChange() {
        // The answer is a 200 whose body is cut off, which must count as success because the
        // service has already made the change.
        QFETCH(Action, action);
        QFETCH(QString, path);
        QFETCH(QString, operation);
        Harness h;
        QVERIFY(h.load(QJsonArray{orderJson(QStringLiteral("R1"), QStringLiteral("Ongoing"),
                                            {{QStringLiteral("pending")}, {QStringLiteral("ongoing")}})}));
        const OrderPtr order = h.order(QStringLiteral("R1"));
        const OrderItemPtr item = order->items().at(0);
        const OrderStatus orderBefore = order->status();
        const ItemStatus itemBefore = item->status();
        sample::Fault cut;
        cut.partialBody = true;
        cut.times = 1;
        h.fx->setFault(QStringLiteral("/api") + path, cut);
        action(*h.vm, order);
        QVERIFY(h.settle(1));
        QCoreApplication::processEvents();

        QCOMPARE(h.vm->statusUpdateError(), std::nullopt);
        // At least one of the two statuses moved, so the change was kept rather than rolled back.
        QVERIFY(order->status() != orderBefore || item->status() != itemBefore);
        for (const QString& message : h.messages(operation))
            QVERIFY2(!message.contains(QStringLiteral("rollback")), qPrintable(message));
        // Exactly one PUT for the path: a cut answer is not sent again.
        QCOMPARE(h.requestLines().count(QStringLiteral("PUT /api") + path), 1);
        QCOMPARE(h.sink.notices().size(), 1);
        QCOMPARE(h.sink.notices().at(0).title, QStringLiteral("✅ Order updated"));
    }

    void overlap_data() {
        QTest::addColumn<bool>("orderLevel");
        QTest::newRow("item") << false;
        QTest::newRow("order") << true;
    }

    // A slow transition that fails after a newer one changed the same field leaves the newer value
    // alone, but still reports its error and lowers the busy flag.
    void overlap() {
        QFETCH(bool, orderLevel);
        Harness h;
        QVERIFY(h.load(QJsonArray{orderJson(QStringLiteral("V1"), QStringLiteral("Active"),
                                            {{QStringLiteral("pending")}, {QStringLiteral("pending")}})}));
        const OrderPtr order = h.order(QStringLiteral("V1"));
        const OrderItemPtr item = order->items().at(0);

        if (orderLevel) {
            h.fail(QStringLiteral("/order/active/V1"), 400);
            h.vm->setActive(order, 3);        // slow, fails
            h.vm->cancelOrder(order);         // fast, succeeds
            // Two cancelOrder lines mean the start line and the success line have both been
            // logged.
            QTRY_VERIFY(h.messages(QStringLiteral("cancelOrder")).size() == 2);
            QVERIFY(h.messages(QStringLiteral("setActive")).size() == 1);  // still in flight
            QVERIFY(!h.vm->isUpdatingStatus());  // the first to finish lowered the flag
        } else {
            h.fail(QStringLiteral("/order/item/ongoing/V1-ITM-1"), 400);
            h.vm->setItemOngoing(order, item);         // slow, fails
            h.vm->setItemComplete(order, item, {});    // fast, succeeds
            QTRY_VERIFY(h.messages(QStringLiteral("setItemComplete")).size() == 2);
            QVERIFY(h.messages(QStringLiteral("setItemOngoing")).size() == 1);
            QVERIFY(!h.vm->isUpdatingStatus());
        }
        // The slow failure arrives later and still sets the error, with the flag already down.
        QTRY_VERIFY(h.vm->statusUpdateError().has_value());
        QCOMPARE(*h.vm->statusUpdateError(), QStringLiteral("Server returned HTTP 500"));
        QVERIFY(!h.vm->isUpdatingStatus());
        if (orderLevel) {
            // The roll-back of setActive leaves the newer cancel in place, with the end date that
            // the cancel took from the unchanged clock.
            QCOMPARE(order->status(), OrderStatus::cancelled);
            QCOMPARE(order->endDate(), std::optional<QDateTime>(h.clock->now()));
            QCOMPARE(h.messages(QStringLiteral("setActive")).last(), QStringLiteral("❌ rollback — Server returned HTTP 500"));
        } else {
            // The same holds for items: the failed ongoing change leaves the completion's status
            // and end date.
            QCOMPARE(item->status(), ItemStatus::completed);
            QCOMPARE(item->endDate(), std::optional<QDateTime>(h.clock->now()));
            QCOMPARE(h.messages(QStringLiteral("setItemOngoing")).last(),
                     QStringLiteral("❌ rollback — Server returned HTTP 500"));
        }
    }

    // ---- identifiers and lifetime ----

    // An order number with "/" and "?" reaches the service as one segment; the next list shows the change.
    void awkwardIdentifiers() {
        // The order number holds "/" and "?", so its item ID is "Q/7?x-ITM-1".
        Harness h;
        const QString id = QStringLiteral("Q/7?x");
        QVERIFY(h.load(QJsonArray{orderJson(id, QStringLiteral("Active"), {{QStringLiteral("pending")}})}));
        h.vm->setItemOngoing(h.order(id), h.order(id)->items().at(0));
        QVERIFY(h.settle(1));
        // Both characters are percent-encoded in the path, so the number stays one segment.
        QCOMPARE(h.requestLines(), QStringList{QStringLiteral("PUT /api/order/item/ongoing/Q%2F7%3Fx-ITM-1")});
        QCOMPARE(h.order(id)->status(), OrderStatus::ongoing);  // the service found the item
        h.vm->cancelOrder(h.order(id));
        // Three requests in total: the item PUT, the cancel PUT and the list fetch after the
        // cancel.
        QVERIFY(h.settle(3));
        QCOMPARE(h.requestLines().at(1), QStringLiteral("PUT /api/order/cancel/Q%2F7%3Fx"));
        QCOMPARE(h.order(id)->status(), OrderStatus::cancelled);
        // The list after the cancel shows the item still ongoing, so cancelling the order did not
        // change its items at the service.
        QCOMPARE(h.order(id)->items().at(0)->status(), ItemStatus::ongoing);
        // The expected identifier reads as "order-" followed by the path "/order/cancel/Q/7?x",
        // unencoded, with each "/" turned into "-".
        QCOMPARE(h.sink.notices().at(1).identifier, QStringLiteral("order--order-cancel-Q-7?x"));
    }

    // A view model destroyed while a call is in flight drops the result; a failure still rolls the
    // record back.
    void destroyedWhileInFlight() {
        // The item PUT fails after 150 ms, and a list fetch is also in flight when the view model
        // is destroyed.
        Harness h;
        QVERIFY(h.load(QJsonArray{orderJson(QStringLiteral("D1"), QStringLiteral("Active"), {{QStringLiteral("pending")}})}));
        const OrderPtr order = h.order(QStringLiteral("D1"));
        h.fail(QStringLiteral("/order/item/ongoing/D1-ITM-1"), 150);
        h.vm->setItemOngoing(order, order->items().at(0));
        h.vm->fetchOrders();
        h.vm.reset();
        // The roll-back still reaches the record, which the test keeps alive through its own
        // pointer.
        QTRY_COMPARE(order->items().at(0)->status(), ItemStatus::pending);
        // Lets the fetch's reply arrive when no view model exists to apply it.
        QCoreApplication::processEvents();
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestOrderViewModel)
}  // namespace tst_orderviewmodel

#include "tst_orderviewmodel.moc"
