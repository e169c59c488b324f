// No key acts on a control the user cannot see, on the screens where one did: the order detail ("Mark
// Item Complete"), the print-order detail (its advance button), the Sales page (the forecast picker, the
// Revenue Mix legend) and the user detail (the Block switch). When the page has moved away from the
// focused control (Home, End, Page Up or Page Down, the wheel) or a click took its ring away, the next
// key only brings it into view with its ring; the key after that acts. And the page moves with the
// focus only when the focus moves: not when the focus comes back with its window, nor when a key the
// control ignored was pressed before the content changed size. Out of view is judged by a control's
// face, not by the room it keeps for a shadow. Typing is never held back: a field out of view takes
// every key that edits or moves in it at once (the sign-in window's e-mail at 3x and 2x, New Order's
// fields) and comes into view. A list screen's search field takes no Up, Down or page keys: they
// scroll its rows, and nothing else where its rows cannot move; its clear button leaves the focus in
// the field. A users list keeps room for a whole user in a low window, and one lower than its pinned
// header shows none.
#include "AnimationTime.h"
#include "FocusWalk.h"
#include "MainWindow.h"
#include "SalesPage.h"
#include "SampleServiceFixture.h"
#include "ScreenServices.h"
#include "SignedInWindow.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/PrintondemandAPIService.h"
#include "api/UploadNotificationManager.h"
#include "dashboard/AdaptiveHStack.h"
#include "dashboard/DonutChartView.h"
#include "dashboard/ForecastCard.h"
#include "dashboard/SalesDashboardView.h"
#include "catalogue/ItemDetailView.h"
#include "catalogue/ItemsListView.h"
#include "orders/ItemActionButton.h"
#include "orders/OrderDetailView.h"
#include "orders/OrderListView.h"
#include "platform/Clock.h"
#include "platform/NoticeSink.h"
#include "platform/ReachabilitySource.h"
#include "platform/SettingsStore.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "printondemand/OrderDetailsEditBody.h"
#include "printondemand/PodButton.h"
#include "printondemand/PrintOnDemandAddOrderView.h"
#include "printondemand/PrintondemandOrderDetailView.h"
#include "viewmodels/UserListViewModel.h"
#include "printondemand/PrintondemandOrderListView.h"
#include "printondemand/PodOrderList.h"
#include "printondemand/TrackingEditBody.h"
#include "shell/NetworkMonitor.h"
#include "shell/GlassyIconField.h"
#include "shell/LoginView.h"
#include "shell/RootView.h"
#include "shell/UserListRootView.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/ListScreen.h"
#include "ui/PaintedList.h"
#include "ui/RemoteImage.h"
#include "ui/SearchField.h"
#include "ui/SheetActivation.h"
#include "ui/SymbolButton.h"
#include "ui/Switch.h"
#include "ui/TextButton.h"
#include "users/ProToggleRow.h"
#include "users/UserListFilterChip.h"
#include "users/UserDetailView.h"
#include "users/UserListModel.h"
#include "users/UserListView.h"
#include "users/UserRowPainter.h"
#include "users/UserSectionList.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/PrintondemandViewModel.h"
#include "viewmodels/SalesDashboardViewModel.h"
#include "viewmodels/UserDetailViewModel.h"

#include <QApplication>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <optional>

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
    // Once the screen shows: what the user does before the control is there (opens an edit).
    virtual void shown() {}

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

// What a field holds and where its caret and selection are, or what a date field shows.
QString fieldState(const QWidget* field) {
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text() + u'|' + QString::number(line->cursorPosition()) + u'|' + line->selectedText();
    if (const auto* date = qobject_cast<const QDateEdit*>(field))
        return date->text();
    return {};
}

// A print order out for delivery, its sheet open over the list: "Advance to Delivered", or a field of
// one of its edits ("Customer Name" in the details, "Tracking Number").
struct PrintOrderDetail final : Screen {
    test::ScreenServices services;
    test::SampleServiceFixture& fx = services.fx;
    printondemand::PrintondemandOrderListView list{&services.pod};
    QString field;

    explicit PrintOrderDetail(QString field = {}) : field(std::move(field)) {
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
    void shown() override {
        // The product's picture comes in after the sheet shows and changes its height: the page is
        // laid out for good once it is here (on a loaded machine it came after the focus was given,
        // and took the field out of view before the test began).
        static_cast<void>(QTest::qWaitFor([] { return ui::RemoteImageLoader::shared().pendingCount() == 0; }, 10000));
        test::step(0);
        if (field.isEmpty())
            return;
        printondemand::PrintondemandOrderDetailView* sheet = list.detailSheet();
        if (field == QLatin1String("Customer Name"))
            sheet->detailsBody()->headerButton()->click();
        else
            sheet->trackingBody()->headerButton()->click();
        // The edit's fields come in.
        test::step(0);
    }
    QWidget* window() const override { return list.detailSheet(); }
    QScrollArea* page() const override { return list.detailSheet()->scrollArea(); }
    QWidget* control() const override {
        if (field == QLatin1String("Customer Name"))
            return list.detailSheet()->detailsBody()->userNameField();
        if (!field.isEmpty())
            return list.detailSheet()->trackingBody()->trackingField();
        printondemand::PodButton* advance = list.detailSheet()->advanceButton();
        return advance->label() == QLatin1String("Advance to Delivered") ? advance : nullptr;
    }
    QString done() override { return field.isEmpty() ? describeWrites(fx) : fieldState(control()) + u'\n' + describeWrites(fx); }
    bool settle() override {
        return QTest::qWaitFor([&] { return !list.viewModel().isLoading(); }, 10000);
    }
};

// The New Order sheet, its column scrolling as on a small screen: "Order ID", "Tracking Number" (one-line
// fields, each holding a text) or the estimated delivery date.
struct NewOrder final : Screen {
    test::ScreenServices services;
    std::unique_ptr<printondemand::PrintOnDemandAddOrderView> sheet =
        std::make_unique<printondemand::PrintOnDemandAddOrderView>(services.podVm);
    QString field;

