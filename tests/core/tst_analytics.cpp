// The order analytics engine over a fixed set of four orders (two customers, three artists, every
// status, two years), checked to the exact figures, labels and order; then the rules each ranking
// and breakdown applies at its edges.
#include "TestMain.h"
#include "TestSupport.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "records/Order.h"
#include "records/OrderItem.h"
#include "records/Theme.h"
#include "viewmodels/OrderAnalyticsEngine.h"

#include <QTest>

#include <cmath>

namespace tst_analytics {

using namespace quillmoor;

namespace {

// Parses ISO 8601 text. The trailing "Z" in every string these tests pass makes the result UTC, so
// all dates and weekdays below are UTC ones.
QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

std::shared_ptr<OrderItem> item(double price, double fee) {
    OrderItem::Fields fields;
    fields.price = price;
    fields.copyrightFees = fee;
    return std::make_shared<OrderItem>(fields);
}

// The customer name is also set to the e-mail, and updatedAt to the creation time. Every name the
// engine reports below is therefore derived from the e-mail, as customerNamesAndInitials checks.
std::shared_ptr<Order> order(const QString& email, OrderStatus status, const char* createdAt, qint64 artistID,
                             QList<std::shared_ptr<OrderItem>> items) {
    Order::Fields fields;
    fields.customerEmail = email;
    fields.customerName = email;
    fields.status = status;
    fields.createdAt = utc(createdAt);
    fields.updatedAt = fields.createdAt;
    fields.artistID = artistID;
    fields.items = std::move(items);
    return std::make_shared<Order>(fields);
}

// 2024-01-20 (Sat) Ongoing 225, 2024-11-06 (Wed) Completed 120, 2025-01-15 (Wed) Active 140,
// 2025-03-03 (Mon) Cancelled 60; "now" is Saturday 15 March 2025, 12:00 UTC.
QList<std::shared_ptr<Order>> fixture() {
    // Order revenues are: Alice 120 (completed) and 60 (cancelled), Bob 140 (active) and 225
    // (ongoing). The list is not in date order, so any date-ordered result shows that the engine
    // sorts rather than keeping input order.
    const QString alice = QStringLiteral("alice.smith@example.com");
    const QString bob = QStringLiteral("bob@example.com");
    return {
        order(alice, OrderStatus::completed, "2024-11-06T10:00:00Z", 1, {item(100, 20)}),
        order(bob, OrderStatus::active, "2025-01-15T09:30:00Z", 2, {item(80, 0), item(50, 10)}),
        order(alice, OrderStatus::cancelled, "2025-03-03T08:00:00Z", 1, {item(60, 0)}),
        order(bob, OrderStatus::ongoing, "2024-01-20T18:00:00Z", 3, {item(200, 25)}),
    };
}

const QDateTime kNow = utc("2025-03-15T12:00:00Z");

// The fixed clock makes every result that depends on "now" reproducible, such as the forecast
// months and the history window. The calendar is taken from the default locale at the moment this
// runs, which weekdaysInEnglishMonthsInLocale relies on.
OrderAnalyticsEngine engineOver(QList<std::shared_ptr<Order>> orders, const QDateTime& now = kNow) {
    return OrderAnalyticsEngine(std::move(orders), std::make_shared<FixedClock>(now), Calendar::current());
}

}  // namespace

class TestAnalytics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sets en_US once for the whole class; the one test that changes the locale sets it back
    // itself.
    void initTestCase() { test::useEnglishUSLocale(); }

