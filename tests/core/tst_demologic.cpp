// The demo mode's data and rules without widgets: the sample tables (identifiers, statuses, amounts,
// items, dates from a pinned clock, built once), the search of each list with its status chips, the
// status colours and symbols, the tabs, the user texts, the print-order timeline and the geometry
// of the sales bars and column chart.
#include "TestMain.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/DateStyle.h"
#include "records/Theme.h"
#include "viewmodels/DemoData.h"
#include "viewmodels/DemoLogic.h"

#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>

namespace tst_demologic {

using namespace quillmoor;

namespace {

// 10 March 2026, 15:30 UTC: the moment the lists are first read in this test.
const QDateTime kNow(QDate(2026, 3, 10), QTime(15, 30), Qt::UTC);

// These helpers reduce a list to identifiers or names in list order, so QCOMPARE checks both
// content and order.
QStringList ids(const QList<DemoOrder>& orders) {
    QStringList out;
    for (const auto& o : orders)
        out << o.orderID;
    return out;
}
QStringList ids(const QList<DemoPODOrder>& orders) {
    QStringList out;
    for (const auto& o : orders)
        out << o.orderID;
    return out;
}
QStringList names(const QList<DemoUser>& users) {
    QStringList out;
    for (const auto& u : users)
        out << u.name;
    return out;
}
// Empty parts are dropped, so split("") is an empty list and a trailing comma adds nothing.
QStringList split(const char* text) {
    return QString::fromUtf8(text).split(u',', Qt::SkipEmptyParts);
}

}  // namespace

class TestDemoLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        // The demo lists are built once, on first read, from this clock. It therefore has to be
        // set here, before any test reads them; theListsAreBuiltOnce shows that a later clock is
        // ignored.
        setDemoSampleClock(std::make_shared<FixedClock>(kNow));
    }

    // Eight users: index 5 is the only inactive one, index 2 the only restricted one. Every artist
    // has a style and three skills, and every artist except index 2 has a bio.
    void theUsersTable() {
        const auto& users = demoUsers();
        QCOMPARE(users.size(), 8);
        const QStringList roles{"Artist", "Artist", "Artist", "Customer", "Customer", "Customer", "Artist", "Customer"};
        QSet<QString> seenNames, seenEmails;
        for (int i = 0; i < 8; ++i) {
            const DemoUser& u = users[i];
            QCOMPARE(u.role, roles[i]);
            QCOMPARE(u.isActive, i != 5);
            QCOMPARE(u.isRestricted, i == 2);
            const bool artist = u.role == u"Artist";
            QCOMPARE(u.bio.has_value(), artist && i != 2);
            QCOMPARE(u.artStyle.has_value(), artist);
            QCOMPARE(u.skills.has_value(), artist);
            if (u.skills)
                QCOMPARE(u.skills->size(), 3);
            if (u.bio)
                QVERIFY2(u.bio->size() >= 46 && u.bio->size() <= 65, qPrintable(*u.bio));
            // A first and a family name; the first name in lower case at the documentation domain.
            QVERIFY(u.name.contains(u' '));
            QCOMPARE(u.email, QString(u.name.section(u' ', 0, 0).toLower() + QStringLiteral("@example.com")));
            QVERIFY(u.phone.startsWith(u'+') && u.phone.contains(u' '));
            QVERIFY(u.location.contains(QStringLiteral(", ")));
            seenNames.insert(u.name);
            seenEmails.insert(u.email);
        }
        // Names and e-mails are all distinct, which the searches and the 1-based lookups below
        // rely on.
        QCOMPARE(seenNames.size(), 8);
        QCOMPARE(seenEmails.size(), 8);
        QCOMPARE(*users[0].artStyle, QStringLiteral("Watercolour"));
        QCOMPARE(*users[6].artStyle, QStringLiteral("Ink / Sumi-e"));
        QCOMPARE(*users[2].skills, (QStringList{"Oil", "Canvas", "Realism"}));
    }

    void theOrdersTable_data() {
        QTest::addColumn<QString>("orderID");
        // The customer column is a 1-based user number: 4 means demoUsers()[3].
        QTest::addColumn<int>("customer");  // sample user number
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("total");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("itemStatuses");
        QTest::newRow("ORD-4821") << "ORD-4821" << 4 << "Active" << 189.0 << kNow.addDays(-2)
                                  << split("ITM-4821-01,ITM-4821-02") << split("Active,Pending");
        QTest::newRow("ORD-4756") << "ORD-4756" << 5 << "Ongoing" << 129.0 << kNow.addDays(-5) << split("ITM-4756-01")
                                  << split("Ongoing");
        QTest::newRow("ORD-4690") << "ORD-4690" << 8 << "Completed" << 248.0 << kNow.addDays(-14)
                                  << split("ITM-4690-01,ITM-4690-02") << split("Completed,Completed");
        QTest::newRow("ORD-4633") << "ORD-4633" << 6 << "Cancelled" << 99.0 << kNow.addDays(-21)
                                  << split("ITM-4633-01") << split("Cancelled");
        // ORD-4812 is dated six hours back, not whole days.
        QTest::newRow("ORD-4812") << "ORD-4812" << 3 << "Active" << 139.0 << kNow.addSecs(-6 * 3600)
                                  << split("ITM-4812-01") << split("Pending");
    }
    void theOrdersTable() {
        QFETCH(QString, orderID);
        QFETCH(int, customer);
        QFETCH(QString, status);
        QFETCH(double, total);
        QFETCH(QDateTime, date);
        QFETCH(QStringList, items);
        QFETCH(QStringList, itemStatuses);
        const auto& orders = demoOrders();
        QCOMPARE(ids(orders), split("ORD-4821,ORD-4756,ORD-4690,ORD-4633,ORD-4812"));
        // Rows find their order by ID, so each row holds whatever position the order has. The
        // order of the list is checked on the line above.
        const auto it = std::find_if(orders.begin(), orders.end(), [&](const DemoOrder& o) { return o.orderID == orderID; });
        QVERIFY(it != orders.end());
        QCOMPARE(it->customer, demoUsers()[customer - 1].name);
        QCOMPARE(it->email, demoUsers()[customer - 1].email);
        QCOMPARE(it->status, status);
        QCOMPARE(it->total, total);
        QCOMPARE(it->date, date);
        double sum = 20;
        QStringList itemIDs, statuses;
        for (const auto& item : it->items) {
            itemIDs << item.itemID;
            statuses << item.status;
            QCOMPARE(item.copyright, 20.0);
            sum += item.price;
        }
        QCOMPARE(itemIDs, items);
        QCOMPARE(statuses, itemStatuses);
        QCOMPARE(sum, total);  // the stored total happens to agree with the items plus 20
    }

    void theItemsHoldTheirOwnValues() {
        const auto& orders = demoOrders();
        // The second item of the first order has its own pet name, pet count and background,
        // separate from the first item.
        const DemoOrderItem& biscuit = orders[0].items[1];
        QCOMPARE(biscuit.petName, QStringLiteral("Biscuit"));
        QCOMPARE(biscuit.numberOfPets, 2);
        QCOMPARE(biscuit.background, QStringLiteral("Solid Cream"));
        QCOMPARE(biscuit.price, 80.0);
        QVERIFY(orders[3].items[0].notes.isEmpty());
        // The last order's only item is for three pets and has a note, while the cancelled order's
        // item has none.
        QCOMPARE(orders[4].items[0].numberOfPets, 3);
        QCOMPARE(orders[4].items[0].notes, QStringLiteral("Three rabbits, very cute."));
    }

    void thePrintOrdersTable() {
        const auto& pods = demoPODOrders();
        QCOMPARE(ids(pods), split("POD-1042,POD-1038,POD-1031,POD-1025,POD-1019"));
        // 1-based user numbers of the buyers, in list order.
        const int buyers[] = {5, 4, 8, 7, 6};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(pods[i].userName, demoUsers()[buyers[i] - 1].name);
            QCOMPARE(pods[i].email, demoUsers()[buyers[i] - 1].email);
        }
        // The text is built from UTF-8, so the multiplication sign must come through as a single
        // character, which the next line checks.
        QCOMPARE(pods[0].notes, QString::fromUtf8("12\xC3\x97" "16 canvas print, glossy finish."));
        QCOMPARE(pods[0].notes.count(QChar(0x00D7)), 1);  // the × is one character
        QCOMPARE(pods[1].status, QStringLiteral("Out for Delivery"));
        QCOMPARE(pods[1].trackingNo, QStringLiteral("1Z9988W30306780925"));
        // Dates are offsets from kNow: one day ahead for the estimated delivery, four hours back
        // for the last update.
        QCOMPARE(pods[1].estDelivery, kNow.addDays(1));
        QCOMPARE(pods[1].updatedAt, kNow.addSecs(-4 * 3600));
        QCOMPARE(pods[2].shipping, QStringLiteral("5.50"));
        // The order still at Order Generated has neither courier nor tracking number.
        QVERIFY(pods[3].courierName.isEmpty() && pods[3].trackingNo.isEmpty());
        QCOMPARE(pods[3].updatedAt, kNow.addSecs(-3600));
        QVERIFY(pods[4].notes.isEmpty());
        // The delivered order's estimate lies ten days back and its last update nine days back.
        QCOMPARE(pods[4].estDelivery, kNow.addDays(-10));
        QCOMPARE(pods[4].updatedAt, kNow.addDays(-9));
        // Same type, courier, price and shipping; different identifiers, buyer and tracking.
        QCOMPARE(pods[0].itemType, pods[4].itemType);
        QCOMPARE(pods[0].courierName, pods[4].courierName);
        QCOMPARE(pods[0].price, pods[4].price);
        QVERIFY(pods[0].id != pods[4].id && pods[0].trackingNo != pods[4].trackingNo);
    }

    void theListsAreBuiltOnce() {
        const QUuid first = demoOrders()[0].id;
        const QDateTime date = demoOrders()[0].date;
        // Even after this, every read returns the list built with kNow.
        setDemoSampleClock(std::make_shared<FixedClock>(kNow.addDays(30)));  // too late: already built
        QCOMPARE(demoOrders()[0].id, first);
        QCOMPARE(demoOrders()[0].date, date);
        // Both calls return the same object, so there is one shared list, not a copy per call.
        QCOMPARE(&demoUsers(), &demoUsers());
        QCOMPARE(demoUsers()[0].id, demoUsers()[0].id);
        // A fresh build gets fresh identifiers.
        QVERIFY(makeDemoOrders(kNow)[0].id != first);
        QSet<QUuid> all;
        for (const auto& o : demoOrders()) {
            all.insert(o.id);
            for (const auto& i : o.items)
                all.insert(i.id);
        }
        // 5 orders plus 2 + 1 + 2 + 1 + 1 items gives 12 distinct UUIDs.
        QCOMPARE(all.size(), 12);
    }

    void calendarDaysKeepTheClockTime() {
        // Across the change to summer time a day back keeps 12:00 local time (23 hours).
        qputenv("TZ", "Europe/London");
        const QDateTime now(QDate(2026, 3, 30), QTime(12, 0), Qt::LocalTime);
        const auto orders = makeDemoOrders(now);
        // TZ is put back before the comparisons, because a failing QCOMPARE returns early and
        // would otherwise leave London time for later tests.
        qputenv("TZ", "UTC");
        QCOMPARE(orders[0].date.time(), QTime(12, 0));
        QCOMPARE(orders[0].date.date(), QDate(2026, 3, 28));
    }

    // Searches name and e-mail, ignoring case, but not role or phone. A single blank keeps
    // everyone because every name contains a space; the shared e-mail domain matches all users.
    void userSearch_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        const QStringList all = names(demoUsers());
        QTest::newRow("empty keeps all") << "" << all;
        QTest::newRow("family name in lower case") << "nowak" << QStringList{"Tomasz Nowak"};
        QTest::newRow("shared domain") << "EXAMPLE.com" << all;
        QTest::newRow("one blank") << " " << all;
        QTest::newRow("role is not searched") << "Artist" << QStringList{};
        QTest::newRow("phone is not searched") << "555" << QStringList{};
        QTest::newRow("e-mail handle") << "kenji@" << QStringList{"Kenji Morales"};
        QTest::newRow("no match") << "zebra" << QStringList{};
    }
    void userSearch() {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        QCOMPARE(names(filterDemoUsers(demoUsers(), search)), expected);
    }

    void orderSearchAndChips_data() {
        // An empty status stands for the All chip and becomes nullopt below.
        QTest::addColumn<QString>("status");  // empty: All
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << "" << "" << split("ORD-4821,ORD-4756,ORD-4690,ORD-4633,ORD-4812");
        QTest::newRow("Active") << "Active" << "" << split("ORD-4821,ORD-4812");
        QTest::newRow("Cancelled") << "Cancelled" << "" << split("ORD-4633");
        QTest::newRow("lower-case status is no status") << "active" << "" << QStringList{};
        // Orders are searched by ID and customer name, ignoring case, but never by e-mail. A
        // status chip must match exactly, so "active" finds nothing. One space matches every
        // customer name, two spaces match none, and the chip and the search must both match.
        QTest::newRow("ord-46") << "" << "ord-46" << split("ORD-4690,ORD-4633");
        QTest::newRow("4812") << "" << "4812" << split("ORD-4812");
        QTest::newRow("customer in upper case") << "" << "PRIYA" << split("ORD-4756");
        QTest::newRow("e-mail is not searched") << "" << "example" << QStringList{};
        QTest::newRow("one space") << "" << " " << split("ORD-4821,ORD-4756,ORD-4690,ORD-4633,ORD-4812");
        QTest::newRow("two spaces") << "" << "  " << QStringList{};
        QTest::newRow("filter and search combine") << "Completed" << "4821" << QStringList{};
    }
    void orderSearchAndChips() {
        QFETCH(QString, status);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        const std::optional<QString> filter = status.isEmpty() ? std::nullopt : std::optional<QString>(status);
        QCOMPARE(ids(filterDemoOrders(demoOrders(), filter, search)), expected);
    }

    void printOrderSearchAndChips_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << "" << "" << split("POD-1042,POD-1038,POD-1031,POD-1025,POD-1019");
        QTest::newRow("Delivered") << "Delivered" << "" << split("POD-1042,POD-1019");
        QTest::newRow("Out for Delivery") << "Out for Delivery" << "" << split("POD-1038");
        QTest::newRow("Order Generated") << "Order Generated" << "" << split("POD-1025");
        // Print orders are searched by ID and buyer name only; tracking number, item type, courier
        // and e-mail are not searched.
        QTest::newRow("pod-103") << "" << "pod-103" << split("POD-1038,POD-1031");
        QTest::newRow("1019") << "" << "1019" << split("POD-1019");
        QTest::newRow("buyer name") << "" << "lucas" << split("POD-1031");
        QTest::newRow("tracking is not searched") << "" << "1Z99" << QStringList{};
        QTest::newRow("item type is not searched") << "" << "mug" << QStringList{};
        QTest::newRow("courier is not searched") << "" << "ups" << QStringList{};
        QTest::newRow("e-mail is not searched") << "" << "example" << QStringList{};
        QTest::newRow("one space") << "" << " " << split("POD-1042,POD-1038,POD-1031,POD-1025,POD-1019");
        QTest::newRow("filter and search combine") << "Delivered" << "1038" << QStringList{};
    }
    void printOrderSearchAndChips() {
        QFETCH(QString, status);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        const std::optional<QString> filter = status.isEmpty() ? std::nullopt : std::optional<QString>(status);
        QCOMPARE(ids(filterDemoPODOrders(demoPODOrders(), filter, search)), expected);
    }

    void choosingTheSelectedChipAgainReturnsToAll() {
        // Choosing the selected chip again returns nullopt (All). Choosing a different chip
        // replaces the selection.
        QVERIFY(toggledDemoStatusFilter(std::nullopt, "Active") == std::optional<QString>("Active"));
        QVERIFY(toggledDemoStatusFilter(QString("Active"), "Active") == std::nullopt);
        QVERIFY(toggledDemoStatusFilter(QString("Active"), "Ongoing") == std::optional<QString>("Ongoing"));
        QCOMPARE(demoOrderStatuses(), split("Active,Ongoing,Completed,Cancelled"));
        QCOMPARE(demoPODStatuses(), split("Order Generated,Tracking ID Added,Out for Delivery,Delivered"));
    }

    void searchPrimaryThenSecondary() {
        // The search is a substring match in either field, ignoring case. "ord 4821" appears in
        // neither field as a whole, so it fails even though each word would match alone.
        QVERIFY(matchesDemoSearch(u"ORD-4821", u"Oliver Bennett", u"ord"));
        QVERIFY(matchesDemoSearch(u"ORD-4821", u"Oliver Bennett", u"BENN"));
        QVERIFY(!matchesDemoSearch(u"ORD-4821", u"Oliver Bennett", u"ord 4821"));
        QVERIFY(matchesDemoSearch(u"Zoë", u"", u"ZOË"));
        QVERIFY(matchesDemoSearch(u"", u"Große Straße", u"STRASSE"));  // full folding, as the other searches
    }

    // Case is ignored by the rules of the user's locale: in Turkish, I pairs with dotless ı and İ with i.
    void searchFollowsTheLocale_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("matches");
        QTest::newRow("tr: I finds ı") << QByteArray("tr_TR") << "Işıl Kaya" << "IŞIL" << true;
        QTest::newRow("tr: İ finds i") << QByteArray("tr_TR") << "istanbul" << "İSTANBUL" << true;
        QTest::newRow("tr: I is no i") << QByteArray("tr_TR") << "istanbul" << "ISTANBUL" << false;
        QTest::newRow("en: I is i") << QByteArray("en_US") << "istanbul" << "ISTANBUL" << true;
        QTest::newRow("en: I is no ı") << QByteArray("en_US") << "Işıl Kaya" << "IŞIL" << false;
    }
    void searchFollowsTheLocale() {
        QFETCH(QByteArray, locale);
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(bool, matches);
        // The scope guard puts en_US back even when a QCOMPARE returns early, so later rows and
        // tests are not left in Turkish.
        test::useLocale(locale.constData());
        const auto restore = qScopeGuard([] { test::useEnglishUSLocale(); });
        // Each row is checked with the text in the first field and again in the second, so both
        // fields follow the same folding.
        QCOMPARE(matchesDemoSearch(text, u"", search), matches);
        QCOMPARE(matchesDemoSearch(u"", text, search), matches);
    }

    void orderStatusMarks_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<Color>("color");
        QTest::addColumn<QString>("icon");
        QTest::newRow("Active") << "Active" << Theme::purple() << "bolt.fill";
        QTest::newRow("Ongoing") << "Ongoing" << Theme::pink() << "arrow.triangle.2.circlepath";
        QTest::newRow("Completed") << "Completed" << Theme::green() << "checkmark.circle.fill";
        QTest::newRow("Cancelled") << "Cancelled" << Theme::red() << "xmark.circle.fill";
        // Only the four exact spellings get their own colour and symbol. Pending, other case and a
        // trailing space all fall to red with the cross.
        QTest::newRow("Pending") << "Pending" << Theme::red() << "xmark.circle.fill";
        QTest::newRow("lower case") << "active" << Theme::red() << "xmark.circle.fill";
        QTest::newRow("trailing space") << "Completed " << Theme::red() << "xmark.circle.fill";
    }
    void orderStatusMarks() {
        QFETCH(QString, status);
        QFETCH(Color, color);
        QFETCH(QString, icon);
        QCOMPARE(demoOrderStatusColor(status), color);
        QCOMPARE(demoOrderStatusIcon(status), icon);
    }

    void printStatusMarks_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<Color>("color");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("step");
        QTest::newRow("Order Generated") << "Order Generated" << Theme::purple() << "shippingbox" << 0;
        QTest::newRow("Tracking ID Added") << "Tracking ID Added" << Theme::pink() << "barcode.viewfinder" << 1;
        QTest::newRow("Out for Delivery") << "Out for Delivery" << Color::fromHex(u"#A78BFA") << "truck.box.fill" << 2;
        QTest::newRow("Delivered") << "Delivered" << Theme::green() << "checkmark.circle.fill" << 3;
        // Any status outside the exact four, empty included, gets the Delivered colour and symbol
        // but timeline step 0.
        QTest::newRow("unknown") << "Lost" << Theme::green() << "checkmark.circle.fill" << 0;
        QTest::newRow("other case") << "delivered" << Theme::green() << "checkmark.circle.fill" << 0;
        QTest::newRow("empty") << "" << Theme::green() << "checkmark.circle.fill" << 0;
    }
    void printStatusMarks() {
        QFETCH(QString, status);
        QFETCH(Color, color);
        QFETCH(QString, icon);
        QFETCH(int, step);
        QCOMPARE(demoPODStatusColor(status), color);
        QCOMPARE(demoPODStatusIcon(status), icon);
        QCOMPARE(demoTimelineStepIndex(status), step);
    }

    void timelineSteps_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("done");  // one letter per step: C current, D done, - not done
        QTest::newRow("Order Generated") << "Order Generated" << "C---";
        QTest::newRow("Tracking ID Added") << "Tracking ID Added" << "DC--";
        QTest::newRow("Out for Delivery") << "Out for Delivery" << "DDC-";
        QTest::newRow("Delivered") << "Delivered" << "DDDC";
        // An unknown status is drawn like Order Generated, with the first step current and none
        // done.
        QTest::newRow("unknown looks like the first step") << "Returned" << "C---";
    }
    void timelineSteps() {
        QFETCH(QString, status);
        QFETCH(QString, done);
        const auto steps = demoTimeline(status);
        QString shown;
        // A step marked current shows C even if it is also done, so the current step never shows
        // as D.
        for (const auto& step : steps)
            shown += step.current ? u'C' : step.done ? u'D' : u'-';
        QCOMPARE(shown, done);
        QCOMPARE(steps[1].color, Theme::pink());
        QCOMPARE(steps[2].icon, QStringLiteral("truck.box.fill"));
    }

    void timelineLabels() {
        QStringList labels;
        for (const QString& step : demoTimelineSteps())
            labels << demoTimelineStepLabel(step);
        // The labels are short forms: "Out for Delivery" becomes "Out".
        QCOMPARE(labels, split("Order,Tracking,Out,Delivered"));
    }

    void tabs_data() {
        QTest::addColumn<QString>("text");
        // Only the four exact raw strings parse. Other case, the case name, a trailing space and
        // empty all give nothing, shown as -1.
        QTest::addColumn<int>("tab");  // -1: none
        QTest::newRow("Users") << "Users" << int(DemoTab::users);
        QTest::newRow("Orders") << "Orders" << int(DemoTab::orders);
        QTest::newRow("Print Orders") << "Print Orders" << int(DemoTab::pod);
        QTest::newRow("Sales") << "Sales" << int(DemoTab::sales);
        QTest::newRow("lower case") << "print orders" << -1;
        QTest::newRow("case name") << "pod" << -1;
        QTest::newRow("trailing space") << "Sales " << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void tabs() {
        QFETCH(QString, text);
        QFETCH(int, tab);
        const auto parsed = demoTabFromRaw(text);
        QCOMPARE(parsed ? int(*parsed) : -1, tab);
        // A parsed tab turns back into exactly the text it came from.
        if (parsed)
            QCOMPARE(rawValue(*parsed), text);
    }

    void tabLooks() {
        // Four tabs, each with its own colour and symbol.
        QCOMPARE(allDemoTabs().size(), 4);
        QCOMPARE(demoTabColor(DemoTab::pod), Color::fromHex(u"#A78BFA"));
        QCOMPARE(demoTabColor(DemoTab::sales), Theme::amber());
        QCOMPARE(demoTabIcon(DemoTab::orders), QStringLiteral("shippingbox.fill"));
    }

    void userTexts() {
        const auto& users = demoUsers();
        // Inactive users[5] shows as Blocked in red with the blocked account text.
        QCOMPARE(demoUserStatusText(users[5]), QStringLiteral("Blocked"));
        QCOMPARE(demoUserStatusColor(users[5]), Theme::red());
        QCOMPARE(demoUserAccountStateText(users[5]), QStringLiteral("User is currently blocked"));
        QCOMPARE(demoUserAccountStateText(users[0]), QStringLiteral("User can access the platform"));
        QCOMPARE(demoUserRoleColor(users[0]), Theme::purple());
        QCOMPARE(demoUserRoleIcon(users[3]), QStringLiteral("person"));
        DemoUser lower = users[0];
        lower.role = QStringLiteral("artist");
        // Role matching is exact: "artist" in lower case takes the pink colour and shows no artist
        // profile.
        QCOMPARE(demoUserRoleColor(lower), Theme::pink());
        QVERIFY(!showsDemoArtistProfile(lower));
        DemoUser noStyle = users[0];
        noStyle.artStyle.reset();
        // An artist profile also needs an art style. Restricted users[2] still shows one.
        QVERIFY(!showsDemoArtistProfile(noStyle));
        QVERIFY(showsDemoArtistProfile(users[2]));
        // The handle is the text before the "@"; text without one is returned whole, and a leading
        // "@" gives an empty handle.
        QCOMPARE(demoEmailHandle(u"clara@example.com"), QStringLiteral("clara"));
        QCOMPARE(demoEmailHandle(u"no-at-sign"), QStringLiteral("no-at-sign"));
        QCOMPARE(demoEmailHandle(u"@example.com"), QString());
        QCOMPARE(demoSkillsText({"Ink", "Calligraphy", "Minimalism"}), QString::fromUtf8("Ink · Calligraphy · Minimalism"));
        QCOMPARE(demoSkillsText({}), QString());
        QCOMPARE(demoInitial(u"Clara Whitfield"), QStringLiteral("C"));
        QCOMPARE(demoInitial(u""), QString());
        // The initial is the first whole character, so an emoji made of a surrogate pair is
        // returned intact, not half of it.
        QCOMPARE(demoInitial(u"\U0001F436 Rex"), QString::fromUtf8("\xF0\x9F\x90\xB6"));
        QCOMPARE(demoCountText(8, u"users"), QStringLiteral("8 users"));
        // The noun is not pluralised: 1 gives "1 orders".
        QCOMPARE(demoCountText(1, u"orders"), QStringLiteral("1 orders"));
    }

    void moneyAndDates() {
        QCOMPARE(demoDollars(189), QStringLiteral("$189"));
        QCOMPARE(demoDollars(4320), QStringLiteral("$4320"));
        QCOMPARE(demoDollars(132.5), QStringLiteral("$132"));  // printf rounding: half to even
        // The pound sign is put in front of the text as given, keeping its two decimals.
        QCOMPARE(demoPounds(QStringLiteral("45.00")), QString::fromUtf8("£45.00"));
        QCOMPARE(demoOrNotSet(QString()), QStringLiteral("Not set"));
        QCOMPARE(demoOrNotSet(QStringLiteral("UPS")), QStringLiteral("UPS"));
        const DemoOrder& order = demoOrders()[0];
        // The item lookup checks bounds: the first order has two items, so index 1 exists while 2
        // and -1 return nothing.
        QVERIFY(demoItemAt(order, 1));
        QVERIFY(!demoItemAt(order, 2));
        QVERIFY(!demoItemAt(order, -1));
        QCOMPARE(DateStyle::abbreviatedDate(kNow), QStringLiteral("Mar 10, 2026"));
        // The en_US time format puts a narrow no-break space before PM.
        QCOMPARE(DateStyle::abbreviatedDateTime(kNow), QString::fromUtf8("Mar 10, 2026, 3:30\u202FPM"));
    }

    void rankedBars() {
        const auto& f = demoSalesFigures();
        QList<double> customers;
        for (const auto& row : f.topCustomers)
            customers << row.value;
        // The scale maximum is the largest value, here 890.
        const double m = demoScaleMaximum(customers);
        QCOMPARE(m, 890.0);
        QCOMPARE(demoBarFraction(890, m) * 70, 70.0);
        // 240 / 890 × 70 = 18.88, rounded to one decimal gives 18.9.
        QCOMPARE(std::round(demoBarFraction(240, m) * 700) / 10, 18.9);
        QCOMPARE(f.topCustomers[0].name, demoUsers()[4].name);
        QCOMPARE(f.artistRevenue[3].name, demoUsers()[2].name);
        QCOMPARE(demoScaleMaximum({}), 1.0);
        // An empty list or a list without a positive value gives a maximum of 1.0.
        QCOMPARE(demoScaleMaximum({0.0, -5.0}), 1.0);
        QCOMPARE(demoBarFraction(std::numeric_limits<double>::quiet_NaN(), 10), 0.0);
        QCOMPARE(demoBarFraction(5, 0), 1.0);  // a largest value of 0 counts as 1
        // A non-finite maximum also gives 1.0, like a maximum of 0, and a NaN value gives 0.
        QCOMPARE(demoBarFraction(5, std::numeric_limits<double>::infinity()), 1.0);
    }

    void columnChart() {
        QList<double> months;
        for (const auto& row : demoSalesFigures().monthlyData)
            months << row.value;
        const DemoColumnLayout layout = demoColumnLayout(months, 600, 160);
        QCOMPARE(layout.columns.size(), 6);
        // The largest column is 0.8 × 160 = 128 high.
        QCOMPARE(layout.columns[2].height, 128.0);                         // Dec, the largest
        QCOMPARE(std::round(layout.columns[0].height * 10) / 10, 58.6);  // Oct
        QCOMPARE(layout.columns[0].width, 55.0);
        // Six 55-wide columns take 330 of 600. The remaining 270 is split into seven gaps, before,
        // between and after the columns: 270 / 7 ≈ 38.6. The first column therefore starts one gap
        // in.
        QCOMPARE(std::round(layout.gap * 10) / 10, 38.6);
        QCOMPARE(layout.columns[0].x, layout.gap);
        // Guide lines sit at each quarter of 160 from 0 up to 120.
        QCOMPARE(layout.guideLines, (QList<double>{0, 40, 80, 120}));
        // Narrower: columns and gaps shrink in proportion, heights stay.
        const DemoColumnLayout narrow = demoColumnLayout(months, 300, 160);
        QCOMPARE(narrow.columns[0].width, 27.5);
        QCOMPARE(narrow.columns[2].height, 128.0);
        // Tiny values are 4 high; an empty chart has only its guide lines; odd values stay finite.
        QCOMPARE(demoColumnLayout({1000, 1}, 100, 100).columns[1].height, 4.0);
        const DemoColumnLayout empty = demoColumnLayout({}, 100, 100);
        QVERIFY(empty.columns.isEmpty());
        // An empty chart still gets its four guide lines.
        QCOMPARE(empty.guideLines.size(), 4);
        const DemoColumnLayout odd =
            demoColumnLayout({0, -3, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()},
                             100, 100);
        // Zero, negative, NaN and infinite values all come out as finite columns at the minimum
        // height of 4.
        for (const DemoColumn& c : odd.columns)
            QVERIFY(std::isfinite(c.height) && c.height == 4.0);
    }
};

QUILLMOOR_TEST_MAIN(TestDemoLogic)
}  // namespace tst_demologic

#include "tst_demologic.moc"