    explicit NewOrder(QString field) : field(std::move(field)) {
        sheet->setMinimumSize(0, 0);
        sheet->orderIDField()->field()->setText(QStringLiteral("QM 2044 B"));
        sheet->trackingField()->field()->setText(QStringLiteral("1Z 999 AA1"));
    }
    QWidget* window() const override { return sheet.get(); }
    QScrollArea* page() const override { return sheet->scrollArea(); }
    QWidget* control() const override {
        if (field == QLatin1String("Order ID"))
            return sheet->orderIDField()->field();
        if (field == QLatin1String("Tracking Number"))
            return sheet->trackingField()->field();
        return sheet->deliveryField();
    }
    QString done() override { return fieldState(control()); }
};

// The Sales page, loaded: the forecast picker and the Revenue Mix legend.
struct Sales final : Screen, test::SalesPage {
    bool legend;

    explicit Sales(bool legend) : SalesPage(kNow), legend(legend) {}
    bool loaded() {
        return SalesPage::loaded() && test::stepUntil([&] { return donut() && !donut()->data().isEmpty(); }, 5000);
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
    if (name.startsWith(QLatin1String("New Order ")))
        return std::make_unique<NewOrder>(name.mid(10));
    if (name.startsWith(QLatin1String("print order ")))
        return std::make_unique<PrintOrderDetail>(name.mid(12));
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
    if (name == QLatin1String("print-order detail") || name.startsWith(QLatin1String("print order ")))
        return {680, 480};
    if (name.startsWith(QLatin1String("New Order ")))
        return {520, 340};
    return {560, 300};
}

bool loaded(Screen& s) {
    if (auto* sales = dynamic_cast<Sales*>(&s))
        return sales->loaded();
    return true;
}

// The main window signed in on the sample service, its tools' screens made against the same service
// (the sample users, or `users` in their place).
struct MainWindow {
    test::ScreenServices services;
    SessionManager session{services.fx.config()};
    std::unique_ptr<UserListRootView> root;

    explicit MainWindow(std::optional<QJsonArray> users = std::nullopt) {
        if (users)
            services.fx->withData([&](sample::Data& d) { d.users = *users; });
        session.setIsLoggedIn(true);
        root = test::mainWindow(session, services.fx.config(), services.settings, &services.images);
        root->setToolScreen(AdminTool::orders, [this](UserListRootView&, QWidget* parent) -> QWidget* {
            return new orders::OrderListView(*services.orderVm, &services.images, parent);
        });
        root->setToolScreen(AdminTool::printOnDemand, [this](UserListRootView&, QWidget* parent) -> QWidget* {
            return new printondemand::PrintondemandOrderListView(&services.pod, parent);
        });
        root->setToolScreen(AdminTool::items, [this](UserListRootView&, QWidget* parent) -> QWidget* {
            return new catalogue::ItemsListView(services.itemVm, &services.images, parent);
        });
    }

    // Shown at `size`, active, its users loaded.
    bool show(QSize size) {
        root->resize(size);
        root->show();
        if (!QTest::qWaitForWindowExposed(root.get()))
            return false;
        root->activateWindow();
        return QTest::qWaitForWindowActive(root.get()) &&
               QTest::qWaitFor([&] { return !root->viewModel().users().isEmpty() && !root->viewModel().isLoading() &&
                                            !root->sidebar()->isRefreshing(); },
                               10000);
    }

    // Shown at 900 × 600 with the list screen `name` ("Users": the sidebar; or a tool's, then in
    // `tool`), its rows loaded.
    bool showList(const QString& name) {
        if (!show(QSize(900, 600)))
            return false;
        if (name == QLatin1String("Users"))
            return true;
        root->showTool(name == QLatin1String("Orders") ? AdminTool::orders
                       : name == QLatin1String("Items") ? AdminTool::items
                                                         : AdminTool::printOnDemand);
        tool = root->findChild<ui::ListScreen*>();
        const bool loaded = tool && QTest::qWaitFor([&] { return tool->content() == ui::ListContent::list && !tool->isRefreshing(); }, 10000);
        test::step(0);
        return loaded;
    }
    ui::ListScreen* tool = nullptr;