    void fixtureFigures() {
        const OrderAnalyticsEngine engine = engineOver(fixture());
        // The total is 545 = 120 + 140 + 60 + 225, so cancelled orders count in total revenue.
        // Customers are counted by e-mail, which gives 2.
        QCOMPARE(engine.totalRevenue(), 545.0);
        QCOMPARE(engine.uniqueCustomerCount(), 2);

        // January of both years merges into one row, where January first occurs in date order.
        const QList<MonthlyRevenue> months = engine.monthlyRevenue(false);
        // January is 225 (2024) + 140 (2025) = 365. Date order puts January 2024 first, then
        // November 2024, then March 2025.
        QCOMPARE(months.size(), 3);
        QCOMPARE(months[0].month(), u"Jan");
        QCOMPARE(months[0].revenue(), 365.0);
        QCOMPARE(months[1].month(), u"Nov");
        QCOMPARE(months[1].revenue(), 120.0);
        QCOMPARE(months[2].month(), u"Mar");
        QCOMPARE(months[2].revenue(), 60.0);
        for (const MonthlyRevenue& month : months)
            QVERIFY(!month.isProjected());
        // With projection turned on, the first row carries the projected flag, though the same
        // data gives no projected rows above.
        QVERIFY(engine.monthlyRevenue(true).constFirst().isProjected());

        // Wednesday is 120 (6 Nov 2024) + 140 (15 Jan 2025) = 260. Rows come in weekday order,
        // even though the Saturday order is the oldest.
        const QList<WeeklyRevenue> days = engine.weeklyRevenue();
        QCOMPARE(days.size(), 3);
        QCOMPARE(days[0].day(), u"Mon");
        QCOMPARE(days[0].revenue(), 60.0);
        QCOMPARE(days[1].day(), u"Wed");
        QCOMPARE(days[1].revenue(), 260.0);
        QCOMPARE(days[2].day(), u"Sat");
        QCOMPARE(days[2].revenue(), 225.0);

        // Rows keep a fixed status order, not value order: Ongoing's 225 is the largest yet comes
        // third. Each value is a percentage of 545, e.g. Completed is 120 / 545 × 100 ≈ 22.0.
        const QList<RevenueCategory> shares = engine.revenueByCategory();
        QCOMPARE(shares.size(), 4);
        QCOMPARE(shares[0].label(), u"Completed");
        QCOMPARE(shares[0].value(), 120.0 / 545.0 * 100.0);
        QCOMPARE(shares[0].color(), Theme::green());
        QCOMPARE(shares[1].label(), u"Active");
        QCOMPARE(shares[1].value(), 140.0 / 545.0 * 100.0);
        QCOMPARE(shares[1].color(), Theme::purple());
        QCOMPARE(shares[2].label(), u"Ongoing");
        QCOMPARE(shares[2].value(), 225.0 / 545.0 * 100.0);
        QCOMPARE(shares[2].color(), Theme::amber());
        QCOMPARE(shares[3].label(), u"Other");  // the cancelled order
        QCOMPARE(shares[3].value(), 60.0 / 545.0 * 100.0);
        QCOMPARE(shares[3].color(), Theme::pink());

        // Customers are ranked by revenue: Bob's 140 + 225 = 365 beats Alice's 120 + 60 = 180,
        // with the cancelled order included. Both have two orders, so revenue alone decides the
        // order.
        const QList<TopCustomer> customers = engine.topCustomers(5);
        QCOMPARE(customers.size(), 2);
        QCOMPARE(customers[0].name(), u"Bob");
        QCOMPARE(customers[0].orders(), 2);
        QCOMPARE(customers[0].revenue(), 365.0);
        QCOMPARE(customers[0].avatarInitials(), u"B");
        QCOMPARE(customers[1].name(), u"Alice.smith");
        QCOMPARE(customers[1].orders(), 2);
        QCOMPARE(customers[1].revenue(), 180.0);
        QCOMPARE(customers[1].avatarInitials(), u"AS");
        // A second call checks that the colour is chosen from the e-mail, while each call creates
        // new row identities.
        const QList<TopCustomer> again = engine.topCustomers(5);
        for (qsizetype i = 0; i < customers.size(); ++i) {
            QVERIFY(OrderAnalyticsEngine::palette().contains(customers[i].accentColor()));
            QCOMPARE(again[i].accentColor(), customers[i].accentColor());  // same e-mail, same colour
            QVERIFY(again[i].id() != customers[i].id());                    // fresh identities
        }

        // Ratings here fit 4 + completed ÷ orders: #1 has one completed of two (4.5), and #2 and
        // #3 have none of one (4.0). Rows are sorted by revenue, with #1's being 120 + 60.
        const QList<ArtistPerformance> artists = engine.artistPerformance();
        QCOMPARE(artists.size(), 3);
        QCOMPARE(artists[0].name(), u"Artist #3");
        QCOMPARE(artists[0].revenue(), 225.0);
        QCOMPARE(artists[0].completedOrders(), 0);
        QCOMPARE(artists[0].rating(), 4.0);
        QCOMPARE(artists[1].name(), u"Artist #1");
        QCOMPARE(artists[1].revenue(), 180.0);  // the cancelled order counts in revenue …
        QCOMPARE(artists[1].completedOrders(), 1);
        QCOMPARE(artists[1].rating(), 4.5);  // … and lowers the rating
        QCOMPARE(artists[2].name(), u"Artist #2");
        QCOMPARE(artists[2].revenue(), 140.0);
        QCOMPARE(artists[2].rating(), 4.0);
        for (const ArtistPerformance& artist : artists)
            QVERIFY(OrderAnalyticsEngine::palette().contains(artist.accentColor()));

        // The base is the last history row (March, 60), grown 10 % per month from now.
        const QList<MonthlyRevenue> forecast = engine.revenueForecast(0.1);
        // The projection gives 60 × 1.1 = 66, then 72.6 and 79.86 for April to June. The loop
        // compares forecast[i] with months[i] by index, which holds only because the history has
        // exactly three rows.
        QCOMPARE(forecast.size(), 6);
        const char16_t* projected[] = {u"Apr", u"May", u"Jun"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(forecast[i].month(), months[i].month());
            QCOMPARE(forecast[i].revenue(), months[i].revenue());
            QVERIFY(!forecast[i].isProjected());
            QCOMPARE(forecast[3 + i].month(), projected[i]);
            QCOMPARE(forecast[3 + i].revenue(), 60.0 * std::pow(1.1, i + 1));
            QVERIFY(forecast[3 + i].isProjected());
        }
    }

