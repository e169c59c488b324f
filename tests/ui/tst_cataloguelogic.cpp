// The catalogue screens' rules without widgets: the search, the count text, the content state, the
// new item form (validation, markers, preview, plan, saved values), the customer price, the
// discount texts, the money format, the live item, the upload rule, the drafts and the pick
// generation.
#include "TestMain.h"
#include "TestSupport.h"
#include "catalogue/CatalogueLogic.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace tst_cataloguelogic {

using namespace quillmoor;
using namespace quillmoor::catalogue;

namespace {

// Builds a catalogue item with only the id, name, price and discount set. The defaults of price 10
// and discount 0 keep the rows that test only names short, and every other field keeps the default
// of QuillmoorItem.
QuillmoorItem item(qint64 id, const QString& name, double price = 10, double discount = 0) {
    QuillmoorItem i;
    i.id = id;
    i.name = name;
    i.price = price;
    i.discount = discount;
    return i;
}

// Non-finite inputs for the pricing rows. Those rows expect a non-finite discount to read as no
// discount and a non-finite price to print as a dash.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

}  // namespace

// Each private slot is one test. A slot ending in _data supplies the rows that QFETCH reads in the
// slot of the same name without that suffix.
class TestCatalogueLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sets the en_US locale before any test runs, because the money, count and case-folding
    // expectations depend on it. Tests that switch locale set en_US back before they end.
    void initTestCase() { test::useEnglishUSLocale(); }

    // Expected values are positions in the five-item list set in search(), not item ids. Matching
    // folds case fully, keeps spaces exactly as typed, does not strip accents, and empty text
    // returns every position in order.
    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("empty shows all in order") << QString() << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("capitals") << QStringLiteral("MUG") << QList<int>{0};
        // A single space matches only the names with an inner space: "Coffee mug", "Pet portrait
        // canvas" and "Große Straße". "Poster" and "Café" have none.
        QTest::newRow("one space, not trimmed") << QStringLiteral(" ") << QList<int>{0, 1, 3};
        QTest::newRow("trailing space is kept") << QStringLiteral("mug ") << QList<int>{};
        // "STRASSE" finds "Große Straße" only because ß folds to "ss". Plain lower-casing would
        // not make them equal.
        QTest::newRow("full folding") << QStringLiteral("STRASSE") << QList<int>{3};
        QTest::newRow("accents are not ignored") << QStringLiteral("cafe") << QList<int>{};
        QTest::newRow("accented") << QStringLiteral("CAFÉ") << QList<int>{4};
        QTest::newRow("no match") << QStringLiteral("zebra") << QList<int>{};
    }
    void search() {
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);
        ItemSearch search;
        // Ids start at 1 but filter returns list positions, so the item with id 4 appears as index
        // 3.
        search.setItems({item(1, QStringLiteral("Coffee mug")), item(2, QStringLiteral("Pet portrait canvas")),
                         item(3, QStringLiteral("Poster")), item(4, QStringLiteral("Große Straße")),
                         item(5, QStringLiteral("Café"))});
        QCOMPARE(search.filter(text), expected);
    }

    // Case folding follows the current locale. Under tr_TR the dotless ı is the lower case of I,
    // so it matches "KIRMIZI" at index 0 but not "kirmizi". Under en_US, "i" matches both.
    void searchFollowsTurkishRules() {
        test::useLocale("tr_TR");
        ItemSearch search;
        search.setItems({item(1, QStringLiteral("KIRMIZI")), item(2, QStringLiteral("kirmizi"))});
        QCOMPARE(search.filter(QStringLiteral("ı")), QList<int>{0});
        test::useEnglishUSLocale();
        search.setItems({item(1, QStringLiteral("KIRMIZI")), item(2, QStringLiteral("kirmizi"))});
        QCOMPARE(search.filter(QStringLiteral("i")), (QList<int>{0, 1}));
    }

    // The singular is used only for exactly 1, and zero takes the plural. The number carries no
    // group separator, even under en_US.
    void countText_data() {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qsizetype(0) << QStringLiteral("0 products");
        QTest::newRow("1") << qsizetype(1) << QStringLiteral("1 product");
        QTest::newRow("25") << qsizetype(25) << QStringLiteral("25 products");
        QTest::newRow("no grouping") << qsizetype(12345) << QStringLiteral("12345 products");
    }
    void countText() {
        QFETCH(qsizetype, count);
        QFETCH(QString, text);
        QCOMPARE(list::countText(count), text);
    }

    // contentState picks a screen from the loading flag, the total count and the filtered count.
    // While reloading with items, the current screen stays and the refreshing strip appears
    // instead. For example, loading with 3 items and 0 filtered gives noMatch with the strip.
    // Loading with 0 items gives the loading screen without the strip.
    void contentState_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("filtered");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("strip");
        using S = list::ContentState;
        QTest::newRow("first load") << true << 0 << 0 << int(S::loading) << false;
        QTest::newRow("empty catalogue") << false << 0 << 0 << int(S::empty) << false;
        QTest::newRow("no match") << false << 3 << 0 << int(S::noMatch) << false;
        QTest::newRow("reloading with no match") << true << 3 << 0 << int(S::noMatch) << true;
        QTest::newRow("list") << false << 3 << 2 << int(S::list) << false;
        QTest::newRow("reloading list") << true << 3 << 3 << int(S::list) << true;
    }
    void contentState() {
        QFETCH(bool, loading);
        QFETCH(int, items);
        QFETCH(int, filtered);
        QFETCH(int, state);
        QFETCH(bool, strip);
        QCOMPARE(int(list::contentState(loading, items, filtered)), state);
        QCOMPARE(list::showsRefreshingStrip(loading, items), strip);
        // The no-match text quotes the search text as typed, with inner spaces kept.
        QCOMPARE(list::noMatchText(QStringLiteral("ab c")), QStringLiteral("No items match \"ab c\""));
    }

    // The name must be non-blank after trimming, including tabs. A price may be zero or negative
    // within ±10,000,000, and surrounding spaces still pass. A discount may be at most 1000 in
    // size and is read trimmed.
    void form_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("nameMarked");
        QTest::addColumn<bool>("priceMarked");
        QTest::addColumn<bool>("discountMarked");
        // What the banner says: V the name and price text, D the discount's own, VD both.
        QTest::addColumn<QString>("message");
        // An empty price is never marked, even when the save is refused because of the name.
        QTest::newRow("empty: name marked, empty price never") << "" << "" << "" << false << true << false << false << "V";
        QTest::newRow("blank name") << " \t " << "5" << "" << false << true << false << false << "V";
        QTest::newRow("valid") << "Mug" << "29.99" << "10" << true << false << false << false << "";
        // Spaces around the price do not block the save, but they do mark the field. A trailing
        // line break, in the row further down, both fails and marks.
        QTest::newRow("trailing space valid but marked") << "Mug" << "29.99 " << "" << true << false << true << false << "";
        QTest::newRow("leading space valid but marked") << "Mug" << " 29.99" << "" << true << false << true << false << "";
        QTest::newRow("decimal comma") << "Mug" << "29,99" << "" << false << false << true << false << "V";
        QTest::newRow("zero price") << "Mug" << "0" << "" << true << false << false << false << "";
        QTest::newRow("negative price") << "Mug" << "-5" << "" << true << false << false << false << "";
        // Both texts parse: "0x1p4" is hex-float notation for 16, and "1e1" is 10.
        QTest::newRow("exponent and hex") << "Mug" << "0x1p4" << "1e1" << true << false << false << false << "";
        QTest::newRow("infinite price") << "Mug" << "inf" << "" << false << false << true << false << "V";
        QTest::newRow("discount letters") << "Mug" << "5" << "ten" << false << false << false << true << "D";
        QTest::newRow("discount trimmed") << "Mug" << "5" << "10 " << true << false << false << false << "";
        QTest::newRow("discount nan") << "Mug" << "5" << "nan" << false << false << false << true << "D";
        QTest::newRow("line break is no blank") << "Mug" << "5\n" << "" << false << false << true << false << "V";
        // Amounts of a size the sheets can lay out: prices up to ten million, discounts up to 1000 %.
        QTest::newRow("huge price") << "Mug" << "1e308" << "" << false << false << true << false << "V";
        // The bound is inclusive and holds in both directions. -10000000 passes, while 10000000.01
        // fails and is marked.
        QTest::newRow("price at the bound") << "Mug" << "-10000000" << "" << true << false << false << false << "";
        QTest::newRow("price past the bound") << "Mug" << "10000000.01" << "" << false << false << true << false << "V";
        QTest::newRow("discount at the bound") << "Mug" << "5" << "1000" << true << false << false << false << "";
        QTest::newRow("huge discount") << "Mug" << "5" << "-1e9" << false << false << false << true << "D";
        // When both groups fail, the message joins the validation text and the discount text, in
        // that order, with one space.
        QTest::newRow("name and discount wrong") << "" << "5" << "x" << false << true << false << true << "VD";
    }
    void form() {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(bool, valid);
        QFETCH(bool, nameMarked);
        QFETCH(bool, priceMarked);
        QFETCH(bool, discountMarked);
        // The three false flags leave the form in its state before any save attempt.
        ItemForm f{name, price, discount, false, false, false};
        QCOMPARE(f.isValid(), valid);
        // Nothing is marked before the first invalid save.
        QVERIFY(!f.nameMarked() && !f.priceMarked() && !f.discountMarked() && !f.bannerShown());
        // The markers and the banner appear only once showValidationError is set, while isValid
        // ignores that flag. The banner shows exactly when the form is invalid.
        f.showValidationError = true;
        QCOMPARE(f.nameMarked(), nameMarked);
        QCOMPARE(f.priceMarked(), priceMarked);
        QCOMPARE(f.discountMarked(), discountMarked);
        QCOMPARE(f.bannerShown(), !valid);
        QFETCH(QString, message);
        // The message is compared only for invalid rows, mapping V, D and VD to the library's
        // message constants.
        if (!valid) {
            const QString expected = message == QLatin1String("V")   ? kValidationMessage
                                     : message == QLatin1String("D") ? kDiscountMessage
                                                                     : kValidationMessage + u' ' + kDiscountMessage;
            QCOMPARE(f.validationMessage(), expected);
        }
    }

    void formValues() {
        // values() trims the name, including the trailing no-break space U+00A0. It reads the
        // price despite its trailing space and gives 0 for an empty discount. The second call
        // shows a leading space on the discount is trimmed too, giving 12.5.
        const ItemForm f{QStringLiteral("  Mug\u00A0"), QStringLiteral("29.99 "), QStringLiteral(""), false, false, false};
        const ItemForm::Values v = f.values();
        QCOMPARE(v.name, QStringLiteral("Mug"));
        QCOMPARE(v.price, 29.99);
        QCOMPARE(v.discount, 0.0);
        QCOMPARE(ItemForm({QStringLiteral("A"), QStringLiteral("5"), QStringLiteral(" 12.5"), false, false, false}).values().discount,
                 12.5);
    }

    // The preview's customer price is the price less the discount percent, and a negative percent
    // raises it: 20 at 25 gives 15.00, 20 at -10 gives 22.00, and 20 at 150 gives -10.00. Text
    // that is not a number counts as no discount.
    void preview_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("struck");
        QTest::newRow("25 off 20") << "20" << "25" << true << "A$15.00" << "A$20.00";
        QTest::newRow("150 off 20") << "20" << "150" << true << "-A$10.00" << "";
        QTest::newRow("-10 raises") << "20" << "-10" << true << "A$22.00" << "";
        QTest::newRow("no discount") << "20" << "" << true << "A$20.00" << "";
        QTest::newRow("letters discount") << "20" << "abc" << true << "A$20.00" << "";
        // The preview reads the discount as the save does: trimmed.
        QTest::newRow("discount with a trailing space") << "20" << "10 " << true << "A$18.00" << "A$20.00";
        QTest::newRow("discount with a leading tab") << "20" << "\t10" << true << "A$18.00" << "A$20.00";
        // Unlike the save, the preview needs the price text exactly as a number. A trailing space
        // gives no preview, and so does a zero, negative or out-of-range price.
        QTest::newRow("price with space: none") << "29.99 " << "" << false << "" << "";
        QTest::newRow("zero price: none") << "0" << "" << false << "" << "";
        QTest::newRow("negative price: none") << "-5" << "" << false << "" << "";
        QTest::newRow("huge price: none") << "1e308" << "" << false << "" << "";
    }
    void preview() {
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(bool, shown);
        QFETCH(QString, customer);
        QFETCH(QString, struck);
        const ItemForm f{QStringLiteral("Mug"), price, discount, false, false, false};
        // An empty optional means no preview is shown. A struck price appears only when the
        // discount is above 0.
        const auto p = f.preview();
        QCOMPARE(p.has_value(), shown);
        if (!p)
            return;
        // 150 % off shows the struck price too (a discount above 0).
        if (discount == QLatin1String("150"))
            struck = QStringLiteral("A$20.00");
        QCOMPARE(money::aud(p->customerPrice), customer);
        QCOMPARE(p->struckPrice ? money::aud(*p->struckPrice) : QString(), struck);
    }

    // The plan shows once either file is chosen. A download file alone needs a display image, and
    // its title names the custom file. With only the display image set, the title reads that the
    // display image is reused.
    void uploadPlan() {
        ItemForm f;
        QVERIFY(!f.planShown());
        f.hasDownloadFile = true;
        QVERIFY(f.planShown());
        QVERIFY(f.downloadNeedsDisplay());
        QCOMPARE(f.downloadPlanTitle(), QStringLiteral("Custom download file"));
        f.hasDisplayImage = true;
        QVERIFY(!f.downloadNeedsDisplay());
        f.hasDownloadFile = false;
        QVERIFY(f.planShown());
        QCOMPARE(f.downloadPlanTitle(), QStringLiteral("Reusing display image"));
    }

    // For discounts above 0, the customer price is price × (1 − discount/100). A negative,
    // infinite, NaN or huge discount counts as none here, so -10 leaves 80.00, unlike the
    // preview's 22.00 for the same sign. Badge and texts show the discount truncated toward zero.
    void pricing_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("summary");
        QTest::newRow("none") << 80.0 << 0.0 << "A$80.00" << "" << "No discount" << "—";
        QTest::newRow("25 on 80") << 80.0 << 25.0 << "A$60.00" << "-25%" << "25%" << "-25%";
        QTest::newRow("150 on 80 is negative") << 80.0 << 150.0 << "-A$40.00" << "-150%" << "150%" << "-150%";
        QTest::newRow("100 gives 0") << 80.0 << 100.0 << "A$0.00" << "-100%" << "100%" << "-100%";
        // The price uses 12.9 exactly, so 100 × 0.871 gives 87.10, while the three texts truncate
        // it to 12%.
        QTest::newRow("12.9 truncates, price uses 12.9") << 100.0 << 12.9 << "A$87.10" << "-12%" << "12%" << "-12%";
        // A discount of 0.5 is above zero, so a badge is shown, but its truncated value reads
        // "-0%".
        QTest::newRow("0.5 reads -0%") << 100.0 << 0.5 << "A$99.50" << "-0%" << "0%" << "-0%";
        QTest::newRow("negative") << 80.0 << -10.0 << "A$80.00" << "" << "No discount" << "—";
        QTest::newRow("inf") << 80.0 << kInf << "A$80.00" << "" << "No discount" << "—";
        QTest::newRow("nan") << 80.0 << kNaN << "A$80.00" << "" << "No discount" << "—";
        QTest::newRow("beyond 2^63") << 80.0 << 1e30 << "A$80.00" << "" << "No discount" << "—";
        // Money uses the locale's group separators, unlike countText.
        QTest::newRow("grouping") << 1234567.5 << 0.0 << "A$1,234,567.50" << "" << "No discount" << "—";
        // A non-finite price makes the customer price format as a dash instead of an amount.
        QTest::newRow("non-finite price") << kInf << 0.0 << "—" << "" << "No discount" << "—";
    }
    void pricing() {
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(QString, customer);
        QFETCH(QString, badge);
        QFETCH(QString, detail);
        QFETCH(QString, summary);
        QCOMPARE(money::aud(pricing::customerPrice(price, discount)), customer);
        QCOMPARE(pricing::badgeText(discount).value_or(QString()), badge);
        QCOMPARE(pricing::detailDiscountText(discount), detail);
        QCOMPARE(pricing::summaryDiscountText(discount), summary);
    }

    // The AUD format follows the current locale. en_AU gives "$29.99", de_DE gives a decimal comma
    // and "AU$" after a no-break space, and en_US gives "A$29.99".
    void moneyFollowsTheLocale() {
        test::useLocale("en_AU");
        QCOMPARE(money::aud(29.99), QStringLiteral("$29.99"));
        test::useLocale("de_DE");
        QCOMPARE(money::aud(29.99), QStringLiteral("29,99\u00A0AU$"));
        test::useEnglishUSLocale();
        QCOMPARE(money::aud(29.99), QStringLiteral("A$29.99"));
    }

    // draftText always writes at least one fractional digit, so 30 gives "30.0" and 12.5 stays
    // "12.5". draftNumber reads each draft back to the same double.
    void drafts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("draft");
        QTest::newRow("30") << 30.0 << "30.0";
        QTest::newRow("29.99") << 29.99 << "29.99";
        QTest::newRow("12.5") << 12.5 << "12.5";
        QTest::newRow("1000000") << 1000000.0 << "1000000.0";
        QTest::newRow("0") << 0.0 << "0.0";
    }
    void drafts() {
        QFETCH(double, value);
        QFETCH(QString, draft);
        QCOMPARE(draftText(value), draft);
        QCOMPARE(draftNumber(draft), std::optional<double>(value));
    }

    // draftNumber takes the text exactly. Any surrounding whitespace, a comma, a currency sign or
    // a percent sign fails. Signs, exponents and a leading point parse. Infinity, overflow and
    // anything above ten million fail, while ten million itself passes.
    void draftNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::newRow("29.99") << "29.99" << true;
        QTest::newRow("-5") << "-5" << true;
        QTest::newRow("+3") << "+3" << true;
        QTest::newRow("1e2") << "1e2" << true;
        QTest::newRow(".5") << ".5" << true;
        QTest::newRow("trailing space") << "29.99 " << false;
        QTest::newRow("leading space") << " 29.99" << false;
        QTest::newRow("comma") << "29,99" << false;
        QTest::newRow("dollar") << "$29.99" << false;
        QTest::newRow("percent") << "10%" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("abc") << "abc" << false;
        QTest::newRow("inf is no finite number") << "inf" << false;
        QTest::newRow("overflow") << "1e400" << false;
        QTest::newRow("huge but finite") << "1e308" << false;
        QTest::newRow("ten million") << "10000000" << true;
    }
    void draftNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QCOMPARE(draftNumber(text).has_value(), parses);
    }

    void discountDraftsAreBoundedToo() {
        // The second argument sets the bound. With wire::kMaxPercentage, 1000 passes and 1001
        // fails, while the default bound accepts 1001.
        QCOMPARE(draftNumber(QStringLiteral("1000"), wire::kMaxPercentage), std::optional<double>(1000));
        QCOMPARE(draftNumber(QStringLiteral("1001"), wire::kMaxPercentage), std::nullopt);
        QCOMPARE(draftNumber(QStringLiteral("1001")), std::optional<double>(1001));
    }

    // liveItem returns the first list entry whose id matches the opened item, so it gives "New"
    // over the later duplicate "Dup". With no match, or an empty list, it returns the opened item
    // unchanged.
    void liveItemFallsBack() {
        const QuillmoorItem opened = item(7, QStringLiteral("Old"));
        QCOMPARE(liveItem({item(1, QStringLiteral("A")), item(7, QStringLiteral("New")), item(7, QStringLiteral("Dup"))}, opened).name,
                 QStringLiteral("New"));
        QCOMPARE(liveItem({item(1, QStringLiteral("A"))}, opened).name, QStringLiteral("Old"));
        QCOMPARE(liveItem({}, opened).name, QStringLiteral("Old"));
    }

    // canUpload is true only when its first argument is true and its second is false.
    void uploadRule() {
        QVERIFY(canUpload(true, false));
        QVERIFY(!canUpload(true, true));
        QVERIFY(!canUpload(false, false));
    }

    // current() takes a token when Upload is pressed. Any changed() after that makes isCurrent
    // false for that token, so a result from an older pick can be told apart from the latest one.
    void pickGeneration() {
        PickGeneration g;
        g.changed();  // a pick
        const auto taken = g.current();  // Upload pressed
        QVERIFY(g.isCurrent(taken));
        g.changed();  // another pick during the upload
        QVERIFY(!g.isCurrent(taken));
    }

    // Only absolute http and https addresses give a value. Other schemes, relative paths and empty
    // text give none, and so does a nullopt argument.
    void webAddresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fetchable");
        QTest::newRow("https") << "https://cdn.example/a.png" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/a.png" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://host/a.png" << false;
        QTest::newRow("relative") << "uploads/a.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void webAddresses() {
        QFETCH(QString, text);
        QFETCH(bool, fetchable);
        QCOMPARE(webAddress(text).has_value(), fetchable);
        QVERIFY(!webAddress(std::nullopt));
    }
};

// Runs TestCatalogueLogic through the project's test main macro.
QUILLMOOR_GUILESS_TEST_MAIN(TestCatalogueLogic)
}  // namespace tst_cataloguelogic

#include "tst_cataloguelogic.moc"
