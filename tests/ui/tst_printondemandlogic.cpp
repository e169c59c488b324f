// The plain rules of the print-on-demand screens as case tables: the list filter over its five
// fields, the count text, the chip toggle, the content state, the refresh guard, the next status,
// the tracking rule, the item-type rules, the amount rule, the product image address and the
// add-order form's validation lines.
#include "TestMain.h"
#include "TestSupport.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"

#include <QTest>
#include <QUrlQuery>

namespace tst_printondemandlogic {

using namespace quillmoor;
using namespace quillmoor::printondemand;

namespace {

// Builds an order whose item type, notes and price are the same for every sample, so a search for
// "gift", "Mug" or "29.99" matching nothing shows that the filter leaves those fields out.
PrintondemandOrder order(const QString& id, const QString& name, const QString& email, const QString& courier,
                         const QString& tracking, PrintondemandOrderStatus status = PrintondemandOrderStatus::orderGenerated) {
    PrintondemandOrder o;
    o.orderID = id;
    o.userName = name;
    o.email = email;
    o.courierName = courier;
    o.trackingNumber = tracking;
    o.status = status;
    o.itemType = QStringLiteral("Mug");
    o.notes = QStringLiteral("gift wrap");
    o.price = QStringLiteral("29.99");
    return o;
}

// Four orders with each status once, in declaration order, so each status filter keeps exactly one
// row. ORD-75 has no courier or tracking, ORD-12 has no e-mail, "Sam  Lee" has a double space, and
// two names carry accents.
QList<PrintondemandOrder> sampleOrders() {
    return {order("ORD-75", "Zoë Brontë", "zoe@example.com", "", ""),
            order("ORD-12", "Élise Marchand", "", "DHL Express", "JD0123", PrintondemandOrderStatus::trackingIDAdded),
            order("POD-300", "Sam  Lee", "sam@shop.example", "FedEx", "7741 0000", PrintondemandOrderStatus::outForDelivery),
            order("POD-301", "Ana Ruiz", "ana@x.example", "", "", PrintondemandOrderStatus::delivered)};
}

// displayed() yields indices into the list given to setOrders, so the caller must pass that same
// list; the indices are mapped back to order IDs in display order.
QStringList ids(const OrderListFilter& f, const QList<PrintondemandOrder>& orders) {
    QStringList out;
    for (int i : f.displayed())
        out << orders[i].orderID;
    return out;
}

}  // namespace

class TestPrintondemandLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The count text, titles and validation lines below are compared with English strings, so the
    // locale is fixed before any case runs.
    void initTestCase() { test::useEnglishUSLocale(); }

