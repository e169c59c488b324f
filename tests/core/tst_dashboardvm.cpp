// The sales dashboard view model against the sample service: the order load with its analytics
// and 40-step count-up, the granularity switch, failures that keep the old figures, the
// print-on-demand load, and a dashboard closed while work is still under way.
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/Http.h"
#include "api/PrintondemandAPIService.h"
#include "platform/Clock.h"
#include "records/ApiOrder.h"
#include "records/Json.h"
#include "records/Order.h"
#include "records/Theme.h"
#include "viewmodels/SalesDashboardViewModel.h"
#include "viewmodels/WriteLedger.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace tst_dashboardvm {

using namespace quillmoor;

namespace {

const QDateTime kNow = QDateTime::fromString(QStringLiteral("2025-03-15T12:00:00Z"), Qt::ISODate);

// Builds one order item in the service's wire form; only price and additional_fee vary between
// calls. An order's revenue is its items' price plus fee, so order 1 below is 80 + 20 = 100 and
// order 2 is 150 + 0 + 40 + 10 = 200.
QJsonObject wireItem(double price, double fee) {
    return QJsonObject{
        {"name", "Portrait"},
        {"urls", QJsonObject{}},
        {"price", price},
        {"petname", "Rex"},
        {"user_ID", 7},
        {"art_style", "Watercolor"},
        {"pet_quantity", 1},
        {"additional_fee", fee},
        {"background_style", "Solid Color"},
        {"artist_additional_notes", ""},
        {"background_additional_notes", ""},
    };
}

// Order_ID is "QM-" followed by id, so id 2 gives "QM-2". start_date is left out of the object
// altogether when startDate is empty, which is how wireOrderConversion reaches the undated path.
QJsonObject wireOrder(int id, int userID, const QString& status, const QJsonArray& items,
                      const QString& startDate = QString(), int artistID = 3) {
    QJsonObject order{
        {"ID", id},
        {"Order_ID", QStringLiteral("QM-%1").arg(id)},
        {"items", items},
        {"User_ID", userID},
        {"Artist_ID", artistID},
        {"Status", status},
    };
    if (!startDate.isEmpty())
        order.insert("start_date", startDate);
    return order;
}

// The same string fills both id and orderID. The created and updated times are what the
// print-on-demand fulfilment figures are measured from.
QJsonObject wirePodOrder(const QString& id, const QString& status, const QString& created, const QString& updated) {
    return QJsonObject{{"id", id},           {"orderID", id},           {"userName", "Pat"},
                       {"status", status},   {"createdAt", created},    {"updatedAt", updated}};
}

// Every test builds its own Harness, so service data, configured failures and the request log
// start fresh each time. Members initialise in declaration order: the service first, then config
// read from it, then the print-on-demand service built from config. Reordering them would read
// config from a service that does not yet exist.
struct Harness {
    // An immediately invoked lambda lets the options be set field by field inside a default member
    // initialiser. With withSampleData false the service holds no orders until a test supplies
    // them, which emptyReply relies on.
    test::SampleServiceFixture service{[] {
        sample::SampleService::Options options;
        options.now = kNow;
        options.withSampleData = false;
        return options;
    }()};
    ServiceConfig config = service.config();
    // Pins the view model's "now" to the same instant as the service. Without this, forecast
    // windows and undated orders would move with the wall clock.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(kNow);
    // The view model receives only a raw pointer to this service. Each test declares its view
    // model after the Harness, so the view model is destroyed first.
    std::unique_ptr<PrintondemandAPIService> pod = std::make_unique<PrintondemandAPIService>(config);

