// The portrait-order and print-on-demand pollers against the sample service, and through them the
// scheme every poller shares: seeding, start/stop/clear, the timer, failures, and the dropping of
// stale and late replies.

#include "api/OrderAPI.h"
#include "platform/BackgroundWorker.h"
#include "polling/OrderPollingService.h"
#include "polling/PrintOnDemandPollingService.h"
#include "records/PrintondemandAPIError.h"
#include "TestMain.h"
#include "WorkerHold.h"
#include "tst_pollharness.h"
#include "SampleOrders.h"
#include "SamplePrintOnDemand.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace tst_pollorders {

using namespace quillmoor;
using test::PollHarness;

namespace {

const QString kOrderTag = QStringLiteral("[Order Polling]");
const QString kPodTag = QStringLiteral("[POD Polling]");
const QString kOrdersPath = QStringLiteral("/api/orders");
const QString kPodPath = QStringLiteral("/api/printondemand");

// Portrait orders in the service's wire form, one per (Order_ID, Status) pair, built on a sample order.
QJsonArray orders(const QList<std::pair<QString, QString>>& idsAndStatuses) {
    static const QJsonObject model = sample::makeSampleOrders(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC))
                                         .first()
                                         .toObject();
    QJsonArray result;
    for (const auto& [id, status] : idsAndStatuses) {
        QJsonObject order = model;
        order.insert(QStringLiteral("Order_ID"), id);
        order.insert(QStringLiteral("Status"), status);
        result.append(order);
    }
    return result;
}

// Print-on-demand orders; a null status leaves the key out.
QJsonArray podOrders(const QList<std::pair<QString, std::optional<QString>>>& idsAndStatuses) {
    static const QJsonObject model =
        sample::makeSamplePrintOnDemandOrders(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC), QString())
            .first()
            .toObject();
    QJsonArray result;
    int n = 0;
    for (const auto& [id, status] : idsAndStatuses) {
        QJsonObject order = model;
        order.insert(QStringLiteral("id"), QStringLiteral("66b-%1").arg(++n));
        order.insert(QStringLiteral("orderID"), id);
        if (status)
            order.insert(QStringLiteral("status"), *status);
        else
            order.remove(QStringLiteral("status"));
        result.append(order);
    }
    return result;
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

}  // namespace

class PollOrdersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PollHarness> h;

    void setOrders(const QList<std::pair<QString, QString>>& list) {
        const QJsonArray array = orders(list);
        h->data([&](sample::Data& d) { d.orders = array; });
    }
    void setPodOrders(const QList<std::pair<QString, std::optional<QString>>>& list) {
        const QJsonArray array = podOrders(list);
        h->data([&](sample::Data& d) { d.podOrders = array; });
    }
    std::unique_ptr<OrderPollingService> seededOrderPoller(const QList<std::pair<QString, QString>>& list) {
        setOrders(list);
        auto poller = std::make_unique<OrderPollingService>(h->services());
        if (!test::startAndWait(*poller) || poller->isSeeding())
            return nullptr;
        h->reset();
        return poller;
    }

    qsizetype orderRequests() const {
        qsizetype n = 0;
        for (const auto& r : h->fx->requests())
            n += r.path == kOrdersPath ? 1 : 0;
        return n;
    }
    // One tick whose reply waits for the worker when it returns.
    static bool tickAnswered(ChangePoller& poller) {
        const int before = poller.repliesOnWorker();
        poller.tick();
        return QTest::qWaitFor([&] { return poller.repliesOnWorker() > before; }, 5000);
    }

