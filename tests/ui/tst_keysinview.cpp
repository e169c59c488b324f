// No key acts on a control the user cannot see, on the screens where one did: the order detail ("Mark
// Item Complete"), the print-order detail (its advance button), the Sales page (the forecast picker, the
// Revenue Mix legend) and the user detail (the Block switch). When the page has moved away from the
// focused control (Home, End, Page Up or Page Down, the wheel) or a click took its ring away, the next
// key only brings it into view with its ring; the key after that acts. And the page moves with the
// focus only when the focus moves: not when the focus comes back with its window, nor when a key the
// control ignored was pressed before the content changed size.
#include "AnimationTime.h"
#include "FocusWalk.h"
#include "MainWindow.h"
#include "SampleServiceFixture.h"
#include "ScreenServices.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/PrintondemandAPIService.h"
#include "api/UploadNotificationManager.h"
#include "dashboard/DonutChartView.h"
#include "dashboard/ForecastCard.h"
#include "dashboard/SalesDashboardView.h"
#include "orders/ItemActionButton.h"
#include "orders/OrderDetailView.h"
#include "platform/Clock.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "printondemand/PodButton.h"
#include "printondemand/PrintondemandOrderDetailView.h"
#include "printondemand/PrintondemandOrderListView.h"
#include "printondemand/PodOrderList.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/RemoteImage.h"
#include "ui/Switch.h"
#include "users/ProToggleRow.h"
#include "users/UserDetailView.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/PrintondemandViewModel.h"
#include "viewmodels/SalesDashboardViewModel.h"
#include "viewmodels/UserDetailViewModel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace tst_keysinview {

using namespace quillmoor;

namespace {

const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-03-15T18:30:00Z"), Qt::ISODate);

// A screen with a control that a key acts on, inside a page that scrolls.
struct Screen {
    virtual ~Screen() = default;
    virtual QWidget* window() const = 0;
    virtual QScrollArea* page() const = 0;
    virtual QWidget* control() const = 0;
    // What the control has done so far, as text: a change means a key (or click) acted.
    virtual QString done() = 0;
    // Where a click on the control lands.
    virtual QPoint clickPoint() const { return control()->rect().center(); }
    // Waits until what the control started is over (a call answered).
    virtual bool settle() { return true; }

    bool show(QSize size) {
        window()->resize(size);
        window()->show();
        if (!QTest::qWaitForWindowExposed(window()))
            return false;
        window()->activateWindow();
        return QTest::qWaitForWindowActive(window());
    }
};

QList<sample::Request> writes(test::SampleServiceFixture& fx) {
    QList<sample::Request> found;
    for (const sample::Request& r : fx->requests())
        if (r.method != "GET")
            found.append(r);
    return found;
}

QString describeWrites(test::SampleServiceFixture& fx) {
    QStringList out;
    for (const sample::Request& r : writes(fx))
        out.append(QString::fromLatin1(r.method) + u' ' + r.path);
    return out.join(u'\n');
}

// An order with one item under way: its action bar offers "Mark Item Complete".
struct OrderDetail final : Screen {
    static sample::SampleService::Options options() {
        sample::SampleService::Options o;
        o.withSampleData = false;
        return o;
    }
    test::SampleServiceFixture fx{options()};
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    BackgroundSessionManager background;
    std::unique_ptr<OrderViewModel> vm;
    std::unique_ptr<orders::OrderDetailView> view;

