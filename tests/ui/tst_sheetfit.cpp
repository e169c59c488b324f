// Every sheet keeps its whole frame on the screen it opens on, its content scrolling where it is
// taller: on a 1366 × 768 laptop, and on a 1600 × 1000 screen at 1.3× and 2× (the screen as the
// program sees it then: 1231 × 769 and 800 × 500 points). Each sheet opens over the main window as
// the program fits it to that screen; its frame must lie on the screen's available area, and its
// lowest control, reached by Tab, must show whole inside the sheet.
#include "CoroSupport.h"
#include "SampleServiceFixture.h"
#include "OffscreenScreen.h"
#include "ScreenServices.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "catalogue/ItemAddView.h"
#include "catalogue/ItemDetailView.h"
#include "orders/AssignArtistSheet.h"
#include "orders/OrderDetailView.h"
#include "printondemand/PrintOnDemandAddOrderView.h"
#include "printondemand/PrintondemandOrderDetailView.h"
#include "shell/DemoSheet.h"
#include "shell/WindowConfiguration.h"
#include "ui/Animations.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <memory>

namespace tst_sheetfit {

using namespace quillmoor;

namespace {

enum class Sheet { order, assign, printOrder, addPrintOrder, item, addItem, demo };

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
        const struct {
            const char* name;
            QSize points;
            double dpr;
        } screens[] = {{"1366x768 at 1x", QSize(1366, 768), 1.0},
                       {"1600x1000 at 1.3x", QSize(1231, 769), 1.3},
                       {"1600x1000 at 2x", QSize(800, 500), 2.0}};
        const struct {
            const char* name;
            Sheet sheet;
        } sheets[] = {{"order", Sheet::order},
                      {"assign artist", Sheet::assign},
                      {"print order", Sheet::printOrder},
                      {"new print order", Sheet::addPrintOrder},
                      {"item", Sheet::item},
                      {"new item", Sheet::addItem},
                      {"demo", Sheet::demo}};
        for (const auto& s : sheets)
            for (const auto& screen : screens)
                QTest::addRow("%s, %s", s.name, screen.name) << s.sheet << screen.points << screen.dpr;
    }
    void sheetKeepsItsFrameOnTheScreen() {
        QFETCH(Sheet, sheet);
        QFETCH(QSize, points);
        QFETCH(double, dpr);
        test::setOffscreenScreen(points, dpr);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();

        test::ScreenServices s;
        // The main window (or, for the demo, the sign-in window) as the program fits it to the screen.
        QWidget window;
        applyWindowConfiguration(&window, sheet != Sheet::demo);
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        std::unique_ptr<orders::OrderDetailSheet> orderSheet;
        QDialog* opened = nullptr;
        switch (sheet) {
        case Sheet::order:
        case Sheet::assign: {
            s.orderVm->fetchOrders();
            QVERIFY(QTest::qWaitFor([&] { return !s.orderVm->orders().isEmpty(); }, 10000));
            // The order with the most items: the longest page.
            OrderPtr longest = s.orderVm->orders().first();
            for (const OrderPtr& o : s.orderVm->orders())
                if (o->items().size() > longest->items().size())
                    longest = o;
            orderSheet = std::make_unique<orders::OrderDetailSheet>(longest, *s.orderVm, &s.images, &window);
            opened = orderSheet.get();
            if (sheet == Sheet::assign) {
                orderSheet->open();
                opened = new orders::AssignArtistSheet(*orderSheet->detailView(), false, orderSheet.get());
            }
            break;
        }
        case Sheet::printOrder:
            test::await(s.podVm.syncOrders());
            QVERIFY(!s.podVm.orders().isEmpty());
            opened = new printondemand::PrintondemandOrderDetailView(s.podVm, s.podVm.orders().first().orderID, &window);
            break;
        case Sheet::addPrintOrder: opened = new printondemand::PrintOnDemandAddOrderView(s.podVm, &window); break;
        case Sheet::item:
            test::await(s.itemVm.syncItems());
            QVERIFY(!s.itemVm.items().isEmpty());
            opened = new catalogue::ItemDetailView(s.itemVm.items().first(), s.itemVm, &window);
            break;
        case Sheet::addItem: opened = new catalogue::ItemAddView(s.itemVm, &window); break;
        case Sheet::demo: opened = new DemoSheet(&window); break;
        }
        opened->setAttribute(Qt::WA_DeleteOnClose, false);  // owned by the window it opens over
        opened->open();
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
};

QUILLMOOR_TEST_MAIN(TestSheetFit)
}  // namespace tst_sheetfit

#include "tst_sheetfit.moc"