    // The rows of a tool's screen, or of the sidebar.
    ui::PaintedList* rows(ui::ListScreen* screen) const {
        if (!screen)
            return root->sidebar()->list();
        for (ui::PaintedList* list : screen->findChildren<ui::PaintedList*>())
            if (list->isVisible())
                return list;
        return nullptr;
    }
    QLineEdit* searchField(ui::ListScreen* screen) const {
        return screen ? screen->searchField() : root->sidebar()->searchField();
    }
    QAbstractButton* clearButton(ui::ListScreen* screen) const {
        if (screen)
            return screen->findChild<ui::SearchField*>()->clearButton();
        return root->sidebar()->clearSearchButton();
    }
};

// The program's window, as low as a 1600 × 1000 screen at 3× leaves it (531 × 322 points), signed in
// on the sample service: the main window inside it scrolls.
struct LowWindow : test::SignedInWindow {
    bool signIn() { return SignedInWindow::signIn(QSize(531, 322)); }
};

// The list screens: the users sidebar and the tools' lists.
const QStringList kListScreens{"Users", "Orders", "Print on Demand", "Items"};

// A table of each of `screens` (a QString column named `column`) with each of `keys` (an int column
// "key": a key, or 0 for a click), tagged "screen, key name".
void screenKeyRows(const char* column, const QStringList& screens, std::initializer_list<std::pair<const char*, int>> keys) {
    QTest::addColumn<QString>(column);
    QTest::addColumn<int>("key");
    for (const QString& screen : screens)
        for (const auto& [name, key] : keys)
            QTest::addRow("%s, %s", qPrintable(screen), name) << screen << key;
}

// Shows the screen at its size, loaded, its control on screen.
bool opened(Screen& s, const QString& name) {
    if (!s.window() || !s.show(sizeFor(name)) || !loaded(s))
        return false;
    s.shown();
    return QTest::qWaitFor([&] { return s.control() && s.control()->isVisible(); }, 5000);
}

// Types `text` (ASCII) into `window`, key by key, as the user does.
void typeInto(QWindow* window, const QString& text) {
    for (QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Whether the whole of `widget` shows in the page's viewport.
bool wholeInView(const Screen& s, const QWidget* widget) {
    const QWidget* port = s.page()->viewport();
    return port->rect().contains(QRect(widget->mapTo(port, QPoint(0, 0)), widget->size()));
}

// The user loses sight of the focused control, which shows in view: the page goes to the end away from
// it ("end": Home or End; "page": Page Up or Down; "wheel"), or a click acts on it and takes its ring
// away ("click"). Empty when that went so; else what went otherwise.
QString loseSight(Screen& s, const QString& away) {
    QWidget* control = s.control();
    QScrollBar* bar = s.page()->verticalScrollBar();
    const QPoint at = control->mapTo(s.page()->widget(), QPoint(0, control->height() / 2));
    const bool inUpperHalf = at.y() < s.page()->widget()->height() / 2;
    if (away == QLatin1String("click")) {
        const QString before = s.done();
        QTest::mouseClick(control, Qt::LeftButton, {}, s.clickPoint());
        if (!s.settle() || !QTest::qWaitFor([&] { return s.done() != before; }, 5000))
            return QStringLiteral("the click did nothing");
        if (!control->hasFocus())
            return QStringLiteral("the click took the focus away");
        if (!test::drawnRing(control).rect.isEmpty())
            return QStringLiteral("the click left the ring");
    } else if (away == QLatin1String("wheel")) {
        bar->setValue(inUpperHalf ? bar->maximum() : bar->minimum());
    } else {
        const Qt::Key move = away == QLatin1String("end") ? (inUpperHalf ? Qt::Key_End : Qt::Key_Home)
                                                          : (inUpperHalf ? Qt::Key_PageDown : Qt::Key_PageUp);
        for (int i = 0; i < 20 && wholeInView(s, control); ++i)
            QTest::keyClick(s.window()->windowHandle(), move);
        if (QApplication::focusWidget() != control)
            return QStringLiteral("the focus went to ") + test::describe(QApplication::focusWidget());
    }
    test::step(0);
    if (away != QLatin1String("click") && wholeInView(s, control))
        return QStringLiteral("the control still shows");
    return {};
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

    // The table: each screen's control, how the user lost sight of it, and the key that would act, with
    // its modifiers. A key that the control takes with a modifier (Ctrl+Space on a switch) is held back
    // as a plain one is (a field's typing is not: see aFieldTakesWhatIsTypedAtOnce). The forecast picker takes
    // Left and Right alone: with Ctrl, Alt or Shift they are none of its keys ("takes" false), so they
    // do nothing at all: neither pick a granularity unseen, nor move the page, nor bring a ring.
    void aKeyOnAControlTheUserCannotSeeOnlyShowsIt_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("away");  // "end": Home or End; "page": Page Up or Down; "wheel"; "click"
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("takes");
        const auto row = [](const char* tag, const char* screen, const char* away, Qt::Key key,
                            Qt::KeyboardModifiers modifiers = {}, bool takes = true) {
            QTest::newRow(tag) << QString::fromUtf8(screen) << QString::fromUtf8(away) << int(key) << int(modifiers.toInt()) << takes;
        };
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        row("order detail, End, Space", "order detail", "end", Qt::Key_Space);
        row("order detail, Page Down, Return", "order detail", "page", Qt::Key_Return);
        row("print-order detail, Home, Space", "print-order detail", "end", Qt::Key_Space);
        row("print-order detail, wheel, Return", "print-order detail", "wheel", Qt::Key_Return);
        row("forecast picker, End, Left", "forecast picker", "end", Qt::Key_Left);
        row("forecast picker, click, Left", "forecast picker", "click", Qt::Key_Left);
        row("Revenue Mix legend, Page Down, Space", "Revenue Mix legend", "page", Qt::Key_Space);
        row("Revenue Mix legend, wheel, Down", "Revenue Mix legend", "wheel", Qt::Key_Down);
        row("Revenue Mix legend, click, Space", "Revenue Mix legend", "click", Qt::Key_Space);
        row("user detail, End, Space", "user detail", "end", Qt::Key_Space);
        row("user detail, click, Space", "user detail", "click", Qt::Key_Space);
        row("user detail, End, Ctrl+Space", "user detail", "end", Qt::Key_Space, ctrl);
        // The picker's arrows with modifiers (the click picks "Year", the last: only Left would move).
        row("forecast picker, End, Ctrl+Left", "forecast picker", "end", Qt::Key_Left, ctrl, false);
        row("forecast picker, End, Ctrl+Right", "forecast picker", "end", Qt::Key_Right, ctrl, false);
        row("forecast picker, click, Ctrl+Left", "forecast picker", "click", Qt::Key_Left, ctrl, false);
        row("forecast picker, wheel, Alt+Right", "forecast picker", "wheel", Qt::Key_Right, alt, false);
        row("forecast picker, click, Alt+Left", "forecast picker", "click", Qt::Key_Left, alt, false);
        row("forecast picker, End, Shift+Left", "forecast picker", "end", Qt::Key_Left, shift, false);
        row("forecast picker, click, Shift+Left", "forecast picker", "click", Qt::Key_Left, shift, false);
    }

    void aKeyOnAControlTheUserCannotSeeOnlyShowsIt() {
        QFETCH(QString, screen);
        QFETCH(QString, away);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, takes);
        std::unique_ptr<Screen> s = makeScreen(screen);
        QVERIFY(opened(*s, screen));
        QWidget* control = s->control();
        QWindow* window = s->window()->windowHandle();
        QScrollBar* bar = s->page()->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the page must scroll");

        test::giveTabFocus(control);
        // A field: the caret at the end of its text, nothing selected.
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->end(false);
        test::step(0);
        QVERIFY(wholeInView(*s, control));
        // A field shows the focus by its caret.
        QVERIFY(control->testAttribute(Qt::WA_InputMethodEnabled) || !test::drawnRing(control).rect.isEmpty());

        // The user loses sight of the control: the page goes to the end away from it, or a click
        // acts on it (and takes its ring away).
        const QString lost = loseSight(*s, away);
        QVERIFY2(lost.isEmpty(), qPrintable(lost));
        const int scrolled = bar->value();
        const QString before = s->done();

        // The next key shows the control, ring and all, and does nothing else.
        QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        test::step(0);
        QVERIFY(s->settle());
        QCOMPARE(s->done(), before);
        QCOMPARE(QApplication::focusWidget(), control);
        if (!takes) {
            // None of the control's keys: nothing happens; the page stays where the user left it, and
            // no ring comes that the next such key would not act under.
            QCOMPARE(bar->value(), scrolled);
            QVERIFY(away != QLatin1String("click") || test::drawnRing(control).rect.isEmpty());
            return;
        }
        QVERIFY(wholeInView(*s, control));
        QVERIFY(away != QLatin1String("click") || bar->value() == scrolled);
        QVERIFY2(test::stopFault(control).isEmpty(), qPrintable(test::stopFault(control)));
        test::saveScreenshot(s->window(), QStringLiteral("keys-in-view-") + QString(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));

        // Seen now: the same key acts.
        QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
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
        // A one-line field takes neither Up nor Down, nor the page keys.
        QTest::newRow("New Order Order ID, Down") << "New Order Order ID" << int(Qt::Key_Down);
        QTest::newRow("New Order Tracking Number, Up") << "New Order Tracking Number" << int(Qt::Key_Up);
        QTest::newRow("New Order Tracking Number, Down") << "New Order Tracking Number" << int(Qt::Key_Down);
        QTest::newRow("New Order Order ID, Page Down") << "New Order Order ID" << int(Qt::Key_PageDown);
        QTest::newRow("print order Customer Name, Down") << "print order Customer Name" << int(Qt::Key_Down);
        QTest::newRow("print order Customer Name, Up") << "print order Customer Name" << int(Qt::Key_Up);
        QTest::newRow("print order Tracking Number, Down") << "print order Tracking Number" << int(Qt::Key_Down);
        QTest::newRow("print order Tracking Number, Up") << "print order Tracking Number" << int(Qt::Key_Up);
    }

    void keysTheControlDoesNotTakeScrollThePageOnAndOn() {
        QFETCH(QString, screen);
        QFETCH(int, key);
        std::unique_ptr<Screen> s = makeScreen(screen);
        QVERIFY(opened(*s, screen));
        QWidget* control = s->control();
        QScrollBar* bar = s->page()->verticalScrollBar();
        const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
        bar->setValue(up ? bar->maximum() : bar->minimum());
        test::giveTabFocus(control);
        test::step(0);
        const QString before = s->done();
        // Down (or up) the page from the control: past it, then on to the end.
        const auto end = [&] { return up ? bar->minimum() : bar->maximum(); };
        int last = bar->value();
        bool passed = false;
        for (int i = 0; i < 200 && bar->value() != end(); ++i) {
            QTest::keyClick(s->window()->windowHandle(), Qt::Key(key));
            test::step(0);
            QVERIFY2(up ? bar->value() < last : bar->value() > last,
                     qPrintable(QStringLiteral("stuck at %1 of %2 on %3").arg(bar->value()).arg(bar->maximum()).arg(test::describe(QApplication::focusWidget()))));
            last = bar->value();
            passed = passed || !wholeInView(*s, control);
        }
        QCOMPARE(bar->value(), end());
        QVERIFY(passed || wholeInView(*s, control));
        QCOMPARE(QApplication::focusWidget(), control);
        QCOMPARE(s->done(), before);
    }

    // A focused field that the wheel took out of view takes at once every key that edits or moves in
    // it, with its modifiers, and text from an input method ("typed": letters typed one after the
    // other, or an input method's text where it is no ASCII): nothing typed is lost, and the page
    // brings the field whole into view as it takes it. (The first key used to be thrown away: "zw"
    // typed gave "w".)
    void aFieldTakesWhatIsTypedAtOnce_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("state");  // the field's state after, where the row knows it
        const auto row = [](const char* tag, const char* screen, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
                            const char* typed = "", const char* state = "") {
            QTest::newRow(tag) << QString::fromUtf8(screen) << int(key) << int(modifiers.toInt()) << QString::fromUtf8(typed)
                               << QString::fromUtf8(state);
        };
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        row("Order ID, zw", "New Order Order ID", Qt::Key_unknown, {}, "zw", "QM 2044 Bzw|11|");
        row("Order ID, Space", "New Order Order ID", Qt::Key_Space, {}, "", "QM 2044 B |10|");
        row("Order ID, Backspace", "New Order Order ID", Qt::Key_Backspace, {}, "", "QM 2044 |8|");
        row("Order ID, Home", "New Order Order ID", Qt::Key_Home, {}, "", "QM 2044 B|0|");
        row("Order ID, Ctrl+Left", "New Order Order ID", Qt::Key_Left, ctrl, "", "QM 2044 B|8|");
        row("Order ID, Ctrl+Shift+Left", "New Order Order ID", Qt::Key_Left, ctrl | shift, "", "QM 2044 B|8|B");
        row("Order ID, input method", "New Order Order ID", Qt::Key_unknown, {}, "\u00e9", "QM 2044 B\u00e9|10|");
        row("Tracking Number, Ctrl+A", "New Order Tracking Number", Qt::Key_A, ctrl, "", "1Z 999 AA1|10|1Z 999 AA1");
        row("Tracking Number, Shift+Left", "New Order Tracking Number", Qt::Key_Left, shift);
        row("delivery date, Page Down", "New Order Est. Delivery", Qt::Key_PageDown);
        row("print order Customer Name, Ctrl+Backspace", "print order Customer Name", Qt::Key_Backspace, ctrl);
        row("print order Tracking Number, Ctrl+Left", "print order Tracking Number", Qt::Key_Left, ctrl);
    }

