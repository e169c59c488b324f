// The order screens' rules without widgets: the list's search (order number or customer name, case
// ignored, text used as typed), status chips, count and no-match texts, main-area ranking and clear
// actions; the item action bar per item status; the assign-artist number reading and confirm
// outcome; the strip, progress and dialog texts; addresses that may be opened; money and dates.
#include "TestMain.h"
#include "TestSupport.h"
#include "viewmodels/OrderDetailLogic.h"
#include "viewmodels/OrderListLogic.h"

#include <QTest>

namespace tst_orderscreenlogic {

using namespace quillmoor;
using namespace quillmoor::orderdetail;

namespace {

// Builds an order from only its number, customer, status and items; every other Order field keeps
// its Fields default, and the items list is moved in, so a call without items yields an order with
// none.
OrderPtr makeOrder(const QString& orderID, const QString& customer, OrderStatus status,
                   QList<OrderItemPtr> items = {}) {
    Order::Fields f;
    f.orderID = orderID;
    f.customerName = customer;
    f.status = status;
    f.items = std::move(items);
    return std::make_shared<Order>(std::move(f));
}

OrderItemPtr makeItem(ItemStatus status, double price = 0, double fee = 0) {
    OrderItem::Fields f;
    f.itemID = QStringLiteral("Q-1-ITM-1");
    f.status = status;
    f.price = price;
    f.copyrightFees = fee;
    return std::make_shared<OrderItem>(std::move(f));
}

// Five orders in a fixed row order that the expected strings follow: "XY-77" holds "qm" only in
// its customer name, "QM 1005" has a space where the others have a dash, "Dora Émile" carries an
// accent, and two orders are active.
QList<OrderPtr> sampleOrders() {
    return {makeOrder("QM-1001", "Ada Lovelace", OrderStatus::active),
            makeOrder("QM-1002", "Ben Okri", OrderStatus::ongoing),
            makeOrder("XY-77", "Cleo qm fan", OrderStatus::completed),
            makeOrder("QM-1004", "Dora Émile", OrderStatus::cancelled),
            makeOrder("QM 1005", "Eli", OrderStatus::active)};
}

// Lists the filtered order numbers in row order joined by commas, so an expected empty string
// means no order passed the filters.
QString shown(const OrderListLogic& logic) {
    QStringList ids;
    for (int row = 0; row < logic.filteredCount(); ++row)
        ids.append(logic.filteredOrder(row)->orderID());
    return ids.join(u',');
}

}  // namespace

class TestOrderScreenLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the English US locale so count texts, money and dates can be compared with literal
    // English strings.
    void initTestCase() { test::useEnglishUSLocale(); }

