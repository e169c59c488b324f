// The demo mode driven through its widgets from the sign-in screen: "Explore Demo Mode" opens it on
// the Users tab, every tab switches (and comes back fresh), searches and chips narrow the lists, a
// row opens its detail sheet and the sheet's close button closes it, the cards carry their marks
// and dates, the chip band reaches its last chip at the narrowest width, another item of an order
// springs in, Escape leaves the demo open while the banner's close button returns to the sign-in
// screen, and the sample service sees no request meanwhile. Saves pictures of every tab and of the
// detail sheets.
#include "AnimationTime.h"
#include "FocusWalk.h"
#include "OffscreenScreen.h"
#include "SampleServiceFixture.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/SessionManager.h"
#include "demo/DemoBarChart.h"
#include "demo/DemoKPICard.h"
#include "demo/DemoListScreen.h"
#include "demo/DemoModeView.h"
#include "demo/DemoOrderDetailView.h"
#include "demo/DemoPODDetailView.h"
#include "demo/DemoPODView.h"
#include "demo/DemoSalesView.h"
#include "demo/DemoUserDetailView.h"
#include "demo/DemoUsersView.h"
#include "demo/DemoBadge.h"
#include "demo/DemoDetailCard.h"
#include "demo/DemoDetailSheet.h"
#include "demo/DemoFilterChip.h"
#include "demo/DemoHorizontalBand.h"
#include "demo/DemoRowCard.h"
#include "demo/DemoInfoRow.h"
#include "platform/Clock.h"
#include "platform/DateStyle.h"
#include "shell/DemoSheet.h"
#include "shell/LoginView.h"
#include "shell/WindowConfiguration.h"
#include "ui/Animations.h"
#include "ui/CrossFadeBox.h"
#include "ui/DarkTheme.h"
#include "ui/Switch.h"
#include "viewmodels/DemoData.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace tst_demomode {

using namespace quillmoor;
using namespace quillmoor::demo;

namespace {

// The sign-in screen against a fresh sample service, with the demo opened from it.
struct Demo {
    test::SampleServiceFixture fx;
    SessionManager session{fx.config()};
    LoginView view{session};
    DemoSheet* sheet = nullptr;

