// Every sheet keeps its whole frame on the screen it opens on, its content scrolling where it is
// taller: on a 1366 × 768 laptop, and on a 1600 × 1000 screen at 1.3× and 2× (the screen as the
// program sees it then: 1231 × 769 and 800 × 500 points). Each sheet opens over the main window as
// the program fits it to that screen; its frame must lie on the screen's available area, and its
// lowest control, reached by Tab, must show whole inside the sheet. Each opens at its top. On a
// screen narrower than the sheets ask to be (1600 × 1000 at 3×, 1024 × 600 at 2× and at 3×), nothing
// in a sheet lies out of reach at its side: it shows within the sheet's width, or its page scrolls
// sideways to it. On those screens, which are also lower than the sheets ask to be, nothing is
// squeezed below its own height either: what a sheet keeps above its page or its list (the demo's
// banner, tabs, header, search field and chips) scrolls with a page around it where the sheet is too
// low for it, and the focus and what is typed bring it into view.
#include "CoroSupport.h"
#include "FocusWalk.h"
#include "SampleLongValues.h"
#include "SampleServiceFixture.h"
#include "OffscreenScreen.h"
#include "ScreenServices.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "catalogue/ItemAddView.h"
#include "catalogue/ItemDetailView.h"
#include "orders/AssignArtistSheet.h"
#include "orders/ImageViewerSheet.h"
#include "orders/OrderDetailView.h"
#include "printondemand/PrintOnDemandAddOrderView.h"
#include "printondemand/PrintondemandOrderDetailView.h"
#include "demo/DemoListScreen.h"
#include "demo/DemoModeView.h"
#include "demo/DemoOrderDetailView.h"
#include "demo/DemoPODDetailView.h"
#include "demo/DemoRowCard.h"
#include "demo/DemoUserDetailView.h"
#include "shell/DemoSheet.h"
#include "shell/WindowConfiguration.h"
#include "ui/Animations.h"
#include "ui/DropShadow.h"
#include "ui/WrappedText.h"
#include "viewmodels/DemoData.h"
#include "viewmodels/DemoLogic.h"
#include "viewmodels/OrderDetailLogic.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace tst_sheetfit {

using namespace quillmoor;

namespace {

// Each sheet in each of its modes: the assign-artist sheet for the whole order and for an item (a
// large shop's number of 15 characters, "QM-100000-ITM-2", and the longest the service sends), the
// print order and the item with their edits open.
enum class Sheet {
    order,
    assign,
    assignItem,
    assignShopItem,
    picture,
    printOrder,
    printOrderEditing,
    addPrintOrder,
    item,
    itemEditing,
    addItem,
    demo,
    demoUser,
    demoOrder,
    demoPrintOrder
};

// The order a large shop numbers "QM-100000": its second item is "QM-100000-ITM-2".
const QString kShopOrderID = QStringLiteral("QM-100000");

// The sample data with the longest texts the service sends (its --long-values) in the first record of
// each list: the order with the most items is moved first, so that the longest page has them too. The
// next order with two items or more is numbered as in a shop of 100,000 orders.
void giveTheLongestTexts(sample::Data& d) {
    const auto itemsOf = [&](qsizetype i) { return d.orders.at(i).toObject().value(u"items").toArray().size(); };
    qsizetype most = 0;
    for (qsizetype i = 1; i < d.orders.size(); ++i)
        if (itemsOf(i) > itemsOf(most))
            most = i;
    const QJsonValue longest = d.orders.at(most);
    d.orders.removeAt(most);
    d.orders.prepend(longest);
    for (qsizetype i = 1; i < d.orders.size(); ++i)
        if (itemsOf(i) >= 2) {
            QJsonObject shop = d.orders.at(i).toObject();
            shop.insert(u"Order_ID", kShopOrderID);
            d.orders.replace(i, shop);
            break;
        }
    d.orders = sample::withLongOrderValues(d.orders);
    d.podOrders = sample::withLongPrintOnDemandValues(d.podOrders);
    d.items = sample::withLongItemValues(d.items);
    d.users = sample::withLongUserValues(d.users);
}

// The focusable control lowest in `sheet` (ties: the rightmost), as laid out.
QWidget* lowestControl(QWidget* sheet) {
    QWidget* lowest = nullptr;
    QRect at;
    for (QWidget* w : sheet->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(sheet) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QScrollArea*>(w))
            continue;
        const QRect r(w->mapTo(sheet, QPoint(0, 0)), w->size());
        if (!lowest || r.bottom() > at.bottom() || (r.bottom() == at.bottom() && r.right() > at.right())) {
            lowest = w;
            at = r;
        }
    }
    return lowest;
}

