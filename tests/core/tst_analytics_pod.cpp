// The print-on-demand analytics engine: headline figures, status buckets, the six-month trend
// with its projection, and the newest orders.
#include "TestMain.h"
#include "TestSupport.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "records/Theme.h"
#include "viewmodels/PODAnalyticsEngine.h"

#include <QTest>

namespace tst_analytics_pod {

using namespace quillmoor;

namespace {

QDateTime utc(const QString& text) { return QDateTime::fromString(text, Qt::ISODate); }

// id and orderID both take the given id. An invalid updatedAt falls back to createdAt, so an order
// given none counts zero fulfilment time.
PrintondemandOrder podOrder(PrintondemandOrderStatus status, const QDateTime& createdAt,
                            const QDateTime& updatedAt = QDateTime(), const QString& id = QString()) {
    PrintondemandOrder order;
    order.id = id;
    order.orderID = id;
    order.status = status;
    order.createdAt = createdAt;
    order.updatedAt = updatedAt.isValid() ? updatedAt : createdAt;
    return order;
}

const QDateTime kNow = utc(QStringLiteral("2025-03-15T12:00:00Z"));

// The fixed clock puts "now" in March 2025, which fixes the trend's months.
PODAnalyticsEngine engineOver(QList<PrintondemandOrder> orders) {
    return PODAnalyticsEngine(std::move(orders), std::make_shared<FixedClock>(kNow), Calendar::current());
}

// Reduces a trend to its order counts, so a whole range can be compared in one QCOMPARE.
QList<qint64> countsOf(const QList<PODMonthlyTrend>& trend) {
    QList<qint64> counts;
    for (const PODMonthlyTrend& month : trend)
        counts.append(month.orderCount());
    return counts;
}

}  // namespace

class TestAnalyticsPod : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void noOrders() {
        const PODAnalyticsEngine engine = engineOver({});
        // With no orders, every figure equals a default-built PODKPIs, with no division by zero.
        QCOMPARE(engine.kpis(), PODKPIs{});
        QVERIFY(engine.statusBuckets().isEmpty());
        QVERIFY(engine.recentOrders().isEmpty());
        const QList<PODMonthlyTrend> trend = engine.monthlyTrend();
        QStringList labels;
        for (const PODMonthlyTrend& month : trend)
            labels.append(month.month());
        // The trend always has nine slots: the six months ending at the month of "now", then three
        // projected months.
        QCOMPARE(labels, (QStringList{"Oct", "Nov", "Dec", "Jan", "Feb", "Mar", "Apr", "May", "Jun"}));
        QCOMPARE(countsOf(trend), (QList<qint64>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
        for (qsizetype i = 0; i < trend.size(); ++i)
            QCOMPARE(trend[i].isProjected(), i >= 6);
    }

    void kpisAndBuckets() {
        const QDateTime created = utc(QStringLiteral("2025-03-01T00:00:00Z"));
        const PODAnalyticsEngine engine = engineOver({
            podOrder(PrintondemandOrderStatus::delivered, created, created.addSecs(36 * 3600)),
            podOrder(PrintondemandOrderStatus::outForDelivery, created),
            podOrder(PrintondemandOrderStatus::orderGenerated, created),
        });
        const PODKPIs kpis = engine.kpis();
        // Out-for-delivery and generated orders both count as in progress. The delivery rate is a
        // fraction (1 of 3), not a percentage.
        QCOMPARE(kpis.totalOrders, 3);
        QCOMPARE(kpis.delivered, 1);
        QCOMPARE(kpis.inProgress, 2);
        QCOMPARE(kpis.deliveryRate, 1.0 / 3.0);
        // 36 hours is 1.5 days. The other two orders, whose updatedAt equals createdAt, are left
        // out; otherwise the mean would be 0.5.
        QCOMPARE(kpis.avgFulfillDays, 1.5);

        const QList<PODStatusBucket> buckets = engine.statusBuckets();
        // Buckets keep a fixed pipeline order, and statuses with no orders are dropped.
        QCOMPARE(buckets.size(), 3);  // nothing in "Tracking ID Added"
        QCOMPARE(buckets[0].label(), u"Order Generated");
        QCOMPARE(buckets[0].color(), Theme::purple());
        QCOMPARE(buckets[1].label(), u"Out for Delivery");
        QCOMPARE(buckets[1].color(), Color::fromHex(u"#A78BFA"));
        QCOMPARE(buckets[2].label(), u"Delivered");
        QCOMPARE(buckets[2].color(), Theme::green());
        for (const PODStatusBucket& bucket : buckets)
            QCOMPARE(bucket.count(), 1);
    }

    void averageFulfilment() {
        const QDateTime t = utc(QStringLiteral("2025-03-01T00:00:00Z"));
        // Two delivered orders, 1 and 4 days; an update before the creation counts negative.
        QCOMPARE(PODAnalyticsEngine::averageFulfillmentDays(
                     {podOrder(PrintondemandOrderStatus::delivered, t, t.addDays(1)),
                      podOrder(PrintondemandOrderStatus::delivered, t, t.addDays(4))}),
                 2.5);
        // Durations are not clamped: an update two days before creation gives −2.
        QCOMPARE(PODAnalyticsEngine::averageFulfillmentDays(
                     {podOrder(PrintondemandOrderStatus::delivered, t, t.addDays(-2))}),
                 -2.0);
        // An empty list gives 0.0 instead of a division by zero.
        QCOMPARE(PODAnalyticsEngine::averageFulfillmentDays({}), 0.0);
        // Only generated orders: one bucket, nothing delivered.
        const PODAnalyticsEngine engine = engineOver({podOrder(PrintondemandOrderStatus::orderGenerated, t),
                                                      podOrder(PrintondemandOrderStatus::orderGenerated, t)});
        QCOMPARE(engine.statusBuckets().size(), 1);
        QCOMPARE(engine.statusBuckets()[0].count(), 2);
        // With nothing delivered, both the rate and the average fall back to 0.
        QCOMPARE(engine.kpis().deliveryRate, 0.0);
        QCOMPARE(engine.kpis().avgFulfillDays, 0.0);
    }

    // Counts in January, February and March 2025 (the last three slots) and the projections from
    // their mean × 1.05^i, rounded half away from zero.
    void trendProjection_data() {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<qint64>>("projected");
        QTest::newRow("4, 2, 3 → 3.15, 3.31, 3.47") << QList<int>{4, 2, 3} << QList<qint64>{3, 3, 3};
        QTest::newRow("1, 2, 2 → 1.75, 1.84, 1.93") << QList<int>{1, 2, 2} << QList<qint64>{2, 2, 2};
        QTest::newRow("2, 2, 3 → 2.45, 2.57, 2.70") << QList<int>{2, 2, 3} << QList<qint64>{2, 3, 3};
    }
    void trendProjection() {
        QFETCH(QList<int>, counts);
        QFETCH(QList<qint64>, projected);
        const QDateTime months[] = {utc(QStringLiteral("2025-01-10T00:00:00Z")), utc(QStringLiteral("2025-02-10T00:00:00Z")),
                                    utc(QStringLiteral("2025-03-10T00:00:00Z"))};
        QList<PrintondemandOrder> orders;
        for (int m = 0; m < 3; ++m) {
            for (int i = 0; i < counts[m]; ++i)
                orders.append(podOrder(PrintondemandOrderStatus::orderGenerated, months[m]));
        }
        const QList<PODMonthlyTrend> trend = engineOver(orders).monthlyTrend();
        QCOMPARE(trend.size(), 9);
        // Slots 3 to 5 hold January to March 2025 and slots 6 to 8 the projections. Dating orders
        // on the 10th keeps each one well inside its UTC month.
        QCOMPARE(countsOf(trend.mid(3, 3)), (QList<qint64>{counts[0], counts[1], counts[2]}));
        QCOMPARE(countsOf(trend.mid(6)), projected);
    }

    // Only the month name matters: March of last year counts in this March; September (outside the
    // six months) is not counted.
    void trendMatchesByLabel() {
        const PODAnalyticsEngine engine =
            engineOver({podOrder(PrintondemandOrderStatus::delivered, utc(QStringLiteral("2024-03-20T00:00:00Z"))),
                        podOrder(PrintondemandOrderStatus::delivered, utc(QStringLiteral("2024-09-20T00:00:00Z")))});
        // Only the March slot, the last of the six, picks up the March 2024 order.
        QCOMPARE(countsOf(engine.monthlyTrend().mid(0, 6)), (QList<qint64>{0, 0, 0, 0, 0, 1}));
    }

    void recentOrders() {
        QList<PrintondemandOrder> orders;
        const QDateTime t = utc(QStringLiteral("2025-03-01T00:00:00Z"));
        const int hours[] = {1, 7, 3, 7, 5, 2, 6};
        for (int i = 0; i < 7; ++i)
            orders.append(podOrder(PrintondemandOrderStatus::orderGenerated, t.addSecs(hours[i] * 3600), QDateTime(),
                                   QString::number(i)));
        const QList<PrintondemandOrder> recent = engineOver(orders).recentOrders();
        QStringList ids;
        for (const PrintondemandOrder& order : recent)
            ids.append(order.id);
        // At most five orders come back, newest first by creation time: the two 7-hour orders (ids
        // 1 and 3, in list order), then 6, 5 and 3 hours (ids 6, 4 and 2). The 1- and 2-hour
        // orders fall off.
        QCOMPARE(ids, (QStringList{"1", "3", "6", "4", "2"}));  // equal dates keep list order
        // Fewer than five orders come back in full.
        QCOMPARE(engineOver(orders.mid(0, 2)).recentOrders().size(), 2);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestAnalyticsPod)
}  // namespace tst_analytics_pod

#include "tst_analytics_pod.moc"