    Demo() {
        view.resize(600, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(view.demoButton(), Qt::LeftButton);
        sheet = qobject_cast<DemoSheet*>(view.demoSheet());
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        sheet->resize(480, 760);
        QCoreApplication::processEvents();
    }
    DemoModeView* mode() const { return sheet->demoView(); }
    template <typename T>
    T* screen() const { return qobject_cast<T*>(mode()->currentScreen()); }
    DemoListScreen* list() const { return qobject_cast<DemoListScreen*>(mode()->currentScreen()); }
    void choose(DemoTab tab) {
        QTest::mouseClick(mode()->tabButton(tab), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QStringList shown() const {
        QStringList names;
        for (auto* row : list()->shownRows())
            names << row->accessibleName();
        return names;
    }
    DemoFilterChip* chip(const QString& title) const {
        for (DemoFilterChip* c : list()->chips()) {
            if (c->title() == title)
                return c;
        }
        return nullptr;
    }
    // Clicks the row of `name`, returns the sheet it opened.
    QDialog* openRow(const QString& name) {
        for (auto* row : list()->shownRows()) {
            if (row->accessibleName() == name) {
                row->ensurePolished();
                QTest::mouseClick(row, Qt::LeftButton);
                QDialog* opened = list()->openSheet();
                if (opened)
                    (void)QTest::qWaitFor([&] { return opened->isVisible(); }, 10000);
                return opened;
            }
        }
        return nullptr;
    }
    void closeSheet(QDialog* opened) {
        auto* detail = qobject_cast<DemoDetailSheet*>(opened);
        QVERIFY(detail);
        QPointer<QDialog> guard(opened);
        QTest::mouseClick(detail->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!guard || !guard->isVisible());
        QVERIFY(!list()->openSheet() || !list()->openSheet()->isVisible());
        QVERIFY(!list()->selectedId());
    }
    void shoot(QWidget* widget, const QString& name) {
        QCoreApplication::processEvents();
        test::saveScreenshot(widget, name);
    }
};

QString labelText(QWidget* root, const QString& objectName) {
    auto* label = root->findChild<QLabel*>(objectName);
    return label ? label->text() : QString();
}

QStringList infoValues(QWidget* root) {
    QStringList values;
    for (auto* row : root->findChildren<DemoInfoRow*>())
        values << row->label() + u'=' + row->value();
    return values;
}

// The scroll areas around `widget` that scroll it, innermost first.
QList<QScrollArea*> pagesAround(const QWidget* widget) {
    QList<QScrollArea*> pages;
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() && area->widget()->isAncestorOf(widget))
            pages.append(area);
    return pages;
}

}  // namespace

class TestDemoMode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        setDemoSampleClock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 10), QTime(15, 30), Qt::UTC)));
    }

    void exploreDemoModeOpensTheUsersTab() {
        Demo d;
        QVERIFY(d.view.isDemoMode());
        QVERIFY(d.view.demoBanner()->isVisible());  // the sign-in screen's own banner stays
        QCOMPARE(d.mode()->selectedTab(), DemoTab::users);
        QVERIFY(d.screen<DemoUsersView>());
        QCOMPARE(labelText(d.mode()->currentScreen(), "count"), QStringLiteral("8 users"));
        QCOMPARE(d.shown().size(), 8);
        QVERIFY(d.mode()->banner()->findChild<QWidget*>("bannerText"));
        QCOMPARE(d.mode()->closeButton()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(d.mode()->tabButton(DemoTab::sales)->cursor().shape(), Qt::PointingHandCursor);
        d.shoot(d.sheet, "demo-users");
    }

    void everyTabSwitchesAndComesBackFresh() {
        Demo d;
        d.list()->searchField()->setText(QStringLiteral("nowak"));
        QCOMPARE(d.shown(), QStringList{"Tomasz Nowak"});
        QVERIFY(d.list()->clearSearchButton()->isVisible());
        d.mode()->selectTab(DemoTab::users);  // the selected tab again keeps its state
        QCOMPARE(d.list()->searchField()->text(), QStringLiteral("nowak"));

        d.choose(DemoTab::orders);
        QCOMPARE(d.mode()->selectedTab(), DemoTab::orders);
        QCOMPARE(labelText(d.mode()->currentScreen(), "count"), QStringLiteral("5 orders"));
        QCOMPARE(d.shown(), (QStringList{"ORD-4821", "ORD-4756", "ORD-4690", "ORD-4633", "ORD-4812"}));
        QVERIFY(d.chip("All")->isSelected());
        d.shoot(d.sheet, "demo-orders");

        d.choose(DemoTab::pod);
        QVERIFY(d.screen<DemoPODView>());
        QCOMPARE(labelText(d.mode()->currentScreen(), "title"), QStringLiteral("Print Orders"));
        QCOMPARE(d.shown(), (QStringList{"POD-1042", "POD-1038", "POD-1031", "POD-1025", "POD-1019"}));
        d.shoot(d.sheet, "demo-print-orders");

        d.choose(DemoTab::sales);
        auto* sales = d.screen<DemoSalesView>();
        QVERIFY(sales);
        QCOMPARE(sales->kpiCards().size(), 4);
        QCOMPARE(sales->kpiCards()[2]->value(), QStringLiteral("$132"));
        QCOMPARE(sales->cards()[0]->title(), QStringLiteral("Revenue Trend"));
        QCOMPARE(sales->rankedRows(1).size(), 5);
        QCOMPARE(sales->rankedRows(2).size(), 4);
        QCOMPARE(sales->rankedRows(1).first()->barWidth(), 70.0);
        QVERIFY(qAbs(sales->rankedRows(1).last()->barWidth() - 70.0 * 240 / 890) < 1e-9);
        const QList<QRectF> columns = sales->chart()->columnRects();
        QCOMPARE(columns.size(), 6);
        QCOMPARE(columns[2].height(), 128.0);  // "Dec", the largest, in a chart 160 high
        d.shoot(d.sheet, "demo-sales");
        // The rest of the sales tab below the fold.
        sales->resize(480, 1300);
        d.shoot(sales, "demo-sales-full");

        d.choose(DemoTab::users);
        QVERIFY(d.list()->searchField()->text().isEmpty());
        QCOMPARE(d.shown().size(), 8);
        QVERIFY(!d.list()->clearSearchButton()->isVisible());
    }

    void searchesAndChipsNarrowTheLists() {
        Demo d;
        QTest::keyClicks(d.list()->searchField(), QStringLiteral(" "));
        QCOMPARE(d.shown().size(), 8);  // every name holds a blank
        QTest::mouseClick(d.list()->clearSearchButton(), Qt::LeftButton);
        QVERIFY(d.list()->searchField()->text().isEmpty());
        QTest::keyClicks(d.list()->searchField(), QStringLiteral("Artist"));
        QVERIFY(d.shown().isEmpty());  // the role is not searched; the header keeps the whole count
        QCOMPARE(labelText(d.mode()->currentScreen(), "count"), QStringLiteral("8 users"));

        d.choose(DemoTab::orders);
        QTest::mouseClick(d.chip("Active"), Qt::LeftButton);
        QCOMPARE(d.shown(), (QStringList{"ORD-4821", "ORD-4812"}));
        QVERIFY(d.chip("Active")->isSelected() && !d.chip("All")->isSelected());
        QTest::mouseClick(d.chip("Active"), Qt::LeftButton);  // again: back to All
        QCOMPARE(d.shown().size(), 5);
        QVERIFY(d.chip("All")->isSelected());
        QTest::mouseClick(d.chip("Completed"), Qt::LeftButton);
        QTest::keyClicks(d.list()->searchField(), QStringLiteral("4821"));
        QVERIFY(d.shown().isEmpty());

        d.choose(DemoTab::pod);
        QTest::mouseClick(d.chip("Delivered"), Qt::LeftButton);
        QCOMPARE(d.shown(), (QStringList{"POD-1042", "POD-1019"}));
        d.shoot(d.sheet, "demo-print-orders-delivered");
        QTest::mouseClick(d.chip("All"), Qt::LeftButton);
        QTest::keyClicks(d.list()->searchField(), QStringLiteral("pod-103"));
        QCOMPARE(d.shown(), (QStringList{"POD-1038", "POD-1031"}));
        // The row without a tracking number has three lines.
        QTest::mouseClick(d.list()->clearSearchButton(), Qt::LeftButton);
        for (auto* row : d.list()->rows()) {
            auto* pod = qobject_cast<DemoPODRow*>(row);
            QCOMPARE(pod->lineCount(), pod->order().trackingNo.isEmpty() ? 3 : 4);
        }
    }

    void userRowsOpenTheirProfiles() {
        Demo d;
        QDialog* artist = d.openRow(QStringLiteral("Clara Whitfield"));
        auto* profile = qobject_cast<DemoUserDetailView*>(artist);
        QVERIFY(profile);
        QCOMPARE(profile->windowModality(), Qt::WindowModal);
        QCOMPARE(profile->title(), QStringLiteral("Clara Whitfield"));
        QStringList cards;
        for (auto* card : profile->findChildren<DemoDetailCard*>())
            cards << card->title();
        QCOMPARE(cards, (QStringList{"Contact Info", "Artist Profile", "Account Controls"}));
        QVERIFY(infoValues(profile).contains(QString::fromUtf8("Skills=Watercolour · Pencil Sketch · Digital")));
        QVERIFY(profile->findChild<QWidget*>("bio"));
        QVERIFY(!profile->blockSwitch()->isChecked() && !profile->blockSwitch()->isEnabled());
        d.shoot(profile, "demo-user-artist");
        d.closeSheet(profile);

        QDialog* restricted = d.openRow(QStringLiteral("Isabel Fontaine"));
        QVERIFY(!restricted->findChild<QWidget*>("bio"));  // an artist without a bio
        d.closeSheet(restricted);

        QDialog* customer = d.openRow(QStringLiteral("Tomasz Nowak"));
        auto* blocked = qobject_cast<DemoUserDetailView*>(customer);
        QVERIFY(blocked);
        cards.clear();
        for (auto* card : blocked->findChildren<DemoDetailCard*>())
            cards << card->title();
        QCOMPARE(cards, (QStringList{"Contact Info", "Account Controls"}));
        QVERIFY(blocked->blockSwitch()->isChecked());
        QTest::mouseClick(blocked->blockSwitch(), Qt::LeftButton);  // shows the state only
        QVERIFY(blocked->blockSwitch()->isChecked());
        QCOMPARE(labelText(blocked, "accountState"), QStringLiteral("User is currently blocked"));
        d.shoot(blocked, "demo-user-customer");
        d.closeSheet(blocked);
        // Opening the same row again works.
        d.closeSheet(d.openRow(QStringLiteral("Tomasz Nowak")));
    }

    void orderRowsOpenTheirDetails() {
        Demo d;
        d.choose(DemoTab::orders);
        auto* order = qobject_cast<DemoOrderDetailView*>(d.openRow(QStringLiteral("ORD-4821")));
        QVERIFY(order);
        QCOMPARE(order->title(), QStringLiteral("ORD-4821"));
        QCOMPARE(order->itemButtons().size(), 2);
        QCOMPARE(order->itemCard()->title(), QStringLiteral("ITM-4821-01"));
        QVERIFY(infoValues(order).contains(QStringLiteral("Total=$189")));
        QVERIFY(infoValues(order).contains(QStringLiteral("Price=$89")));
        QCOMPARE(order->findChild<DemoBadge*>("statusBadge")->text(), QStringLiteral("Active"));
        d.shoot(order, "demo-order-ORD-4821");
        QTest::mouseClick(order->itemButtons()[1], Qt::LeftButton);
        QCOMPARE(order->selectedItem(), 1);
        QCOMPARE(order->itemCard()->title(), QStringLiteral("ITM-4821-02"));
        QVERIFY(infoValues(order->itemCard()).contains(QStringLiteral("No. of Pets=2")));
        d.shoot(order, "demo-order-ORD-4821-biscuit");
        d.closeSheet(order);
        // Reopening shows the first item again.
        order = qobject_cast<DemoOrderDetailView*>(d.openRow(QStringLiteral("ORD-4821")));
        QCOMPARE(order->selectedItem(), 0);
        d.closeSheet(order);

        auto* cancelled = qobject_cast<DemoOrderDetailView*>(d.openRow(QStringLiteral("ORD-4633")));
        QVERIFY(cancelled);
        QVERIFY(cancelled->itemButtons().isEmpty());  // one item: no selector
        QCOMPARE(cancelled->itemCard()->title(), QStringLiteral("ITM-4633-01"));
        const QStringList rows = infoValues(cancelled->itemCard());
        QVERIFY(!std::any_of(rows.begin(), rows.end(), [](const QString& r) { return r.startsWith(u"Notes="); }));
        d.shoot(cancelled, "demo-order-ORD-4633");
        d.closeSheet(cancelled);
    }

    void printOrderRowsOpenTheirDetails() {
        Demo d;
        d.choose(DemoTab::pod);
        auto* generated = qobject_cast<DemoPODDetailView*>(d.openRow(QStringLiteral("POD-1025")));
        QVERIFY(generated);
        QCOMPARE(generated->title(), QStringLiteral("POD-1025"));
        QVERIFY(generated->timeline()->steps()[0].current);
        QVERIFY(!generated->timeline()->steps()[1].done);
        QVERIFY(infoValues(generated).contains(QStringLiteral("Courier=Not set")));
        QVERIFY(infoValues(generated).contains(QStringLiteral("Tracking #=Not set")));
        QVERIFY(infoValues(generated).contains(QString::fromUtf8("Price=£35.00")));
        d.shoot(generated, "demo-pod-POD-1025");
        d.closeSheet(generated);

        auto* out = qobject_cast<DemoPODDetailView*>(d.openRow(QStringLiteral("POD-1038")));
        QVERIFY(out);
        QVERIFY(out->timeline()->steps()[2].current && !out->timeline()->steps()[3].done);
        QVERIFY(infoValues(out).contains(QStringLiteral("Tracking #=1Z9988W30306780925")));
        QVERIFY(infoValues(out).contains(QStringLiteral("Est. Delivery=Mar 11, 2026")));
        d.shoot(out, "demo-pod-POD-1038");
        d.closeSheet(out);
    }

    // The account marks of the user cards: only user 3 carries "Restricted", only user 6 "Blocked".
    void userRowsCarryTheirAccountMarks_data() {
        QTest::addColumn<int>("user");  // position in the sample list, from 1
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("restricted");
        for (int user = 1; user <= 8; ++user)
            QTest::addRow("user %d", user) << user << (user == 6 ? "Blocked" : "Active") << (user == 3);
    }
    void userRowsCarryTheirAccountMarks() {
        QFETCH(int, user);
        QFETCH(QString, status);
        QFETCH(bool, restricted);
        DemoUsersView view;
        DemoRowCard* row = view.rows().at(user - 1);
        QCOMPARE(row->accessibleName(), demoUsers().at(user - 1).name);
        QStringList marks;
        for (auto* badge : row->findChildren<DemoBadge*>())
            marks << badge->text();
        const QString role = demoUsers().at(user - 1).role;
        QStringList expected{role, status};
        if (restricted)
            expected << QStringLiteral("Restricted");
        QCOMPARE(marks, expected);
    }

    // Each print-order card ends with the day of its last update, not of its estimated delivery
    // (the lists are built at 10 March 2026, 15:30 UTC).
    void printOrderRowsShowTheirLastUpdate_data() {
        QTest::addColumn<QString>("orderID");
        QTest::addColumn<QString>("updated");
        QTest::addColumn<QString>("delivery");
        QTest::newRow("POD-1042") << "POD-1042" << "Mar 7, 2026" << "Mar 7, 2026";
        QTest::newRow("POD-1038") << "POD-1038" << "Mar 10, 2026" << "Mar 11, 2026";
        QTest::newRow("POD-1031") << "POD-1031" << "Mar 9, 2026" << "Mar 14, 2026";
        QTest::newRow("POD-1025") << "POD-1025" << "Mar 10, 2026" << "Mar 17, 2026";
        QTest::newRow("POD-1019") << "POD-1019" << "Mar 1, 2026" << "Feb 28, 2026";
    }
    void printOrderRowsShowTheirLastUpdate() {
        QFETCH(QString, orderID);
        QFETCH(QString, updated);
        QFETCH(QString, delivery);
        DemoPODView view;
        DemoPODRow* row = nullptr;
        for (auto* r : view.rows())
            if (r->accessibleName() == orderID)
                row = qobject_cast<DemoPODRow*>(r);
        QVERIFY(row);
        QCOMPARE(DateStyle::abbreviatedDate(row->order().estDelivery), delivery);
        QStringList texts;
        for (auto* label : row->findChildren<QLabel*>())
            texts << label->text();
        QCOMPARE(labelText(row, "updatedAt"), updated);
        QVERIFY(updated == delivery || !texts.contains(delivery));
    }

    // At the sheet's narrowest width the print orders' chips run past the edge; a vertical wheel
    // scrolls the band sideways until "Delivered" is in view, and the chip works there.
    void deliveredChipIsReachableAtTheNarrowestWidth() {
        Demo d;
        QCOMPARE(d.sheet->width(), 480);
        d.choose(DemoTab::pod);
        auto* band = d.mode()->currentScreen()->findChild<DemoHorizontalBand*>();
        QVERIFY(band);
        DemoFilterChip* delivered = d.chip(QStringLiteral("Delivered"));
        auto inView = [&] {
            const QRect chip(delivered->mapTo(band->viewport(), QPoint(0, 0)), delivered->size());
            return band->viewport()->rect().contains(chip);
        };
        QVERIFY(!inView());
        for (int i = 0; i < 20 && !inView(); ++i) {
            const QPointF at(band->viewport()->width() / 2.0, band->viewport()->height() / 2.0);
            QWheelEvent wheel(at, band->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(band->viewport(), &wheel);
        }
        QVERIFY(inView());
        QTest::mouseClick(delivered, Qt::LeftButton);
        QCOMPARE(d.shown(), (QStringList{"POD-1042", "POD-1019"}));
        d.shoot(d.sheet, "demo-print-orders-narrow-delivered");
    }

    // Choosing another item of an order springs the selector's highlight and exchanges the item
    // card with the same spring (response 0.3 s, damping 0.75): the old card fades out over the
    // new one. Sampled 40 ms in and at rest.
    void itemCardChangesWithTheSelectorsSpring() {
        ui::Animations::setEnabled(true);
        const auto off = qScopeGuard([] { ui::Animations::setEnabled(false); });
        Demo d;
        d.choose(DemoTab::orders);
        test::step(3000);
        auto* order = qobject_cast<DemoOrderDetailView*>(d.openRow(QStringLiteral("ORD-4821")));
        QVERIFY(order);
        test::step(2000);
        ui::CrossFadeBox* box = order->itemBox();
        QVERIFY(!box->isChanging());
        QTest::mouseClick(order->itemButtons()[1], Qt::LeftButton);
        QCOMPARE(order->itemCard()->title(), QStringLiteral("ITM-4821-02"));
        test::step(40);
        QVERIFY(box->isChanging());
        QVERIFY(box->progress() > 0.0 && box->progress() < 1.0);
        QVERIFY(box->outgoingPicture());
        QVERIFY(order->itemCard()->graphicsEffect());
        d.shoot(order, "demo-order-item-changing");
        QVERIFY(test::stepUntil([&] { return !box->isChanging(); }, 2000));
        QVERIFY(!box->outgoingPicture());
        QVERIFY(!order->itemCard()->graphicsEffect());
        QCOMPARE(box->progress(), 1.0);
        QCOMPARE(box->height(), box->currentPage()->height());
        QVERIFY(infoValues(order->itemCard()).contains(QStringLiteral("No. of Pets=2")));
        d.closeSheet(order);
    }

    void entrancesEndInPlace() {
        ui::Animations::setEnabled(true);
        const auto off = qScopeGuard([] { ui::Animations::setEnabled(false); });
        Demo d;
        auto settled = [](QWidget* root) {
            if (root->graphicsEffect())
                return false;
            for (auto* w : root->findChildren<QWidget*>()) {
                if (w->graphicsEffect() && !qobject_cast<ui::Switch*>(w))
                    return false;
            }
            return true;
        };
        QVERIFY(test::stepUntil([&] { return settled(d.mode()->currentScreen()); }, 5000));
        d.choose(DemoTab::sales);
        QVERIFY(d.mode()->currentScreen()->graphicsEffect());  // fading in
        // The users screen it replaced fades out above it, letting clicks through, and then goes.
        QPointer<QWidget> leaving = d.mode()->findChild<QWidget*>(QStringLiteral("fadingTabScreen"));
        QVERIFY(leaving);
        QVERIFY(leaving->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(leaving->geometry(), d.mode()->currentScreen()->geometry());
        test::step(90);  // half-way through the 0.18 s change
        QVERIFY(leaving);
        QVERIFY(d.mode()->currentScreen()->graphicsEffect());
        d.shoot(d.sheet, "demo-tab-crossfade");
        QVERIFY(test::stepUntil([&] { return !d.mode()->findChild<QWidget*>(QStringLiteral("fadingTabScreen")); }, 2000));
        QVERIFY(test::stepUntil([&] { return settled(d.mode()->currentScreen()); }, 5000));
        d.shoot(d.sheet, "demo-sales-animated");
    }

    // The demo opens with the focus on its first control, the selected tab, and its ring: a Space
    // there changes nothing (it never ends the demo). Tab walks the whole demo in reading order, each
    // ring around a control (a row's card, a chip, a tab), and the banner's close button one Backtab
    // away from the first tab.
    void theDemoOpensOnItsFirstControlWithARing() {
        Demo d;
        d.sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.sheet));
        QAbstractButton* users = d.mode()->tabButton(DemoTab::users);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(users));
        QVERIFY2(test::stopFault(users).isEmpty(), qPrintable(test::stopFault(users)));
        d.shoot(d.sheet, "demo-opens-with-its-first-control-ringed");
        QTest::keyClick(d.sheet->windowHandle(), Qt::Key_Space);
        test::step(0);
        QVERIFY(d.sheet->isVisible());
        QCOMPARE(d.mode()->selectedTab(), DemoTab::users);

        const test::FocusWalk walk = test::walkTabChain(users);
        const QString names = walk.names().join(u'\n');
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults() + QStringLiteral("\n--\n") + names));
        QCOMPARE(walk.stops.last().widget.data(), static_cast<QWidget*>(d.mode()->closeButton()));
        QVERIFY2(test::readingOrderFault(walk.stops.mid(0, walk.stops.size() - 1)).isEmpty(), qPrintable(names));
        QVERIFY(walk.indexIn(d.list()) > 0);
    }

    // A read-only page scrolls by the keyboard: the Sales tab, reached by Tab and Space, scrolls down
    // a page on Page Down and back on Page Up, and to its ends on End and Home, though nothing on it
    // takes the focus; a profile sheet (its close button its only control) does the same.
    void pageKeysScrollTheReadOnlyPages() {
        Demo d;
        d.sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.sheet));
        QAbstractButton* sales = d.mode()->tabButton(DemoTab::sales);
        test::giveTabFocus(sales);
        QTest::keyClick(d.sheet->windowHandle(), Qt::Key_Space);
        QVERIFY(d.screen<DemoSalesView>());
        QCoreApplication::processEvents();
        auto* page = d.mode()->currentScreen()->findChild<QScrollArea*>();
        QVERIFY(page);
        QScrollBar* bar = page->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(d.sheet->windowHandle(), Qt::Key_PageDown);
        QCOMPARE(bar->value(), std::min(bar->pageStep(), bar->maximum()));
        QTest::keyClick(d.sheet->windowHandle(), Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        d.shoot(d.sheet, "demo-sales-scrolled-by-keys");
        QTest::keyClick(d.sheet->windowHandle(), Qt::Key_PageUp);
        QCOMPARE(bar->value(), std::max(0, bar->maximum() - bar->pageStep()));
        QTest::keyClick(d.sheet->windowHandle(), Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sales));
        QVERIFY(page->focusPolicy() == Qt::NoFocus);

        d.choose(DemoTab::users);
        QDialog* profile = d.openRow(QStringLiteral("Priya Raman"));
        QVERIFY(profile);
        profile->resize(480, 420);
        profile->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(profile));
        auto* sheetPage = profile->findChild<QScrollArea*>();
        QVERIFY(sheetPage);
        QTRY_VERIFY(sheetPage->verticalScrollBar()->maximum() > 0);
        // The sheet holds the focus itself: no control takes the keys unseen (a Space on its close
        // button would end it); Space scrolls the page.
        QCOMPARE(profile->focusWidget(), static_cast<QWidget*>(profile));
        QTest::keyClick(profile->windowHandle(), Qt::Key_Down);
        QCOMPARE(sheetPage->verticalScrollBar()->value(), sheetPage->verticalScrollBar()->singleStep());
        QTest::keyClick(profile->windowHandle(), Qt::Key_Space);
        QVERIFY(profile->isVisible());
        QVERIFY(sheetPage->verticalScrollBar()->value() > sheetPage->verticalScrollBar()->singleStep());
        QTest::keyClick(profile->windowHandle(), Qt::Key_End);
        QCOMPARE(sheetPage->verticalScrollBar()->value(), sheetPage->verticalScrollBar()->maximum());
        d.closeSheet(profile);
    }

    // On a screen lower than the demo asks (1024 × 600 at 2× and 3×, 1366 × 768 at 3×), where a page
    // scrolls around the demo, a list's search field gives Down and Page Down (from the list's top), Up
    // and Page Up (from its end) to its own list: the rows move, the page around the demo does not.
    void aSearchFieldsKeysMoveItsListOnAShortSheet_data() {
        QTest::addColumn<QSize>("points");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<DemoTab>("tab");
        QTest::addColumn<int>("key");
        const struct {
            const char* name;
            QSize points;
            double dpr;
        } screens[] = {{"1024x600 at 2x", QSize(512, 300), 2.0},
                       {"1024x600 at 3x", QSize(341, 200), 3.0},
                       {"1366x768 at 3x", QSize(455, 256), 3.0}};
        const std::pair<const char*, int> keys[] = {{"Page Down", Qt::Key_PageDown}, {"Down", Qt::Key_Down},
                                                    {"Page Up", Qt::Key_PageUp}, {"Up", Qt::Key_Up}};
        for (const auto& screen : screens)
            for (DemoTab tab : {DemoTab::users, DemoTab::orders, DemoTab::pod})
                for (const auto& [name, key] : keys)
                    QTest::addRow("%s, %s, %s", screen.name, qPrintable(rawValue(tab)), name)
                        << screen.points << screen.dpr << tab << key;
    }
    void aSearchFieldsKeysMoveItsListOnAShortSheet() {
        QFETCH(QSize, points);
        QFETCH(double, dpr);
        QFETCH(DemoTab, tab);
        QFETCH(int, key);
        test::setOffscreenScreen(points, dpr);
        const auto restore = qScopeGuard([] { test::setOffscreenScreen(QSize(800, 800), 1.0); });
        QWidget window;
        applyWindowConfiguration(&window, false);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* sheet = new DemoSheet(&window);
        sheet->open();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        sheet->demoView()->selectTab(tab);
        QCoreApplication::processEvents();
        auto* screen = qobject_cast<DemoListScreen*>(sheet->demoView()->currentScreen());
        QVERIFY(screen && screen->shownRows().size() > 2);
        QLineEdit* field = screen->searchField();
        test::giveTabFocus(field);
        QCoreApplication::processEvents();
        const QList<QScrollArea*> around = pagesAround(screen->shownRows().first());
        QVERIFY(around.size() >= 2);
        QScrollArea* list = around.first();
        QScrollBar* rows = list->verticalScrollBar();
        QVERIFY2(rows->maximum() > 0, "the list has nowhere to move");
        const bool up = key == Qt::Key_PageUp || key == Qt::Key_Up;
        rows->setValue(up ? rows->maximum() : rows->minimum());
        // The page around the demo scrolls: the keys once went there.
        const QList<QScrollArea*> pages = pagesAround(screen);
        QVERIFY(std::any_of(pages.begin(), pages.end(), [](QScrollArea* p) { return p->verticalScrollBar()->maximum() > 0; }));
        QList<int> before;
        for (QScrollArea* page : pages)
            before << page->verticalScrollBar()->value();
        const int start = rows->value();
        QTest::keyClick(sheet->windowHandle(), Qt::Key(key));
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        QVERIFY2(up ? rows->value() < start : rows->value() > start,
                 qPrintable(QStringLiteral("the list stayed at %1 of %2").arg(rows->value()).arg(rows->maximum())));
        if (key == Qt::Key_PageDown || key == Qt::Key_PageUp)
            QCOMPARE(std::abs(rows->value() - start), std::min(rows->pageStep(), rows->maximum()));
        for (qsizetype i = 0; i < pages.size(); ++i)
            QCOMPARE(pages[i]->verticalScrollBar()->value(), before[i]);
        test::saveScreenshot(sheet, QStringLiteral("demomode-short-search-keys-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    void onlyTheBannerCloseEndsTheDemoAndNothingWasSent() {
        Demo d;
        // A walk through everything the demo offers.
        d.closeSheet(d.openRow(QStringLiteral("Priya Raman")));
        for (DemoTab tab : {DemoTab::orders, DemoTab::pod}) {
            d.choose(tab);
            d.closeSheet(d.openRow(d.shown().first()));
        }
        // Escape, on the sheet or in its search field, leaves the demo open.
        QTest::keyClick(d.list()->searchField(), Qt::Key_Escape);
        QTest::keyClick(d.sheet, Qt::Key_Escape);
        test::step(0);
        QVERIFY(d.sheet->isVisible());
        QVERIFY(d.view.isDemoMode());
        d.choose(DemoTab::sales);
        QPointer<QDialog> sheet(d.sheet);
        QTest::mouseClick(d.mode()->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QTRY_VERIFY(!d.view.isDemoMode());
        QVERIFY(!d.session.isLoggedIn());
        QVERIFY(d.fx->requests().isEmpty());
        QTRY_VERIFY(!sheet);  // the closed sheet goes
        // Reopening starts on the Users tab with fresh state.
        QTest::mouseClick(d.view.demoButton(), Qt::LeftButton);
        auto* again = qobject_cast<DemoSheet*>(d.view.demoSheet());
        QVERIFY(again);
        QTRY_VERIFY(again->isVisible());
        QCOMPARE(again->demoView()->selectedTab(), DemoTab::users);
        QVERIFY(d.fx->requests().isEmpty());
    }
};

QUILLMOOR_TEST_MAIN(TestDemoMode)
}  // namespace tst_demomode

#include "tst_demomode.moc"