// A sheet opened as the program opens it, over the main window (or, for the demo, the sign-in
// window) fitted to the screen as the program fits it, showing the longest texts the service sends;
// null when its data did not come.
struct Opened {
    test::ScreenServices s;
    QWidget window;
    std::unique_ptr<orders::OrderDetailSheet> orderSheet;
    QDialog* sheet = nullptr;

    explicit Opened(Sheet which) {
        s.fx->withData(giveTheLongestTexts);
        applyWindowConfiguration(&window, which != Sheet::demo);
        if (!QTest::qWaitForWindowExposed(&window))
            return;
        QDialog* made = nullptr;
        switch (which) {
        case Sheet::order:
        case Sheet::assign:
        case Sheet::assignItem:
        case Sheet::assignShopItem:
        case Sheet::picture: {
            s.orderVm->fetchOrders();
            if (!QTest::qWaitFor([&] { return !s.orderVm->orders().isEmpty(); }, 10000))
                return;
            // The longest page, with the longest texts; the shop's order for its item's number.
            const QString wanted = which == Sheet::assignShopItem ? kShopOrderID : sample::longTrackingNumber();
            OrderPtr shown;
            for (const OrderPtr& o : s.orderVm->orders())
                if (o->orderID() == wanted)
                    shown = o;
            if (!shown)
                return;
            orderSheet = std::make_unique<orders::OrderDetailSheet>(shown, *s.orderVm, &s.images, &window);
            made = orderSheet.get();
            orders::OrderDetailView* view = orderSheet->detailView();
            if (which == Sheet::assign) {
                orderSheet->open();
                made = new orders::AssignArtistSheet(*view, false, orderSheet.get());
            } else if (which == Sheet::assignItem || which == Sheet::assignShopItem) {
                orderSheet->open();
                view->selectItem(which == Sheet::assignShopItem ? 1 : 0, true);
                view->runItemAction(int(orderdetail::ItemAction::setActive), view->selectedItem());
                made = view->assignSheet();
                if (!made || !made->isVisible() || !made->findChild<ui::WrappedText*>())
                    return;
            } else if (which == Sheet::picture) {
                orderSheet->open();
                view->openImage(OrderImageKey::petImg1);
                made = view->imageViewer();
                if (!made)
                    return;
            }
            break;
        }
        case Sheet::printOrder:
        case Sheet::printOrderEditing: {
            test::await(s.podVm.syncOrders());
            const QString wanted = QStringLiteral("POD-") + sample::longTrackingNumber();
            if (std::none_of(s.podVm.orders().begin(), s.podVm.orders().end(),
                             [&](const PrintondemandOrder& o) { return o.orderID == wanted; }))
                return;
            auto* view = new printondemand::PrintondemandOrderDetailView(s.podVm, wanted, &window);
            if (which == Sheet::printOrderEditing) {
                view->beginDetailsEdit();
                view->beginTrackingEdit();
            }
            made = view;
            break;
        }
        case Sheet::addPrintOrder: made = new printondemand::PrintOnDemandAddOrderView(s.podVm, &window); break;
        case Sheet::item:
        case Sheet::itemEditing: {
            test::await(s.itemVm.syncItems());
            const auto longest = std::find_if(s.itemVm.items().begin(), s.itemVm.items().end(),
                                              [](const QuillmoorItem& item) { return item.name == sample::longName(); });
            if (longest == s.itemVm.items().end())
                return;
            auto* view = new catalogue::ItemDetailView(*longest, s.itemVm, &window);
            if (which == Sheet::itemEditing)
                for (auto field : {catalogue::ItemDetailView::Field::name, catalogue::ItemDetailView::Field::price,
                                   catalogue::ItemDetailView::Field::discount})
                    view->beginEdit(field);
            made = view;
            break;
        }
        case Sheet::addItem: made = new catalogue::ItemAddView(s.itemVm, &window); break;
        case Sheet::demo: made = new DemoSheet(&window); break;
        case Sheet::demoUser: made = new demo::DemoUserDetailView(demoUsers().first(), &window); break;
        case Sheet::demoOrder: made = new demo::DemoOrderDetailView(demoOrders().first(), &window); break;
        case Sheet::demoPrintOrder: made = new demo::DemoPODDetailView(demoPODOrders().first(), &window); break;
        }
        made->setAttribute(Qt::WA_DeleteOnClose, false);  // owned by the window it opens over
        made->open();
        sheet = made;
    }
};