    void searchAndStatus_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("status");  // -1: all
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << "" << -1 << "QM-1001,QM-1002,XY-77,QM-1004,QM 1005";
        // "qm-100" matches the three dashed numbers ignoring case but not "QM 1005", because the
        // typed dash must appear as typed.
        QTest::newRow("lower case finds capitals") << "qm-100" << -1 << "QM-1001,QM-1002,QM-1004";
        QTest::newRow("customer name") << "qm fan" << -1 << "XY-77";
        QTest::newRow("order number or name") << "qm" << -1 << "QM-1001,QM-1002,XY-77,QM-1004,QM 1005";
        // The trailing space is kept: "Cleo qm fan" and "QM 1005" contain "qm " ignoring case,
        // while the dashed numbers continue with "-" and drop out.
        QTest::newRow("trailing space is kept") << "qm " << -1 << "XY-77,QM 1005";
        QTest::newRow("leading space is kept") << " fan" << -1 << "XY-77";
        // Accented letters are compared as they are, so "emile" misses "Émile", while "ÉMILE" on
        // the next row finds it by case alone.
        QTest::newRow("accents are not ignored") << "emile" << -1 << "";
        QTest::newRow("accent typed") << "ÉMILE" << -1 << "QM-1004";
        QTest::newRow("status alone") << "" << int(OrderStatus::active) << "QM-1001,QM 1005";
        // Status and search must both pass: only an active order whose text contains "1005"
        // remains.
        QTest::newRow("status and search") << "1005" << int(OrderStatus::active) << "QM 1005";
        QTest::newRow("both, none pass") << "ben" << int(OrderStatus::active) << "";
    }
    void searchAndStatus() {
        QFETCH(QString, search);
        QFETCH(int, status);
        QFETCH(QString, expected);
        OrderListLogic logic;
        logic.setOrders(sampleOrders());
        logic.setSearchText(search);
        // A status column of -1 leaves the status filter unset instead of passing an out-of-range
        // enum value.
        if (status >= 0)
            logic.setSelectedStatus(OrderStatus(status));
        QCOMPARE(shown(logic), expected);
    }

    // showAllStatuses and clearFilters report whether they changed anything: "All" with nothing
    // selected returns false, while clearing a set search text and status returns true and brings
    // back all five rows.
    void chipsAndClearing() {
        OrderListLogic logic;
        logic.setOrders(sampleOrders());
        QVERIFY(!logic.showAllStatuses());  // "All" with no status selected changes nothing
        logic.toggleStatusFilter(OrderStatus::ongoing);
        QCOMPARE(logic.selectedStatus(), std::optional(OrderStatus::ongoing));
        logic.toggleStatusFilter(OrderStatus::completed);  // another chip switches directly
        QCOMPARE(logic.selectedStatus(), std::optional(OrderStatus::completed));
        logic.toggleStatusFilter(OrderStatus::completed);  // the same chip twice: all statuses
        QCOMPARE(logic.selectedStatus(), std::nullopt);

        logic.setSearchText(QStringLiteral("zzz"));
        logic.toggleStatusFilter(OrderStatus::active);
        logic.clearSearch();  // the field's clear button: the text only
        QCOMPARE(logic.searchText(), QString());
        QCOMPARE(logic.selectedStatus(), std::optional(OrderStatus::active));
        logic.setSearchText(QStringLiteral("zzz"));
        QVERIFY(logic.clearFilters());  // "Clear filters": both
        QCOMPARE(logic.searchText(), QString());
        QCOMPARE(logic.selectedStatus(), std::nullopt);
        QCOMPARE(logic.filteredCount(), 5);
    }

    // The list passed in and the logic hold pointers to the same Order objects, so setStatus on
    // the second order changes what the logic filters; refilter() is then called to recompute the
    // rows.
    void statusChangedInPlaceIsFilteredAgain() {
        OrderListLogic logic;
        const auto orders = sampleOrders();
        logic.setOrders(orders);
        logic.setSelectedStatus(OrderStatus::active);
        QCOMPARE(shown(logic), QStringLiteral("QM-1001,QM 1005"));
        orders.at(1)->setStatus(OrderStatus::active);
        logic.refilter();
        // QM-1002 now passes and appears at its original place between QM-1001 and QM 1005, not
        // appended at the end.
        QCOMPARE(shown(logic), QStringLiteral("QM-1001,QM-1002,QM 1005"));
    }

    void textsAndMainArea() {
        // Only a count of one takes the singular "order"; zero and larger counts use "orders".
        QCOMPARE(OrderListLogic::countText(0), QStringLiteral("0 orders"));
        QCOMPARE(OrderListLogic::countText(1), QStringLiteral("1 order"));
        QCOMPARE(OrderListLogic::countText(25), QStringLiteral("25 orders"));
        // The search text is quoted exactly as typed, empty text and trailing space included.
        QCOMPARE(OrderListLogic::noMatchText(QString()), QStringLiteral("No orders match \"\""));
        QCOMPARE(OrderListLogic::noMatchText(QStringLiteral("ab ")), QStringLiteral("No orders match \"ab \""));

        OrderListLogic logic;
        // With no orders, idle and error both leave the main area Empty and only loading shows
        // FirstLoad, without the reload banner; once orders exist, loading and error keep the
        // List, and loading shows the banner instead.
        QCOMPARE(logic.mainArea(ViewState::idle()), OrderListLogic::MainArea::Empty);  // before any load
        QCOMPARE(logic.mainArea(ViewState::loading()), OrderListLogic::MainArea::FirstLoad);
        QVERIFY(!logic.showsReloadBanner(ViewState::loading()));
        QCOMPARE(logic.mainArea(ViewState::error("x")), OrderListLogic::MainArea::Empty);
        logic.setOrders(sampleOrders());
        QCOMPARE(logic.mainArea(ViewState::loading()), OrderListLogic::MainArea::List);
        QVERIFY(logic.showsReloadBanner(ViewState::loading()));
        QCOMPARE(logic.mainArea(ViewState::error("x")), OrderListLogic::MainArea::List);  // the list is kept
        logic.setSearchText(QStringLiteral("nothing like it"));
        // NoMatch comes from orders being present while the search leaves none after filtering.
        QCOMPARE(logic.mainArea(ViewState::loaded()), OrderListLogic::MainArea::NoMatch);
    }

    // Each item status maps to its action labels in bar order; completed and cancelled items get
    // an empty bar.
    void actionBar_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("pending") << int(ItemStatus::pending) << QStringList{"Set Item Active"};
        QTest::newRow("active") << int(ItemStatus::active)
                                << QStringList{"Set Item Ongoing", "Mark Item Complete", "Cancel This Item"};
        QTest::newRow("ongoing") << int(ItemStatus::ongoing) << QStringList{"Mark Item Complete", "Cancel This Item"};
        QTest::newRow("completed") << int(ItemStatus::completed) << QStringList{};
        QTest::newRow("cancelled") << int(ItemStatus::cancelled) << QStringList{};
    }
    void actionBar() {
        QFETCH(int, status);
        QFETCH(QStringList, labels);
        QStringList got;
        for (ItemAction a : actionsFor(ItemStatus(status))) {
            got.append(actionLabel(a));
            // Only the cancel action is marked destructive, and every offered action has a
            // non-empty symbol.
            QCOMPARE(isDestructive(a), a == ItemAction::cancelItem);
            QVERIFY(!actionSymbol(a).isEmpty());
        }
        QCOMPARE(got, labels);
    }

    // parseArtistID accepts an optional sign, leading zeros and the whole qint64 range, and
    // rejects empty text, a lone sign, surrounding spaces, decimals, grouping, letters and
    // non-ASCII digits; the value column is read only for valid rows.
    void artistNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("value");
        QTest::newRow("3") << "3" << true << qint64(3);
        QTest::newRow("+3") << "+3" << true << qint64(3);
        QTest::newRow("003") << "003" << true << qint64(3);
        QTest::newRow("-1") << "-1" << true << qint64(-1);
        QTest::newRow("0") << "0" << true << qint64(0);
        QTest::newRow("max") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
        QTest::newRow("min") << "-9223372036854775808" << true << std::numeric_limits<qint64>::min();
        // One past the largest qint64 is rejected rather than wrapped or clamped, and so is a
        // twenty-digit number.
        QTest::newRow("max+1") << "9223372036854775808" << false << qint64(0);
        QTest::newRow("longer") << "99999999999999999999" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("sign alone") << "-" << false << qint64(0);
        QTest::newRow("space before") << " 7" << false << qint64(0);
        QTest::newRow("space after") << "7 " << false << qint64(0);
        QTest::newRow("decimal") << "3.0" << false << qint64(0);
        QTest::newRow("grouping") << "1,000" << false << qint64(0);
        QTest::newRow("letter") << "3a" << false << qint64(0);
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0663") << false << qint64(0);
    }
    void artistNumber() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, value);
        const auto parsed = parseArtistID(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, value);
    }

    void assignOutcomes() {
        // Text that parseArtistID rejects, here " 7", gives ignore even in item mode with an item
        // recorded.
        QCOMPARE(assignOutcome(true, true, QStringLiteral(" 7")), AssignOutcome::ignore);
        QCOMPARE(assignOutcome(true, true, QStringLiteral("7")), AssignOutcome::assignItem);
        // Item mode without a recorded item sends nothing and only closes.
        QCOMPARE(assignOutcome(true, false, QStringLiteral("7")), AssignOutcome::closeOnly);
        // In order mode the outcome is assignOrder for valid text.
        QCOMPARE(assignOutcome(false, false, QStringLiteral("7")), AssignOutcome::assignOrder);
        // The prompt names the item number when one is given and otherwise falls back to "this
        // item" or "this order" by mode.
        QCOMPARE(assignPrompt(true, QStringLiteral("QM-1-ITM-2")),
                 QStringLiteral("Enter the Artist ID to assign to QM-1-ITM-2."));
        QCOMPARE(assignPrompt(true, std::nullopt), QStringLiteral("Enter the Artist ID to assign to this item."));
        QCOMPARE(assignPrompt(false, std::nullopt), QStringLiteral("Enter the Artist ID to assign to this order."));
    }

    void stripProgressAndDialogTexts() {
        // Only a count of one takes the singular "item"; with arguments 3 and 2 the text takes the
        // "3 of 3" form instead.
        QCOMPARE(itemCountText(0, 0), QStringLiteral("0 items"));
        QCOMPARE(itemCountText(1, 0), QStringLiteral("1 item"));
        QCOMPARE(itemCountText(3, 2), QStringLiteral("3 of 3"));
        // runningNumber is zero-based: index 0 reads ITM-1 and index 9 reads ITM-10.
        QCOMPARE(runningNumber(0), QStringLiteral("ITM-1"));
        QCOMPARE(runningNumber(9), QStringLiteral("ITM-10"));
        QCOMPARE(statusChipText(2, ItemStatus::completed), QStringLiteral("2 Completed"));
        QCOMPARE(doneText(1, 3), QStringLiteral("1/3 done"));
        QCOMPARE(cancelOrderTitle(QStringLiteral("QM-9")), QStringLiteral("Cancel Order QM-9?"));
        QCOMPARE(cancelItemTitle(QStringLiteral("QM-9-ITM-1")), QStringLiteral("Cancel QM-9-ITM-1?"));
        // Without an item number the title falls back to "this item".
        QCOMPARE(cancelItemTitle(std::nullopt), QStringLiteral("Cancel this item?"));

        const auto order = makeOrder("Q", "C", OrderStatus::active, {makeItem(ItemStatus::pending)});
        // itemAt checks bounds: for a one-item order only index 0 returns an item, while 1 and -1
        // return nothing.
        QVERIFY(itemAt(*order, 0));
        QVERIFY(!itemAt(*order, 1));
        QVERIFY(!itemAt(*order, -1));
        // Cancel is not offered for an order already completed or cancelled, but is for an ongoing
        // one.
        QVERIFY(!offersOrderCancel(OrderStatus::completed));
        QVERIFY(!offersOrderCancel(OrderStatus::cancelled));
        QVERIFY(offersOrderCancel(OrderStatus::ongoing));
    }

    // Only http or https addresses with a host count as openable, the scheme compared ignoring
    // case; file, javascript, a missing host, a relative path and empty text are refused.
    void addresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://cdn.example/a.png" << true;
        QTest::newRow("HTTP upper case") << "HTTP://cdn.example/a.png" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "https:///a.png" << false;
        QTest::newRow("relative") << "/uploads/a.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void addresses() {
        QFETCH(QString, text);
        QFETCH(bool, openable);
        QCOMPARE(openableUrl(std::optional<QString>(text)).has_value(), openable);

        // petimg3 is always openable and the custom background is empty, so slotsWithImage counts
        // 2 when the row's text in petimg1 is openable and 1 otherwise, leaving out slots whose
        // address is refused or empty.
        OrderItem::Fields f;
        f.petimg1 = text;
        f.petimg3 = QStringLiteral("https://cdn.example/3.png");
        f.custombackgroundimg = QString();
        const OrderItem item(std::move(f));
        QCOMPARE(slotsWithImage(item).size(), openable ? 2 : 1);
        QCOMPARE(slotName(OrderImageKey::customBackgroundImg), QStringLiteral("Custom BG"));
    }

    // showsArtworkCard depends on whether an artwork file address is set at all: default fields
    // give no card, while an empty string already gives one.
    void artworkCardPresence() {
        OrderItem::Fields f;
        OrderItem none(f);
        QVERIFY(!showsArtworkCard(none));
        f.artworkFileURL = QString();  // an empty text counts as present
        OrderItem empty(f);
        QVERIFY(showsArtworkCard(empty));
    }

    void moneyDatesAndZoom() {
        // money rounds to whole dollars with halves going to the even neighbour, 12.5 to $12 and
        // 13.5 to $14, and prints no grouping separator, as $2500 shows.
        QCOMPARE(money(99.6), QStringLiteral("$100"));
        QCOMPARE(money(100.4), QStringLiteral("$100"));
        QCOMPARE(money(12.5), QStringLiteral("$12"));
        QCOMPARE(money(13.5), QStringLiteral("$14"));
        QCOMPARE(money(2500), QStringLiteral("$2500"));
        QCOMPARE(money(0), QStringLiteral("$0"));
        // For dateAndTime only the date prefix and "5:06" for 17:06 are checked, a 12-hour clock,
        // so the rest of its format is left open.
        const QDateTime t(QDate(2026, 3, 4), QTime(17, 6, 7), Qt::UTC);
        QCOMPARE(shortDate(t), QStringLiteral("Mar 4, 2026"));
        QVERIFY(dateAndTime(t).startsWith(QStringLiteral("Mar 4, 2026")));
        QVERIFY(dateAndTime(t).contains(QStringLiteral("5:06")));
        // Double-click zoom goes to 2 from any zoom of 1 or below and back to 1 from anything
        // above, so even 1.01 returns to 1 and 0.5 jumps to 2.
        QCOMPARE(doubleClickZoom(1.0), 2.0);
        QCOMPARE(doubleClickZoom(2.0), 1.0);
        QCOMPARE(doubleClickZoom(1.01), 1.0);
        QCOMPARE(doubleClickZoom(0.5), 2.0);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestOrderScreenLogic)
}  // namespace tst_orderscreenlogic

#include "tst_orderscreenlogic.moc"