    OrderDetail() {
        const QJsonObject item{{"name", "Pet Portrait"}, {"urls", QJsonObject{}}, {"price", 120.0}, {"petname", "Pepper"},
                               {"user_ID", 42}, {"art_style", "Watercolor"}, {"pet_quantity", 1}, {"additional_fee", 0},
                               {"background_style", "Solid Color"}, {"artist_additional_notes", "Keep the white patch."},
                               {"background_additional_notes", "Soft lavender."}, {"status", "ongoing"}, {"artist_id", 5}};
        fx->withData([&](sample::Data& d) {
            d.orders = QJsonArray{QJsonObject{{"ID", 1}, {"Order_ID", "QM-2001"}, {"items", QJsonArray{item}}, {"User_ID", 42},
                                              {"Artist_ID", 5}, {"Status", "Ongoing"}, {"start_date", "2026-03-04T05:06:07Z"}}};
        });
        vm.reset(test::orderViewModel(fx.config(), &background, &notices));
        vm->fetchOrders();
        if (!QTest::qWaitFor([&] { return !vm->orders().isEmpty(); }, 10000))
            return;
        view = std::make_unique<orders::OrderDetailView>(vm->orders().first(), *vm);
    }
    QWidget* window() const override { return view.get(); }
    QScrollArea* page() const override { return view->scrollArea(); }
    QWidget* control() const override {
        for (orders::ItemActionButton* b : view->actionButtons())
            if (b->label() == QLatin1String("Mark Item Complete"))
                return b;
        return nullptr;
    }
    QString done() override { return describeWrites(fx); }
    bool settle() override { return QTest::qWaitFor([&] { return !vm->isUpdatingStatus(); }, 10000); }
};

// A print order out for delivery, its sheet open over the list: "Advance to Delivered".
struct PrintOrderDetail final : Screen {
    test::ScreenServices services;
    test::SampleServiceFixture& fx = services.fx;
    printondemand::PrintondemandOrderListView list{&services.pod};

    PrintOrderDetail() {
        QString id;
        fx->withData([&](sample::Data& d) {
            for (const QJsonValue& v : d.podOrders)
                if (v.toObject().value("status").toString() == QLatin1String("Out for Delivery") && id.isEmpty())
                    id = v.toObject().value("orderID").toString();
        });
        list.resize(720, 820);
        list.show();
        if (id.isEmpty() || !QTest::qWaitForWindowExposed(&list) ||
            !QTest::qWaitFor([&] { return !list.viewModel().orders().isEmpty() && !list.viewModel().isLoading(); }, 10000))
            return;
        list.setSearchText(id);
        for (int r = 0; r < list.model()->rowCount(); ++r)
            if (list.model()->order(r)->orderID == id)
                list.openOrder(r);
        // As on a small screen, where the sheet's column scrolls.
        if (list.detailSheet())
            list.detailSheet()->setMinimumSize(0, 0);
    }
    QWidget* window() const override { return list.detailSheet(); }
    QScrollArea* page() const override { return list.detailSheet()->scrollArea(); }
    QWidget* control() const override {
        printondemand::PodButton* advance = list.detailSheet()->advanceButton();
        return advance->label() == QLatin1String("Advance to Delivered") ? advance : nullptr;
    }
    QString done() override { return describeWrites(fx); }
    bool settle() override {
        return QTest::qWaitFor([&] { return !list.viewModel().isLoading(); }, 10000);
    }
};

// The Sales page, loaded: the forecast picker and the Revenue Mix legend.
struct Sales final : Screen {
    static sample::SampleService::Options options() {
        sample::SampleService::Options o;
        o.now = kNow;
        return o;
    }
    test::SampleServiceFixture fx{options()};
    std::unique_ptr<PrintondemandAPIService> pod = std::make_unique<PrintondemandAPIService>(fx.config());
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(kNow);
    std::unique_ptr<dashboard::SalesDashboardView> view = std::make_unique<dashboard::SalesDashboardView>(
        new SalesDashboardViewModel(fx.config(), pod.get(), clock), clock);
    bool legend;

    explicit Sales(bool legend) : legend(legend) {}
    bool loaded() {
        return QTest::qWaitFor([&] { return !view->viewModel().isLoading() && !view->viewModel().podIsLoading(); }, 15000) &&
               test::stepUntil([&] { return !view->loadingOverlay() && donut() && !donut()->data().isEmpty(); }, 5000);
    }
    dashboard::DonutChartView* donut() const { return view->revenueRow()->findChild<dashboard::DonutChartView*>(); }
    QWidget* window() const override { return view.get(); }
    QScrollArea* page() const override { return view->scrollArea(); }
    QWidget* control() const override {
        return legend ? static_cast<QWidget*>(donut()) : view->forecastCard()->picker();
    }
    QPoint clickPoint() const override {
        return (legend ? donut()->legendRowRect(1) : view->forecastCard()->picker()->segmentRect(ForecastGranularity::year))
            .center()
            .toPoint();
    }
    // The legend's selection and the row its ring is on; the picker's segment.
    QString done() override {
        if (legend)
            return (donut()->selectedIndex() ? QString::number(*donut()->selectedIndex()) : QStringLiteral("none")) + u'/' +
                   QString::number(donut()->focusedRow());
        return rawValue(view->forecastCard()->picker()->selected());
    }
};

// A customer's detail: the Block switch.
struct UserDetail final : Screen {
    test::SampleServiceFixture fx;
    ui::RemoteImageLoader images;
    std::unique_ptr<UserDetailView> view;