    void aFieldTakesWhatIsTypedAtOnce() {
        QFETCH(QString, screen);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        QFETCH(QString, state);
        std::unique_ptr<Screen> s = makeScreen(screen);
        QVERIFY(opened(*s, screen));
        QWidget* control = s->control();
        QVERIFY2(s->page()->verticalScrollBar()->maximum() > 0, "the page must scroll");
        test::giveTabFocus(control);
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->end(false);
        test::step(0);
        const QString lost = loseSight(*s, QStringLiteral("wheel"));
        QVERIFY2(lost.isEmpty(), qPrintable(lost));
        const QString before = s->done();

        QWindow* window = s->window()->windowHandle();
        if (key != Qt::Key_unknown) {
            QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        } else if (typed.at(0).unicode() < 0x80) {
            typeInto(window, typed);
        } else {
            QInputMethodEvent input;
            input.setCommitString(typed);
            QApplication::sendEvent(control, &input);
        }
        test::step(0);
        QVERIFY(s->settle());
        QVERIFY2(s->done() != before, "the key was thrown away");
        if (!state.isEmpty())
            QCOMPARE(fieldState(control), state);
        QCOMPARE(QApplication::focusWidget(), control);
        QVERIFY(wholeInView(*s, control));
        test::saveScreenshot(s->window(), QStringLiteral("keys-in-view-typed-") + QString(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));
    }

