// The seasonal revenue forecast: zero-filled history windows at every granularity, the weighted,
// seasonal and compound projection, and week numbering by the locale's rules.
#include "TestMain.h"
#include "TestSupport.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "records/Order.h"
#include "records/OrderItem.h"
#include "viewmodels/OrderAnalyticsEngine.h"

#include <QTest>
#include <QTimeZone>

#include <cmath>

namespace tst_forecast {

using namespace quillmoor;

namespace {

using TimedTotals = QList<std::pair<QString, double>>;

// The "Z" suffix used in every text here makes the parsed QDateTime UTC, so every boundary
// compared below is a UTC instant.
QDateTime utc(const QString& text) { return QDateTime::fromString(text, Qt::ISODate); }

// Builds an order whose only line item is priced at the given total. The revenues the tests
// expect, such as 210 in March 2025, come from that single price; the email and artist values are
// fixed and no assertion reads them.
std::shared_ptr<Order> order(const QDateTime& createdAt, double total) {
    OrderItem::Fields itemFields;
    itemFields.price = total;
    Order::Fields fields;
    fields.customerEmail = QStringLiteral("c@x");
    fields.createdAt = createdAt;
    fields.artistID = 1;
    fields.items = {std::make_shared<OrderItem>(itemFields)};
    return std::make_shared<Order>(fields);
}

// A FixedClock pins "now", so every history window is measured from a known instant.
// Calendar::current() is read when this runs, so a test that switches locale must do so before
// calling it.
OrderAnalyticsEngine engineOver(QList<std::shared_ptr<Order>> orders, const QDateTime& now) {
    return OrderAnalyticsEngine(std::move(orders), std::make_shared<FixedClock>(now), Calendar::current());
}

// The projection is built from the history this same engine just produced, at the same
// granularity, and appended after it. Every list therefore holds history first and projected
// points after: 6 + 3 for months, 3 + 2 for years and 8 + 4 for weeks.
QList<ForecastDataPoint> forecast(const OrderAnalyticsEngine& engine, ForecastGranularity granularity) {
    QList<ForecastDataPoint> points = engine.forecastHistory(granularity);
    points += engine.projectedPoints(points, granularity);
    return points;
}

// Saturday 15 March 2025 at noon UTC. The day window ends on this day, the week window on the week
// from Sunday 9 March, and the month window on March 2025.
const QDateTime kNow = utc(QStringLiteral("2025-03-15T12:00:00Z"));

}  // namespace

// Each private slot is a QtTest test function, and a slot named X_data supplies the rows that X
// runs once for.
class TestForecast : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init() before every test function, so the locale that weekLabelsFollowTheLocale
    // switches to never carries into a later test.
    void init() { test::useEnglishUSLocale(); }

    // Pins the enumeration order of the granularities and their exact raw texts; fromRaw is case-
    // and whitespace-sensitive, so both "month" and "Month " are rejected.
    void granularityValues() {
        QCOMPARE(allCases<ForecastGranularity>(),
                 (QList<ForecastGranularity>{ForecastGranularity::day, ForecastGranularity::week,
                                             ForecastGranularity::month, ForecastGranularity::year}));
        for (ForecastGranularity granularity : allCases<ForecastGranularity>())
            QCOMPARE(fromRaw<ForecastGranularity>(rawValue(granularity)), granularity);
        QCOMPARE(rawValue(ForecastGranularity::week), u"Week");
        QVERIFY(!fromRaw<ForecastGranularity>(u"month"));
        QVERIFY(!fromRaw<ForecastGranularity>(u"Month "));
        // The weights run from oldest to newest and sum to 1: the years get 1, 2 and 3 sixths, and
        // the 14 day weights end with 14/105 because 1 + 2 + … + 14 = 105.
        QCOMPARE(OrderAnalyticsEngine::forecastWeights(ForecastGranularity::year), (QList<double>{1.0 / 6, 2.0 / 6, 3.0 / 6}));
        QCOMPARE(OrderAnalyticsEngine::forecastWeights(ForecastGranularity::day).size(), 14);
        QCOMPARE(OrderAnalyticsEngine::forecastWeights(ForecastGranularity::day).last(), 14.0 / 105.0);
        // Fewer values than weights: the newest weights only, not rescaled.
        QCOMPARE(OrderAnalyticsEngine::weightedAverage({10.0}, {0.25, 0.75}), 7.5);
        // An empty value list averages to 0. In the row above it, the single value 10 pairs with
        // the newest weight only, so the result is 10 · 0.75 = 7.5.
        QCOMPARE(OrderAnalyticsEngine::weightedAverage({}, {0.25, 0.75}), 0.0);
    }