struct NamedSheet {
    const char* name;
    Sheet sheet;
};
struct NamedScreen {
    const char* name;
    QSize points;
    double dpr;
};

// The sheets with their names, and the screens they open on.
const NamedSheet kSheets[] = {{"order", Sheet::order},
                              {"assign artist", Sheet::assign},
                              {"assign artist, item", Sheet::assignItem},
                              {"print order", Sheet::printOrder},
                              {"new print order", Sheet::addPrintOrder},
                              {"item", Sheet::item},
                              {"new item", Sheet::addItem},
                              {"demo", Sheet::demo}};
const NamedScreen kScreens[] = {{"1366x768 at 1x", QSize(1366, 768), 1.0},
                                {"1600x1000 at 1.3x", QSize(1231, 769), 1.3},
                                {"1600x1000 at 2x", QSize(800, 500), 2.0}};

// Every sheet in each of its modes: those above and those they open (a picture, the demo's details).
const NamedSheet kEverySheet[] = {{"order", Sheet::order},
                                  {"assign artist", Sheet::assign},
                                  {"assign artist, item", Sheet::assignItem},
                                  {"assign artist, item QM-100000-ITM-2", Sheet::assignShopItem},
                                  {"picture", Sheet::picture},
                                  {"print order", Sheet::printOrder},
                                  {"print order, editing", Sheet::printOrderEditing},
                                  {"new print order", Sheet::addPrintOrder},
                                  {"item", Sheet::item},
                                  {"item, editing", Sheet::itemEditing},
                                  {"new item", Sheet::addItem},
                                  {"demo", Sheet::demo},
                                  {"demo user", Sheet::demoUser},
                                  {"demo order", Sheet::demoOrder},
                                  {"demo print order", Sheet::demoPrintOrder}};

// Screens narrower than the sheets ask to be; the last narrower than the least any sheet was held to.
const NamedScreen kNarrowScreens[] = {{"1600x1000 at 3x", QSize(533, 333), 3.0},
                                      {"1024x600 at 2x", QSize(512, 300), 2.0},
                                      {"1024x600 at 3x", QSize(341, 200), 3.0}};

// Whether `area` is a band that scrolls only sideways (a strip of cards, a row of chips: by the wheel
// and by the focus), or a list with rows of its own: it answers for what lies in it and is judged as
// a whole. A page scrolls up and down.
bool isBand(const QAbstractScrollArea* area) {
    const auto* scroll = qobject_cast<const QScrollArea*>(area);
    return !scroll || !scroll->widget() || scroll->widget()->height() <= scroll->viewport()->height();
}