private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }
    void init() { h = std::make_unique<PollHarness>(); }
    void cleanup() { h.reset(); }

    void seedingIsSilent() {
        // Four records, three identifiers: the later "A3" is the one kept.
        setOrders({{"A1", "Active"}, {"A2", "Ongoing"}, {"A3", "Active"}, {"A3", "Completed"}});
        OrderPollingService poller(h->services());
        QVERIFY(test::startAndWait(poller));
        QCOMPARE(h->linesWith(kOrderTag), (QStringList{QStringLiteral("🔄 [Order Polling] Started (interval: 30s)"),
                                                       QStringLiteral("🌱 [Order Polling] Seeded 3 orders.")}));
        QVERIFY(h->posted.isEmpty());
        QVERIFY(h->delivered().isEmpty());
        QCOMPARE(poller.snapshot().states.value(QStringLiteral("A3")), QStringLiteral("Completed"));
        QCOMPARE(h->fx->requests().size(), 1);
        QCOMPARE(h->fx->requests().first().method, QByteArray("GET"));
        QCOMPARE(h->fx->requests().first().path, kOrdersPath);

        // A second start while running does nothing at all.
        h->reset();
        poller.start();
        QCoreApplication::processEvents();
        QVERIFY(h->lines.isEmpty());
        QCOMPARE(h->fx->requests().size(), 1);

        // The same reply again: nothing logged, posted or announced.
        QVERIFY(test::pollOnce(poller));
        QVERIFY(h->lines.isEmpty());
        QVERIFY(h->posted.isEmpty());
        QVERIFY(h->delivered().isEmpty());
    }

    void statusChangeAndNewOrder() {
        auto poller = seededOrderPoller({{"A1", "Active"}, {"A2", "Active"}, {"A3", "Completed"}});
        QVERIFY(poller);

        setOrders({{"A1", "Ongoing"}, {"A2", "Active"}, {"A3", "Completed"}, {"A4", "Active"}});
        QVERIFY(test::pollOnce(*poller));
        QCOMPARE(h->linesWith(kOrderTag),
                 QStringList{QStringLiteral("🔄 [Order Polling] Changes — new: 1, removed: 0, updated: 1")});

        // The change notification comes first, then the new order's notice, then the change's.
        QCOMPARE(h->posted.size(), 1);
        const test::Posted& p = h->posted.first();
        QCOMPARE(p.name, QStringLiteral("polling.ordersDidUpdate"));
        QCOMPARE(p.noticesBefore, 0);
        QCOMPARE(p.userInfo.value(QStringLiteral("changedOrderIDs")).toStringList(), QStringList{"A1"});
        QCOMPARE(p.userInfo.value(QStringLiteral("newOrderIDs")).toStringList(), QStringList{"A4"});
        QCOMPARE(p.userInfo.value(QStringLiteral("removedOrderIDs")).toStringList(), QStringList());
        const auto fetched = p.userInfo.value(QStringLiteral("orders")).value<QList<APIOrder>>();
        QCOMPARE(fetched.size(), 4);
        QCOMPARE(fetched.first().status, QStringLiteral("Ongoing"));

        const QList<Notice> notices = h->delivered();
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices[0].title, QStringLiteral("✅ New order received 🎉"));
        QCOMPARE(notices[0].body, QStringLiteral("A4"));
        QCOMPARE(notices[0].identifier, QStringLiteral("new-order-A4"));
        QCOMPARE(notices[1].title, QStringLiteral("✅ Order status updated"));
        QCOMPARE(notices[1].body, QStringLiteral("A1 → Ongoing"));
        QCOMPARE(notices[1].identifier, QStringLiteral("order-status-A1"));
        for (const Notice& n : notices) {
            QVERIFY(n.success);
            QCOMPARE(n.sound, NoticeSound::Default);
            QCOMPARE(n.badge, std::nullopt);
        }
    }

    void removedOrdersAreCountedNotAnnounced() {
        auto poller = seededOrderPoller({{"A1", "Active"}, {"A2", "Active"}, {"A3", "Active"}, {"A4", "Ongoing"}, {"A5", "Completed"}});
        QVERIFY(poller);
        setOrders({});
        QVERIFY(test::pollOnce(*poller));
        QCOMPARE(h->linesWith(kOrderTag),
                 QStringList{QStringLiteral("🔄 [Order Polling] Changes — new: 0, removed: 5, updated: 0")});
        QCOMPARE(h->posted.size(), 1);
        QCOMPARE(sorted(h->posted.first().userInfo.value(QStringLiteral("removedOrderIDs")).toStringList()),
                 (QStringList{"A1", "A2", "A3", "A4", "A5"}));
        QVERIFY(h->delivered().isEmpty());
    }

    void failedPollKeepsTheSnapshot() {
        auto poller = seededOrderPoller({{"A1", "Active"}, {"A2", "Active"}});
        QVERIFY(poller);

        sample::Fault fault;
        fault.status = 500;
        fault.times = 1;
        h->fx->setFault(kOrdersPath, fault);
        setOrders({{"A1", "Ongoing"}, {"A2", "Active"}});
        QVERIFY(test::pollOnce(*poller));
        QCOMPARE(h->linesWith(kOrderTag),
                 QStringList{QStringLiteral("⚠️ [Order Polling] Fetch failed: Server returned an error (HTTP 500).")});
        QCOMPARE(h->posted.size(), 1);
        QCOMPARE(h->posted.first().name, QStringLiteral("polling.didEncounterError"));
        const auto error = test::held<OrderAPIError>(h->posted.first().userInfo.value(QStringLiteral("error")));
        QVERIFY(error);
        QCOMPARE(error->kind(), OrderAPIError::Kind::serverError);
        QCOMPARE(error->statusCode(), 500);
        QVERIFY(h->delivered().isEmpty());

        // The next success compares against the snapshot from before the failure.
        h->reset();
        QVERIFY(test::pollOnce(*poller));
        QCOMPARE(h->bodies(), QStringList{QStringLiteral("A1 → Ongoing")});
    }

    void stopClearAndRestart() {
        OrderPollingService poller(h->services());
        poller.stop();  // not running: logged all the same
        poller.clearSnapshots();
        QCOMPARE(h->linesWith(kOrderTag), (QStringList{QStringLiteral("⏹️ [Order Polling] Stopped."),
                                                       QStringLiteral("🗑️ [Order Polling] Snapshots cleared.")}));

        setOrders({{"A1", "Active"}});
        QVERIFY(test::startAndWait(poller));
        poller.stop();
        QVERIFY(!poller.isRunning());
        QCOMPARE(poller.snapshot().size(), 1);  // stop leaves the snapshot
        poller.tick();                          // no timer, no poll
        QCoreApplication::processEvents();
        QCOMPARE(h->fx->requests().size(), 1);

        // A restart seeds again, snapshot cleared or not: the new order is not announced.
        h->reset();
        setOrders({{"A1", "Ongoing"}, {"A2", "Active"}});
        QVERIFY(test::startAndWait(poller));
        QVERIFY(!poller.isSeeding());
        QCOMPARE(h->linesWith(kOrderTag).last(), QStringLiteral("🌱 [Order Polling] Seeded 2 orders."));
        QVERIFY(h->posted.isEmpty());
        QVERIFY(h->delivered().isEmpty());

        poller.stop();
        poller.clearSnapshots();
        QCOMPARE(poller.snapshot().size(), 0);
        QVERIFY(test::startAndWait(poller));
        QVERIFY(h->posted.isEmpty());
        QVERIFY(h->delivered().isEmpty());
    }

    void timerDrivesThePolls() {
        setOrders({{"A1", "Active"}});
        OrderPollingService poller(h->services());
        poller.setPollingInterval(std::chrono::milliseconds(40));
        poller.start();
        QVERIFY(h->fx->waitForRequests(4));
        poller.stop();
        // A witness on another path, ticking as fast and started after the stop: once it has polled
        // three more times on its timer, the stopped poller would have polled too.
        const auto orderPolls = [&] {
            qsizetype n = 0;
            for (const auto& r : h->fx->requests())
                n += r.path == kOrdersPath ? 1 : 0;
            return n;
        };
        PrintOnDemandPollingService witness(h->services());
        witness.setPollingInterval(std::chrono::milliseconds(40));
        QSignalSpy witnessed(&witness, &ChangePoller::pollFinished);
        witness.start();
        QTRY_VERIFY_WITH_TIMEOUT(witnessed.size() >= 1, 10000);
        const qsizetype afterStop = orderPolls();
        QTRY_VERIFY_WITH_TIMEOUT(witnessed.size() >= 4, 10000);
        witness.stop();
        QCOMPARE(orderPolls(), afterStop);
        QCOMPARE(h->linesWith(kOrderTag).first(), QStringLiteral("🔄 [Order Polling] Started (interval: 0s)"));
    }

    // Every tick starts a poll; a reply older than the last one applied is dropped, so a slow
    // reply never announces a status the order has already left.
    void staleReplyIsDropped() {
        auto poller = seededOrderPoller({{"A1", "Active"}});
        QVERIFY(poller);

        QSignalSpy finished(poller.get(), &ChangePoller::pollFinished);
        sample::Fault slow;
        slow.delayMs = 700;
        slow.times = 1;
        h->fx->setFault(kOrdersPath, slow);
        setOrders({{"A1", "Ongoing"}});
        poller->tick();  // answered late with "Ongoing"
        QVERIFY(h->fx->waitForRequests(2));

        setOrders({{"A1", "Completed"}});
        QVERIFY(test::pollOnce(*poller));  // answered at once with "Completed"
        QCOMPARE(h->bodies(), QStringList{QStringLiteral("A1 → Completed")});

        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 5000);  // the slow reply arrived and was dropped
        QCOMPARE(h->bodies(), QStringList{QStringLiteral("A1 → Completed")});
        QCOMPARE(h->posted.size(), 1);
        QCOMPARE(poller->snapshot().states.value(QStringLiteral("A1")), QStringLiteral("Completed"));

        // And the next poll finds nothing new.
        QVERIFY(test::pollOnce(*poller));
        QCOMPARE(h->delivered().size(), 1);
    }

    // Sign-out stops and clears while a poll is under way: its reply must not be compared with the
    // emptied snapshot (which would announce every order as new), nor with a later run's.
    void lateReplyAfterStopIsDropped() {
        auto poller = seededOrderPoller({{"A1", "Active"}, {"A2", "Active"}});
        QVERIFY(poller);

        sample::Fault slow;
        slow.delayMs = 600;
        slow.times = 1;
        h->fx->setFault(kOrdersPath, slow);
        setOrders({{"A1", "Ongoing"}, {"A2", "Active"}, {"A3", "Active"}});
        // A later poll, as slow, has its answer: the late reply would have come by then.
        const auto pastTheLateReply = [&] {
            h->fx->setFault(kOrdersPath, slow);
            OrderPollingService witness(h->services());
            return test::startAndWait(witness, 10000);
        };
        poller->tick();
        QVERIFY(h->fx->waitForRequests(2));
        poller->stop();
        poller->clearSnapshots();
        QVERIFY(pastTheLateReply());
        QVERIFY(h->delivered().isEmpty());
        QVERIFY(h->posted.isEmpty());
        QCOMPARE(poller->snapshot().size(), 0);
        QVERIFY(!poller->isSeeding());  // left alone by stop and clear; the next start seeds

        // A reply of an earlier run that lands in the next run is dropped as well.
        h->fx->setFault(kOrdersPath, slow);
        poller->tick();  // not running: nothing
        poller->start();  // seeds from its own, slow, poll
        QVERIFY(h->fx->waitForRequests(4));  // the two polls above, the witness's, this one
        poller->stop();
        h->fx->clearFaults();
        setOrders({{"A9", "Active"}});
        QVERIFY(test::startAndWait(*poller));
        QCOMPARE(h->linesWith(kOrderTag).last(), QStringLiteral("🌱 [Order Polling] Seeded 1 orders."));
        QVERIFY(pastTheLateReply());
        QVERIFY(h->delivered().isEmpty());
        QVERIFY(h->posted.isEmpty());
        QCOMPARE(poller->snapshot().ids, QStringList{"A9"});
    }

    // Two replies on their way to the worker at once: the second is compared with the snapshot the
    // first leaves in place, so its list is kept even though, against the snapshot it was first
    // compared with, nothing had changed.
    void overlappingRepliesKeepTheirList() {
        auto poller = seededOrderPoller({{"A1", "Active"}});
        QVERIFY(poller);
        QSignalSpy finished(poller.get(), &ChangePoller::pollFinished);
        const qsizetype requestsBefore = orderRequests();
        {
            test::WorkerHold hold;
            setOrders({{"A1", "Ongoing"}});
            QVERIFY(tickAnswered(*poller));
            setOrders({{"A1", "Active"}});
            QVERIFY(tickAnswered(*poller));
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 5000);
        QCOMPARE(h->bodies(), (QStringList{QStringLiteral("A1 → Ongoing"), QStringLiteral("A1 → Active")}));
        QCOMPARE(h->posted.size(), 2);
        const auto fetched = h->posted[1].userInfo.value(QStringLiteral("orders")).value<QList<APIOrder>>();
        QCOMPARE(fetched.size(), 1);
        QCOMPARE(fetched[0].status, QStringLiteral("Active"));
        QCOMPARE(orderRequests(), requestsBefore + 2);  // no poll had to be made again
    }

    // The snapshot cleared while a reply without changes is decoded: against the cleared snapshot
    // every order is new, and the list was let go on the worker, so a new poll fetches it and
    // announces.
    void clearedWhileDecodingPollsAgain() {
        auto poller = seededOrderPoller({{"A1", "Active"}});
        QVERIFY(poller);
        QSignalSpy finished(poller.get(), &ChangePoller::pollFinished);
        const qsizetype requestsBefore = orderRequests();
        {
            test::WorkerHold hold;
            QVERIFY(tickAnswered(*poller));
            poller->clearSnapshots();
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 5000);
        QCOMPARE(orderRequests(), requestsBefore + 2);
        QCOMPARE(h->bodies(), QStringList{QStringLiteral("A1")});
        QCOMPARE(h->posted.size(), 1);
        QCOMPARE(h->posted[0].userInfo.value(QStringLiteral("newOrderIDs")).toStringList(), QStringList{"A1"});
        QCOMPARE(h->posted[0].userInfo.value(QStringLiteral("orders")).value<QList<APIOrder>>().size(), 1);
        QCOMPARE(poller->snapshot().ids, QStringList{"A1"});
    }

    // A body that does not decode (decoded on the worker) fails the poll with the API's own
    // decoding error, and the snapshot stays: for both order pollers.
    void undecodableReplyFailsThePoll() {
        auto poller = seededOrderPoller({{"A1", "Active"}});
        QVERIFY(poller);
        sample::Fault fault;
        fault.body = QByteArray("{\"Orders\": 3}");
        fault.times = 1;
        h->fx->setFault(kOrdersPath, fault);
        QVERIFY(test::pollOnce(*poller));
        QCOMPARE(h->posted.size(), 1);
        const auto error = test::held<OrderAPIError>(h->posted.first().userInfo.value(QStringLiteral("error")));
        QVERIFY(error);
        QCOMPARE(error->kind(), OrderAPIError::Kind::decodingError);
        QVERIFY(h->linesWith(kOrderTag).last().startsWith(
            QStringLiteral("⚠️ [Order Polling] Fetch failed: Could not parse server response: ")));
        QCOMPARE(poller->snapshot().ids, QStringList{"A1"});

        setPodOrders({{"P1", QStringLiteral("Order Generated")}});
        PrintOnDemandPollingService pod(h->services());
        QVERIFY(test::startAndWait(pod));
        // The second body: records are read one at a time, and a bad one after a good one fails the
        // whole reply all the same.
        for (const QByteArray& body :
             {QByteArray("{\"data\": {}}"),
              QByteArray("{\"data\": [{\"id\":\"a\",\"orderID\":\"P2\",\"userName\":\"U\"}, {\"id\":7}]}")}) {
            h->reset();
            fault.body = body;
            h->fx->setFault(kPodPath, fault);
            QVERIFY(test::pollOnce(pod));
            QCOMPARE(h->posted.size(), 1);
            QCOMPARE(h->posted.first().name, QStringLiteral("polling.pod.didError"));
            QVERIFY(test::held<PrintondemandAPIError>(h->posted.first().userInfo.value(QStringLiteral("error"))));
            QCOMPARE(pod.snapshot().ids, QStringList{"P1"});
        }
    }

    void printOnDemandChanges() {
        setPodOrders({{"P1", QStringLiteral("Order Generated")}, {"P2", QStringLiteral("Delivered")},
                      {"P3", QStringLiteral("Out for Delivery")}});
        PrintOnDemandPollingService poller(h->services());
        QVERIFY(test::startAndWait(poller));
        QCOMPARE(h->linesWith(kPodTag), (QStringList{QStringLiteral("🔄 [POD Polling] Started (interval: 60s)"),
                                                     QStringLiteral("🌱 [POD Polling] Seeded 3 orders.")}));
        QVERIFY(h->delivered().isEmpty());
        h->reset();

        // P1 moves on, P2 loses its status, P3 goes, P4 arrives (twice: the later one counts).
        setPodOrders({{"P1", QStringLiteral("Tracking ID Added")}, {"P2", std::nullopt},
                      {"P4", QStringLiteral("Delivered")}, {"P4", QStringLiteral("Order Generated")}});
        QVERIFY(test::pollOnce(poller));
        QCOMPARE(h->linesWith(kPodTag),
                 QStringList{QStringLiteral("🔄 [POD Polling] Changes — new: 1, removed: 1, updated: 2")});
        QCOMPARE(h->posted.size(), 1);
        const test::Posted& p = h->posted.first();
        QCOMPARE(p.name, QStringLiteral("polling.pod.didUpdate"));
        QCOMPARE(p.noticesBefore, 0);
        QCOMPARE(p.userInfo.value(QStringLiteral("newOrderIDs")).toStringList(), QStringList{"P4"});
        QCOMPARE(p.userInfo.value(QStringLiteral("removedOrderIDs")).toStringList(), QStringList{"P3"});
        QCOMPARE(sorted(p.userInfo.value(QStringLiteral("changedOrderIDs")).toStringList()), (QStringList{"P1", "P2"}));
        QCOMPARE(p.userInfo.value(QStringLiteral("orders")).value<QList<PrintondemandOrderDTO>>().size(), 4);

        QCOMPARE(h->titles(), (QStringList{QStringLiteral("✅ New print-on-demand order 🖨️"),
                                           QStringLiteral("✅ POD order updated"), QStringLiteral("✅ POD order updated")}));
        QCOMPARE(h->bodies(), (QStringList{QStringLiteral("P4"), QStringLiteral("P1 → Tracking ID Added"),
                                           QStringLiteral("P2 → ")}));
        QCOMPARE(h->delivered()[0].identifier, QStringLiteral("pod-new-P4"));
        QCOMPARE(h->delivered()[1].identifier, QStringLiteral("pod-status-P1"));
    }

    void printOnDemandSeedsAfterFailures() {
        setPodOrders({{"P1", QStringLiteral("Order Generated")}});
        sample::Fault fault;
        fault.status = 503;
        fault.times = 2;
        h->fx->setFault(kPodPath, fault);
        PrintOnDemandPollingService poller(h->services());
        QVERIFY(test::startAndWait(poller));
        QVERIFY(test::pollOnce(poller));
        QVERIFY(poller.isSeeding());
        QCOMPARE(h->posted.size(), 2);
        QCOMPARE(h->posted.first().name, QStringLiteral("polling.pod.didError"));
        const auto error = test::held<PrintondemandAPIError>(h->posted.first().userInfo.value(QStringLiteral("error")));
        QVERIFY(error);
        QCOMPARE(error->statusCode(), 503);
        QVERIFY(h->linesWith(kPodTag).last().startsWith(QStringLiteral("⚠️ [POD Polling] Fetch failed: Server error 503")));

        h->reset();
        QVERIFY(test::pollOnce(poller));
        QCOMPARE(h->linesWith(kPodTag), QStringList{QStringLiteral("🌱 [POD Polling] Seeded 1 orders.")});
        QVERIFY(h->posted.isEmpty());
        QVERIFY(h->delivered().isEmpty());
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(PollOrdersTest)
}  // namespace tst_pollorders

#include "tst_pollorders.moc"