    // No orders, or only orders before the window: H zero points, labelled and dated by period,
    // and no projection.
    void emptyHistory_data() {
        // The window ends per row: 2 to 15 March is 14 days; 19 January to 9 March is 8
        // Sunday-started weeks under en_US; October to March is 6 months; 2023 to 2025 is 3 years.
        // Every date is a period start at midnight UTC.
        QTest::addColumn<ForecastGranularity>("granularity");
        QTest::addColumn<QString>("firstLabel");
        QTest::addColumn<QString>("firstDate");
        QTest::addColumn<QString>("lastLabel");
        QTest::addColumn<QString>("lastDate");
        QTest::newRow("day") << ForecastGranularity::day << "Sun 2" << "2025-03-02T00:00:00Z" << "Sat 15"
                             << "2025-03-15T00:00:00Z";
        QTest::newRow("week") << ForecastGranularity::week << "W4" << "2025-01-19T00:00:00Z" << "W11"
                              << "2025-03-09T00:00:00Z";
        QTest::newRow("month") << ForecastGranularity::month << "Oct 24" << "2024-10-01T00:00:00Z" << "Mar 25"
                               << "2025-03-01T00:00:00Z";
        QTest::newRow("year") << ForecastGranularity::year << "2023" << "2023-01-01T00:00:00Z" << "2025"
                              << "2025-01-01T00:00:00Z";
    }
    void emptyHistory() {
        QFETCH(ForecastGranularity, granularity);
        QFETCH(QString, firstLabel);
        QFETCH(QString, firstDate);
        QFETCH(QString, lastLabel);
        QFETCH(QString, lastDate);
        // A 2019 order lies before every window. Both runs of the loop must therefore give the
        // same all-zero history: an order outside the window counts nowhere.
        const QList<std::shared_ptr<Order>> old{order(utc(QStringLiteral("2019-06-01T00:00:00Z")), 500)};
        for (const auto& orders : {QList<std::shared_ptr<Order>>{}, old}) {
            const OrderAnalyticsEngine engine = engineOver(orders, kNow);
            const QList<ForecastDataPoint> history = engine.forecastHistory(granularity);
            // historyLength gives the window size per granularity, which the rows above put at 14,
            // 8, 6 and 3. No history point is ever marked projected.
            QCOMPARE(history.size(), historyLength(granularity));
            for (const ForecastDataPoint& point : history) {
                QCOMPARE(point.revenue(), 0.0);
                QCOMPARE(point.orderCount(), 0);
                QVERIFY(!point.isProjected());
            }
            QCOMPARE(history.constFirst().label(), firstLabel);
            QCOMPARE(history.constFirst().date(), utc(firstDate));
            QCOMPARE(history.constLast().label(), lastLabel);
            QCOMPARE(history.constLast().date(), utc(lastDate));
            // An all-zero history yields no projected points, and so does an empty history passed
            // in directly on the last line.
            QVERIFY(engine.projectedPoints(history, granularity).isEmpty());
        }
        QVERIFY(engineOver({}, kNow).projectedPoints({}, granularity).isEmpty());
    }

    // One order of 210 now: base = 6/21 · 210 = 60; the trailing year holds only this order, the
    // same month a year earlier nothing, so every factor is 0.5 → 30 · 1.01^s.
    void oneOrderNow() {
        // The window is October to March, so the 210 order made at kNow lands in March at index 5,
        // and indices 0 to 4 stay zero.
        const OrderAnalyticsEngine engine = engineOver({order(kNow, 210)}, kNow);
        const QList<ForecastDataPoint> points = forecast(engine, ForecastGranularity::month);
        QCOMPARE(points.size(), 9);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(points[i].revenue(), 0.0);
        QCOMPARE(points[5].revenue(), 210.0);
        QCOMPARE(points[5].orderCount(), 1);
        // Month s after March is 30 · 1.01^s: 30.3, then 30.603, then 30.90903 for April, May and
        // June. The products are not exact in binary, so they are compared within 1e-9, and a
        // failure prints 17 significant digits.
        const double expected[] = {30.3, 30.603, 30.90903};
        const char16_t* labels[] = {u"Apr 25", u"May 25", u"Jun 25"};
        for (int i = 0; i < 3; ++i) {
            const ForecastDataPoint& point = points[6 + i];
            QVERIFY2(std::abs(point.revenue() - expected[i]) < 1e-9, qPrintable(QString::number(point.revenue(), 'g', 17)));
            QCOMPARE(point.label(), labels[i]);
            QCOMPARE(point.orderCount(), 0);
            QVERIFY(point.isProjected());
        }
    }