// What of `sheet` lies beside what holds it where nothing scrolls to it: outside its holder's width,
// or, in a page, beside the page's view where the page's horizontal bar (where it shows) does not
// reach. Each as "class in holder at left..right of room".
QStringList outOfReach(QWidget* sheet) {
    QStringList found;
    for (QWidget* w : sheet->findChildren<QWidget*>()) {
        // A shadow is the room a card keeps around its face, not something to reach.
        if (!w->isVisibleTo(sheet) || w->isWindow() || w->width() <= 0 || qobject_cast<ui::DropShadow*>(w))
            continue;
        const QWidget* holder = w->parentWidget();
        int room = holder->width();
        if (auto* area = qobject_cast<QAbstractScrollArea*>(holder->parentWidget()); area && holder == area->viewport()) {
            if (isBand(area))
                continue;
            const QScrollBar* bar = area->horizontalScrollBar();
            room = holder->width() + (bar->isVisibleTo(sheet) ? bar->maximum() : 0);
        }
        if (w->x() < 0 || w->x() + w->width() > room)
            found << QStringLiteral("%1 in %2 at %3..%4 of %5")
                         .arg(QString::fromLatin1(w->metaObject()->className()))
                         .arg(QString::fromLatin1(holder->metaObject()->className()))
                         .arg(w->x())
                         .arg(w->x() + w->width() - 1)
                         .arg(room);
    }
    return found;
}

// Opens every sheet on the screen as it is set, and calls `look` with it, the demo once on each of
// its tabs, with a name for the messages ("demo, Orders").
void forEverySheet(const std::function<void(QDialog*, const QString&)>& look) {
    for (const auto& s : kEverySheet) {
        Opened o(s.sheet);
        QVERIFY2(o.sheet, s.name);
        QVERIFY(QTest::qWaitForWindowExposed(o.sheet));
        QCoreApplication::processEvents();
        auto* demo = qobject_cast<DemoSheet*>(o.sheet);
        if (!demo) {
            look(o.sheet, QString::fromLatin1(s.name));
            continue;
        }
        for (DemoTab tab : allDemoTabs()) {
            demo->demoView()->selectTab(tab);
            QCoreApplication::processEvents();
            look(o.sheet, QStringLiteral("demo, ") + rawValue(tab));
        }
    }
}

// Where `w` shows in `sheet`: its rectangle there, less what the widgets around it cut off (a page's
// view, a sheet's edge).
QRect shownIn(const QWidget* w, const QWidget* sheet) {
    QRect shown(w->mapTo(sheet, QPoint(0, 0)), w->size());
    for (const QWidget* holder = w->parentWidget(); holder && holder != sheet; holder = holder->parentWidget())
        shown &= QRect(holder->mapTo(sheet, QPoint(0, 0)), holder->size());
    return shown & sheet->rect();
}

// Whether the whole of `w` shows in `sheet`.
bool showsWhole(const QWidget* w, const QWidget* sheet) {
    return shownIn(w, sheet) == QRect(w->mapTo(sheet, QPoint(0, 0)), w->size());
}

// The height at which `w` shows whole: the height it was given where it was given one (a dot); for
// what wraps, what it needs at its width; else the least its layout would give it, its minimum size
// hint where its policy lets it shrink to that (a label's is its line's height), its size hint where
// it does not (a field, a chip).
int ownHeight(const QWidget* w) {
    if (w->minimumHeight() > 0)
        return w->minimumHeight();
    if (w->hasHeightForWidth())
        return w->heightForWidth(w->width());
    const QSizePolicy::Policy policy = w->sizePolicy().verticalPolicy();
    if (policy == QSizePolicy::Ignored)
        return 0;
    if (policy & QSizePolicy::ShrinkFlag)
        return w->minimumSizeHint().height();
    return std::max(w->sizeHint().height(), w->minimumSizeHint().height());
}

// What the user reads or works in a sheet: a text, a field, a button, a chip. A spin box's or a
// combo box's own line is laid out by its box, and judged with it.
bool isShownPart(const QWidget* w) {
    if (qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<const QComboBox*>(w->parentWidget()))
        return false;
    return qobject_cast<const QLabel*>(w) || qobject_cast<const ui::WrappedText*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w);
}