    void fixtureSeasonalForecast() {
        const OrderAnalyticsEngine engine = engineOver(fixture());
        // The month history is six rows ending at the month of "now", each dated at the month's
        // UTC start. The January 2024 order falls outside it, and empty months appear with zeros.
        const QList<ForecastDataPoint> history = engine.forecastHistory(ForecastGranularity::month);
        const char16_t* labels[] = {u"Oct 24", u"Nov 24", u"Dec 24", u"Jan 25", u"Feb 25", u"Mar 25"};
        const char* dates[] = {"2024-10-01T00:00:00Z", "2024-11-01T00:00:00Z", "2024-12-01T00:00:00Z",
                               "2025-01-01T00:00:00Z", "2025-02-01T00:00:00Z", "2025-03-01T00:00:00Z"};
        const double revenues[] = {0, 120, 0, 140, 0, 60};
        const qint64 counts[] = {0, 1, 0, 1, 0, 1};
        QCOMPARE(history.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(history[i].label(), labels[i]);
            QCOMPARE(history[i].date(), utc(dates[i]));
            QCOMPARE(history[i].revenue(), revenues[i]);
            QCOMPARE(history[i].orderCount(), counts[i]);
            QVERIFY(!history[i].isProjected());
        }

        // base = (120·2 + 140·4 + 60·6) / 21; no order in April to June 2024, so each factor is 0.5.
        const double base = 120.0 * (2.0 / 21.0) + 140.0 * (4.0 / 21.0) + 60.0 * (6.0 / 21.0);
        // Weights 1 to 6 (sum 21) go to the six rows, oldest first, so only Nov (2), Jan (4) and
        // Mar (6) contribute. That makes base = 1160 / 21 ≈ 55.24 and April ≈ 0.5 × 55.24 × 1.01 ≈
        // 27.90. qFuzzyCompare allows for a different order of summation.
        const QList<ForecastDataPoint> projection = engine.projectedPoints(history, ForecastGranularity::month);
        const char16_t* projectedLabels[] = {u"Apr 25", u"May 25", u"Jun 25"};
        const char* projectedDates[] = {"2025-04-01T00:00:00Z", "2025-05-01T00:00:00Z", "2025-06-01T00:00:00Z"};
        QCOMPARE(projection.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(projection[i].label(), projectedLabels[i]);
            QCOMPARE(projection[i].date(), utc(projectedDates[i]));
            QVERIFY(qFuzzyCompare(projection[i].revenue(), 0.5 * base * std::pow(1.01, i + 1)));
            QCOMPARE(projection[i].orderCount(), 0);
            QVERIFY(projection[i].isProjected());
        }
    }