    // Period boundaries: an order exactly at a period start belongs to it.
    void orderAtPeriodStart() {
        // One order falls at 00:00:00 on 1 March and one a millisecond earlier on 28 February. A
        // period runs from its own start, inclusive, to the next start, exclusive, so 7 lands in
        // March at index 5 and 5 in February at index 4.
        const OrderAnalyticsEngine engine = engineOver(
            {order(utc(QStringLiteral("2025-03-01T00:00:00Z")), 7), order(utc(QStringLiteral("2025-02-28T23:59:59.999Z")), 5)},
            kNow);
        const QList<ForecastDataPoint> history = engine.forecastHistory(ForecastGranularity::month);
        QCOMPARE(history[5].revenue(), 7.0);
        QCOMPARE(history[4].revenue(), 5.0);
    }

    // The same month a year earlier far above the trailing year's average → 2.0; then 0.5 for
    // months with nothing a year earlier.
    void seasonalFactorBounds() {
        // The 600 from 10 April 2024 lies both in April 2025's trailing year and in its same month
        // a year earlier: 600 / (660 / 6) ≈ 5.45, held at 2.0. Neither May nor June 2024 holds
        // anything, so those months take 0.5.
        const OrderAnalyticsEngine engine = engineOver(
            {order(utc(QStringLiteral("2024-04-10T00:00:00Z")), 600), order(kNow, 60)}, kNow);
        const QList<ForecastDataPoint> points = forecast(engine, ForecastGranularity::month);
        // Only March 2025 holds revenue, and it takes the newest month weight 6/21, so the base is
        // about 17.14. Projected month s multiplies that base by its seasonal factor and by
        // 1.01^s.
        const double base = 60.0 * 6.0 / 21.0;
        QCOMPARE(points.size(), 9);
        QVERIFY(qFuzzyCompare(points[6].revenue(), 2.0 * base * 1.01));
        QVERIFY(qFuzzyCompare(points[7].revenue(), 0.5 * base * std::pow(1.01, 2)));
        QVERIFY(qFuzzyCompare(points[8].revenue(), 0.5 * base * std::pow(1.01, 3)));
    }

    void seasonalFactor_data() {
        QTest::addColumn<TimedTotals>("orders");
        QTest::addColumn<double>("factor");
        // The factor is asked for April 2025. Its trailing year runs from 1 April 2024, inclusive,
        // to 1 April 2025, exclusive, and its same period a year earlier is April 2024.
        const QString yearAgo = QStringLiteral("2024-04-01T00:00:00Z");
        const QString date = QStringLiteral("2025-04-01T00:00:00Z");
        // With no trailing revenue the factor is the neutral 1.0, not the lower bound 0.5.
        QTest::newRow("no trailing orders") << TimedTotals{} << 1.0;
        QTest::newRow("order exactly at the date is not trailing")
            << TimedTotals{{date, 100}} << 1.0;
        // 100 / (100 / 6) = 6, which lies above the bound, so the factor is 2.0.
        QTest::newRow("order exactly a year before is trailing and same period")
            << TimedTotals{{yearAgo, 100}} << 2.0;
        // trailing 80, baseline 80/6, same 20 → 1.5
        QTest::newRow("in between") << TimedTotals{{"2024-04-20T00:00:00Z", 20},
                                                                         {"2025-03-10T00:00:00Z", 60}}
                                    << 1.5;
        // A same-period total of 0 against a 60 / 6 baseline gives a ratio of 0, which is raised
        // to 0.5.
        QTest::newRow("nothing a year earlier")
            << TimedTotals{{"2025-03-10T00:00:00Z", 60}} << 0.5;
        // An order that is present but totals 0 is treated like no order at all, so the factor is
        // the neutral 1.0 and not 0.5.
        QTest::newRow("trailing total zero") << TimedTotals{{yearAgo, 0}} << 1.0;
    }
    void seasonalFactor() {
        QFETCH(TimedTotals, orders);
        QFETCH(double, factor);
        QList<std::shared_ptr<Order>> list;
        for (const auto& [when, total] : orders)
            list.append(order(utc(when), total));
        const OrderAnalyticsEngine engine = engineOver(list, kNow);
        // qFuzzyCompare is used because 1.5 comes out of a division; it is workable here only
        // because no expected factor is 0.
        QVERIFY(qFuzzyCompare(engine.seasonalFactor(utc(QStringLiteral("2025-04-01T00:00:00Z")), ForecastGranularity::month),
                              factor));
    }