// What of `sheet` is squeezed: each text, field, button or chip shown lower than its own height, and
// each that shows over another ("5 orders" over the title above it).
QStringList squeezed(QWidget* sheet) {
    QStringList found;
    QList<const QWidget*> parts;
    for (QWidget* w : sheet->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(sheet) || w->isWindow() || !isShownPart(w))
            continue;
        parts.append(w);
        if (const int own = ownHeight(w); w->height() < own)
            found << QStringLiteral("%1 in %2 is %3 high of its %4")
                         .arg(test::describe(w), QString::fromLatin1(w->parentWidget()->metaObject()->className()))
                         .arg(w->height())
                         .arg(own);
    }
    for (qsizetype i = 0; i < parts.size(); ++i)
        for (qsizetype j = i + 1; j < parts.size(); ++j) {
            const QWidget* a = parts[i];
            const QWidget* b = parts[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            if (const QRect both = shownIn(a, sheet) & shownIn(b, sheet); !both.isEmpty())
                found << QStringLiteral("%1 and %2 share %3 x %4 at %5,%6")
                             .arg(test::describe(a), test::describe(b))
                             .arg(both.width())
                             .arg(both.height())
                             .arg(both.x())
                             .arg(both.y());
        }
    return found;
}

// Scrolls every page and list of `sheet` to its end, as a user reading on would.
void scrollAllToTheEnd(QWidget* sheet) {
    for (QAbstractScrollArea* area : sheet->findChildren<QAbstractScrollArea*>())
        if (area->isVisible())
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
}

}  // namespace

class TestSheetFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::Animations::setEnabled(false); }
    void cleanupTestCase() { test::setOffscreenScreen(QSize(800, 800), 1.0); }

    void sheetKeepsItsFrameOnTheScreen_data() {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<QSize>("points");
        QTest::addColumn<double>("dpr");
        for (const auto& s : kSheets)
            for (const auto& screen : kScreens)
                QTest::addRow("%s, %s", s.name, screen.name) << s.sheet << screen.points << screen.dpr;
    }
    void sheetKeepsItsFrameOnTheScreen() {
        QFETCH(Sheet, sheet);
        QFETCH(QSize, points);
        QFETCH(double, dpr);
        test::setOffscreenScreen(points, dpr);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();

        Opened o(sheet);
        QVERIFY(o.sheet);
        QDialog* opened = o.sheet;
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        QCoreApplication::processEvents();

        // The whole frame, title bar and borders, on the screen's available area.
        QVERIFY2(available.contains(opened->frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                .arg(opened->frameGeometry().x())
                                .arg(opened->frameGeometry().y())
                                .arg(opened->frameGeometry().width())
                                .arg(opened->frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
        // The content is laid out in the sheet: nothing sticks out below or beside it.
        for (QWidget* child : opened->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                QVERIFY2(opened->rect().contains(child->geometry()), qPrintable(child->metaObject()->className()));

        // The lowest control is reached by Tab and then shows whole in the sheet.
        QWidget* last = lowestControl(opened);
        QVERIFY(last);
        opened->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(opened));
        for (int i = 0; i < 200 && QApplication::focusWidget() != last; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : opened, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), last);
        QCoreApplication::processEvents();
        const QRect shown(last->mapTo(opened, QPoint(0, 0)), last->size());
        QVERIFY2(opened->rect().contains(shown), qPrintable(last->metaObject()->className()));
        for (QWidget* w = last->parentWidget(); w && w != opened; w = w->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(w))
                QVERIFY(QRect(scroll->viewport()->mapTo(opened, QPoint(0, 0)), scroll->viewport()->size()).contains(shown));
        test::saveScreenshot(opened, QStringLiteral("sheetfit-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    // On a screen narrower than the sheets ask to be (the last narrower than any of them used to be
    // held to), everything in each sheet shows within the sheet's width or lies where its page scrolls
    // sideways: no card loses its right edge, no badge its last letters. The demo on each of its tabs.
    void nothingInASheetLiesOutOfReachAtItsSide_data() {
        QTest::addColumn<QSize>("points");
        QTest::addColumn<double>("dpr");
        for (const auto& screen : kNarrowScreens)
            QTest::newRow(screen.name) << screen.points << screen.dpr;
    }
    void nothingInASheetLiesOutOfReachAtItsSide() {
        QFETCH(QSize, points);
        QFETCH(double, dpr);
        test::setOffscreenScreen(points, dpr);
        const QString screen = QString::fromLatin1(QTest::currentDataTag());
        QStringList cut;
        const auto look = [&](QDialog* sheet, const QString& name) {
            test::saveScreenshot(sheet, QStringLiteral("sheetfit-narrow-%1, %2").arg(name, screen));
            for (const QString& found : outOfReach(sheet))
                cut << name + QStringLiteral(": ") + found;
        };
        forEverySheet([&](QDialog* sheet, const QString& name) {
            QVERIFY(sheet->frameGeometry().width() <= points.width());
            look(sheet, name);
        });
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // On those screens, lower than the sheets ask to be too, nothing in a sheet is squeezed below its
    // own height: every text, field, button and chip shows at the height it asks for, and none over
    // another ("5 orders" over "Orders"); a demo list keeps room for two rows, or fills the sheet. What
    // does not fit scrolls with the page. The demo on each of its tabs.
    void nothingInASheetIsSqueezedBelowItsHeight_data() { nothingInASheetLiesOutOfReachAtItsSide_data(); }
    void nothingInASheetIsSqueezedBelowItsHeight() {
        QFETCH(QSize, points);
        QFETCH(double, dpr);
        test::setOffscreenScreen(points, dpr);
        const QString screen = QString::fromLatin1(QTest::currentDataTag());
        QStringList found;
        forEverySheet([&](QDialog* sheet, const QString& name) {
            test::saveScreenshot(sheet, QStringLiteral("sheetfit-short-%1, %2").arg(name, screen));
            for (const QString& part : squeezed(sheet))
                found << name + QStringLiteral(": ") + part;
            // A demo list, however low the sheet, keeps room for its first two rows, or fills the sheet
            // where that is lower; the page scrolls.
            auto* demo = qobject_cast<DemoSheet*>(sheet);
            auto* list = demo ? qobject_cast<demo::DemoListScreen*>(demo->demoView()->currentScreen()) : nullptr;
            if (list && list->shownRows().size() >= 2) {
                const QWidget* second = list->shownRows().at(1);
                const QWidget* view = second->parentWidget()->parentWidget();
                const int needs = std::min(second->mapTo(view, QPoint(0, second->height())).y(), sheet->height());
                if (view->height() < needs)
                    found << name + QStringLiteral(": the list is %1 high of %2").arg(view->height()).arg(needs);
            }
        });
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // On the lowest of them (1024 × 600 at 3×: the banner and the tabs take half the sheet), the demo's
    // search field, reached by Tab from its tab, comes into view whole and at its own height wherever
    // the page and the list lay; a letter typed while the page lies elsewhere arrives and brings the
    // field back into view; Tab on to the first row brings the row into view in the list and the list
    // into view in the page.
    void tabAndTypingBringTheDemoSearchIntoView() {
        const NamedScreen& lowest = kNarrowScreens[std::size(kNarrowScreens) - 1];
        test::setOffscreenScreen(lowest.points, lowest.dpr);
        Opened o(Sheet::demo);
        auto* demo = qobject_cast<DemoSheet*>(o.sheet);
        QVERIFY(demo);
        QVERIFY(QTest::qWaitForWindowActive(demo));
        for (DemoTab tab : {DemoTab::users, DemoTab::orders, DemoTab::pod}) {
            demo->demoView()->selectTab(tab);
            QCoreApplication::processEvents();
            auto* list = qobject_cast<demo::DemoListScreen*>(demo->demoView()->currentScreen());
            QVERIFY(list);
            QLineEdit* field = list->searchField();
            const auto whole = [&] { return showsWhole(field, demo) && field->height() >= ownHeight(field); };
            scrollAllToTheEnd(demo);
            test::giveTabFocus(demo->demoView()->tabButton(tab));
            for (int i = 0; i < 20 && QApplication::focusWidget() != field; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
            QCoreApplication::processEvents();
            QVERIFY2(whole(), qPrintable(rawValue(tab)));
            scrollAllToTheEnd(demo);
            QTest::keyClick(demo->windowHandle(), Qt::Key_A);
            QCoreApplication::processEvents();
            QCOMPARE(field->text(), QStringLiteral("a"));
            QVERIFY2(whole(), qPrintable(rawValue(tab)));
            QVERIFY(!list->shownRows().isEmpty());
            QWidget* first = list->shownRows().first();
            scrollAllToTheEnd(demo);
            for (int i = 0; i < 20 && QApplication::focusWidget() != first; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), first);
            QCoreApplication::processEvents();
            QVERIFY2(showsWhole(first, demo), qPrintable(rawValue(tab)));
            test::saveScreenshot(demo, QStringLiteral("sheetfit-short-search-%1, %2").arg(rawValue(tab), lowest.name));
        }
    }

    // Each sheet opens at its top, its title in view, however low the screen: the focus it opens with
    // (the first field of New Order and of the new item, the artist field) moves no page. Where that
    // field lies out of view, the first key types and brings it into view: nothing typed is lost.
    void sheetOpensAtItsTop_data() { sheetKeepsItsFrameOnTheScreen_data(); }
    void sheetOpensAtItsTop() {
        QFETCH(Sheet, sheet);
        QFETCH(QSize, points);
        QFETCH(double, dpr);
        test::setOffscreenScreen(points, dpr);
        Opened o(sheet);
        QVERIFY(o.sheet);
        QVERIFY(QTest::qWaitForWindowActive(o.sheet));
        QCoreApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && (focus == o.sheet || o.sheet->isAncestorOf(focus)));
        for (QScrollArea* page : o.sheet->findChildren<QScrollArea*>())
            if (page->isVisible())
                QVERIFY2(page->verticalScrollBar()->value() == page->verticalScrollBar()->minimum(),
                         qPrintable(QStringLiteral("%1 opened scrolled to %2 of %3, the focus on %4")
                                        .arg(QString::fromLatin1(page->metaObject()->className()))
                                        .arg(page->verticalScrollBar()->value())
                                        .arg(page->verticalScrollBar()->maximum())
                                        .arg(QString::fromLatin1(focus->metaObject()->className()))));
        test::saveScreenshot(o.sheet, QStringLiteral("sheetfit-opened-%1").arg(QString::fromLatin1(QTest::currentDataTag())));

        auto* field = qobject_cast<QLineEdit*>(focus);
        if (!field)
            return;
        const auto inView = [&] {
            for (QWidget* w = field->parentWidget(); w && w != o.sheet; w = w->parentWidget())
                if (auto* page = qobject_cast<QScrollArea*>(w);
                    page && !QRect(QPoint(0, 0), page->viewport()->size())
                                 .contains(QRect(field->mapTo(page->viewport(), QPoint(0, 0)), field->size())))
                    return false;
            return true;
        };
        const QString before = field->text();
        QTest::keyClick(o.sheet->windowHandle(), Qt::Key_Q);
        QCoreApplication::processEvents();
        QCOMPARE(field->text(), before + u'q');
        QVERIFY(inView());
        QTest::keyClick(o.sheet->windowHandle(), Qt::Key_W);
        QCOMPARE(field->text(), before + QStringLiteral("qw"));
    }
};

QUILLMOOR_TEST_MAIN(TestSheetFit)
}  // namespace tst_sheetfit

#include "tst_sheetfit.moc"