    UserDetail() {
        User u;
        u.id = 506;
        u.name = QStringLiteral("Fern Olsen");
        u.type = UserType::user;
        u.email = QStringLiteral("fern@mail.example");
        u.phone = QStringLiteral("+1 555 0142");
        u.isActive = true;
        fx->withData([&](sample::Data& d) {
            d.users.append(QJsonObject{{"ID", u.id}, {"Name", u.name}, {"RoleType", rawValue(u.type)}, {"email", u.email},
                                       {"phone", u.phone}, {"isactive", 1}, {"isrestricted", 0}});
        });
        view = std::make_unique<UserDetailView>(new UserDetailViewModel(u, fx.config()), [] {}, &images);
    }
    QWidget* window() const override { return view.get(); }
    QScrollArea* page() const override { return view->findChild<QScrollArea*>(); }
    QWidget* control() const override { return view->blockRow()->toggle(); }
    QString done() override { return describeWrites(fx); }
    bool settle() override { return QTest::qWaitFor([&] { return !view->viewModel().isLoading(); }, 10000); }
};

std::unique_ptr<Screen> makeScreen(const QString& name) {
    if (name == QLatin1String("order detail"))
        return std::make_unique<OrderDetail>();
    if (name == QLatin1String("print-order detail"))
        return std::make_unique<PrintOrderDetail>();
    if (name == QLatin1String("forecast picker"))
        return std::make_unique<Sales>(false);
    if (name == QLatin1String("Revenue Mix legend"))
        return std::make_unique<Sales>(true);
    return std::make_unique<UserDetail>();
}

// The size each screen is shown at: small enough that its page scrolls the control out of view.
QSize sizeFor(const QString& name) {
    if (name == QLatin1String("order detail"))
        return {760, 420};
    if (name == QLatin1String("forecast picker") || name == QLatin1String("Revenue Mix legend"))
        return {1000, 520};
    if (name == QLatin1String("print-order detail"))
        return {680, 480};
    return {560, 300};
}

bool loaded(Screen& s) {
    if (auto* sales = dynamic_cast<Sales*>(&s))
        return sales->loaded();
    return true;
}

// Shows the screen at its size, loaded, its control on screen.
bool opened(Screen& s, const QString& name) {
    return s.window() && s.show(sizeFor(name)) && loaded(s) &&
           QTest::qWaitFor([&] { return s.control() && s.control()->isVisible(); }, 5000);
}

// Whether the whole of `widget` shows in the page's viewport.
bool wholeInView(const Screen& s, const QWidget* widget) {
    const QWidget* port = s.page()->viewport();
    return port->rect().contains(QRect(widget->mapTo(port, QPoint(0, 0)), widget->size()));
}

}  // namespace