    // Search and status act together: a row is shown only when both let it through. A status of -1
    // leaves the filter at All.
    void filter_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("status");  // -1: All
        QTest::addColumn<QStringList>("expected");
        const QStringList all{"ORD-75", "ORD-12", "POD-300", "POD-301"};
        QTest::newRow("empty search shows all") << QString() << -1 << all;
        QTest::newRow("lower-case fragment of the order number") << "ord-7" << -1 << QStringList{"ORD-75"};
        QTest::newRow("leading spaces are searched for, not trimmed") << "  ord-7" << -1 << QStringList{};
        // The search is a case-insensitive substring test. "m  l" meets "Sam  Lee" only because
        // the name itself holds two spaces, as the search does.
        QTest::newRow("two spaces inside a name") << "m  l" << -1 << QStringList{"POD-300"};
        QTest::newRow("courier only") << "dhl" << -1 << QStringList{"ORD-12"};
        QTest::newRow("tracking number only") << "7741" << -1 << QStringList{"POD-300"};
        QTest::newRow("e-mail") << "SHOP.EXAMPLE" << -1 << QStringList{"POD-300"};
        // Case folding maps É to é but never to e, so a search without accents misses an accented
        // name.
        QTest::newRow("accents are kept: e does not find é") << "elise" << -1 << QStringList{};
        QTest::newRow("accented letters match case-insensitively") << "ÉLISE" << -1 << QStringList{"ORD-12"};
        QTest::newRow("item type, price and notes are not searched") << "gift" << -1 << QStringList{};
        QTest::newRow("status alone") << QString() << int(PrintondemandOrderStatus::trackingIDAdded) << QStringList{"ORD-12"};
        // "pod" matches POD-300 and POD-301, and the delivered status keeps only POD-301. The next
        // row's "ord" matches neither delivered order, so nothing shows.
        QTest::newRow("status and search combine") << "pod" << int(PrintondemandOrderStatus::delivered) << QStringList{"POD-301"};
        QTest::newRow("status and search exclude") << "ord" << int(PrintondemandOrderStatus::delivered) << QStringList{};
    }
    void filter() {
        QFETCH(QString, search);
        QFETCH(int, status);
        QFETCH(QStringList, expected);
        const auto orders = sampleOrders();
        OrderListFilter f;
        f.setOrders(orders);
        f.setSearchText(search);
        // A status is set only for rows that name one; otherwise the filter stays at its default,
        // All.
        if (status >= 0)
            f.setSelectedStatus(PrintondemandOrderStatus(status));
        QCOMPARE(ids(f, orders), expected);
        // In these rows filtersActive is true exactly when the search text is non-empty or a
        // status is chosen. A search made only of spaces would still count as non-empty.
        QCOMPARE(f.filtersActive(), !search.isEmpty() || status >= 0);
    }

    // Typing narrows the rows shown before; erasing, another status or new orders scan them all again.
    // Every step shows what a fresh filter shows, and no search matches across two of an order's texts.
    void searchTypedLetterByLetterMatchesAFreshSearch() {
        // The list is kept mutable so that one step can rename a customer and hand the list over
        // again, as a poll would.
        QList<PrintondemandOrder> orders = sampleOrders();
        OrderListFilter f;
        f.setOrders(orders);
        struct Step {
            const char* search;
            int status;       // -1: All
            bool newOrders;   // the second order's customer changes first (a poll)
            QStringList expected;
        };
        // The steps narrow ("po" drops the two ORD rows), widen again on erasing, and switch
        // status. At "exa" ORD-12 matches only through its new name, "Example Customer", since
        // "DHL Express" holds no "exa". Rows kept from the earlier "ex" must therefore be checked
        // again against the renamed data.
        const Step steps[] = {
            {"p", -1, false, {"ORD-75", "ORD-12", "POD-300", "POD-301"}},
            {"po", -1, false, {"POD-300", "POD-301"}},
            {"pod-30", -1, false, {"POD-300", "POD-301"}},
            {"pod-301", -1, false, {"POD-301"}},
            {"pod-30", -1, false, {"POD-300", "POD-301"}},
            {"e", -1, false, {"ORD-75", "ORD-12", "POD-300", "POD-301"}},
            {"ex", int(PrintondemandOrderStatus::trackingIDAdded), false, {"ORD-12"}},
            {"ex", -1, false, {"ORD-75", "ORD-12", "POD-300", "POD-301"}},
            {"exa", -1, true, {"ORD-75", "ORD-12", "POD-300", "POD-301"}},
            {"example", -1, false, {"ORD-75", "ORD-12", "POD-300", "POD-301"}},  // the new customer's name
            {"ord-75", -1, false, {"ORD-75"}},
            {"ord-75zo", -1, false, {}},  // the order number and the name are two texts
            {"75zoë", -1, false, {}},
            {"", -1, false, {"ORD-75", "ORD-12", "POD-300", "POD-301"}},
        };
        // Each step sets status, then search, on the long-lived filter. It then builds a new
        // filter from the same orders, setting search before status. Both must show the same rows,
        // so no order of calls or earlier narrowing can change the result.
        for (const Step& step : steps) {
            if (step.newOrders) {
                orders[1].userName = QStringLiteral("Example Customer");
                f.setOrders(orders);
            }
            // -1 maps to std::nullopt, which is All; any other value becomes that status.
            f.setSelectedStatus(step.status >= 0 ? std::optional(PrintondemandOrderStatus(step.status)) : std::nullopt);
            f.setSearchText(QString::fromUtf8(step.search));
            OrderListFilter fresh;
            fresh.setOrders(orders);
            fresh.setSearchText(QString::fromUtf8(step.search));
            // The fresh filter copies the status the long-lived filter ended up with, so the
            // comparison checks only how the rows were derived.
            fresh.setSelectedStatus(f.selectedStatus());
            QCOMPARE(ids(f, orders), step.expected);
            QCOMPARE(ids(f, orders), ids(fresh, orders));
        }
    }

    // toggleStatus picks a chip, replaces any other chosen chip, and clears to All when the chosen
    // chip is tapped again.
    void chipToggleAndClear() {
        const auto orders = sampleOrders();
        OrderListFilter f;
        f.setOrders(orders);
        f.toggleStatus(PrintondemandOrderStatus::outForDelivery);
        QCOMPARE(f.selectedStatus(), PrintondemandOrderStatus::outForDelivery);
        f.toggleStatus(PrintondemandOrderStatus::delivered);  // another chip replaces it
        QCOMPARE(f.selectedStatus(), PrintondemandOrderStatus::delivered);
        f.toggleStatus(PrintondemandOrderStatus::delivered);  // the chosen chip again: All
        QVERIFY(!f.selectedStatus());
        f.setSelectedStatus(std::nullopt);  // "All" while All: nothing changes
        QCOMPARE(f.displayed().size(), size_t(4));
        // With "zzz" matching no order, no status can bring rows back. clearFilters must reset
        // both the search and the status before all four orders show again.
        f.setSearchText(QStringLiteral("zzz"));
        f.toggleStatus(PrintondemandOrderStatus::orderGenerated);
        QVERIFY(f.displayed().empty());
        f.clearFilters();
        QVERIFY(!f.filtersActive());
        QCOMPARE(f.displayed().size(), size_t(4));
    }

    // Only a count of exactly 1 takes the singular; 0 and larger counts take "orders".
    void countText_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "0 orders";
        QTest::newRow("one") << 1 << "1 order";
        QTest::newRow("two") << 2 << "2 orders";
        QTest::newRow("many") << 25 << "25 orders";
    }
    void countText() {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(printondemand::countText(count), text);
    }

    // The loading state shows only while loading with no orders held. Once orders exist, a reload
    // keeps showing the list, or the empty state when the filter hides every row. Without orders
    // and not loading, the state is empty.
    void contentState_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("hasOrders");
        QTest::addColumn<bool>("displayed");
        QTest::addColumn<int>("state");
        QTest::newRow("first load") << true << false << false << int(ContentState::loading);
        QTest::newRow("reload keeps the list") << true << true << true << int(ContentState::list);
        QTest::newRow("reload with everything filtered out") << true << true << false << int(ContentState::empty);
        QTest::newRow("new screen before loading") << false << false << false << int(ContentState::empty);
        QTest::newRow("loaded") << false << true << true << int(ContentState::list);
        QTest::newRow("no match") << false << true << false << int(ContentState::empty);
    }
    void contentState() {
        QFETCH(bool, loading);
        QFETCH(bool, hasOrders);
        QFETCH(bool, displayed);
        QFETCH(int, state);
        QCOMPARE(int(printondemand::contentState(loading, hasOrders, displayed)), state);
    }

    // begin() succeeds only while no refresh is running, and a second begin() is refused until
    // end(). After end() a new refresh may start.
    void refreshGuard() {
        RefreshGuard g;
        QVERIFY(g.begin());
        QVERIFY(!g.begin());
        QVERIFY(g.isRefreshing());
        g.end();
        QVERIFY(!g.isRefreshing());
        QVERIFY(g.begin());
    }

    // Statuses advance one step at a time through the four values; delivered has no next status,
    // so nextStatus returns an empty optional and advanceTitle an empty string.
    void nextStatusAndStyle() {
        using S = PrintondemandOrderStatus;
        QCOMPARE(nextStatus(S::orderGenerated), S::trackingIDAdded);
        QCOMPARE(nextStatus(S::trackingIDAdded), S::outForDelivery);
        QCOMPARE(nextStatus(S::outForDelivery), S::delivered);
        QVERIFY(!nextStatus(S::delivered));
        QCOMPARE(advanceTitle(S::outForDelivery), QStringLiteral("Advance to Delivered"));
        QCOMPARE(advanceTitle(S::delivered), QString());
        QCOMPARE(statusStyle(S::outForDelivery).color, Color::fromHex(u"#A78BFA"));
        QCOMPARE(statusStyle(S::trackingIDAdded).icon, QStringLiteral("barcode.viewfinder"));
        QCOMPARE(statusStyle(S::delivered).color, Theme::green());
        // allCases lists the statuses in declaration order, putting outForDelivery at index 2. A
        // status missing from the list gives index 0, as the single-item list below shows.
        const QList<S> steps = allCases<S>();
        QCOMPARE(stepIndex(steps, S::outForDelivery), 2);
        QCOMPARE(stepIndex({S::delivered}, S::orderGenerated), 0);
    }

    // Both the tracking number and the courier must be non-blank after trimming. Tabs, no-break
    // spaces and other Unicode space separators count as blank, but a line break does not, so "\n"
    // counts as a value.
    void hasTracking_data() {
        QTest::addColumn<QString>("tracking");
        QTest::addColumn<QString>("courier");
        QTest::addColumn<bool>("expected");
        QTest::newRow("both") << "JD01" << "DHL" << true;
        QTest::newRow("courier empty") << "JD01" << "" << false;
        QTest::newRow("courier spaces") << "JD01" << "   " << false;
        QTest::newRow("tab and no-break space") << "\t\u00A0" << "DHL" << false;
        QTest::newRow("ideographic space (Zs)") << "\u3000" << "DHL" << false;
        QTest::newRow("a line break is kept and counts") << "\n" << "DHL" << true;
        QTest::newRow("spaces around a value") << "  JD01 " << " DHL\t" << true;
    }
    void hasTracking() {
        QFETCH(QString, tracking);
        QFETCH(QString, courier);
        QFETCH(bool, expected);
        QCOMPARE(printondemand::hasTracking(tracking, courier), expected);
    }

    // Delivered orders offer nothing. At orderGenerated the button needs both tracking fields, and
    // a blank courier shows the hint instead. From trackingIDAdded on, the button shows whatever
    // the fields hold.
    void advanceArea_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tracking");
        QTest::addColumn<QString>("courier");
        QTest::addColumn<int>("area");
        using S = PrintondemandOrderStatus;
        QTest::newRow("delivered: nothing") << int(S::delivered) << "" << "" << int(AdvanceArea::none);
        QTest::newRow("generated without courier: hint") << int(S::orderGenerated) << "JD01" << " " << int(AdvanceArea::trackingHint);
        QTest::newRow("generated with tracking: button") << int(S::orderGenerated) << "JD01" << "DHL" << int(AdvanceArea::button);
        QTest::newRow("tracking added without data: button") << int(S::trackingIDAdded) << "" << "" << int(AdvanceArea::button);
    }
    void advanceArea() {
        QFETCH(int, status);
        QFETCH(QString, tracking);
        QFETCH(QString, courier);
        QFETCH(int, area);
        PrintondemandOrder o;
        o.status = PrintondemandOrderStatus(status);
        o.trackingNumber = tracking;
        o.courierName = courier;
        QCOMPARE(int(printondemand::advanceArea(o)), area);
    }

    // A fixed type resolves to its label and ignores the custom text. For custom, the text is
    // trimmed of spaces, tabs and no-break spaces but keeps line breaks. Blank text resolves to an
    // empty string.
    void itemTypes_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("resolved");
        using T = PrintondemandItemType;
        QTest::newRow("label") << int(T::tote) << "ignored" << "Tote Bag";
        QTest::newRow("custom trimmed of blanks") << int(T::custom) << " \tKey ring\u00A0" << "Key ring";
        QTest::newRow("custom keeps line breaks") << int(T::custom) << "Key\n" << "Key\n";
        QTest::newRow("custom blank") << int(T::custom) << "   " << "";
    }
    void itemTypes() {
        QFETCH(int, type);
        QFETCH(QString, custom);
        QFETCH(QString, resolved);
        QCOMPARE(resolvedItemType(PrintondemandItemType(type), custom), resolved);
    }

    // A stored label maps back to its fixed type. An unknown label becomes custom carrying that
    // label as its text, while the literal "Custom" becomes custom with no text.
    void itemTypeChoice() {
        const auto tote = printondemand::itemTypeChoice(QStringLiteral("Tote Bag"));
        QCOMPARE(tote.type, PrintondemandItemType::tote);
        QCOMPARE(tote.customText, QString());
        const auto free = printondemand::itemTypeChoice(QStringLiteral("Keyring"));
        QCOMPARE(free.type, PrintondemandItemType::custom);
        QCOMPARE(free.customText, QStringLiteral("Keyring"));
        const auto custom = printondemand::itemTypeChoice(QStringLiteral("Custom"));
        QCOMPARE(custom.type, PrintondemandItemType::custom);
        QCOMPARE(custom.customText, QString());
        // Icon lookup is case-sensitive: "Mug" has its own icon, and "mug" falls back to the
        // generic tag.
        QCOMPARE(itemTypeIcon(QStringLiteral("Mug")), QStringLiteral("cup.and.saucer"));
        QCOMPARE(itemTypeIcon(QStringLiteral("mug")), QStringLiteral("tag"));
    }

    // Spaces and tabs around the text are trimmed, but a trailing line break is not. A sign, an
    // exponent and a leading or trailing point are accepted. Infinity, NaN, values out of double
    // range and any magnitude past ten million are refused: 10000000 passes, while -10000000.5 and
    // 1e308 fail.
    void amountRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("plain") << "29.99" << true;
        QTest::newRow("spaces and tabs around") << " \t29.99  " << true;
        QTest::newRow("trailing line break") << "29.99\n" << false;
        QTest::newRow("decimal comma") << "29,99" << false;
        QTest::newRow("currency sign") << "£29.99" << false;
        QTest::newRow("unit") << "29.99 USD" << false;
        QTest::newRow("space inside") << "1 000" << false;
        QTest::newRow("negative") << "-5" << true;
        QTest::newRow("exponent") << "1e2" << true;
        QTest::newRow("leading point") << ".5" << true;
        QTest::newRow("trailing point") << "5." << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only spaces") << "   " << false;
        QTest::newRow("infinity is refused") << "inf" << false;
        QTest::newRow("not a number is refused") << "nan" << false;
        QTest::newRow("out of range is refused") << "1e400" << false;
        QTest::newRow("too large to show is refused") << "1e308" << false;
        QTest::newRow("ten million") << "10000000" << true;
        QTest::newRow("past ten million") << "-10000000.5" << false;
    }
    void amountRule() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(isAmount(text), number);
    }

    // Only absolute http or https addresses yield a URL. Every "_t" item is removed and a single
    // "_t" with the given stamp is appended last, while other items keep their order. Matching is
    // case-sensitive, so "_T" stays.
    void displayURL_data() {
        QTest::addColumn<QString>("text");  // "<absent>" for none
        QTest::addColumn<QString>("expected");  // empty: none
        QTest::newRow("absent") << "<absent>" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("unparseable") << "http://exa mple.com/a b" << "";
        QTest::newRow("relative") << "uploads/a.png" << "";
        QTest::newRow("not http or https") << "file:///etc/passwd" << "";
        QTest::newRow("no query gains _t") << "https://cdn.example/p/a.png" << "https://cdn.example/p/a.png?_t=1700000000";
        QTest::newRow("_t items replaced, others kept in order")
            << "https://cdn.example/a.png?a=1&_t=5&b=2&_t=9" << "https://cdn.example/a.png?a=1&b=2&_t=1700000000";
        QTest::newRow("_T is another item") << "http://127.0.0.1:8080/a.png?_T=3"
                                            << "http://127.0.0.1:8080/a.png?_T=3&_t=1700000000";
    }
    void displayURL() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // A QString column cannot carry absence, so the "<absent>" row stands for std::nullopt.
        const std::optional<QString> input = text == QLatin1String("<absent>") ? std::nullopt : std::optional(text);
        const auto url = makeDisplayURL(input, 1700000000);
        if (expected.isEmpty()) {
            QVERIFY(!url);
        } else {
            QVERIFY(url);
            QCOMPARE(url->toString(), expected);
        }
    }

    // cacheBustStamp reads the clock once, within five seconds of now. Later calls return that
    // same second even after the clock has moved on, and makeDisplayURL without a stamp uses it,
    // so two different addresses get the same "_t".
    void stampIsTakenOnce() {
        const qint64 first = cacheBustStamp();
        QVERIFY(qAbs(first - QDateTime::currentSecsSinceEpoch()) < 5);
        // The stamp stays once the wall clock has moved on to another second.
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentSecsSinceEpoch() > first, 5000);
        QCOMPARE(cacheBustStamp(), first);
        const auto a = makeDisplayURL(QStringLiteral("https://x.example/a.png"));
        const auto b = makeDisplayURL(QStringLiteral("https://y.example/b.png"));
        QCOMPARE(QUrlQuery(*a).queryItemValue(QStringLiteral("_t")), QUrlQuery(*b).queryItemValue(QStringLiteral("_t")));
    }

    // A default form gives six errors in a fixed order. The e-mail check only asks for non-blank
    // text ("no-at-sign" passes). A blank order ID fails after trimming, while "\n" counts as a
    // name. The price " 12.50 " passes, "$5" fails, and custom with empty text adds its error
    // last.
    void addFormValidation() {
        AddOrderValues v;
        QVERIFY(!v.isValid());
        QCOMPARE(v.errors(), (QStringList{"A product image is required", "Order ID is required", "Customer name is required",
                                          "Email address is required", "Price must be a valid number",
                                          "Shipping charge must be a valid number"}));
        v.hasImage = true;
        v.orderID = QStringLiteral("\t ");  // blank
        v.userName = QStringLiteral("\n");  // a line break is not blank
        v.email = QStringLiteral("no-at-sign");
        v.price = QStringLiteral(" 12.50 ");
        v.shippingCharge = QStringLiteral("$5");
        v.itemType = PrintondemandItemType::custom;
        QCOMPARE(v.errors(), (QStringList{"Order ID is required", "Shipping charge must be a valid number",
                                          "Custom item type cannot be empty"}));
        v.orderID = QStringLiteral("ORD-1");
        v.shippingCharge = QStringLiteral("1e3");
        v.customItemType = QStringLiteral("Keyring");
        QVERIFY(v.isValid());
        // A fixed item type ignores the custom text, so clearing it leaves the form valid.
        v.itemType = PrintondemandItemType::mug;
        v.customItemType.clear();
        QVERIFY(v.isValid());
    }
};

QUILLMOOR_TEST_MAIN(TestPrintondemandLogic)
}  // namespace tst_printondemandlogic

#include "tst_printondemandlogic.moc"