    std::unique_ptr<SalesDashboardViewModel> makeViewModel() {
        return std::make_unique<SalesDashboardViewModel>(config, pod.get(), clock);
    }
    // Replaces the service's whole order list. It can run while a request is held, as in
    // aWriteAnsweredDuringTheReadBringsAFreshRead.
    void setOrders(const QJsonArray& orders) {
        service->withData([&](sample::Data& data) { data.orders = orders; });
    }
};

// Three orders of one customer, 100, 200 and 300.
QJsonArray threeOrdersOfOneCustomer() {
    // The orders fall in January, February and March 2025, all for user 42. The February start
    // date carries milliseconds, so a fractional-second timestamp is decoded too.
    return {wireOrder(1, 42, "Completed", {wireItem(80, 20)}, "2025-01-10T10:00:00Z"),
            wireOrder(2, 42, "Active", {wireItem(150, 0), wireItem(40, 10)}, "2025-02-12T10:00:00.250Z"),
            wireOrder(3, 42, "Ongoing", {wireItem(300, 0)}, "2025-03-05T10:00:00Z")};
}

}  // namespace

class TestDashboardViewModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Month and weekday labels such as "Feb" and "Sun 2" are locale text, so the locale is fixed
    // before any test compares them.
    void initTestCase() { test::useEnglishUSLocale(); }

    void loadCountsUp() {
        Harness h;
        h.setOrders(threeOrdersOfOneCustomer());
        auto vm = h.makeViewModel();
        QCOMPARE(vm->forecastGranularity(), ForecastGranularity::month);

        // Collects the value seen at every totalOrdersChanged, so the full count-up sequence can
        // be compared afterwards.
        QList<qint64> totalOrdersSeen;
        connect(vm.get(), &SalesDashboardViewModel::totalOrdersChanged, vm.get(),
                [&] { totalOrdersSeen.append(vm->totalOrders()); });
        QList<std::pair<QByteArray, AnimationDescription>> animations;
        connect(vm.get(), &SalesDashboardViewModel::animatedChange, vm.get(),
                [&](const QByteArray& property, const AnimationDescription& animation) {
                    // Announced before the change: the property still has its old value.
                    if (property == "animateIn")
                        QVERIFY(!vm->animateIn());
                    animations.append({property, animation});
                });

        // The load is asynchronous: isLoading is already true and animateIn still false when
        // loadDashboard returns.
        vm->loadDashboard();
        QVERIFY(vm->isLoading());
        QVERIFY(!vm->animateIn());
        QTRY_VERIFY(!vm->isLoading());
        QVERIFY2(!vm->errorMessage(), qPrintable(vm->errorMessage().value_or(QString())));
        QVERIFY(vm->animateIn());
        QCOMPARE(animations.size(), 1);
        QCOMPARE(animations[0].first, QByteArray("animateIn"));
        // A successful load emits exactly one animatedChange, the spring for animateIn, and none
        // for the series or the counted figures.
        QCOMPARE(animations[0].second, AnimationDescription::spring(0.8, 0.7, 0.0));

        // The series are there at once; the headline figures are still at their old values.
        QCOMPARE(vm->totalOrders(), 0);
        QCOMPARE(vm->cachedOrders().size(), 3);
        // The synthetic address ends in the service domain (the sample service is 127.0.0.1).
        QCOMPARE(vm->cachedOrders()[0]->customerEmail(), u"user_42@127.0.0.1");
        // Item identifiers are the order ID followed by a 1-based item index, so the second item
        // of QM-2 is QM-2-2.
        QCOMPARE(vm->cachedOrders()[1]->items()[1]->itemID(), u"QM-2-2");
        QCOMPARE(vm->monthlyRevenue().size(), 3);
        QCOMPARE(vm->monthlyRevenue()[1].month(), u"Feb");
        // February holds only order 2, whose items give 150 + 40 + 10 = 200.
        QCOMPARE(vm->monthlyRevenue()[1].revenue(), 200.0);
        QCOMPARE(vm->topCustomers().size(), 1);
        QCOMPARE(vm->topCustomers()[0].name(), u"User_42");
        QCOMPARE(vm->topCustomers()[0].avatarInitials(), u"U");
        QCOMPARE(vm->artistPerformances().size(), 1);
        QCOMPARE(vm->revenueCategories().size(), 3);
        QCOMPARE(vm->revenueForecast().size(), 6);
        QCOMPARE(vm->forecastPoints().size(), 9);  // six months and three projected
        // The six history months end at March, the month of kNow, so index 5 is March with order
        // 3's 300.
        QCOMPARE(vm->forecastPoints()[5].revenue(), 300.0);

        // Waits for all 40 count-up notifications; the five-second limit leaves the timer-driven
        // steps room.
        QTRY_COMPARE_WITH_TIMEOUT(totalOrdersSeen.size(), 40, 5000);
        QCOMPARE(vm->totalRevenue(), 600.0);
        QCOMPARE(vm->totalOrders(), 3);
        // 600 / 3 orders = 200.
        QCOMPARE(vm->avgOrderValue(), 200.0);
        QCOMPARE(vm->customers(), 1);
        // 0 after steps 1–5, 1 after 6–12, 2 after 13–39, 3 only after step 40.
        QList<qint64> expected;
        for (int step = 1; step <= 40; ++step)
            expected.append(step <= 5 ? 0 : step <= 12 ? 1 : step <= 39 ? 2 : 3);
        QCOMPARE(totalOrdersSeen, expected);
        // The fraction is eased, not linear: step 20 of 40 already gives 0.875. That is why a
        // target of 3 shows 2 from step 13 to step 39 and reaches 3 only at the last step.
        QCOMPARE(SalesDashboardViewModel::countUpFraction(20), 0.875);
        QCOMPARE(SalesDashboardViewModel::countUpFraction(40), 1.0);
    }

    void granularitySwitch() {
        Harness h;
        h.setOrders(threeOrdersOfOneCustomer());
        auto vm = h.makeViewModel();
        QSignalSpy granularity(vm.get(), &SalesDashboardViewModel::forecastGranularityChanged);
        QSignalSpy points(vm.get(), &SalesDashboardViewModel::forecastPointsChanged);
        QSignalSpy animations(vm.get(), &SalesDashboardViewModel::animatedChange);

        // Before any load: stored and announced, nothing computed.
        vm->setForecastGranularity(ForecastGranularity::week);
        QCOMPARE(vm->forecastGranularity(), ForecastGranularity::week);
        // Setting the granularity before any load stores and announces it but computes no points.
        QCOMPARE(granularity.size(), 1);
        QVERIFY(vm->forecastPoints().isEmpty());
        QCOMPARE(points.size(), 0);

        vm->loadDashboard();
        QTRY_VERIFY(!vm->isLoading());
        // Week granularity gives 8 history weeks plus 4 projected ones.
        QCOMPARE(vm->forecastPoints().size(), 8 + 4);
        QCOMPARE(vm->forecastPoints()[0].label(), u"W4");
        animations.clear();

        vm->setForecastGranularity(ForecastGranularity::day);
        // Day granularity gives 14 history days plus 7 projected ones. Labels are weekday and day
        // of month: history runs from Sun 2 to Sat 15, the day of kNow, and projection runs to Sat
        // 22.
        QCOMPARE(vm->forecastPoints().size(), 14 + 7);
        QCOMPARE(vm->forecastPoints()[0].label(), u"Sun 2");
        QCOMPARE(vm->forecastPoints()[13].label(), u"Sat 15");
        QCOMPARE(vm->forecastPoints()[20].label(), u"Sat 22");
        QCOMPARE(animations.size(), 1);
        QCOMPARE(animations[0][0].toByteArray(), QByteArray("forecastPoints"));
        // A granularity switch after a load animates forecastPoints with easeInOut(0.4), not the
        // spring used on load.
        QCOMPARE(animations[0][1].value<AnimationDescription>(), AnimationDescription::easeInOut(0.4));

        // The same value again still stores, notifies and recomputes (new identities).
        const QUuid before = vm->forecastPoints()[0].id();
        const qsizetype notified = points.size();
        vm->setForecastGranularity(ForecastGranularity::day);
        // Three notifications: week, day, then day again. The setter does not compare with the
        // current value.
        QCOMPARE(granularity.size(), 3);
        QCOMPARE(points.size(), notified + 1);
        QVERIFY(vm->forecastPoints()[0].id() != before);
    }

    // Lower-case "completed" counts as active; a wire order without a start date is dated now.
    void wireOrderConversion() {
        Harness h;
        h.setOrders({wireOrder(1, 5, "completed", {wireItem(50, 0)}), wireOrder(2, 6, "Cancelled", {wireItem(50, 0)},
                                                                                  "2025-03-03T09:00:00Z")});
        auto vm = h.makeViewModel();
        vm->loadDashboard();
        QTRY_VERIFY(!vm->isLoading());
        QVERIFY(!vm->errorMessage());
        const auto& orders = vm->cachedOrders();
        QCOMPARE(orders.size(), 2);
        QCOMPARE(orders[0]->status(), OrderStatus::active);
        // An order without start_date takes its creation time from the injected clock, so it
        // equals kNow and keeps no start date.
        QCOMPARE(orders[0]->createdAt(), kNow);
        QVERIFY(!orders[0]->startDate());
        QCOMPARE(orders[1]->status(), OrderStatus::cancelled);
        QCOMPARE(vm->revenueCategories().size(), 2);
        QCOMPARE(vm->revenueCategories()[0].label(), u"Active");
        // Lower-case "completed" lands in Active together with the other order, and Cancelled
        // lands in Other.
        QCOMPARE(vm->revenueCategories()[1].label(), u"Other");
        QCOMPARE(vm->weeklyRevenue().size(), 2);  // Monday 3 March, Saturday 15 March
        QCOMPARE(vm->weeklyRevenue()[0].day(), u"Mon");
        QCOMPARE(vm->weeklyRevenue()[1].day(), u"Sat");
    }

    void emptyReply() {
        Harness h;
        auto vm = h.makeViewModel();
        QSignalSpy steps(vm.get(), &SalesDashboardViewModel::totalRevenueChanged);
        vm->loadDashboard();
        QTRY_VERIFY(!vm->isLoading());
        QVERIFY(!vm->errorMessage());
        QVERIFY(vm->monthlyRevenue().isEmpty());
        QCOMPARE(vm->forecastPoints().size(), 6);  // the zero-filled history only
        QCOMPARE(vm->revenueForecast().size(), 3);
        // The count-up still runs all 40 steps even though every target is 0.
        QTRY_COMPARE_WITH_TIMEOUT(steps.size(), 40, 5000);
        QCOMPARE(vm->totalRevenue(), 0.0);
        QCOMPARE(vm->avgOrderValue(), 0.0);  // never 0 / 0
        QCOMPARE(vm->totalOrders(), 0);
    }

    // A list read while a write was answered elsewhere in the program (an order changed on the orders
    // screen) may not show it: nothing of it is shown, the list is read again.
    void aWriteAnsweredDuringTheReadBringsAFreshRead() {
        Harness h;
        h.setOrders(threeOrdersOfOneCustomer());
        auto vm = h.makeViewModel();
        // The held failure keeps the first /api/orders reply back once, until releaseHeld.
        sample::Fault held;
        held.held = true;
        held.times = 1;
        h.service->setFault(QStringLiteral("/api/orders"), held);
        vm->loadDashboard();
        // Waits until the read has actually reached the service, so the write below is recorded
        // while that read is in flight.
        QVERIFY(h.service->waitForRequests(1));
        {
            WriteLedger orders;
            const WriteLedger::Moment write = orders.writeSent(QStringLiteral("3"));
            h.setOrders(QJsonArray{threeOrdersOfOneCustomer().at(0), threeOrdersOfOneCustomer().at(1)});
            // The write is sent and answered, and order 3 removed, while the first read is still
            // unanswered.
            orders.writeAnswered(write);
        }
        h.service->releaseHeld();
        QTRY_VERIFY(!vm->isLoading());
        // Two requests: the held read, whose result is discarded, and the fresh read that shows
        // only the two remaining orders.
        QCOMPARE(h.service->requests().size(), 2);
        QCOMPARE(vm->cachedOrders().size(), 2);
    }

    void failureKeepsEarlierFigures() {
        Harness h;
        h.setOrders(threeOrdersOfOneCustomer());
        auto vm = h.makeViewModel();
        vm->loadDashboard();
        QTRY_VERIFY(!vm->isLoading());
        // Waits for the count-up to finish, so the figures compared after the failed load are the
        // settled ones.
        QTRY_COMPARE_WITH_TIMEOUT(vm->totalOrders(), 3, 5000);
        const auto cached = vm->cachedOrders();

        sample::Fault fault;
        fault.status = 500;
        h.service->setFault(QStringLiteral("/api/orders"), fault);
        vm->loadDashboard();
        // animateIn drops as soon as a new load starts, before its reply arrives.
        QVERIFY(!vm->animateIn());
        QTRY_VERIFY(!vm->isLoading());
        QCOMPARE(vm->errorMessage(), std::optional<QString>(QStringLiteral("Server returned an error (HTTP 500).")));
        QVERIFY(!vm->animateIn());
        QCOMPARE(vm->cachedOrders(), cached);
        QCOMPARE(vm->monthlyRevenue().size(), 3);
        QCOMPARE(vm->totalOrders(), 3);
        QCOMPARE(vm->totalRevenue(), 600.0);

        // The next successful load clears the message.
        h.service->clearFaults();
        vm->loadDashboard();
        // The message is cleared when the load starts, not when its reply arrives.
        QVERIFY(!vm->errorMessage());
        QTRY_VERIFY(!vm->isLoading());
        QVERIFY(vm->animateIn());
    }

    // A reply that does not decode fails the load with the decoder's own text, as requestSingle
    // reports it, and leaves the figures and the cached orders of the last load alone.
    void undecodableReplyKeepsEarlierFigures_data() {
        // Each body is rejected by the decoder: malformed JSON, an order without Status, and an
        // unparsable start_date.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("{\"Orders\": [");
        QTest::newRow("missing status")
            << QByteArray("{\"Orders\":[{\"ID\":1,\"Order_ID\":\"QM-1\",\"User_ID\":2,\"Artist_ID\":0,\"items\":[]}]}");
        QTest::newRow("bad date") << QByteArray(
            "{\"Orders\":[{\"ID\":1,\"Order_ID\":\"QM-1\",\"User_ID\":2,\"Artist_ID\":0,\"Status\":\"Active\","
            "\"items\":[],\"start_date\":\"yesterday\"}]}");
    }
    void undecodableReplyKeepsEarlierFigures() {
        QFETCH(QByteArray, body);
        QString decoderText;
        // The expected message comes from calling the decoder directly, so it follows the
        // decoder's wording. The QVERIFY below makes sure every row really fails to decode.
        try {
            (void)OrderListResponse::fromJson(body);
        } catch (const JsonError& e) {
            decoderText = e.message();
        }
        QVERIFY(!decoderText.isEmpty());

        Harness h;
        h.setOrders(threeOrdersOfOneCustomer());
        auto vm = h.makeViewModel();
        vm->loadDashboard();
        QTRY_VERIFY(!vm->isLoading());
        const auto cached = vm->cachedOrders();
        QCOMPARE(cached.size(), 3);

        sample::Fault fault;
        // Only the reply body is replaced; the status stays at its default.
        fault.body = body;
        h.service->setFault(QStringLiteral("/api/orders"), fault);
        vm->loadDashboard();
        QTRY_VERIFY(!vm->isLoading());
        QCOMPARE(vm->errorMessage(), std::optional<QString>(QStringLiteral("Could not parse server response: ") + decoderText));
        QCOMPARE(vm->cachedOrders(), cached);
        QCOMPARE(vm->monthlyRevenue().size(), 3);
    }

    void printOnDemandLoad() {
        Harness h;
        h.service->withData([](sample::Data& data) {
            data.podOrders = {
                wirePodOrder("P1", "Delivered", "2025-03-01T00:00:00Z", "2025-03-02T12:00:00Z"),
                wirePodOrder("P2", "Order Generated", "2025-03-10T00:00:00Z", "2025-03-10T00:00:00Z"),
                wirePodOrder("P3", "Out for Delivery", "2025-02-10T00:00:00Z", "2025-02-11T00:00:00Z"),
            };
        });
        auto vm = h.makeViewModel();
        // Before any print-on-demand load, the figures equal a default-constructed PODKPIs.
        QCOMPARE(vm->podKPIs(), PODKPIs{});
        vm->loadPODDashboard();
        QVERIFY(vm->podIsLoading());
        QTRY_VERIFY(!vm->podIsLoading());
        QVERIFY(!vm->podError());
        QCOMPARE(vm->podKPIs().totalOrders, 3);
        QCOMPARE(vm->podKPIs().delivered, 1);
        // One delivered order out of three gives 1/3.
        QCOMPARE(vm->podKPIs().deliveryRate, 1.0 / 3.0);
        // Only P1 is delivered; its 1 March 00:00 to 2 March 12:00 span is 1.5 days. Averaging all
        // three orders would give less.
        QCOMPARE(vm->podKPIs().avgFulfillDays, 1.5);
        QCOMPARE(vm->podStatusBuckets().size(), 3);
        // Index 4 is February and 5 is March, so three entries follow March in the nine.
        QCOMPARE(vm->podMonthlyTrend().size(), 9);
        QCOMPARE(vm->podMonthlyTrend()[4].orderCount(), 1);  // February
        QCOMPARE(vm->podMonthlyTrend()[5].orderCount(), 2);  // March
        QCOMPARE(vm->podRecentOrders().size(), 3);
        // P2 is the newest order by both its created and updated times, and it comes first.
        QCOMPARE(vm->podRecentOrders()[0].id, u"P2");
        // The order load is independent of it.
        QVERIFY(!vm->isLoading());

        sample::Fault fault;
        fault.status = 503;
        h.service->setFault(QStringLiteral("/api/printondemand"), fault);
        vm->loadPODDashboard();
        // The previous error stays cleared while the new load runs; it is set only when the reply
        // arrives.
        QVERIFY(!vm->podError());
        QTRY_VERIFY(!vm->podIsLoading());
        QVERIFY(vm->podError());
        QVERIFY(vm->podError()->startsWith(u"Server error 503"));
        QCOMPARE(vm->podKPIs().totalOrders, 3);  // the earlier results stay

        // A reply that does not decode (decoded on the worker) fails the same way.
        fault = {};
        fault.body = QByteArray("{\"data\": 7}");
        h.service->setFault(QStringLiteral("/api/printondemand"), fault);
        vm->loadPODDashboard();
        QTRY_VERIFY(!vm->podIsLoading());
        QVERIFY(vm->podError());
        QVERIFY2(vm->podError()->startsWith(u"Failed to decode response: "), qPrintable(*vm->podError()));
        QCOMPARE(vm->podKPIs().totalOrders, 3);
    }

    // A dashboard closed with a count-up, an order request and a print-on-demand load under way is
    // never touched again.
    void closedDashboardIsLeftAlone() {
        Harness h;
        h.setOrders(threeOrdersOfOneCustomer());
        auto vm = h.makeViewModel();
        vm->loadDashboard();
        QTRY_VERIFY(!vm->isLoading());
        sample::Fault slow;
        // Both endpoints answer 300 ms late, so the replies arrive after the view model has been
        // destroyed.
        slow.delayMs = 300;
        h.service->setFault(QStringLiteral("/api/orders"), slow);
        h.service->setFault(QStringLiteral("/api/printondemand"), slow);
        vm->loadDashboard();
        vm->loadPODDashboard();
        // Three requests: the first order load, the slow second one, and the slow print-on-demand
        // load. All are in flight before the reset.
        QVERIFY(h.service->waitForRequests(3));
        // QPointer becomes null when the object is destroyed, which shows that reset deleted the
        // view model at once.
        QPointer<SalesDashboardViewModel> watch(vm.get());
        vm.reset();
        QVERIFY(!watch);
        // Past both slow replies and the count-up: a second view model, loading the same way after
        // it, has had its replies and its whole count-up.
        auto other = h.makeViewModel();
        other->loadDashboard();
        other->loadPODDashboard();
        QTRY_VERIFY_WITH_TIMEOUT(!other->isLoading() && !other->podIsLoading(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(other->totalOrders(), 3, 10000);
        // At least three earlier requests plus this model's two.
        QVERIFY(h.service->requests().size() >= 5);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestDashboardViewModel)
}  // namespace tst_dashboardvm

#include "tst_dashboardvm.moc"
