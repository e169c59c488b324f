// The main window against the sample service: the split view's widths, detail routing from the
// sidebar's rows and tool tiles, the identity rules of the user detail (same id keeps the screen and
// its view model, another id builds new ones), the refetch asked for by the detail screen (one
// request at a time, none lost), tool screens from their factories, and log-out through its confirmation.
#include "AnimationTime.h"
#include "FocusWalk.h"
#include "MainWindow.h"
#include "OffscreenScreen.h"
#include "SampleLongValues.h"
#include "SampleServiceFixture.h"
#include "ScreenServices.h"
#include "SignedInWindow.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "api/UserAPIService.h"
#include "catalogue/ItemsListView.h"
#include "dashboard/SalesDashboardView.h"
#include "orders/OrderListView.h"
#include "platform/ReachabilitySource.h"
#include "platform/SettingsStore.h"
#include "shell/AppWindow.h"
#include "shell/LoginView.h"
#include "shell/NetworkMonitor.h"
#include "shell/RootView.h"
#include "shell/ShellServices.h"
#include "ui/Animations.h"
#include "ui/PaintedList.h"
#include "ui/ProCard.h"
#include "ui/BackButton.h"
#include "ui/KeyboardFocus.h"
#include "ui/ListScreen.h"
#include "ui/DarkTheme.h"
#include "ui/RemoteImage.h"
#include "users/ToolGridChip.h"
#include "printondemand/PodOrderList.h"
#include "printondemand/PrintOnDemandAddOrderView.h"
#include "printondemand/PrintondemandOrderListView.h"
#include "shell/SplitDetailPlaceholder.h"
#include "ui/Switch.h"
#include "users/ProToggleRow.h"
#include "users/UserDetailView.h"
#include "users/UserListFilterChip.h"
#include "users/UserListModel.h"
#include "shell/UserListRootView.h"
#include "users/UserListView.h"
#include "users/UserSectionList.h"
#include "viewmodels/UserDetailViewModel.h"
#include "viewmodels/SalesDashboardViewModel.h"
#include "viewmodels/UserListViewModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>
#include <optional>

namespace tst_mainwindow {

using namespace quillmoor;

namespace {

const QString kUsers = QStringLiteral("/api/user");

QJsonObject wireUser(int id, const QString& name, const QString& role) {
    return QJsonObject{{"ID", id},
                       {"Name", name},
                       {"RoleType", role},
                       {"email", QStringLiteral("u%1@mail.example").arg(id)},
                       {"phone", "+1 555 0100"},
                       {"isactive", 1},
                       {"isrestricted", 0}};
}

const auto kThreeUsers = [](sample::Data& d) {
    d.users = QJsonArray{wireUser(1, "Ada", "artist"), wireUser(2, "Ben", "user"), wireUser(3, "Cleo", "admin")};
};

struct Window {
    test::SampleServiceFixture fx;
    ServiceConfig config = fx.config();
    SessionManager session{config};
    MemorySettingsStore settings;
    ui::RemoteImageLoader images;
    std::unique_ptr<UserListRootView> root;

    ServiceConfig previousShared = ServiceConfig::shared();

    // `toolScreens`: keep the window's own tool screens instead of the placeholder. Their view models
    // read the process-wide configuration, which points at this service while the window lives.
    explicit Window(std::function<void(sample::Data&)> prepare = kThreeUsers, bool toolScreens = false) {
        if (prepare)
            fx->withData(prepare);
        if (toolScreens)
            ServiceConfig::setShared(config);
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
        root = test::mainWindow(session, config, settings, &images);
        // These tests are about routing: the tools show the placeholder unless a test gives one a screen.
        for (AdminTool tool : {AdminTool::orders, AdminTool::printOnDemand, AdminTool::sales, AdminTool::items}) {
            if (!toolScreens)
                root->setToolScreen(tool, {});
        }
        root->resize(1000, 760);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    }
    ~Window() {
        root.reset();
        ServiceConfig::setShared(previousShared);
    }
    UserListView& sidebar() { return *root->sidebar(); }
    UserListViewModel& vm() { return root->viewModel(); }
    bool waitIdle() {
        return QTest::qWaitFor([&] { return !vm().isLoading() && !sidebar().isRefreshing(); }, 10000);
    }
    bool waitLoaded() {
        return QTest::qWaitFor([&] { return !vm().users().isEmpty(); }, 10000) && waitIdle();
    }
    int userRequests() {
        int n = 0;
        for (const auto& r : fx->requests())
            n += r.path == kUsers ? 1 : 0;
        return n;
    }
    int firstUserRow() {
        auto* model = sidebar().model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->kind(r) == users::UserListModel::Kind::User)
                return r;
        }
        return -1;
    }
    int rowOf(const QString& name) {
        auto* model = sidebar().model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->kind(r) == users::UserListModel::Kind::User && model->user(r)->name == name)
                return r;
        }
        return -1;
    }
    void clickUser(const QString& name) {
        const int row = rowOf(name);
        QVERIFY(row > 0);
        auto* list = sidebar().list();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void clickTool(const QString& label) {
        for (auto* tile : sidebar().toolTiles()) {
            if (tile->label() == label) {
                QTest::mouseClick(tile, Qt::LeftButton);
                return;
            }
        }
        QFAIL("no such tile");
    }
    UserDetailView* detail() { return qobject_cast<UserDetailView*>(root->detailScreen()); }
    // The service renames Ben to Benedict; the sidebar fetches the list again and shows the new name.
    bool renameBenAndRefetch() {
        fx->withData([](sample::Data& d) {
            QJsonObject ben = d.users.at(1).toObject();
            ben.insert("Name", "Benedict");
            d.users.replace(1, ben);
        });
        sidebar().refresh();
        return QTest::qWaitFor([&] { return rowOf(QStringLiteral("Benedict")) > 0; }, 10000);
    }
};

// The program's window on a 1024 × 600 screen at 2× (512 × 300 points), signed in on the sample
// service with every tool's screen: the main window inside it scrolls both ways.
struct SmallWindow : test::SignedInWindow {
    ServiceConfig previousShared = ServiceConfig::shared();

    SmallWindow() {
        // The Sales page reads the process-wide configuration.
        ServiceConfig::setShared(services.fx.config());
        tools = [this](UserListRootView& made) {
            made.setToolScreen(AdminTool::orders, [this](UserListRootView&, QWidget* p) -> QWidget* {
                return new orders::OrderListView(*services.orderVm, &services.images, p);
            });
            made.setToolScreen(AdminTool::printOnDemand, [this](UserListRootView& window, QWidget* p) -> QWidget* {
                auto* screen = new printondemand::PrintondemandOrderListView(&services.pod, p);
                screen->setDismissAction([&window] { window.setSelectedUser(std::nullopt); });
                return screen;
            });
            made.setToolScreen(AdminTool::items, [this](UserListRootView&, QWidget* p) -> QWidget* {
                return new catalogue::ItemsListView(services.itemVm, &services.images, p);
            });
        };
    }
    ~SmallWindow() { ServiceConfig::setShared(previousShared); }

