// Analytics value records: fresh identity per construction, equality including the identity,
// values stored unchecked.
#include "TestMain.h"
#include "TestSupport.h"
#include "records/AnalyticsRecords.h"

#include <QTest>

namespace tst_analyticsrecords {

using namespace quillmoor;

class TestAnalyticsRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void copiesEqualSeparateConstructionsDiffer() {
        // Two records count as equal only when their ids match as well as their fields, so a copy
        // compares equal to its source.
        const MonthlyRevenue month(QStringLiteral("Mar"), 1250.5, false);
        const MonthlyRevenue copy = month;
        QVERIFY(copy == month);
        // This has the same month, revenue and flag as `month`, but it is built separately, so it
        // gets its own non-null id and compares unequal.
        const MonthlyRevenue again(QStringLiteral("Mar"), 1250.5, false);
        QVERIFY(!again.id().isNull());
        QVERIFY(again.id() != month.id());
        QVERIFY(!(again == month));

        const WeeklyRevenue day(QStringLiteral("Mon"), 80);
        QVERIFY(WeeklyRevenue(day) == day);
        QVERIFY(!(WeeklyRevenue(QStringLiteral("Mon"), 80) == day));

        const RevenueCategory sector(QStringLiteral("Completed"), 62.5, Color::fromRgb8(52, 211, 153));
        // `assigned` starts as a different record, so it compares unequal to `sector`; assigning
        // `sector` then copies its id too, after which they are equal.
        RevenueCategory assigned = RevenueCategory(QStringLiteral("Other"), 1, Color{});
        QVERIFY(!(assigned == sector));
        assigned = sector;
        QVERIFY(assigned == sector);
        // fromRgb8 stores each channel as a fraction of 255, so 211 is stored as 211 / 255.0,
        // about 0.827.
        QCOMPARE(assigned.color().green, 211 / 255.0);

        const TopCustomer customer(QStringLiteral("Avery"), 3, 420, QStringLiteral("AV"), Color{});
        const ArtistPerformance artist(QStringLiteral("Artist #4"), 7, 900, 4.6, Color{});
        QCOMPARE(TopCustomer(customer).id(), customer.id());
        QVERIFY(customer.id() != artist.id());
        QCOMPARE(customer.avatarInitials(), QStringLiteral("AV"));
    }

    void valuesAreStoredUnchecked() {
        // A negative revenue is stored as given, and so is the projected flag.
        const MonthlyRevenue negative(QStringLiteral("Jan"), -12.75, true);
        QCOMPARE(negative.revenue(), -12.75);
        QVERIFY(negative.isProjected());
        QCOMPARE(WeeklyRevenue(QStringLiteral("Sun"), 0).revenue(), 0.0);
        // A count of zero orders and a negative revenue are also kept as passed.
        const ArtistPerformance artist(QStringLiteral("Artist #9"), 0, -3, 4.0, Color{});
        QCOMPARE(artist.completedOrders(), 0);
        QCOMPARE(artist.revenue(), -3.0);
        QCOMPARE(artist.rating(), 4.0);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestAnalyticsRecords)
}  // namespace tst_analyticsrecords

#include "tst_analyticsrecords.moc"