    void noOrders() {
        // With no orders, every breakdown must come back empty and every sum zero.
        const OrderAnalyticsEngine engine = engineOver({});
        QCOMPARE(engine.totalRevenue(), 0.0);
        QCOMPARE(engine.uniqueCustomerCount(), 0);
        QVERIFY(engine.monthlyRevenue(false).isEmpty());
        QVERIFY(engine.weeklyRevenue().isEmpty());
        QVERIFY(engine.revenueByCategory().isEmpty());
        QVERIFY(engine.topCustomers(5).isEmpty());
        QVERIFY(engine.artistPerformance().isEmpty());
        // With no history, the forecast is only the three projected months, all at zero.
        const QList<MonthlyRevenue> forecast = engine.revenueForecast(0.1);
        QCOMPARE(forecast.size(), 3);
        for (const MonthlyRevenue& month : forecast) {
            QCOMPARE(month.revenue(), 0.0);
            QVERIFY(month.isProjected());
        }
    }

    void revenueByStatusEdges() {
        const QString mail = QStringLiteral("a@x");
        // Only cancelled orders: a single "Other" row of 100 %.
        {
            // Both orders (30 + 10 = 40) are cancelled, so "Other" holds 40 / 40 = 100 %.
            const auto engine = engineOver({order(mail, OrderStatus::cancelled, "2025-01-01T00:00:00Z", 1, {item(30, 0)}),
                                            order(mail, OrderStatus::cancelled, "2025-01-02T00:00:00Z", 1, {item(10, 0)})});
            const QList<RevenueCategory> rows = engine.revenueByCategory();
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].label(), u"Other");
            QCOMPARE(rows[0].value(), 100.0);
        }
        // Orders without items: total 0, no breakdown (never a division by zero), but customers and
        // artists still appear with revenue 0.
        {
            // Artist ID 0 still yields a named row, and its rating of 5.0 fits 4 + 1 completed ÷ 1
            // order.
            const auto engine = engineOver({order(mail, OrderStatus::completed, "2025-01-01T00:00:00Z", 0, {})});
            QVERIFY(engine.revenueByCategory().isEmpty());
            QCOMPARE(engine.topCustomers(5).size(), 1);
            QCOMPARE(engine.topCustomers(5)[0].revenue(), 0.0);
            const QList<ArtistPerformance> artists = engine.artistPerformance();
            QCOMPARE(artists.size(), 1);
            QCOMPARE(artists[0].name(), u"Artist #0");
            QCOMPARE(artists[0].rating(), 5.0);
        }
    }

    void customerNamesAndInitials_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // With "@", the name is the part before it with its first letter upper-cased. Initials
        // come from the first letters of its dot-separated parts: "jane.doe.x" gives only JD, and
        // an empty part is skipped, so ".doe" gives D. Without "@", each word is capitalised and
        // the rest lower-cased, yet the initials are only "M". Empty input or an empty local part
        // gives an empty name and empty initials.
        QTest::newRow("one word") << "bob@example.com" << "Bob" << "B";
        QTest::newRow("dotted") << "jane.doe.x@example.com" << "Jane.doe.x" << "JD";
        QTest::newRow("leading dot") << ".doe@example.com" << ".doe" << "D";
        QTest::newRow("no at") << "MIXED case words" << "Mixed Case Words" << "M";
        QTest::newRow("synthetic") << "user_42@quillmoor.test" << "User_42" << "U";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("empty local part") << "@example.com" << "" << "";
    }
    void customerNamesAndInitials() {
        QFETCH(QString, email);
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(OrderAnalyticsEngine::customerName(email), name);
        QCOMPARE(OrderAnalyticsEngine::avatarInitials(email), initials);
    }

    void rankings() {
        QList<std::shared_ptr<Order>> orders;
        // Customers c1 to c7 spend 10 to 70 each on artist 9 (280 in all). c1 adds 3 more on
        // artist 5 but stays the lowest, so the top three are C7, C6 and C5.
        for (int i = 1; i <= 7; ++i)
            orders.append(order(QStringLiteral("c%1@x").arg(i), OrderStatus::completed, "2025-01-01T00:00:00Z", 9,
                                {item(i * 10, 0)}));
        // Artist 9: three orders, one completed → 4.333…
        orders.append(order(QStringLiteral("c1@x"), OrderStatus::active, "2025-01-01T00:00:00Z", 5, {item(1, 0)}));
        orders.append(order(QStringLiteral("c1@x"), OrderStatus::completed, "2025-01-01T00:00:00Z", 5, {item(1, 0)}));
        orders.append(order(QStringLiteral("c1@x"), OrderStatus::cancelled, "2025-01-01T00:00:00Z", 5, {item(1, 0)}));
        const OrderAnalyticsEngine engine = engineOver(orders);
        // Zero and negative limits give empty lists, and a limit above the count (100) returns all
        // seven.
        QVERIFY(engine.topCustomers(0).isEmpty());
        QVERIFY(engine.topCustomers(-1).isEmpty());
        const QList<TopCustomer> top = engine.topCustomers(3);
        QCOMPARE(top.size(), 3);
        QCOMPARE(top[0].name(), u"C7");
        QCOMPARE(top[1].name(), u"C6");
        QCOMPARE(top[2].name(), u"C5");
        QCOMPARE(engine.topCustomers(100).size(), 7);
        const QList<ArtistPerformance> artists = engine.artistPerformance();
        // Artist 9 leads with 280, so artist 5 comes second; it has one completed order out of
        // three, giving 4 + 1/3.
        QCOMPARE(artists.size(), 2);
        QCOMPARE(artists[1].name(), u"Artist #5");
        QCOMPARE(artists[1].rating(), 1.0 / 3.0 + 4.0);
    }

    // Weekday names stay English whatever the locale; month labels follow it.
    void weekdaysInEnglishMonthsInLocale() {
        // The locale is switched before the engine is built and restored before the checks, so
        // results come from the calendar captured at construction. 5 March 2025 is a Wednesday and
        // stays "Wed", while the month label stays German.
        test::useLocale("de_DE");
        const auto engine = engineOver(
            {order(QStringLiteral("a@x"), OrderStatus::active, "2025-03-05T10:00:00Z", 1, {item(5, 0)})});
        test::useEnglishUSLocale();
        QCOMPARE(engine.weeklyRevenue().size(), 1);
        QCOMPARE(engine.weeklyRevenue()[0].day(), u"Wed");
        QCOMPARE(engine.monthlyRevenue(false)[0].month(), u"März");
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestAnalytics)
}  // namespace tst_analytics

#include "tst_analytics.moc"