    bool signIn() { return SignedInWindow::signIn(QSize(512, 300)); }
    // A tool's screen once its rows have loaded.
    ui::ListScreen* loadedTool() const {
        auto* tool = qobject_cast<ui::ListScreen*>(window->detailScreen());
        const bool loaded = tool && QTest::qWaitFor([&] { return !tool->isRefreshing() && tool->content() != ui::ListContent::loading; }, 10000);
        test::step(0);
        return loaded ? tool : nullptr;
    }
    // Presses `key` on `control` as the user does after Tab has brought it into view, the window
    // scrolled as far right and down as it goes with the control still in view.
    void pressOn(QWidget* control, Qt::Key key) {
        test::giveTabFocus(control);
        test::step(0);
        const QPoint at = control->mapTo(page()->widget(), QPoint(0, 0));
        page()->horizontalScrollBar()->setValue(at.x());
        page()->verticalScrollBar()->setValue(at.y());
        test::step(0);
        QTest::keyClick(control, key);
    }
};

// Where the user cannot see the focus `focus`: its ring (or, with none, the widget) cut by the viewport
// of a scroll area around it or by the window, or lying under what covers a list's top. Empty where
// it shows whole.
QString outOfSight(QWidget* focus) {
    QWidget* window = focus->window();
    const test::DrawnRing ring = test::drawnRing(focus);
    const QRect seen = ring.rect.isEmpty() ? QRect(focus->mapTo(window, QPoint(0, 0)), focus->size()) : ring.rect;
    const auto where = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!window->rect().contains(seen))
        return QStringLiteral("%1 at %2 beyond the window's %3").arg(test::describe(focus), where(seen), where(window->rect()));
    for (QWidget* w = focus; w && w != window; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area)
            continue;
        QRect port(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
        if (auto* view = qobject_cast<QAbstractItemView*>(area))
            port.setTop(port.top() + ui::coveredTop(view));
        if (!port.contains(seen))
            return QStringLiteral("%1 at %2 beyond the view of %3 at %4")
                .arg(test::describe(focus), where(seen), QString::fromLatin1(area->metaObject()->className()), where(port));
    }
    return {};
}

void clickButton(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == text)
            b->click();
    }
}

// Accounts of every kind: an artist, a blocked customer, an administrator, an artist with the longest
// texts the service sends (its --long-values: a 1,000-letter name, bio and style, a 93-character
// e-mail address) and a blocked, restricted artist.
const auto kEveryKindOfAccount = [](sample::Data& d) {
    QJsonObject blocked = wireUser(2, "Ben", "user");
    blocked.insert("isactive", 0);
    QJsonObject restricted = wireUser(5, "Dora", "artist");
    restricted.insert("isactive", 0);
    restricted.insert("isrestricted", 1);
    d.users = sample::withLongUserValues(QJsonArray{wireUser(1, "Ada", "artist"), blocked, wireUser(3, "Cleo", "admin"),
                                                    wireUser(4, "Eve", "artist"), restricted});
};

// The program's window on a screen of `points` at `dpr`, as large as the screen lets it be, signed in
// against the sample service: the main window held by the gate's scroll area, as the program holds it.
struct ScreenSizedWindow {
    test::SampleServiceFixture fx;
    ServiceConfig config = fx.config();
    SessionManager session{config};
    MemorySettingsStore settings;
    FakeReachabilitySource reachability;
    NetworkMonitor network{reachability};
    test::QuietServices services;
    std::unique_ptr<RootView> gate;

    ScreenSizedWindow(const QSize& points, double dpr, const std::function<void(sample::Data&)>& prepare) {
        fx->withData(prepare);
        test::setOffscreenScreen(points, dpr);
        gate = std::make_unique<RootView>(session, network, services);
        gate->setConfigureWindow([](bool) {});
        gate->setMainWindowFactory([this](SessionManager& s, QWidget* parent) -> QWidget* {
            auto* vm = new UserListViewModel(UserAPIService(config), s, settings);
            return new UserListRootView(
                s, vm, [this](const User& u, QObject* owner) { return new UserDetailViewModel(u, config, nullptr, owner); },
                nullptr, parent);
        });
        gate->resize(points);
        gate->show();
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
    }
    ~ScreenSizedWindow() {
        gate.reset();
        test::setOffscreenScreen(QSize(800, 800), 1.0);
    }
    UserListRootView* main() const { return qobject_cast<UserListRootView*>(gate->currentScreen()); }
};

// Brings `w` whole into the view of every scroll area around it in `window`, innermost first, as far
// as what scrolls each area lets it: up and down the wheel (its bar shown or not), sideways a scroll
// bar that shows (the wheel turns no page sideways). `across`: sideways only (a card taller than its
// view). Each area where it cannot, as "area: what lies where".
QStringList scrollToReach(const QWidget* w, const QWidget* window, bool across) {
    // The bar's value in [first, last] that shows lo..hi in a view of `room`, if there is one.
    const auto position = [](int lo, int hi, int first, int last, int room) -> std::optional<int> {
        const int least = std::max(first, hi - room);
        return least <= std::min(last, lo) ? std::optional<int>(least) : std::nullopt;
    };
    QStringList found;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p);
        if (!area || !area->viewport()->isAncestorOf(w))
            continue;
        QScrollBar* h = area->horizontalScrollBar();
        QScrollBar* v = area->verticalScrollBar();
        // Where `w` lies in the area's content, whatever its scrolling.
        const QRect at = QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()).translated(h->value(), v->value());
        const QSize room = area->viewport()->size();
        const bool sideways = h->isVisibleTo(window);
        const std::optional<int> x = position(at.left(), at.left() + at.width(), sideways ? h->minimum() : h->value(),
                                              sideways ? h->maximum() : h->value(), room.width());
        const std::optional<int> y = across ? std::optional<int>(v->value())
                                            : position(at.top(), at.top() + at.height(), v->minimum(), v->maximum(), room.height());
        if (x && y) {
            h->setValue(*x);
            v->setValue(*y);
            continue;
        }
        found << QStringLiteral("%1: %2 at %3..%4 of %5 (sideways bar %6, to %7)")
                     .arg(QString::fromLatin1(area->metaObject()->className()), test::describe(w))
                     .arg(at.left())
                     .arg(at.left() + at.width())
                     .arg(room.width())
                     .arg(sideways ? QStringLiteral("shown") : QStringLiteral("hidden"))
                     .arg(h->maximum());
    }
    return found;
}