class TestKeysInView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    // The table: each screen's control, how the user lost sight of it, and the key that would act.
    void aKeyOnAControlTheUserCannotSeeOnlyShowsIt_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("away");  // "end": Home or End; "page": Page Up or Down; "wheel"; "click"
        QTest::addColumn<int>("key");
        QTest::newRow("order detail, End, Space") << "order detail" << "end" << int(Qt::Key_Space);
        QTest::newRow("order detail, Page Down, Return") << "order detail" << "page" << int(Qt::Key_Return);
        QTest::newRow("print-order detail, Home, Space") << "print-order detail" << "end" << int(Qt::Key_Space);
        QTest::newRow("print-order detail, wheel, Return") << "print-order detail" << "wheel" << int(Qt::Key_Return);
        QTest::newRow("forecast picker, End, Left") << "forecast picker" << "end" << int(Qt::Key_Left);
        QTest::newRow("forecast picker, click, Left") << "forecast picker" << "click" << int(Qt::Key_Left);
        QTest::newRow("Revenue Mix legend, Page Down, Space") << "Revenue Mix legend" << "page" << int(Qt::Key_Space);
        QTest::newRow("Revenue Mix legend, wheel, Down") << "Revenue Mix legend" << "wheel" << int(Qt::Key_Down);
        QTest::newRow("Revenue Mix legend, click, Space") << "Revenue Mix legend" << "click" << int(Qt::Key_Space);
        QTest::newRow("user detail, End, Space") << "user detail" << "end" << int(Qt::Key_Space);
        QTest::newRow("user detail, click, Space") << "user detail" << "click" << int(Qt::Key_Space);
    }

    void aKeyOnAControlTheUserCannotSeeOnlyShowsIt() {
        QFETCH(QString, screen);
        QFETCH(QString, away);
        QFETCH(int, key);
        std::unique_ptr<Screen> s = makeScreen(screen);
        QVERIFY(opened(*s, screen));
        QWidget* control = s->control();
        QWindow* window = s->window()->windowHandle();
        QScrollBar* bar = s->page()->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the page must scroll");

        test::giveTabFocus(control);
        test::step(0);
        QVERIFY(wholeInView(*s, control));
        QVERIFY(!test::drawnRing(control).rect.isEmpty());

        // The user loses sight of the control: the page goes to the end away from it, or a click
        // acts on it (and takes its ring away).
        const QPoint at = control->mapTo(s->page()->widget(), QPoint(0, control->height() / 2));
        const bool inUpperHalf = at.y() < s->page()->widget()->height() / 2;
        if (away == QLatin1String("click")) {
            const QString before = s->done();
            QTest::mouseClick(control, Qt::LeftButton, {}, s->clickPoint());
            QVERIFY(s->settle());
            QTRY_VERIFY(s->done() != before);
            QVERIFY(control->hasFocus());
            QVERIFY(test::drawnRing(control).rect.isEmpty());
        } else if (away == QLatin1String("wheel")) {
            bar->setValue(inUpperHalf ? bar->maximum() : bar->minimum());
        } else {
            const Qt::Key move = away == QLatin1String("end") ? (inUpperHalf ? Qt::Key_End : Qt::Key_Home)
                                                              : (inUpperHalf ? Qt::Key_PageDown : Qt::Key_PageUp);
            for (int i = 0; i < 20 && wholeInView(*s, control); ++i)
                QTest::keyClick(window, move);
            QCOMPARE(QApplication::focusWidget(), control);
        }
        test::step(0);
        QVERIFY(away == QLatin1String("click") || !wholeInView(*s, control));
        const int scrolled = bar->value();
        const QString before = s->done();

        // The next key shows the control, ring and all, and does nothing else.
        QTest::keyClick(window, Qt::Key(key));
        test::step(0);
        QVERIFY(s->settle());
        QCOMPARE(s->done(), before);
        QCOMPARE(QApplication::focusWidget(), control);
        QVERIFY(wholeInView(*s, control));
        QVERIFY(away != QLatin1String("click") || bar->value() == scrolled);
        QVERIFY2(test::stopFault(control).isEmpty(), qPrintable(test::stopFault(control)));
        test::saveScreenshot(s->window(), QStringLiteral("keys-in-view-") + QString(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));

        // Seen now: the same key acts.
        QTest::keyClick(window, Qt::Key(key));
        QVERIFY(s->settle());
        QTRY_VERIFY(s->done() != before);
    }

    // Keys the focused control does not take go on scrolling the page past it and on: they are not
    // held back to bring the control into view once it has left it.
    void keysTheControlDoesNotTakeScrollThePageOnAndOn_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("key");
        QTest::newRow("order detail, Page Down") << "order detail" << int(Qt::Key_PageDown);
        QTest::newRow("forecast picker, Down") << "forecast picker" << int(Qt::Key_Down);
        QTest::newRow("forecast picker, Space") << "forecast picker" << int(Qt::Key_Space);
        QTest::newRow("user detail, Page Down") << "user detail" << int(Qt::Key_PageDown);
    }

    void keysTheControlDoesNotTakeScrollThePageOnAndOn() {
        QFETCH(QString, screen);
        QFETCH(int, key);
        std::unique_ptr<Screen> s = makeScreen(screen);
        QVERIFY(opened(*s, screen));
        QWidget* control = s->control();
        QScrollBar* bar = s->page()->verticalScrollBar();
        bar->setValue(bar->minimum());
        test::giveTabFocus(control);
        test::step(0);
        const QString before = s->done();
        // Down the page from the control: past it, then on to the end.
        int last = bar->value();
        bool passed = false;
        for (int i = 0; i < 200 && bar->value() < bar->maximum(); ++i) {
            QTest::keyClick(s->window()->windowHandle(), Qt::Key(key));
            test::step(0);
            QVERIFY2(bar->value() > last, qPrintable(QStringLiteral("stuck at %1 of %2 on %3").arg(bar->value()).arg(bar->maximum()).arg(test::describe(QApplication::focusWidget()))));
            last = bar->value();
            passed = passed || !wholeInView(*s, control);
        }
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(passed || wholeInView(*s, control));
        QCOMPARE(QApplication::focusWidget(), control);
        QCOMPARE(s->done(), before);
    }

    // The user scrolled the Sales page away from the focused control with the wheel, went to another
    // window and came back: the focus is where it was, and so is the page.
    void theFocusComingBackWithItsWindowLeavesThePage_data() {
        QTest::addColumn<bool>("legend");
        QTest::newRow("forecast picker") << false;
        QTest::newRow("Revenue Mix legend") << true;
    }

    void theFocusComingBackWithItsWindowLeavesThePage() {
        QFETCH(bool, legend);
        Sales s(legend);
        QVERIFY(s.show(sizeFor(QStringLiteral("forecast picker"))));
        QVERIFY(s.loaded());
        QWidget* control = s.control();
        test::giveTabFocus(control);
        test::step(0);
        QScrollBar* bar = s.page()->verticalScrollBar();
        const bool upper = control->mapTo(s.page()->widget(), QPoint(0, 0)).y() < s.page()->widget()->height() / 2;
        bar->setValue(upper ? bar->maximum() : bar->minimum());
        test::step(0);
        QVERIFY(!wholeInView(s, control));
        const int scrolled = bar->value();

        QWidget other;
        other.resize(300, 200);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!control->hasFocus());
        s.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window()));
        test::step(0);
        QCOMPARE(QApplication::focusWidget(), control);
        QCOMPARE(bar->value(), scrolled);
    }

    // A key the focused control ignores (Escape, Ctrl, a letter on the legend) keeps nothing in view:
    // the content changing size afterwards (a wider window) leaves the page where the user scrolled it.
    // A key it acted on keeps it in view.
    void onlyAKeyTheControlActedOnKeepsItInView_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("Ctrl") << int(Qt::Key_Control) << false;
        QTest::newRow("a letter") << int(Qt::Key_A) << false;
        QTest::newRow("Down, which it acts on") << int(Qt::Key_Down) << true;
    }

    void onlyAKeyTheControlActedOnKeepsItInView() {
        QFETCH(int, key);
        QFETCH(bool, kept);
        Sales s(true);
        QVERIFY(s.show(QSize(1000, 520)));
        QVERIFY(s.loaded());
        QWidget* legend = s.control();
        QScrollBar* bar = s.page()->verticalScrollBar();
        // The legend lies at the view's bottom, in view; the user scrolled there with the wheel.
        const int top = legend->mapTo(s.page()->widget(), QPoint(0, 0)).y();
        bar->setValue(std::max(0, top + legend->height() + 8 - s.page()->viewport()->height()));
        test::giveTabFocus(legend);
        test::step(0);
        QVERIFY(wholeInView(s, legend));
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);
        QTest::keyClick(s.window()->windowHandle(), Qt::Key(key));
        test::step(0);
        QVERIFY(wholeInView(s, legend));
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(QApplication::focusWidget(), legend);

        // Narrower: the cards above wrap and grow, and the legend goes down the page.
        s.window()->resize(700, 520);
        test::step(0);
        QCOMPARE(wholeInView(s, legend), kept);
        if (!kept)
            QCOMPARE(bar->value(), scrolled);
    }
};

QUILLMOOR_TEST_MAIN(TestKeysInView)
}  // namespace tst_keysinview

#include "tst_keysinview.moc"