    void yearGranularity() {
        // The window is 2023 to 2025 and two projected years follow it; the order from 1 July 2024
        // lands in the 2024 point at index 1.
        const OrderAnalyticsEngine engine = engineOver({order(utc(QStringLiteral("2024-07-01T00:00:00Z")), 30)}, kNow);
        const QList<ForecastDataPoint> points = forecast(engine, ForecastGranularity::year);
        QCOMPARE(points.size(), 5);
        const int years[] = {2023, 2024, 2025, 2026, 2027};
        for (int i = 0; i < 5; ++i) {
            // Every year point is dated 1 January at midnight UTC and labelled with its number;
            // only indices 3 and 4, which are 2026 and 2027, are projected.
            QCOMPARE(points[i].date(), QDateTime(QDate(years[i], 1, 1), QTime(0, 0), QTimeZone::utc()));
            QCOMPARE(points[i].label(), QString::number(years[i]));
            QCOMPARE(points[i].isProjected(), i >= 3);
        }
        QCOMPARE(points[1].revenue(), 30.0);
    }

    // Friday 1 January 2027: in en_US the week (from Sunday 27 December) is week 1 of 2027; under the
    // ISO rule of de_DE the week (from Monday 28 December) is week 53 of 2026.
    void weekLabelsFollowTheLocale_data() {
        // The two rows differ both in the first day of the week and in week numbering. The same
        // instant therefore gives different labels and period starts one day apart.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("firstDate");
        QTest::addColumn<QString>("lastDate");
        QTest::newRow("en_US") << "en_US"
                               << QStringList{"W46", "W47", "W48", "W49", "W50", "W51", "W52", "W1", "W2", "W3",
                                              "W4", "W5"}
                               << "2026-11-08T00:00:00Z" << "2026-12-27T00:00:00Z";
        QTest::newRow("de_DE") << "de_DE"
                               << QStringList{"W46", "W47", "W48", "W49", "W50", "W51", "W52", "W53", "W1", "W2",
                                              "W3", "W4"}
                               << "2026-11-09T00:00:00Z" << "2026-12-28T00:00:00Z";
    }
    void weekLabelsFollowTheLocale() {
        QFETCH(QString, locale);
        QFETCH(QStringList, labels);
        QFETCH(QString, firstDate);
        QFETCH(QString, lastDate);
        // The locale is switched before engineOver runs, so the Calendar::current() handed to the
        // engine follows it, and init() restores en_US for the next test.
        test::useLocale(locale.toLatin1().constData());
        const QDateTime now = utc(QStringLiteral("2027-01-01T12:00:00Z"));
        // Now is Friday 1 January 2027, so the current week is the last history point, index 7,
        // and the single order is counted there.
        const OrderAnalyticsEngine engine = engineOver({order(now, 80)}, now);
        const QList<ForecastDataPoint> points = forecast(engine, ForecastGranularity::week);
        QStringList got;
        for (const ForecastDataPoint& point : points)
            got.append(point.label());
        QCOMPARE(got, labels);
        QCOMPARE(points[0].date(), utc(firstDate));
        QCOMPARE(points[7].date(), utc(lastDate));
        QCOMPARE(points[7].orderCount(), 1);
        // Under both rules, the first projected week starts exactly seven days after the current
        // week.
        QCOMPARE(points[8].date(), utc(lastDate).addDays(7));
    }

    void pointEquality() {
        const QDateTime date = utc(QStringLiteral("2025-01-01T00:00:00Z"));
        const ForecastDataPoint a(QStringLiteral("Jan 25"), 1.0, 1, false, date);
        // Equality here is not field by field. A copy compares equal, yet a point built separately
        // from the same label, revenue, count, flag and date does not.
        const ForecastDataPoint copy = a;
        QCOMPARE(copy, a);
        QVERIFY(!(ForecastDataPoint(QStringLiteral("Jan 25"), 1.0, 1, false, date) == a));
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestForecast)
}  // namespace tst_forecast

#include "tst_forecast.moc"