// Whether the whole of `w` shows in `window`: inside every widget around it.
bool showsWhole(const QWidget* w, const QWidget* window) {
    const QRect whole(w->mapTo(window, QPoint(0, 0)), w->size());
    QRect shown = whole;
    for (const QWidget* holder = w->parentWidget(); holder && holder != window; holder = holder->parentWidget())
        shown &= QRect(holder->mapTo(window, QPoint(0, 0)), holder->size());
    return (shown & window->rect()) == whole;
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    // On a 1024 × 600 screen at 2×, where the main window scrolls both ways, a focus the program hands
    // over comes into view whole with its ring, in every scroll area up to the window, as Tab's does,
    // also while what came with it is laid out: a tool opened by key gives its first control the focus
    // (the Sales page's forecast picker), the user's detail closed by key gives it back to the user's row,
    // a list's "Clear filters" gives it to the search field above, and a new print order saved by key
    // leaves it on its row, first in the list, under the chips. The window was scrolled as far as it
    // goes with the pressed control in view.
    void aFocusHandedOverComesIntoView_data() {
        QTest::addColumn<QString>("action");
        for (const char* action : {"Sales opened by key", "Orders opened by key", "Print on Demand opened by key",
                                   "Items opened by key", "user closed by key",
                                   "Users, Clear filters", "Orders, Clear filters", "Print on Demand, Clear filters",
                                   "Print on Demand, order saved by key"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }
    void aFocusHandedOverComesIntoView() {
        QFETCH(QString, action);
        test::setOffscreenScreen(QSize(512, 300), 2.0);
        const auto restore = qScopeGuard([] { test::setOffscreenScreen(QSize(800, 800), 1.0); });
        SmallWindow w;
        QVERIFY(w.signIn());
        UserListView* sidebar = w.window->sidebar();
        const auto tile = [&](AdminTool tool) -> QWidget* { return sidebar->toolTile(tool); };
        QWidget* expected = nullptr;
        const QString tool = action.section(u',', 0, 0).section(QStringLiteral(" opened"), 0, 0).section(QStringLiteral(" closed"), 0, 0);
        const AdminTool which = tool == QLatin1String("Sales")    ? AdminTool::sales
                                : tool == QLatin1String("Orders") ? AdminTool::orders
                                : tool == QLatin1String("Items")  ? AdminTool::items
                                                                  : AdminTool::printOnDemand;
        if (action.endsWith(QLatin1String("opened by key"))) {
            w.pressOn(tile(which), Qt::Key_Return);
            QVERIFY(w.window->detailScreen());
            expected = ui::firstTabStop(w.window->detailScreen());
        } else if (action == QLatin1String("user closed by key")) {
            users::UserSectionList* list = sidebar->list();
            test::giveTabFocus(list);
            // The last user: the list scrolls to it.
            QTest::keyClick(list, Qt::Key_End);
            QTest::keyClick(list, Qt::Key_Return);
            QTRY_VERIFY(qobject_cast<UserDetailView*>(w.window->detailScreen()));
            w.pressOn(qobject_cast<UserDetailView*>(w.window->detailScreen())->closeButton(), Qt::Key_Return);
            expected = list;
        } else if (action.endsWith(QLatin1String("order saved by key"))) {
            w.pressOn(tile(which), Qt::Key_Return);
            auto* pod = qobject_cast<printondemand::PrintondemandOrderListView*>(w.loadedTool());
            QVERIFY(pod);
            w.pressOn(pod->addOrderButton(), Qt::Key_Return);
            QPointer<printondemand::PrintOnDemandAddOrderView> sheet = pod->addOrderSheet();
            QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
            QTemporaryDir dir;
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            const QString path = dir.filePath(QStringLiteral("new-order.png"));
            QVERIFY(picture.save(path, "PNG"));
            QVERIFY(sheet->importImageFile(path));
            QTRY_VERIFY(sheet->selectedImageData().has_value());
            const auto type = [](printondemand::AddField* field, const QString& text) {
                test::giveTabFocus(field->field());
                QTest::keyClicks(field->field(), text);
            };
            type(sheet->orderIDField(), QStringLiteral("POD-9901"));
            type(sheet->userNameField(), QStringLiteral("Ana Ruiz"));
            type(sheet->emailField(), QStringLiteral("ana@example.com"));
            type(sheet->priceField(), QStringLiteral("20"));
            type(sheet->shippingField(), QStringLiteral("4.5"));
            test::giveTabFocus(sheet->saveButton());
            QTest::keyClick(sheet->saveButton(), Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(!sheet, 15000);
            // The window under the sheet becomes active again, as the window manager makes it.
            pod->window()->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), pod->window());
            QVERIFY(test::waitForWork([&] { return !pod->viewModel().isLoading(); }, 15000));
            expected = pod->list();
            QTRY_COMPARE(QApplication::focusWidget(), expected);
            QCOMPARE(pod->list()->currentIndex().row(), 0);
        } else {
            QLineEdit* search = nullptr;
            QAbstractButton* clear = nullptr;
            if (tool == QLatin1String("Users")) {
                search = sidebar->searchField();
                QTest::keyClicks(search, QStringLiteral("zzzzqq"));
                QTRY_VERIFY(sidebar->clearFiltersButton()->isVisible());
                clear = sidebar->clearFiltersButton();
            } else {
                w.pressOn(tile(which), Qt::Key_Return);
                ui::ListScreen* screen = w.loadedTool();
                QVERIFY(screen);
                search = screen->searchField();
                QTest::keyClicks(search, QStringLiteral("zzzzqq"));
                auto* orders = qobject_cast<orders::OrderListView*>(screen);
                auto* pod = qobject_cast<printondemand::PrintondemandOrderListView*>(screen);
                clear = orders ? orders->clearFiltersButton() : static_cast<QAbstractButton*>(pod->clearFiltersButton());
                QTRY_VERIFY(clear->isVisible());
            }
            test::step(0);
            w.pressOn(clear, Qt::Key_Space);
            expected = search;
        }
        QVERIFY(expected);
        QTRY_COMPARE(QApplication::focusWidget(), expected);
        test::step(0);
        // The Sales page lays its figures out as they come: the picker stays in view.
        if (auto* sales = qobject_cast<dashboard::SalesDashboardView*>(w.window->detailScreen()))
            QVERIFY(test::waitForWork([&] { return !sales->viewModel().isLoading() && !sales->viewModel().podIsLoading(); }, 15000) &&
                    test::stepUntil([&] { return !sales->loadingOverlay(); }, 5000));
        QCOMPARE(QApplication::focusWidget(), expected);
        test::saveScreenshot(&w.gate, QStringLiteral("mainwindow-handed-focus-%1").arg(action));
        const QString unseen = outOfSight(QApplication::focusWidget());
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen));
    }

    void startsWithThePlaceholderAndBothColumns() {
        Window w;
        QVERIFY(w.waitLoaded());
        QVERIFY(qobject_cast<SplitDetailPlaceholder*>(w.root->detailScreen()));
        QVERIFY(!w.root->selectedUser());
        QVERIFY(w.sidebar().isVisible() && w.root->detailScreen()->isVisible());
        QCOMPARE(w.root->splitter()->sizes().first(), 360);
        QCOMPARE(w.sidebar().minimumWidth(), 300);
        QCOMPARE(w.sidebar().maximumWidth(), 440);
        // Dragging the divider cannot go past the limits.
        auto drag = [&](int x) {
            QSplitterHandle* handle = w.root->splitter()->handle(1);
            const QPoint start = handle->rect().center();
            const QPoint globalStart = handle->mapToGlobal(start);
            QMouseEvent press(QEvent::MouseButtonPress, start, globalStart, Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(handle, &press);
            const QPoint to = handle->mapFromGlobal(w.root->mapToGlobal(QPoint(x, 10)));
            QMouseEvent move(QEvent::MouseMove, QPoint(to.x(), start.y()), handle->mapToGlobal(QPoint(to.x(), start.y())),
                             Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(handle, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, QPoint(to.x(), start.y()),
                                handle->mapToGlobal(QPoint(to.x(), start.y())), Qt::LeftButton, Qt::NoButton, {});
            QApplication::sendEvent(handle, &release);
        };
        drag(900);
        QCOMPARE(w.root->splitter()->sizes().first(), 440);
        drag(100);
        QCOMPARE(w.root->splitter()->sizes().first(), 300);
        drag(360);
        QVERIFY(qAbs(w.root->splitter()->sizes().first() - 360) <= 2);
        test::saveScreenshot(w.root.get(), QStringLiteral("mainwindow-placeholder"));
    }

    void theSidebarHidesAndShowsAgain() {
        Window w;
        QVERIFY(w.waitLoaded());
        w.vm().setSearchText(QStringLiteral("Be"));
        w.root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.root.get()));
        QAbstractButton* toggle = w.root->sidebarToggle();
        QVERIFY(toggle->isVisible());
        QCOMPARE(toggle->toolTip(), QStringLiteral("Hide Sidebar (F9)"));

        // The toolbar button hides it: the detail column takes the whole window, the button stays.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!w.root->isSidebarShown());
        QVERIFY(!w.sidebar().isVisible());
        QTRY_COMPARE(w.root->detailScreen()->width(), w.root->width());
        QVERIFY(toggle->isVisible());
        QCOMPARE(toggle->toolTip(), QStringLiteral("Show Sidebar (F9)"));
        // Nothing of the detail lies under the button.
        QVERIFY(w.root->detailScreen()->mapTo(w.root.get(), QPoint(0, 0)).y() >= toggle->geometry().bottom());
        test::saveScreenshot(w.root.get(), QStringLiteral("mainwindow-sidebar-hidden"));

        // The key brings it back as it was: same width, same search.
        QTest::keyClick(w.root.get(), Qt::Key_F9);
        QVERIFY(w.root->isSidebarShown());
        QTRY_VERIFY(w.sidebar().isVisible());
        QTRY_COMPARE(w.root->splitter()->sizes().first(), 360);
        QCOMPARE(w.sidebar().searchField()->text(), QStringLiteral("Be"));
        QCOMPARE(w.root->detailScreen()->mapTo(w.root.get(), QPoint(0, 0)).y(), 0);
        QTest::keyClick(w.root.get(), Qt::Key_F9);
        QVERIFY(!w.sidebar().isVisible());
    }

    void routingAndIdentity() {
        Window w;
        QVERIFY(w.waitLoaded());
        w.clickUser(QStringLiteral("Ada"));
        UserDetailView* first = w.detail();
        QVERIFY(first);
        QCOMPARE(first->viewModel().user().name, QStringLiteral("Ada"));
        QCOMPARE(w.root->selectedUser()->id, 1);
        QCOMPARE(w.sidebar().list()->selectedUserId(), std::optional<qint64>(1));
        QPointer<UserDetailViewModel> firstVm(&first->viewModel());

        // The same user again keeps the screen and its view model.
        w.clickUser(QStringLiteral("Ada"));
        QCOMPARE(w.detail(), first);
        QCOMPARE(&w.detail()->viewModel(), firstVm.data());

        // A tool replaces the details; the selection reads nil.
        w.clickTool(QStringLiteral("Orders"));
        QCOMPARE(w.root->detail().kind(), SplitDetailContent::Kind::orders);
        QVERIFY(!w.root->selectedUser());
        QCOMPARE(w.sidebar().list()->selectedUserId(), std::optional<qint64>());
        QVERIFY(qobject_cast<SplitDetailPlaceholder*>(w.root->detailScreen()));  // no orders screen yet
        QTRY_VERIFY(!firstVm);

        // A, B, A: three screens, three view models.
        w.clickUser(QStringLiteral("Ada"));
        QPointer<UserDetailView> a1 = w.detail();
        QPointer<UserDetailViewModel> a1Vm(&a1->viewModel());
        w.clickUser(QStringLiteral("Ben"));
        QPointer<UserDetailView> b = w.detail();
        QVERIFY(b && b != a1);
        QCOMPARE(b->viewModel().user().name, QStringLiteral("Ben"));
        QTRY_VERIFY(!a1Vm);
        w.clickUser(QStringLiteral("Ada"));
        QVERIFY(w.detail() != b);
        QCOMPARE(w.detail()->viewModel().user().name, QStringLiteral("Ada"));

        // Clearing the selection brings a new placeholder.
        QPointer<QWidget> before = w.root->detailScreen();
        QTest::mouseClick(w.detail()->closeButton(), Qt::LeftButton);
        QVERIFY(qobject_cast<SplitDetailPlaceholder*>(w.root->detailScreen()));
        QVERIFY(!w.root->selectedUser());
        QTRY_VERIFY(!before);
    }

    void aChangedCopyKeepsTheOpenScreen() {
        Window w;
        QVERIFY(w.waitLoaded());
        w.clickUser(QStringLiteral("Ben"));
        UserDetailView* screen = w.detail();
        // The service renames Ben; after a refetch the row shows the new name, the open screen its own copy.
        QVERIFY(w.renameBenAndRefetch());
        w.clickUser(QStringLiteral("Benedict"));
        QCOMPARE(w.detail(), screen);
        QCOMPARE(screen->nameText(), QStringLiteral("Ben"));
        QCOMPARE(w.root->selectedUser()->name, QStringLiteral("Benedict"));
    }

    void detailUpdatesRefetchOnce() {
        Window w;
        QVERIFY(w.waitLoaded());
        const int before = w.userRequests();
        w.clickUser(QStringLiteral("Ben"));
        // Leaving the details asks for a refetch.
        w.clickTool(QStringLiteral("Sales"));
        QCOMPARE(w.root->refetchRequests(), 1);
        QVERIFY(w.waitIdle());
        QTRY_COMPARE(w.userRequests(), before + 1);

        // Updates asked for while a fetch runs wait for it: one more read follows it, however many.
        sample::Fault slow;
        slow.delayMs = 400;
        w.fx->setFault(kUsers, slow);
        w.clickUser(QStringLiteral("Ben"));
        QTest::mouseClick(w.detail()->blockRow()->toggle(), Qt::LeftButton);  // one update, once blocked
        QTRY_COMPARE(w.root->refetchRequests(), 2);
        QVERIFY(w.vm().isLoading());
        w.clickUser(QStringLiteral("Ada"));  // the departure: another update
        w.clickUser(QStringLiteral("Ben"));  // and another
        QCOMPARE(w.root->refetchRequests(), 4);
        QVERIFY(QTest::qWaitFor([&] { return !w.vm().isLoading(); }, 10000));
        QCOMPARE(w.userRequests(), before + 3);
    }

    // An artist unblocked, then unrestricted while the list's read after the first change is slow: the
    // refetch after the second waits for that read and follows it, and the row ends showing both.
    void twoQuickChangesBothReachTheList() {
        Window w([](sample::Data& d) {
            kThreeUsers(d);
            QJsonObject ada = d.users.at(0).toObject();
            ada.insert("isactive", 0);
            ada.insert("isrestricted", 1);
            d.users.replace(0, ada);
        });
        QVERIFY(w.waitLoaded());
        w.clickUser(QStringLiteral("Ada"));
        UserDetailView* screen = w.detail();
        sample::Fault held;
        held.held = true;
        held.times = 1;
        w.fx->setFault(kUsers, held);
        w.fx->clearRequests();
        QTest::mouseClick(screen->blockRow()->toggle(), Qt::LeftButton);  // unblock
        QVERIFY(w.fx->waitForRequests(2));  // its reply came, the list's read is held
        QVERIFY(QTest::qWaitFor([&] { return !screen->viewModel().isLoading(); }, 10000));
        QTest::mouseClick(screen->restrictRow()->toggle(), Qt::LeftButton);  // unrestrict
        QVERIFY(w.fx->waitForRequests(3));
        QVERIFY(QTest::qWaitFor([&] { return !screen->viewModel().isLoading(); }, 10000));
        QVERIFY(screen->viewModel().user().isActive && !screen->viewModel().user().isRestricted);
        w.fx->releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return w.userRequests() == 2 && !w.vm().isLoading(); }, 10000));
        QStringList paths;
        for (const auto& r : w.fx->requests())
            paths << r.path;
        QCOMPARE(paths, (QStringList{"/api/unblock", kUsers, "/api/unrestricted", kUsers}));
        const users::UserListModel& rows = *w.sidebar().model();
        const User* ada = rows.user(w.rowOf(QStringLiteral("Ada")));
        QVERIFY(ada);
        QVERIFY(ada->isActive);
        QVERIFY(!ada->isRestricted);
        test::saveScreenshot(w.root.get(), QStringLiteral("mainwindow-two-quick-changes"));
    }

    // The list's refetch after a block goes out once the block has its reply, and shows the user blocked.
    void blockingRefetchesAfterTheChange() {
        Window w;
        QVERIFY(w.waitLoaded());
        w.clickUser(QStringLiteral("Ben"));
        sample::Fault slow;
        slow.delayMs = 200;
        slow.times = 1;
        w.fx->setFault(QStringLiteral("/api/block"), slow);
        w.fx->clearRequests();
        QTest::mouseClick(w.detail()->blockRow()->toggle(), Qt::LeftButton);
        QVERIFY(w.fx->waitForRequests(2));
        QVERIFY(w.waitIdle());
        const auto requests = w.fx->requests();
        QCOMPARE(requests.at(0).path, QStringLiteral("/api/block"));
        QCOMPARE(requests.at(1).path, kUsers);
        const int row = w.rowOf(QStringLiteral("Ben"));
        QVERIFY(row > 0);
        QVERIFY(!w.sidebar().model()->user(row)->isActive);
    }

    // A block whose answer is lost may have been carried out: the list reloaded after it is the truth,
    // and the open account follows it instead of offering to block again.
    void theOpenAccountFollowsTheListAfterALostAnswer() {
        Window w;
        QVERIFY(w.waitLoaded());
        w.clickUser(QStringLiteral("Ben"));
        UserDetailView* screen = w.detail();
        sample::Fault lost;
        lost.dropAfterHandling = true;
        lost.times = 1;
        w.fx->setFault(QStringLiteral("/api/block"), lost);
        ui::Switch* toggle = screen->blockRow()->toggle();
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return screen->viewModel().errorMessage().has_value(); }, 10000));
        QVERIFY(screen->viewModel().errorMessage()->contains(QStringLiteral("It is not known whether")));
        QVERIFY(QTest::qWaitFor([&] { return !w.vm().isLoading() && !w.sidebar().model()->user(w.rowOf("Ben"))->isActive; }, 10000));
        QCOMPARE(w.detail(), screen);
        QVERIFY(!screen->viewModel().user().isActive);
        QCOMPARE(screen->statusPillText(), QStringLiteral("Blocked"));
        QVERIFY(toggle->isChecked());

        // A later fetch leaves the screen's own copy alone again.
        QVERIFY(w.renameBenAndRefetch());
        QCOMPARE(screen->viewModel().user().name, QStringLiteral("Ben"));
    }

    // At the signed-in minimum the sidebar keeps its width and every control of a customer's details can
    // be scrolled to.
    void detailsAreReachableAtTheMinimumSize() {
        Window w;
        w.root->resize(900, 600);
        QVERIFY(w.waitLoaded());
        w.clickUser(QStringLiteral("Ben"));
        QTRY_VERIFY(w.detail());
        QCoreApplication::processEvents();
        QCOMPARE(w.root->splitter()->sizes().first(), 360);
        QWidget* toggle = w.detail()->blockRow()->toggle();
        auto* scroll = w.detail()->findChild<QScrollArea*>();
        QVERIFY(scroll);
        const auto fullyShown = [&] {
            const QRect r(toggle->mapTo(scroll->viewport(), QPoint(0, 0)), toggle->size());
            return scroll->viewport()->rect().contains(r);
        };
        for (int i = 0; i < 60 && !fullyShown(); ++i) {
            const QPoint at = scroll->viewport()->rect().center();
            QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(scroll->viewport(), &wheel);
        }
        QVERIFY(fullyShown());
        QVERIFY(w.detail()->width() >= 500);
        test::saveScreenshot(w.root.get(), QStringLiteral("mainwindow-minimum-customer"));
    }

    // Every tool opened, left and opened again, in every order, with the entrances running and the
    // pictures (avatars, item thumbnails) already in the cache: a cached picture arrives while its row
    // is being painted, and nothing may pull the row's picture away mid-paint.
    void everyToolOpensAgainInEveryOrder() {
        Window w(nullptr, true);
        struct AnimationsOff {
            ~AnimationsOff() { ui::Animations::setEnabled(false); }
        } animationsOff;
        ui::Animations::setEnabled(true);
        QVERIFY(w.waitLoaded());

        QStringList tools;
        for (auto* tile : w.sidebar().toolTiles())
            tools.append(tile->label());
        QCOMPARE(tools.size(), 4);

        // Opens a tool as the administrator does and lets its rows arrive (real time) and come in
        // (animation time), painting frame by frame as the window does.
        auto visit = [&](const QString& tool) {
            w.clickTool(tool);
            QPointer<QWidget> screen = w.root->detailScreen();
            QVERIFY(screen);
            QVERIFY(QTest::qWaitFor(
                [&] {
                    if (!screen)
                        return false;
                    const auto lists = screen->findChildren<ui::PaintedList*>();
                    return std::all_of(lists.begin(), lists.end(), [](ui::PaintedList* list) {
                        return !list->isVisible() || list->model()->rowCount() > 0;
                    });
                },
                10000));
            // The rows come in over the first frames: painted each frame, as the window does.
            for (int frame = 0; frame < 6; ++frame) {
                test::step(50);
                screen->repaint();
            }
        };

        // First round: every picture is fetched once, so that from now on each one is in the cache.
        for (const QString& tool : tools) {
            visit(tool);
            QVERIFY(QTest::qWaitFor([&] { return w.images.pendingCount() == 0; }, 10000));
        }
        w.clickUser(w.sidebar().model()->user(w.firstUserRow())->name);
        QVERIFY(QTest::qWaitFor([&] { return w.images.pendingCount() == 0; }, 10000));
        QVERIFY(w.images.downloadCount() > 0);

        std::sort(tools.begin(), tools.end());
        int orders = 0;
        do {
            for (const QString& tool : tools)
                visit(tool);
            ++orders;
        } while (std::next_permutation(tools.begin(), tools.end()));
        QCOMPARE(orders, 24);
        QVERIFY(w.root->detailScreen());
    }

    // Tab walks the whole signed-in window, a keyboard user's only way in: the header, every tool
    // tile, the search field, every chip, the list's controls and the list, then the detail of the
    // chosen user with its close button and both switches. Every stop shows its ring, none is a bare
    // scroll area, and each column reads top to bottom.
    void tabWalksTheWholeWindow() {
        Window w;
        QVERIFY(w.waitLoaded());
        w.clickUser(QStringLiteral("Ben"));
        QTRY_VERIFY(w.detail());
        w.root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.root.get()));
        const test::FocusWalk walk = test::walkTabChain(w.sidebar().toolTiles().first());
        const QString names = walk.names().join(u'\n');
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults() + QStringLiteral("\n--\n") + names));
        QCOMPARE(walk.of<users::ToolGridChip>(), w.sidebar().toolTiles());
        QCOMPARE(walk.of<users::UserListFilterChip>().size(), 6);
        const qsizetype search = walk.indexIn(w.sidebar().searchField());
        const qsizetype firstChip = walk.indexIn(w.sidebar().roleChips().first());
        const qsizetype list = walk.indexIn(w.sidebar().list());
        const qsizetype detail = walk.indexIn(w.detail());
        QVERIFY2(search == 4 && firstChip == 5 && list > firstChip && detail > list, qPrintable(names));
        QVERIFY(walk.indexIn(w.detail()->closeButton()) == detail);
        QCOMPARE(walk.stops[list].part, QStringLiteral("Ada"));
        QVERIFY(walk.indexIn(w.detail()->blockRow()->toggle()) > detail);
        // The stops before the tiles (the header's log-out) come back last, at the chain's end.
        QList<test::FocusStop> sidebar;
        QList<test::FocusStop> details;
        for (const test::FocusStop& stop : walk.stops)
            (w.detail()->isAncestorOf(stop.widget) ? details : sidebar).append(stop);
        QVERIFY2(test::readingOrderFault(sidebar.mid(0, list + 1)).isEmpty(),
                 qPrintable(test::readingOrderFault(sidebar.mid(0, list + 1))));
        QVERIFY2(test::readingOrderFault(details).isEmpty(), qPrintable(test::readingOrderFault(details)));
        test::saveScreenshot(w.root.get(), QStringLiteral("mainwindow-tab-walk-end"));

        // The tiles open their tools from the keyboard.
        w.sidebar().toolTiles().first()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.sidebar().toolTiles().first(), Qt::Key_Space);
        QVERIFY(!w.detail());
    }

    // A tool picked with the pointer while the old screen's search field has the focus: the focus does
    // not travel on to the sidebar's toggle (no ring there, and a Space does not hide the sidebar); it
    // goes to nothing. A tool reached by the keyboard gives its first control the focus, with its ring.
    void switchingToolsLeavesNoStrayRing() {
        Window w(kThreeUsers, true);
        QVERIFY(w.waitLoaded());
        w.root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.root.get()));
        QAbstractButton* toggle = w.root->sidebarToggle();
        w.clickTool(QStringLiteral("Orders"));
        auto* orders = qobject_cast<ui::ListScreen*>(w.root->detailScreen());
        QVERIFY(orders);
        QTest::mouseClick(orders->searchField(), Qt::LeftButton);
        QVERIFY(orders->searchField()->hasFocus());
        QTest::keyClicks(orders->searchField(), QStringLiteral("QM"));

        w.clickTool(QStringLiteral("Sales"));
        test::step(0);
        QVERIFY(!toggle->hasFocus());
        QVERIFY2(test::drawnRing(toggle).rect.isEmpty(), "the sidebar's toggle shows a ring");
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(w.root.get(), Qt::Key_Space);
        QVERIFY(w.sidebar().isVisible());

        // By the keyboard: Tab to the Items tile, Space: the catalogue's first control has the focus.
        users::ToolGridChip* items = w.sidebar().toolTiles().last();
        test::giveTabFocus(items);
        QTest::keyClick(items, Qt::Key_Space);
        QWidget* screen = w.root->detailScreen();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus && screen->isAncestorOf(focus), qPrintable(test::describe(focus)));
        QCOMPARE(focus, ui::firstTabStop(screen));
        QVERIFY2(test::stopFault(focus).isEmpty(), qPrintable(test::stopFault(focus)));
        // Print on Demand's first control in reading order is its back button, above the header.
        test::giveTabFocus(w.sidebar().toolTiles().at(1));
        QTest::keyClick(w.sidebar().toolTiles().at(1), Qt::Key_Return);
        auto* pod = qobject_cast<printondemand::PrintondemandOrderListView*>(w.root->detailScreen());
        QVERIFY(pod);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pod->backButton()));
        QVERIFY2(test::stopFault(pod->backButton()).isEmpty(), qPrintable(test::stopFault(pod->backButton())));
    }

    // A screen closed from the keyboard hands the focus back to what opened it, ring and all: the user's
    // row (also after the ring moved on in the list meanwhile), the Print on Demand tile, whether the
    // screen was opened by key or by a click (which leaves the focus where it was, often nowhere). The
    // next keys go on from there, not from the sidebar's toggle 16 stops away. Closed with the pointer,
    // the focus goes to nothing.
    void aKeyboardCloseReturnsTheFocusToTheOpener_data() {
        QTest::addColumn<bool>("user");      // the user's detail, else the Print on Demand screen
        QTest::addColumn<bool>("clicked");   // opened with a click, else by key
        QTest::addColumn<int>("key");        // what presses the close or back button; 0: a click
        QTest::newRow("user, Return on Close") << true << false << int(Qt::Key_Return);
        QTest::newRow("user, Space on Close") << true << false << int(Qt::Key_Space);
        QTest::newRow("user, click on Close") << true << false << 0;
        QTest::newRow("user opened by a click, Return on Close") << true << true << int(Qt::Key_Return);
        QTest::newRow("user opened by a click, Space on Close") << true << true << int(Qt::Key_Space);
        QTest::newRow("user opened by a click, click on Close") << true << true << 0;
        QTest::newRow("Print on Demand, Return on Back") << false << false << int(Qt::Key_Return);
        QTest::newRow("Print on Demand, Space on Back") << false << false << int(Qt::Key_Space);
        QTest::newRow("Print on Demand, click on Back") << false << false << 0;
        QTest::newRow("Print on Demand opened by a click, Return on Back") << false << true << int(Qt::Key_Return);
        QTest::newRow("Print on Demand opened by a click, Space on Back") << false << true << int(Qt::Key_Space);
    }

    void aKeyboardCloseReturnsTheFocusToTheOpener() {
        QFETCH(bool, user);
        QFETCH(bool, clicked);
        QFETCH(int, key);
        Window w(kThreeUsers, true);
        QVERIFY(w.waitLoaded());
        w.root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.root.get()));
        QWidget* opener = nullptr;
        QAbstractButton* closer = nullptr;
        if (user) {
            users::UserSectionList* list = w.sidebar().list();
            if (clicked) {
                w.clickUser(QStringLiteral("Ben"));
            } else {
                test::giveTabFocus(list);
                QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
            }
            QTRY_VERIFY(w.detail());
            QCOMPARE(w.root->selectedUser()->name, QStringLiteral("Ben"));
            if (!clicked)
                QTest::keyClick(list, Qt::Key_Down);  // the ring moves on without opening Cleo
            opener = list;
            closer = w.detail()->closeButton();
        } else {
            users::ToolGridChip* tile = w.sidebar().toolTiles().at(1);
            QCOMPARE(tile->label(), QStringLiteral("Print on Demand"));
            if (clicked) {
                QTest::mouseClick(tile, Qt::LeftButton);
            } else {
                test::giveTabFocus(tile);
                QTest::keyClick(tile, Qt::Key_Return);
            }
            auto* pod = qobject_cast<printondemand::PrintondemandOrderListView*>(w.root->detailScreen());
            QVERIFY(pod);
            opener = tile;
            closer = pod->backButton();
        }
        QVERIFY(!clicked || !opener->hasFocus());
        test::giveTabFocus(closer);
        if (key)
            QTest::keyClick(closer, Qt::Key(key));
        else
            QTest::mouseClick(closer, Qt::LeftButton);
        QVERIFY(qobject_cast<SplitDetailPlaceholder*>(w.root->detailScreen()));
        test::step(0);
        if (!key) {
            QCOMPARE(QApplication::focusWidget(), nullptr);
            return;
        }
        QCOMPARE(QApplication::focusWidget(), opener);
        const test::DrawnRing ring = test::drawnRing(opener);
        QVERIFY2(!ring.rect.isEmpty(), "the opener shows no ring");
        QVERIFY2(test::stopFault(opener).isEmpty(), qPrintable(test::stopFault(opener)));
        if (user) {
            QCOMPARE(ring.part, QStringLiteral("Ben"));
            QTest::keyClick(opener, Qt::Key_Return);
            QTRY_VERIFY(w.detail());
            QCOMPARE(w.root->selectedUser()->name, QStringLiteral("Ben"));
        }
        test::saveScreenshot(w.root.get(), QStringLiteral("mainwindow-focus-back-%1%2").arg(user ? "user" : "pod", clicked ? "-clicked" : ""));
    }

    void toolScreensComeFromTheirFactories() {
        Window w;
        int built = 0;
        w.root->setToolScreen(AdminTool::sales, [&](UserListRootView& window, QWidget* parent) {
            ++built;
            // State kept for the window's lifetime hangs off `window`.
            if (!window.findChild<QObject*>(QStringLiteral("salesState"))) {
                auto* state = new QObject(&window);
                state->setObjectName(QStringLiteral("salesState"));
            }
            auto* label = new QLabel(QStringLiteral("Sales screen"), parent);
            label->setObjectName(QStringLiteral("sales"));
            return label;
        });
        w.clickTool(QStringLiteral("Sales"));
        QCOMPARE(w.root->detailScreen()->objectName(), QStringLiteral("sales"));
        w.clickTool(QStringLiteral("Sales"));  // the same case keeps the screen
        QCOMPARE(built, 1);
        w.clickTool(QStringLiteral("Items"));
        QVERIFY(qobject_cast<SplitDetailPlaceholder*>(w.root->detailScreen()));
        w.clickTool(QStringLiteral("Sales"));
        QCOMPARE(built, 2);
        QCOMPARE(w.root->findChildren<QObject*>(QStringLiteral("salesState")).size(), 1);
    }

    void logOutAsksFirst() {
        Window w;
        QVERIFY(w.waitLoaded());
        QTest::mouseClick(w.sidebar().logOutButton(), Qt::LeftButton);
        QVERIFY(w.sidebar().isLogoutConfirmShown());
        QMessageBox* box = w.sidebar().logoutConfirmation();
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Log out of Quillmoor?"));
        QStringList texts;
        for (QAbstractButton* b : box->buttons())
            texts.append(b->text());
        texts.sort();
        QCOMPARE(texts, (QStringList{"Cancel", "Log Out"}));
        // Wide enough for the title bar to show the whole title, which Qt follows with the program's name.
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        const QString shownTitle = box->windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
        QVERIFY2(box->width() >= QFontMetrics(titleFont).horizontalAdvance(shownTitle) + 100, qPrintable(QString::number(box->width())));
        test::saveScreenshot(box, QStringLiteral("mainwindow-logout-confirm"));
        // Cancel: nothing changes.
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == QLatin1String("Cancel"))
                b->click();
        }
        QTRY_VERIFY(!w.sidebar().isLogoutConfirmShown());
        QVERIFY(!w.sidebar().logoutConfirmation());
        QVERIFY(w.session.isLoggedIn());
        QVERIFY(w.session.token().has_value());

        const int requests = int(w.fx->requests().size());
        QTest::mouseClick(w.sidebar().logOutButton(), Qt::LeftButton);
        box = w.sidebar().logoutConfirmation();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == QLatin1String("Log Out"))
                b->click();
        }
        QTRY_VERIFY(!w.session.isLoggedIn());
        QVERIFY(!w.session.token().has_value());
        QVERIFY(!w.settings.contains(QStringLiteral("authToken")));
        QCOMPARE(int(w.fx->requests().size()), requests);  // local only
    }

    void backButtonDismissesItsDialog() {
        QDialog dialog;
        auto* back = new ui::BackButton(&dialog);
        dialog.open();
        QVERIFY(dialog.isVisible());
        QCOMPARE(back->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // Nothing to dismiss: nothing happens; a dismiss action of the screen's own is used instead.
        QWidget page;
        auto* loose = new ui::BackButton(&page);
        page.show();
        QTest::mouseClick(loose, Qt::LeftButton);
        QVERIFY(page.isVisible());
        int popped = 0;
        loose->setDismissAction([&] { ++popped; });
        QTest::mouseClick(loose, Qt::LeftButton);
        QCOMPARE(popped, 1);
    }

    void printOnDemandBackButtonClosesTheScreen() {
        Window w(kThreeUsers, true);
        w.clickTool(QStringLiteral("Print on Demand"));
        QWidget* screen = w.root->detailScreen();
        QVERIFY(qobject_cast<printondemand::PrintondemandOrderListView*>(screen));
        auto* back = screen->findChild<ui::BackButton*>();
        QVERIFY(back);
        QTRY_VERIFY(back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY(qobject_cast<SplitDetailPlaceholder*>(w.root->detailScreen()));
        QVERIFY(w.root->isVisible());
    }

    // A click on the program's window under an open sheet makes the window manager activate that
    // blocked window: the activation passes on to the sheet (to the topmost one, for a confirmation over
    // it), so Escape and typing still reach it. The program's window installs the rule.
    void activatingAWindowUnderASheetActivatesTheSheet_data() {
        QTest::addColumn<bool>("confirmation");
        QTest::newRow("sheet") << false;
        QTest::newRow("confirmation over the sheet") << true;
    }

    void activatingAWindowUnderASheetActivatesTheSheet() {
        QFETCH(bool, confirmation);
        SessionManager session(ServiceConfig{QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("k")});
        FakeReachabilitySource reachability;
        NetworkMonitor network(reachability);
        test::QuietServices services;
        AppWindow window(session, network, services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* sheet = new QDialog(&window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        auto* field = new QLineEdit(sheet);
        sheet->open();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QPointer<QWidget> top = sheet;
        if (confirmation) {
            auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Discard?"), QStringLiteral("Discard?"),
                                        QMessageBox::Cancel, sheet);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
            QVERIFY(QTest::qWaitForWindowExposed(box));
            top = box;
        }
        top->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(top));
        // What the window manager does on a click on the window under the sheet.
        QSignalSpy activations(qGuiApp, &QGuiApplication::focusWindowChanged);
        window.activateWindow();
        QVERIFY(activations.wait());
        QCOMPARE(activations.first().first().value<QWindow*>(), window.windowHandle());
        QTRY_COMPARE(QApplication::activeWindow(), top.data());
        QCOMPARE(QGuiApplication::focusWindow(), top->windowHandle());
        if (!confirmation) {
            for (const Qt::Key key : {Qt::Key_O, Qt::Key_K})
                QTest::keyClick(QGuiApplication::focusWindow(), key);
            QCOMPARE(field->text(), QStringLiteral("ok"));
        }
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!top);
        // With nothing over it, the window takes the activation as before.
        if (!confirmation) {
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QCOMPARE(QApplication::activeWindow(), &window);
        }
    }

    void theGateShowsTheMainWindowAndLogOutReturnsToSignIn() {
        test::SampleServiceFixture fx;
        const ServiceConfig config = fx.config();
        SessionManager session(config);
        MemorySettingsStore settings;
        FakeReachabilitySource reachability;
        NetworkMonitor network(reachability);
        test::QuietServices services;
        RootView gate(session, network, services);
        gate.setConfigureWindow([](bool) {});
        gate.setMainWindowFactory([&](SessionManager& s, QWidget* parent) -> QWidget* {
            auto* vm = new UserListViewModel(UserAPIService(config), s, settings);
            return new UserListRootView(
                s, vm, [&](const User& u, QObject* owner) { return new UserDetailViewModel(u, config, nullptr, owner); },
                nullptr, parent);
        });
        gate.resize(900, 700);
        gate.show();
        QVERIFY(gate.loginView());
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
        auto* window = qobject_cast<UserListRootView*>(gate.currentScreen());
        QVERIFY(window);
        QVERIFY(QTest::qWaitFor([&] { return !window->viewModel().users().isEmpty(); }, 10000));
        test::saveScreenshot(&gate, QStringLiteral("mainwindow-signed-in"));
        QTest::mouseClick(window->sidebar()->logOutButton(), Qt::LeftButton);
        clickButton(window->sidebar()->logoutConfirmation(), QStringLiteral("Log Out"));
        QTRY_VERIFY(gate.loginView());
        QVERIFY(!session.isLoggedIn());
        QVERIFY(!session.token());
    }

    // In a window too narrow for the sidebar and a user's details side by side (1600 × 1000 at 3× and
    // 1024 × 600 at 2× leave 150–171 points beside the sidebar, 1366 × 768 at 3× fewer), nothing of the
    // details is out of reach: every switch can be brought whole into every view around it by the
    // wheel and the scroll bars that show, every card's sides too, and Tab to a switch brings it whole
    // into the window. Every account with switches (an administrator's has none, and its cards fit
    // those columns), and the service's longest texts.
    void theDetailIsWithinReachInANarrowWindow_data() {
        QTest::addColumn<QSize>("points");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<QString>("user");
        const struct {
            const char* name;
            QSize points;
            double dpr;
        } screens[] = {{"1600x1000 at 3x", QSize(533, 333), 3.0},
                       {"1024x600 at 2x", QSize(512, 300), 2.0},
                       {"1366x768 at 3x", QSize(455, 256), 3.0}};
        const struct {
            const char* name;
            QString user;
        } accounts[] = {{"artist", QStringLiteral("Ada")},
                        {"blocked customer", QStringLiteral("Ben")},
                        {"artist with the longest texts", sample::longName()},
                        {"blocked restricted artist", QStringLiteral("Dora")}};
        for (const auto& screen : screens)
            for (const auto& account : accounts)
                QTest::addRow("%s, %s", account.name, screen.name) << screen.points << screen.dpr << account.user;
    }
    void theDetailIsWithinReachInANarrowWindow() {
        QFETCH(QSize, points);
        QFETCH(double, dpr);
        QFETCH(QString, user);
        ScreenSizedWindow w(points, dpr, kEveryKindOfAccount);
        UserListRootView* main = w.main();
        QVERIFY(main);
        QVERIFY(QTest::qWaitFor([&] { return !main->viewModel().users().isEmpty(); }, 10000));
        const auto& users = main->viewModel().users();
        const auto chosen = std::find_if(users.begin(), users.end(), [&](const User& u) { return u.name == user; });
        QVERIFY(chosen != users.end());
        main->setSelectedUser(*chosen);
        auto* detail = qobject_cast<UserDetailView*>(main->detailScreen());
        QVERIFY(detail);
        QVERIFY(QTest::qWaitForWindowActive(w.gate.get()));
        // The window resized to the screen again (as when the window manager frames it anew): the main
        // window is laid out at the window's width, or at the least it asks for.
        w.gate->resize(points - QSize(1, 1));
        QCoreApplication::processEvents();
        w.gate->resize(points);
        QCoreApplication::processEvents();
        const QWidget* window = w.gate.get();
        const auto* cards = detail->findChild<QScrollArea*>();
        QVERIFY(cards && cards->widget());
        QVERIFY2(cards->widget()->minimumSizeHint().width() > window->width() - main->sidebar()->minimumWidth(),
                 "the window has room for the sidebar and the cards: the row looks at nothing narrow");
        test::saveScreenshot(w.gate.get(), QStringLiteral("mainwindow-narrow-%1").arg(QString::fromLatin1(QTest::currentDataTag())));

        QStringList cut;
        QList<QWidget*> switches;
        for (users::ProToggleRow* row : {detail->blockRow(), detail->restrictRow()})
            if (row)
                switches.append(row->toggle());
        for (QWidget* toggle : std::as_const(switches)) {
            const QStringList unreached = scrollToReach(toggle, window, false);
            cut << unreached;
            if (unreached.isEmpty() && !showsWhole(toggle, window))
                cut << QStringLiteral("%1 scrolled to is not whole in the window").arg(test::describe(toggle));
        }
        for (ui::ProCard* card : detail->cards())
            cut << scrollToReach(card, window, true);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));

        // Tab from the close button, with every view scrolled back to its start.
        for (QWidget* toggle : std::as_const(switches)) {
            for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
                area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
            }
            test::giveTabFocus(detail->closeButton());
            for (int i = 0; i < 5 && QApplication::focusWidget() != toggle; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), toggle);
            QCoreApplication::processEvents();
            QVERIFY2(showsWhole(toggle, window), qPrintable(test::describe(toggle)));
        }
        test::saveScreenshot(w.gate.get(),
                             QStringLiteral("mainwindow-narrow-tabbed-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }
};

QUILLMOOR_TEST_MAIN(TestMainWindow)
}  // namespace tst_mainwindow

#include "tst_mainwindow.moc"