    // The sign-in window as a 1600 x 1000 screen at 3x and a 1366 x 768 one at 2x leave it: it opens
    // at its top, the e-mail field (its first focus) below the fold. The address typed at once after
    // it opened arrives whole, first letter and all, and the field comes into view.
    void theSignInWindowTakesTheFirstLetterTyped_data() {
        QTest::addColumn<QSize>("points");
        QTest::newRow("1600x1000 at 3x") << QSize(531, 322);
        QTest::newRow("1366x768 at 2x") << QSize(683, 340);
    }

    void theSignInWindowTakesTheFirstLetterTyped() {
        QFETCH(QSize, points);
        LowWindow low;
        QVERIFY(low.showSignIn(points));
        LoginView* view = low.gate.loginView();
        QVERIFY(view);
        QLineEdit* email = view->emailField()->lineEdit();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(email));
        auto* page = view->findChild<QScrollArea*>();
        QVERIFY(page);
        const auto shown = [&] {
            return page->viewport()->rect().contains(QRect(email->mapTo(page->viewport(), QPoint(0, 0)), email->size()));
        };
        QVERIFY2(!shown(), "the e-mail field must open out of view");
        QCOMPARE(page->verticalScrollBar()->value(), 0);

        typeInto(low.gate.windowHandle(), QStringLiteral("admin@quillmoor.example"));
        test::step(0);
        QCOMPARE(email->text(), QStringLiteral("admin@quillmoor.example"));
        QVERIFY(shown());
        test::saveScreenshot(&low.gate, QStringLiteral("keys-in-view-sign-in-typed-") + QString(QTest::currentDataTag()).remove(u' '));
    }

    // The page's edge runs through the room the forecast picker keeps around its capsule for the pill's
    // shadow ("cut" points of it out of view): with the capsule and its ring whole, Right picks at once
    // and the page stays; with the capsule cut, Right only brings it into view.
    void theForecastPickerIsJudgedByItsCapsule_data() {
        QTest::addColumn<bool>("top");
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("acts");
        const int room = dashboard::GranularityPicker::kPillRoom;
        QTest::newRow("top edge in the shadow room") << true << room / 2 << true;
        QTest::newRow("bottom edge at the capsule") << false << room << true;
        QTest::newRow("top edge across the capsule") << true << room + 4 << false;
        QTest::newRow("bottom edge across the capsule") << false << room + 4 << false;
    }

    void theForecastPickerIsJudgedByItsCapsule() {
        QFETCH(bool, top);
        QFETCH(int, cut);
        QFETCH(bool, acts);
        const QString name = QStringLiteral("forecast picker");
        std::unique_ptr<Screen> s = makeScreen(name);
        QVERIFY(opened(*s, name));
        auto* picker = static_cast<dashboard::GranularityPicker*>(s->control());
        QScrollBar* bar = s->page()->verticalScrollBar();
        test::giveTabFocus(picker);
        test::step(0);
        QCOMPARE(picker->selected(), ForecastGranularity::month);
        // The top edge by scrolling; the bottom one by the window's height (the picker stands high on
        // the page).
        const int at = picker->mapTo(s->page()->widget(), QPoint(0, 0)).y();
        if (top) {
            bar->setValue(at + cut);
        } else {
            bar->setValue(0);
            QWidget* window = s->window();
            window->resize(window->width(), window->height() + at + picker->height() - cut - s->page()->viewport()->height());
        }
        test::step(0);
        QCOMPARE(picker->mapTo(s->page()->viewport(), QPoint(0, 0)).y(),
                 top ? -cut : s->page()->viewport()->height() - picker->height() + cut);
        const int scrolled = bar->value();
        QVERIFY(!wholeInView(*s, picker));

        QTest::keyClick(s->window()->windowHandle(), Qt::Key_Right);
        test::step(0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picker));
        QVERIFY(!test::drawnRing(picker).rect.isEmpty());
        if (acts) {
            QCOMPARE(picker->selected(), ForecastGranularity::year);
            QCOMPARE(bar->value(), scrolled);
        } else {
            QCOMPARE(picker->selected(), ForecastGranularity::month);
            QVERIFY(bar->value() != scrolled);
            QVERIFY(wholeInView(*s, picker));
        }
    }

    // A search whose list cannot move (one match, or none): Up, Down and the page keys in its field
    // move nothing, neither its rows nor the users list beside it; the focus stays in the field.
    void aSearchFieldsKeysMoveNoOtherList_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("oneMatch");
        QTest::addColumn<int>("key");
        QTest::newRow("Orders, one match, Down") << QStringLiteral("Orders") << true << int(Qt::Key_Down);
        QTest::newRow("Orders, no match, Page Down") << QStringLiteral("Orders") << false << int(Qt::Key_PageDown);
        QTest::newRow("Print on Demand, no match, Down") << QStringLiteral("Print on Demand") << false << int(Qt::Key_Down);
        QTest::newRow("Items, no match, Page Down") << QStringLiteral("Items") << false << int(Qt::Key_PageDown);
    }

    void aSearchFieldsKeysMoveNoOtherList() {
        QFETCH(QString, screen);
        QFETCH(bool, oneMatch);
        QFETCH(int, key);
        MainWindow w;
        QVERIFY(w.showList(screen));
        QLineEdit* field = w.searchField(w.tool);
        QScrollBar* users = w.root->sidebar()->list()->verticalScrollBar();
        QVERIFY2(users->maximum() > 0, "the users list must scroll");
        test::giveTabFocus(field);
        const QString search = oneMatch ? w.services.orderVm->orders().first()->orderID() : QStringLiteral("no such thing at all");
        QTest::keyClicks(field, search);
        test::step(0);
        QCOMPARE(field->text(), search);
        ui::PaintedList* rows = w.rows(w.tool);
        if (oneMatch) {
            QVERIFY(rows);
            QCOMPARE(rows->model()->rowCount(), 1);
        }
        QVERIFY(!rows || rows->verticalScrollBar()->maximum() == 0);
        const int usersAt = users->value();

        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(w.root->windowHandle(), Qt::Key(key));
            test::step(0);
        }
        QCOMPARE(users->value(), usersAt);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        QCOMPARE(field->text(), search);
        if (rows)
            QCOMPARE(rows->verticalScrollBar()->value(), 0);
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

    // A row of a tool's list opens its record's sheet; a keyboard close (Escape, Return on the sheet's
    // close button) gives the focus back to that row, current and ringed, also when a click opened
    // the sheet (a click leaves the focus where it was, often nowhere, which is where Qt would put it
    // back). The next Tab then goes where it goes after a sheet the keyboard opened and closed. A close
    // with the pointer leaves the focus where it was.
    void aKeyboardCloseOfASheetGivesTheFocusBackToItsRow_data() {
        // What closes the sheet: Escape, Return on its close button; 0: a click on it.
        screenKeyRows("tool", {"Orders", "Print on Demand", "Items"},
                      {{"Escape", Qt::Key_Escape}, {"Return on Close", Qt::Key_Return}, {"click on Close", 0}});
    }

    void aKeyboardCloseOfASheetGivesTheFocusBackToItsRow() {
        QFETCH(QString, tool);
        QFETCH(int, key);
        test::ScreenServices services;
        std::unique_ptr<ui::ListScreen> made;
        if (tool == QLatin1String("Orders"))
            made = std::make_unique<orders::OrderListView>(*services.orderVm, &services.images);
        else if (tool == QLatin1String("Print on Demand"))
            made = std::make_unique<printondemand::PrintondemandOrderListView>(&services.pod);
        else
            made = std::make_unique<catalogue::ItemsListView>(services.itemVm, &services.images);
        ui::ListScreen* screen = made.get();
        screen->resize(900, 800);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        ui::PaintedList* list = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (ui::PaintedList* l : screen->findChildren<ui::PaintedList*>())
                    if (l->isVisible() && l->model()->rowCount() > 2)
                        list = l;
                return list && screen->content() == ui::ListContent::list && !screen->isRefreshing();
            },
            10000));
        test::step(0);
        // The second row that can be opened: a focus that merely came to the list would ring the first.
        QList<int> stops;
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            const Qt::ItemFlags flags = list->model()->flags(list->model()->index(r, 0));
            if ((flags & Qt::ItemIsEnabled) && (flags & Qt::ItemIsSelectable))
                stops.append(r);
        }
        QVERIFY(stops.size() >= 2);
        const int row = stops.at(1);
        const QString record = list->model()->index(row, 0).data().toString();

        QVERIFY(QApplication::focusWidget() != list);
        // Opens the row by a click, or by Return on it, and closes its sheet as the row says.
        auto openAndClose = [&](bool byKey) {
            if (byKey) {
                QCOMPARE(list->currentIndex().row(), row);
                QTest::keyClick(list, Qt::Key_Return);
            } else {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
            }
            QWidget* sheet = ui::blockingSheet(screen);
            QVERIFY(sheet);
            QVERIFY(QTest::qWaitForWindowActive(sheet));
            QAbstractButton* closer = nullptr;
            if (auto* orders = qobject_cast<orders::OrderDetailSheet*>(sheet))
                closer = orders->detailView()->closeButton();
            else if (auto* pod = qobject_cast<printondemand::PrintondemandOrderDetailView*>(sheet))
                closer = pod->closeButton();
            else if (auto* item = qobject_cast<catalogue::ItemDetailView*>(sheet))
                closer = item->closeButton();
            QVERIFY2(closer, qPrintable(test::describe(sheet)));
            if (key == Qt::Key_Escape) {
                QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet, Qt::Key_Escape);
            } else if (key) {
                test::giveTabFocus(closer);
                QTest::keyClick(closer, Qt::Key(key));
            } else {
                QTest::mouseClick(closer, Qt::LeftButton);
            }
            QTRY_VERIFY(!ui::blockingSheet(screen));
            // The window under the sheet becomes active again (the window manager's doing, whenever
            // it comes): the focus comes back with it.
            test::step(0);
            screen->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(screen));
            test::step(0);
        };

        openAndClose(false);
        if (QTest::currentTestFailed())
            return;
        if (!key) {
            QVERIFY(QApplication::focusWidget() != list);
            QVERIFY(test::drawnRing(list).rect.isEmpty());
            return;
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QCOMPARE(list->currentIndex().row(), row);
        const test::DrawnRing ring = test::drawnRing(list);
        QVERIFY2(!ring.rect.isEmpty(), "the row shows no ring");
        QCOMPARE(ring.part, record);
        QVERIFY2(test::stopFault(list).isEmpty(), qPrintable(test::stopFault(list)));
        test::saveScreenshot(screen, QStringLiteral("keys-in-view-sheet-focus-back-") + QTest::currentDataTag());
        QTest::keyClick(list, Qt::Key_Tab);
        QWidget* afterClickOpened = QApplication::focusWidget();
        QVERIFY(afterClickOpened && afterClickOpened != list);

        // The same row opened and closed by the keyboard: the next Tab goes to the same control.
        QTest::keyClick(afterClickOpened, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        openAndClose(true);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QCOMPARE(list->currentIndex().row(), row);
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), afterClickOpened);
    }

    // The wheel slid the ringed user partly under the users' pinned section header: the next key on
    // the list only brings the user whole below the header, ring and all (a Return would open a user
    // whose name cannot be read); the key after that acts.
    void aRowUnderThePinnedHeaderIsOutOfView_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Down") << int(Qt::Key_Down);
    }

    void aRowUnderThePinnedHeaderIsOutOfView() {
        QFETCH(int, key);
        QJsonArray users;
        for (int i = 0; i < 60; ++i) {
            const QString name = QChar(char16_t(u'A' + i % 26)) + QStringLiteral("user %1").arg(i);
            users.append(QJsonObject{{"ID", i + 1},
                                     {"Name", name},
                                     {"RoleType", "user"},
                                     {"email", QStringLiteral("u%1@mail.example").arg(i + 1)},
                                     {"phone", "+1 555 0100"},
                                     {"isactive", 1},
                                     {"isrestricted", 0}});
        }
        MainWindow w(users);
        QVERIFY(w.show(QSize(900, 700)));
        UserListRootView* root = w.root.get();
        users::UserSectionList* list = root->sidebar()->list();
        test::giveTabFocus(list);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        const QPersistentModelIndex ringed = list->currentIndex();
        QVERIFY(ringed.isValid());
        const int header = int(users::kSectionHeaderHeight);
        // As the wheel does: the row's top slides 10 pixels under the header.
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(bar->value() + list->visualRect(ringed).top() - (header - 10));
        QCOMPARE(list->visualRect(ringed).top(), header - 10);
        test::step(0);

        QTest::keyClick(list, Qt::Key(key));
        test::step(0);
        QVERIFY(!root->selectedUser());
        QCOMPARE(list->currentIndex(), QModelIndex(ringed));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QVERIFY2(list->visualRect(ringed).top() >= header, qPrintable(QString::number(list->visualRect(ringed).top())));
        const test::DrawnRing ring = test::drawnRing(list);
        QVERIFY(!ring.rect.isEmpty());
        QCOMPARE(ring.part, ringed.data().toString());
        test::saveScreenshot(root, QStringLiteral("keys-in-view-row-below-header-") + QTest::currentDataTag());

        // Seen now: the same key acts.
        QTest::keyClick(list, Qt::Key(key));
        if (key == Qt::Key_Down) {
            QVERIFY(list->currentIndex() != QModelIndex(ringed));
        } else {
            QTRY_VERIFY(root->selectedUser());
            QCOMPARE(root->selectedUser()->name, ringed.data().toString());
        }
    }

    // A users list no higher than its pinned header shows no user: no key acts on it however often it
    // is pressed (Return and Space open nobody, Down moves no ring unseen).
    void aListLowerThanItsPinnedHeaderShowsNoRow_data() { aRowUnderThePinnedHeaderIsOutOfView_data(); }

    void aListLowerThanItsPinnedHeaderShowsNoRow() {
        QFETCH(int, key);
        MainWindow w;
        QVERIFY(w.show(QSize(900, 700)));
        users::UserSectionList* list = w.root->sidebar()->list();
        test::giveTabFocus(list);
        test::step(0);
        const QPersistentModelIndex ringed = list->currentIndex();
        QVERIFY(ringed.isValid());
        list->setGeometry(QRect(list->pos(), QSize(list->width(), int(users::kSectionHeaderHeight) - 8)));
        test::step(0);
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(list, Qt::Key(key));
            test::step(0);
        }
        QVERIFY(!w.root->selectedUser());
        QCOMPARE(list->currentIndex(), QModelIndex(ringed));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
    }

    // A window lower than the sidebar (531 × 322 points signed in: a 1600 × 1000 screen at 3×): the
    // users list keeps room for its pinned header over a whole user, and the window scrolls. Tab from
    // the last chip reaches the list with its ring on a user in view, and Return opens that user.
    void inALowWindowTheUsersListShowsTheUserItActsOn() {
        LowWindow low;
        QVERIFY(low.signIn());
        QWidget& gate = low.gate;
        UserListRootView* window = low.window;
        users::UserSectionList* list = window->sidebar()->list();
        const int room = int(users::kSectionHeaderHeight) +
                         int(std::ceil(users::rowMetrics(false).cardHeight() + 2 * users::kRowInsetV));
        QVERIFY2(list->viewport()->height() >= room,
                 qPrintable(QStringLiteral("the list is %1 high, a user needs %2").arg(list->viewport()->height()).arg(room)));

        test::giveTabFocus(window->sidebar()->restrictedChip());
        QTest::keyClick(gate.windowHandle(), Qt::Key_Tab);
        test::step(0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        const QPersistentModelIndex ringed = list->currentIndex();
        QVERIFY(ringed.isValid());
        const test::DrawnRing ring = test::drawnRing(list);
        QVERIFY2(!ring.rect.isEmpty(), "the list shows no ring");
        QCOMPARE(ring.part, ringed.data().toString());
        // The ringed user shows whole in the window, below the pinned header.
        QVERIFY(list->visualRect(ringed).top() >= int(users::kSectionHeaderHeight));
        QVERIFY(list->visualRect(ringed).bottom() < list->viewport()->height());
        QVERIFY(gate.rect().contains(QRect(list->viewport()->mapTo(&gate, list->visualRect(ringed).topLeft()),
                                           list->visualRect(ringed).size())));
        QVERIFY2(test::stopFault(list).isEmpty(), qPrintable(test::stopFault(list)));
        test::saveScreenshot(&gate, QStringLiteral("keys-in-view-low-window-users-ringed"));

        QTest::keyClick(gate.windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(window->selectedUser());
        QCOMPARE(window->selectedUser()->name, ringed.data().toString());

        // A search that finds nobody: the empty state keeps its whole height, "Clear filters" in it.
        window->viewModel().setSearchText(QStringLiteral("nobody by this name"));
        test::step(0);
        QWidget* empty = window->sidebar()->emptyState();
        QAbstractButton* clear = window->sidebar()->clearFiltersButton();
        QVERIFY(empty->isVisible() && clear->isVisible());
        QVERIFY2(empty->height() >= empty->minimumSizeHint().height(),
                 qPrintable(QStringLiteral("%1 high of %2").arg(empty->height()).arg(empty->minimumSizeHint().height())));
        QVERIFY(empty->rect().contains(QRect(clear->mapTo(empty, QPoint(0, 0)), clear->size())));
    }

    // In the low window the Items screen's search field lies cut at the window's right edge, its caret
    // in view (the user scrolled the window back after the focus came there): the first key types and
    // brings the whole field into view (the window scrolls).
    void inALowWindowAFieldCutAtAnEdgeIsBroughtWholeIntoView() {
        LowWindow low;
        QVERIFY(low.signIn());
        low.window->setToolScreen(AdminTool::items, [&](UserListRootView&, QWidget* parent) -> QWidget* {
            return new catalogue::ItemsListView(low.services.itemVm, &low.services.images, parent);
        });
        low.window->showTool(AdminTool::items);
        auto* items = low.window->findChild<catalogue::ItemsListView*>();
        QVERIFY(items);
        QVERIFY(QTest::qWaitFor([&] { return items->content() == ui::ListContent::list && !items->isRefreshing(); }, 10000));
        QLineEdit* field = items->searchField();
        QScrollArea* page = low.page();
        QVERIFY(page);
        test::giveTabFocus(field);
        test::step(0);
        // The window followed the focus; the user scrolls it back to its start with the wheel.
        const QPointF at(10, 10);
        QWheelEvent wheel(at, page->viewport()->mapToGlobal(at), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(page->viewport(), &wheel);
        page->horizontalScrollBar()->setValue(0);
        page->verticalScrollBar()->setValue(0);
        test::step(0);
        const auto shown = [&] {
            return QRect(QPoint(0, 0), page->viewport()->size())
                .contains(QRect(field->mapTo(page->viewport(), QPoint(0, 0)), field->size()));
        };
        const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QRect caret(field->mapTo(page->viewport(), cursor.topLeft()), cursor.size());
        QVERIFY2(!shown() && QRect(QPoint(0, 0), page->viewport()->size()).contains(caret), "the field must be cut, its caret in view");

        QTest::keyClick(low.gate.windowHandle(), Qt::Key_W);
        test::step(0);
        QCOMPARE(field->text(), QStringLiteral("w"));
        QVERIFY(shown());
        test::saveScreenshot(&low.gate, QStringLiteral("keys-in-view-low-window-items-search"));
        QTest::keyClick(low.gate.windowHandle(), Qt::Key_W);
        QCOMPARE(field->text(), QStringLiteral("ww"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    }

    // On every list screen the search field takes no Up, Down, Page Up or Page Down: they scroll the
    // rows beside it by a line or a page, as the keys that no control takes scroll a page, on and on.
    // The focus stays in the field, no row becomes current, and the window's other list stays.
    void aSearchFieldsUpDownAndPageKeysScrollItsList_data() {
        screenKeyRows("screen", kListScreens,
                      {{"Down", Qt::Key_Down}, {"Up", Qt::Key_Up}, {"Page Down", Qt::Key_PageDown}, {"Page Up", Qt::Key_PageUp}});
    }

    void aSearchFieldsUpDownAndPageKeysScrollItsList() {
        QFETCH(QString, screen);
        QFETCH(int, key);
        MainWindow w;
        QVERIFY(w.showList(screen));
        ui::ListScreen* tool = w.tool;
        ui::PaintedList* list = w.rows(tool);
        QLineEdit* field = w.searchField(tool);
        QVERIFY(list && field);
        ui::PaintedList* other = tool ? w.root->sidebar()->list() : nullptr;
        QScrollBar* bar = list->verticalScrollBar();
        QVERIFY2(bar->maximum() > 2 * bar->pageStep(), "the rows must scroll");

        test::giveTabFocus(field);
        const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
        const int step = key == Qt::Key_Up || key == Qt::Key_Down ? bar->singleStep() : bar->pageStep();
        bar->setValue(up ? bar->maximum() : bar->minimum());
        test::step(0);
        const QModelIndex current = list->currentIndex();
        const int otherAt = other ? other->verticalScrollBar()->value() : 0;
        for (int i = 1; i <= 2; ++i) {
            const int before = bar->value();
            QTest::keyClick(w.root->windowHandle(), Qt::Key(key));
            test::step(0);
            QCOMPARE(bar->value(), up ? std::max(bar->minimum(), before - step) : std::min(bar->maximum(), before + step));
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        QCOMPARE(field->text(), QString());
        QCOMPARE(list->currentIndex(), current);
        if (other)
            QCOMPARE(other->verticalScrollBar()->value(), otherAt);
    }

    // The search field's clear button, pressed by Space or Return once Tab has reached it, or clicked,
    // empties the field and leaves the focus in it (after the keyboard with the field's ring): the
    // next letter typed lands there. Qt handed the focus of the button, hidden with the text, on to
    // the next control (the users' "Artists" chip), which took the typing.
    void theClearButtonLeavesTheFocusInTheSearchField_data() {
        screenKeyRows("screen", kListScreens, {{"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}, {"click", 0}});
    }

    void theClearButtonLeavesTheFocusInTheSearchField() {
        QFETCH(QString, screen);
        QFETCH(int, key);
        MainWindow w;
        QVERIFY(w.showList(screen));
        ui::ListScreen* tool = w.tool;
        QLineEdit* field = w.searchField(tool);
        QAbstractButton* clear = w.clearButton(tool);
        test::giveTabFocus(field);
        QTest::keyClick(w.root->windowHandle(), Qt::Key_A);
        QCOMPARE(field->text(), QStringLiteral("a"));
        QVERIFY(clear->isVisible());

        if (key) {
            test::giveTabFocus(clear);
            QTest::keyClick(w.root->windowHandle(), Qt::Key(key));
        } else {
            field->clearFocus();
            QTest::mouseClick(clear, Qt::LeftButton);
        }
        test::step(0);
        QCOMPARE(field->text(), QString());
        QVERIFY(!clear->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        QCOMPARE(test::drawnRing(field).rect.isEmpty(), key == 0);
        test::saveScreenshot(w.root.get(), QStringLiteral("keys-in-view-search-cleared-") +
                                               QString(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));

        QTest::keyClick(w.root->windowHandle(), Qt::Key_B);
        QCOMPARE(field->text(), QStringLiteral("b"));
        if (!tool)
            QCOMPARE(w.root->viewModel().searchText(), QStringLiteral("b"));
    }
};

QUILLMOOR_TEST_MAIN(TestKeysInView)
}  // namespace tst_keysinview

#include "tst_keysinview.moc"
