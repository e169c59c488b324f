// The Orders tool against the sample service: reached from the main window's tile, the list's
// states (loaded, first load, reload, empty, no match, error with the list kept), search and chips
// through the real widgets, opening an order, each item transition through the action bar, its
// dialogs and the assign-artist sheet with the exact PUT the service records, a refused call
// rolling the item back with the banner (closed by its button and brought into view), cancelling the
// order, the image viewer's slots and zoom, the keyboard (the assign sheet's field, nothing under the
// busy overlay), the strip's alignment, the red destructive confirmations, the motion of the badge,
// segments, cards and pictures sampled part-way and at rest, and screenshots of each state.
#include "AnimationTime.h"
#include "FocusWalk.h"
#include "SearchBox.h"
#include "MainWindow.h"
#include "SampleImage.h"
#include "SampleServiceFixture.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/Http.h"
#include "api/OrderStatusAPI.h"
#include "api/SessionManager.h"
#include "api/UploadNotificationManager.h"
#include "api/UserAPIService.h"
#include "orders/AssignArtistSheet.h"
#include "ui/FilterChip.h"
#include "orders/ImageViewerSheet.h"
#include "orders/ArtworkCard.h"
#include "orders/BusyOverlay.h"
#include "orders/CancelOrderButton.h"
#include "orders/HeroCard.h"
#include "orders/ImageThumbnailCell.h"
#include "orders/ImagesCard.h"
#include "orders/ItemDetailCard.h"
#include "orders/ItemSelectorCard.h"
#include "orders/ItemStripHeader.h"
#include "orders/OrderStatusBadge.h"
#include "orders/OrderStyle.h"
#include "orders/ProgressCard.h"
#include "orders/RemotePicture.h"
#include "orders/StatusErrorBanner.h"
#include "orders/SummaryCard.h"
#include "orders/OrderDetailView.h"
#include "orders/OrderList.h"
#include "orders/OrderListView.h"
#include "orders/ItemActionButton.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/Links.h"
#include "ui/RemoteImage.h"
#include "ui/Palette.h"
#include "ui/Reveal.h"
#include "ui/TextButton.h"
#include "users/ToolGridChip.h"
#include "shell/UserListRootView.h"
#include "users/UserListView.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/UserDetailViewModel.h"
#include "viewmodels/UserListViewModel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

namespace tst_orderscreens {

using namespace quillmoor;
using namespace quillmoor::orders;

namespace {

QJsonObject wireItem(const QString& status, const QString& pet, const QJsonObject& urls = {},
                     const QJsonArray& artwork = {}, std::optional<qint64> artist = std::nullopt) {
    QJsonObject item{{"name", "Pet Portrait"},
                     {"urls", urls},
                     {"price", 120.0},
                     {"petname", pet},
                     {"user_ID", 42},
                     {"art_style", "Watercolor"},
                     {"pet_quantity", 1},
                     {"additional_fee", 15.5},
                     {"background_style", "Solid Color"},
                     {"artist_additional_notes", "Keep the white patch on the chest."},
                     {"background_additional_notes", "Soft lavender, please."},
                     {"status", status}};
    if (!artwork.isEmpty())
        item.insert("item_urls", artwork);
    if (artist)
        item.insert("artist_id", *artist);
    return item;
}

QJsonObject wireOrder(const QString& orderID, const QString& status, const QJsonArray& items, qint64 user = 42) {
    return QJsonObject{{"ID", 1},           {"Order_ID", orderID}, {"items", items},
                       {"User_ID", user},   {"Artist_ID", 0},      {"Status", status},
                       {"start_date", "2026-03-04T05:06:07Z"}};
}

struct Fixture {
    static sample::SampleService::Options options() {
        sample::SampleService::Options o;
        o.withSampleData = false;
        return o;
    }

    test::SampleServiceFixture fx{options()};
    ServiceConfig config = fx.config();
    SessionManager session{config};
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    BackgroundSessionManager background;
    ui::RemoteImageLoader images;
    std::unique_ptr<UserListRootView> root;
    OrderViewModel* vm = nullptr;

    QString url(const QString& path) const { return fx.siteRoot() + path; }

    // Three orders: one with three items (pending with photos, active, ongoing), a completed one
    // with its artwork, a cancelled one with a pending item.
    QJsonArray sampleOrders() const {
        const QJsonObject photos{{"petimg1", url("/uploads/t/pet-1.png")},
                                 {"petimg3", url("/uploads/t/pet-3.png")},
                                 {"custombackgroundimg", url("/uploads/t/bg.png")}};
        const QJsonArray artwork{QJsonObject{{"img_url", url("/uploads/t/art.png")}, {"file_url", url("/uploads/t/art-full.png")}}};
        return {wireOrder("QM-2001", "Active",
                          {wireItem("pending", "biscuit", photos), wireItem("active", "Mochi", {}, {}, 4),
                           wireItem("ongoing", "Pepper", {}, {}, 5)}),
                wireOrder("QM-2002", "Completed", {wireItem("completed", "Juniper", photos, artwork, 6)}, 43),
                wireOrder("QM-2003", "Cancelled", {wireItem("pending", "Waffles")}, 44)};
    }

    explicit Fixture(std::optional<QJsonArray> orders = std::nullopt) {
        const QJsonArray list = orders.value_or(sampleOrders());
        fx->withData([&](sample::Data& d) {
            d.orders = list;
            d.users = QJsonArray{QJsonObject{{"ID", 1}, {"Name", "Ada"}, {"RoleType", "artist"}, {"email", "a@mail.example"},
                                             {"phone", "+1"}, {"isactive", 1}, {"isrestricted", 0}}};
            for (const char* path : {"/uploads/t/pet-1.png", "/uploads/t/pet-3.png", "/uploads/t/bg.png", "/uploads/t/art.png"}) {
                d.files.insert(QString::fromLatin1(path), sample::makeSamplePng(QString::fromLatin1(path), 320, 240));
                d.fileTypes.insert(QString::fromLatin1(path), "image/png");
            }
        });
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
        root = test::mainWindow(session, config, settings, &images);
        vm = test::orderViewModel(config, &background, &notices);
        root->setOrderViewModel(vm);
        root->resize(1280, 900);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    }

    // Clicks the Orders tile of the sidebar, as the administrator does.
    OrderListView* openOrdersTool() {
        for (auto* tile : root->sidebar()->toolTiles())
            if (tile->label() == QLatin1String("Orders"))
                QTest::mouseClick(tile, Qt::LeftButton);
        return qobject_cast<OrderListView*>(root->detailScreen());
    }
    bool waitLoaded() {
        return QTest::qWaitFor([&] { return vm->viewState().isLoaded() || vm->viewState().isError(); }, 10000);
    }
    int requestsTo(const QString& path) {
        int n = 0;
        for (const auto& r : fx->requests())
            n += r.path == path ? 1 : 0;
        return n;
    }
    QList<sample::Request> puts() {
        QList<sample::Request> out;
        for (const auto& r : fx->requests())
            if (r.method == "PUT")
                out.append(r);
        return out;
    }
    bool settle() {
        return QTest::qWaitFor([&] { return !vm->isUpdatingStatus(); }, 10000);
    }
};

OrderPtr findOrder(OrderViewModel& vm, const QString& orderID) {
    for (const OrderPtr& o : vm.orders())
        if (o->orderID() == orderID)
            return o;
    return nullptr;
}

void clickRow(OrderListView* list, int row) {
    OrderList* rows = list->list();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->cardRect(row).center());
}

ItemActionButton* actionButton(OrderDetailView* view, const QString& label) {
    for (ItemActionButton* b : view->actionButtons())
        if (b->label() == label)
            return b;
    return nullptr;
}

QStringList actionLabels(OrderDetailView* view) {
    QStringList out;
    for (ItemActionButton* b : view->actionButtons())
        out.append(b->label());
    return out;
}

QAbstractButton* messageButton(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

QJsonObject body(const sample::Request& r) { return QJsonDocument::fromJson(r.body).object(); }

void saveSheet(QWidget* widget, const QString& name) {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    test::saveScreenshot(widget, name);
}

// A fault that refuses the next call once with a server error.
sample::Fault refusedOnce() {
    sample::Fault refused;
    refused.status = 500;
    refused.body = "{\"error\":\"boom\"}";
    refused.times = 1;
    return refused;
}

// Pixels of a widget that read as the system red: strong red, little green and blue.
int redPixels(QWidget* widget) {
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 170 && c.green() < 110 && c.blue() < 110;
        }
    return n;
}

// Opens the order's detail sheet from the list and waits until it is on screen.
OrderDetailView* openDetail(Fixture& f, const QString& orderID) {
    OrderListView* list = f.openOrdersTool();
    if (!list || !f.waitLoaded())
        return nullptr;
    list->openOrder(findOrder(*f.vm, orderID));
    if (!QTest::qWaitFor([&] { return list->detailSheet() && list->detailSheet()->isVisible(); }, 5000))
        return nullptr;
    return list->detailSheet()->detailView();
}

// The order's sheet, made the active window so that keys go to it.
OrderDetailView* openActiveDetail(Fixture& f, const QString& orderID) {
    OrderDetailView* view = openDetail(f, orderID);
    if (!view)
        return nullptr;
    view->window()->activateWindow();
    return QTest::qWaitForWindowActive(view->window()) ? view : nullptr;
}

// Assigns artist 9 to the selected pending item from the keyboard: Space on "Set Item Active", the
// digit typed (Return in the field assigns nothing), then Tab and Return (or Space) on the confirm
// button. Once the call is done, the focus rings "Set Item Ongoing", the button that now stands where
// "Set Item Active" stood.
void assignByKeyboard(Fixture& f, OrderDetailView* view, bool withReturn, int requests) {
    QPointer<QWidget> sheet = view->window();
    QTRY_VERIFY(actionButton(view, "Set Item Active") && actionButton(view, "Set Item Active")->isVisible());
    test::giveTabFocus(actionButton(view, "Set Item Active"));
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Space);
    QTRY_VERIFY(view->assignSheet() && view->assignSheet()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), view->assignSheet()->field());
    QTest::keyClicks(view->assignSheet()->field(), QStringLiteral("9"));
    QTest::keyClick(view->assignSheet()->field(), Qt::Key_Return);
    QVERIFY(view->assignSheet() && view->assignSheet()->isVisible());
    QTest::keyClick(view->assignSheet()->field(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view->assignSheet()->confirmButton()));
    QTest::keyClick(view->assignSheet()->confirmButton(), withReturn ? Qt::Key_Return : Qt::Key_Space);
    QTRY_VERIFY(!view->assignSheet());
    QVERIFY(f.fx->waitForRequests(requests) && f.settle());
    QTRY_VERIFY(!view->busyOverlay()->isVisible());
    sheet->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    QTRY_COMPARE(actionLabels(view), (QStringList{"Set Item Ongoing", "Mark Item Complete", "Cancel This Item"}));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(actionButton(view, "Set Item Ongoing")));
    QVERIFY2(test::stopFault(QApplication::focusWidget()).isEmpty(), qPrintable(test::stopFault(QApplication::focusWidget())));
}

// The Orders tool opened from its tile, its list given the focus by Tab (the ring on QM-2001) and
// the ring moved down to QM-2002; null when any of it does not happen.
OrderListView* openWithRingOnSecondOrder(Fixture& f) {
    OrderListView* list = f.openOrdersTool();
    if (!list || !f.waitLoaded())
        return nullptr;
    f.root->activateWindow();
    if (!QTest::qWaitForWindowActive(f.root.get()))
        return nullptr;
    OrderList* rows = list->list();
    test::giveTabFocus(rows);
    if (rows->currentIndex().data().toString() != QLatin1String("QM-2001"))
        return nullptr;
    QTest::keyClick(rows, Qt::Key_Down);
    return rows->currentIndex().data().toString() == QLatin1String("QM-2002") ? list : nullptr;
}

struct AnimationsOn {
    AnimationsOn() { ui::Animations::setEnabled(true); }
    ~AnimationsOn() { ui::Animations::setEnabled(false); }
};

}  // namespace

class TestOrderScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qApp);
        ui::setLinkOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }

    void filterChipRunsItsActionOnEveryClick() {
        int runs = 0;
        ui::FilterChip selected(QStringLiteral("All"), QStringLiteral("square.stack"), Qt::magenta, true, [&] { ++runs; });
        ui::FilterChip plain(QStringLiteral("All"), std::nullopt, Qt::magenta, false);
        selected.resize(selected.sizeHint());
        QTest::mouseClick(&selected, Qt::LeftButton);
        QTest::mouseClick(&selected, Qt::LeftButton);
        QCOMPARE(runs, 2);
        QVERIFY(selected.isSelected());  // the owner decides
        // Without an icon only the title (no leading gap); the selected scale keeps the size.
        QVERIFY(plain.sizeHint().width() < selected.sizeHint().width());
        const QSize before = plain.sizeHint();
        plain.setSelected(true);
        QCOMPARE(plain.sizeHint(), before);
    }

    // The orders' search field is its whole box: tabbed to, the kit's ring runs around the box; a
    // click anywhere on the box puts the caret in the field, and what is typed then filters.
    void theSearchBoxIsTheField() {
        Fixture f;
        OrderListView* list = f.openOrdersTool();
        QVERIFY(list);
        QVERIFY(f.waitLoaded());
        QTRY_VERIFY(!list->isRefreshing());
        f.root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.root.get()));
        QLineEdit* search = list->searchField();
        const QString fault = test::searchFieldFault(search);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(list->list()->model()->rowCount(), 3);
        test::giveTabFocus(search);
        saveSheet(f.root.get(), QStringLiteral("orders-search-ringed"));
        search->clearFocus();
        QTest::mouseClick(test::searchBox(search), Qt::LeftButton, {}, test::searchBoxClickPlaces(search).first().second);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("qm-2002"));
        QCOMPARE(list->list()->model()->rowCount(), 1);
    }

    void listFromTheMainWindow() {
        Fixture f;
        OrderListView* list = f.openOrdersTool();
        QVERIFY(list);
        QVERIFY(f.waitLoaded());
        QTRY_VERIFY(!list->isRefreshing());
        QCOMPARE(f.requestsTo(QStringLiteral("/api/orders")), 1);  // loaded when the screen came up
        QCOMPARE(list->countText(), QStringLiteral("3 orders"));
        QCOMPARE(list->shownArea(), OrderListLogic::MainArea::List);
        QCOMPARE(list->list()->model()->rowCount(), 3);
        QVERIFY(!list->reloadBanner()->isVisible());
        QVERIFY(!list->errorBanner()->isVisible());
        saveSheet(f.root.get(), QStringLiteral("orders-list-loaded"));

        // Search through the field: case ignored, customer names too; the count stays.
        QTest::keyClicks(list->searchField(), QStringLiteral("qm-2002"));
        QCOMPARE(list->list()->model()->rowCount(), 1);
        QCOMPARE(list->countText(), QStringLiteral("3 orders"));
        QVERIFY(list->clearSearchButton()->isVisible());
        QTest::mouseClick(list->clearSearchButton(), Qt::LeftButton);
        QCOMPARE(list->searchField()->text(), QString());
        QCOMPARE(list->list()->model()->rowCount(), 3);

        // Chips: a status, the same again, "All".
        ui::FilterChip* cancelled = list->statusChips().at(4);
        QCOMPARE(cancelled->title(), QStringLiteral("Cancelled"));
        QTest::mouseClick(cancelled, Qt::LeftButton);
        QCOMPARE(list->list()->model()->rowCount(), 1);
        QVERIFY(cancelled->isSelected());
        QVERIFY(!list->statusChips().at(0)->isSelected());
        QTest::mouseClick(cancelled, Qt::LeftButton);
        QCOMPARE(list->list()->model()->rowCount(), 3);
        QVERIFY(list->statusChips().at(0)->isSelected());

        // Nothing matching: the message quotes the search; "Clear filters" clears text and status.
        QTest::mouseClick(list->statusChips().at(3), Qt::LeftButton);
        QTest::keyClicks(list->searchField(), QStringLiteral("zzz"));
        QCOMPARE(list->shownArea(), OrderListLogic::MainArea::NoMatch);
        QCOMPARE(list->noMatchText(), QStringLiteral("No orders match \"zzz\""));
        saveSheet(f.root.get(), QStringLiteral("orders-list-no-match"));
        QTest::mouseClick(list->clearFiltersButton(), Qt::LeftButton);
        QCOMPARE(list->searchField()->text(), QString());
        QCOMPARE(list->logic().selectedStatus(), std::nullopt);
        QCOMPARE(list->shownArea(), OrderListLogic::MainArea::List);

        // A reload over listed orders: the banner and the dimming; clicks on refresh are ignored.
        sample::Fault slow;
        slow.delayMs = 600;
        slow.times = 1;
        f.fx->setFault(QStringLiteral("/api/orders"), slow);
        QTest::mouseClick(list->refreshButton(), Qt::LeftButton);
        QVERIFY(list->isRefreshing());
        QTest::mouseClick(list->refreshButton(), Qt::LeftButton);
        QVERIFY(list->reloadBanner()->isVisible());
        QVERIFY(list->list()->isDimmed());
        saveSheet(f.root.get(), QStringLiteral("orders-list-reloading"));
        QTRY_VERIFY_WITH_TIMEOUT(!list->isRefreshing(), 10000);
        QCOMPARE(f.requestsTo(QStringLiteral("/api/orders")), 2);
        QVERIFY(!list->reloadBanner()->isVisible());
        QVERIFY(!list->list()->isDimmed());

        // A failed reload keeps the list under the red banner.
        const sample::Fault broken = refusedOnce();
        f.fx->setFault(QStringLiteral("/api/orders"), broken);
        QTest::mouseClick(list->refreshButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f.vm->viewState().isError(), 10000);
        QTRY_VERIFY(!list->isRefreshing());
        QVERIFY(list->errorBanner()->isVisible());
        QCOMPARE(list->errorText(), f.vm->viewState().errorMessage());
        QVERIFY(!list->errorText().isEmpty());
        QCOMPARE(list->shownArea(), OrderListLogic::MainArea::List);
        QCOMPARE(list->list()->model()->rowCount(), 3);
        saveSheet(f.root.get(), QStringLiteral("orders-list-error"));
    }

    void listWithoutOrders() {
        Fixture f{QJsonArray{}};
        sample::Fault slow;
        slow.delayMs = 500;
        slow.times = 1;
        f.fx->setFault(QStringLiteral("/api/orders"), slow);
        OrderListView* list = f.openOrdersTool();
        QVERIFY(list);
        QTRY_VERIFY(f.vm->viewState().isLoading());
        // First load: the spinner only, no banner.
        QCOMPARE(list->shownArea(), OrderListLogic::MainArea::FirstLoad);
        QVERIFY(!list->reloadBanner()->isVisible());
        saveSheet(f.root.get(), QStringLiteral("orders-list-loading"));
        QVERIFY(f.waitLoaded());
        QCOMPARE(list->shownArea(), OrderListLogic::MainArea::Empty);
        QCOMPARE(list->countText(), QStringLiteral("0 orders"));
        saveSheet(f.root.get(), QStringLiteral("orders-list-empty"));

        sample::Fault broken;
        broken.status = 500;
        broken.times = 1;
        f.fx->setFault(QStringLiteral("/api/orders"), broken);
        QTRY_VERIFY(!list->isRefreshing());
        QTest::mouseClick(list->refreshButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f.vm->viewState().isError(), 10000);
        QVERIFY(list->errorBanner()->isVisible());
        QCOMPARE(list->shownArea(), OrderListLogic::MainArea::Empty);
        saveSheet(f.root.get(), QStringLiteral("orders-list-error-empty"));
    }

    void itemTransitionsThroughTheScreen() {
        Fixture f;
        OrderListView* list = f.openOrdersTool();
        QVERIFY(list && f.waitLoaded());
        clickRow(list, 0);
        QTRY_VERIFY(list->detailSheet());
        OrderDetailView* view = list->detailSheet()->detailView();
        QCOMPARE(view->order()->orderID(), QStringLiteral("QM-2001"));
        QTRY_VERIFY(list->detailSheet()->isVisible());
        const OrderPtr order = view->order();
        const OrderItemPtr first = order->items().at(0);
        const OrderItemPtr second = order->items().at(1);
        const OrderItemPtr third = order->items().at(2);
        QCOMPARE(view->stripHeader()->countText(), QStringLiteral("1 of 3"));
        QCOMPARE(view->selectorCards().size(), 3);
        QCOMPARE(view->imagesCard()->count(), 3);
        QVERIFY(!view->artworkCard()->isVisible());
        QVERIFY(view->cancelOrderButton()->isVisible());
        QCOMPARE(view->progressCard()->chipTexts(), (QStringList{"1 Pending", "1 Active", "1 Ongoing"}));
        QCOMPARE(view->progressCard()->doneText(), QStringLiteral("0/3 done"));
        QTRY_COMPARE(view->imagesCard()->cells().at(0)->phase(), RemotePicture::Phase::loaded);
        saveSheet(list->detailSheet(), QStringLiteral("order-detail-several-items"));
        view->scrollArea()->ensureWidgetVisible(view->actionBar());
        saveSheet(list->detailSheet(), QStringLiteral("order-detail-actions-pending"));
        f.fx->clearRequests();

        // Pending → active: the assign sheet refuses " 7" and sends nothing; "7" assigns.
        QCOMPARE(actionLabels(view), QStringList{"Set Item Active"});
        QTest::mouseClick(actionButton(view, "Set Item Active"), Qt::LeftButton);
        QTRY_VERIFY(view->assignSheet());
        AssignArtistSheet* sheet = view->assignSheet();
        QCOMPARE(sheet->promptText(), QStringLiteral("Enter the Artist ID to assign to QM-2001-ITM-1."));
        QTest::keyClicks(sheet->field(), QStringLiteral(" 7"));
        QVERIFY(!sheet->confirmButton()->isEnabled());
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        QTest::keyClick(sheet->field(), Qt::Key_Return);
        QVERIFY(view->assignSheet());
        test::step(0);
        QVERIFY(!f.vm->isUpdatingStatus());
        QCOMPARE(f.puts().size(), 0);
        saveSheet(sheet, QStringLiteral("order-assign-sheet-refused"));
        sheet->field()->clear();
        QTest::keyClicks(sheet->field(), QStringLiteral("7"));
        QVERIFY(sheet->confirmButton()->isEnabled());
        saveSheet(sheet, QStringLiteral("order-assign-sheet"));
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!view->assignSheet());
        QCOMPARE(view->state().artistIDInput, QString());
        QVERIFY(!view->state().actioningItem);
        QVERIFY(f.fx->waitForRequests(1));
        QVERIFY(f.settle());
        QCOMPARE(f.puts().size(), 1);
        QCOMPARE(f.puts().at(0).path, QStringLiteral("/api/order/item/active/QM-2001-ITM-1"));
        QCOMPARE(body(f.puts().at(0)), (QJsonObject{{"order_id", "QM-2001"}, {"artist_id", 7}}));
        QCOMPARE(first->status(), ItemStatus::active);
        QTRY_COMPARE(actionLabels(view), (QStringList{"Set Item Ongoing", "Mark Item Complete", "Cancel This Item"}));
        view->scrollArea()->ensureWidgetVisible(view->actionBar());
        saveSheet(list->detailSheet(), QStringLiteral("order-detail-actions-active"));

        // Second item, active → ongoing through the strip and the bar.
        QTest::mouseClick(view->selectorCards().at(1), Qt::LeftButton);
        QCOMPARE(view->state().selectedItemIndex, 1);
        QCOMPARE(view->stripHeader()->countText(), QStringLiteral("2 of 3"));
        f.fx->clearRequests();
        QTest::mouseClick(actionButton(view, "Set Item Ongoing"), Qt::LeftButton);
        QVERIFY(f.fx->waitForRequests(1) && f.settle());
        QCOMPARE(f.puts().at(0).path, QStringLiteral("/api/order/item/ongoing/QM-2001-ITM-2"));
        QCOMPARE(body(f.puts().at(0)), (QJsonObject{{"order_id", "QM-2001"}}));
        QTRY_COMPARE(actionLabels(view), (QStringList{"Mark Item Complete", "Cancel This Item"}));
        view->scrollArea()->ensureWidgetVisible(view->actionBar());
        saveSheet(list->detailSheet(), QStringLiteral("order-detail-actions-ongoing"));

        // Ongoing → completed: the bar goes away.
        f.fx->clearRequests();
        QTest::mouseClick(actionButton(view, "Mark Item Complete"), Qt::LeftButton);
        QVERIFY(f.fx->waitForRequests(1) && f.settle());
        QCOMPARE(f.puts().at(0).path, QStringLiteral("/api/order/item/complete/QM-2001-ITM-2"));
        const QJsonObject complete = body(f.puts().at(0));
        QCOMPARE(complete.value("order_id").toString(), QStringLiteral("QM-2001"));
        QVERIFY(complete.value("end_date").isString());
        QCOMPARE(complete.value("item_urls").toArray(), QJsonArray());
        QCOMPARE(second->status(), ItemStatus::completed);
        QTRY_VERIFY(!view->actionBar()->isVisible());
        QTRY_VERIFY(!view->busyOverlay()->isVisible());  // the cards take clicks again

        // Third item: "Keep Item" sends nothing; "Cancel Item" cancels it.
        QTest::mouseClick(view->selectorCards().at(2), Qt::LeftButton);
        f.fx->clearRequests();
        QTest::mouseClick(actionButton(view, "Cancel This Item"), Qt::LeftButton);
        QTRY_VERIFY(view->cancelItemDialog());
        QCOMPARE(view->cancelItemDialog()->text(), QStringLiteral("Cancel QM-2001-ITM-3?"));
        messageButton(view->cancelItemDialog(), QStringLiteral("Keep Item"))->click();
        QTRY_VERIFY(!view->cancelItemDialog());
        QVERIFY(!view->state().actioningItem);
        QTest::mouseClick(actionButton(view, "Cancel This Item"), Qt::LeftButton);
        QTRY_VERIFY(view->cancelItemDialog());
        saveSheet(view->cancelItemDialog(), QStringLiteral("order-cancel-item-dialog"));
        messageButton(view->cancelItemDialog(), QStringLiteral("Cancel Item"))->click();
        QVERIFY(f.fx->waitForRequests(1) && f.settle());
        QCOMPARE(f.puts().size(), 1);
        QCOMPARE(f.puts().at(0).path, QStringLiteral("/api/order/item/cancel/QM-2001-ITM-3"));
        QCOMPARE(body(f.puts().at(0)).value("order_id").toString(), QStringLiteral("QM-2001"));
        QVERIFY(body(f.puts().at(0)).value("end_date").isString());
        QCOMPARE(third->status(), ItemStatus::cancelled);
        QTRY_VERIFY(!view->busyOverlay()->isVisible());

        // A refused call: the item goes back, the banner shows the message; its close clears it.
        QTest::mouseClick(view->selectorCards().at(0), Qt::LeftButton);
        const sample::Fault refused = refusedOnce();
        f.fx->setFault(QStringLiteral("/api/order/item/ongoing/QM-2001-ITM-1"), refused);
        f.fx->clearRequests();
        QTest::mouseClick(actionButton(view, "Set Item Ongoing"), Qt::LeftButton);
        QCOMPARE(first->status(), ItemStatus::ongoing);  // at once
        QTRY_VERIFY(view->busyOverlay()->isVisible());
        QVERIFY(f.fx->waitForRequests(1) && f.settle());
        QCOMPARE(first->status(), ItemStatus::active);
        QVERIFY(f.vm->statusUpdateError().has_value());
        QTRY_VERIFY(view->errorBanner()->isVisible());
        QCOMPARE(view->errorBanner()->message(), *f.vm->statusUpdateError());
        QTRY_COMPARE(actionLabels(view), (QStringList{"Set Item Ongoing", "Mark Item Complete", "Cancel This Item"}));
        QVERIFY(!view->busyOverlay()->isVisible());
        view->scrollArea()->ensureWidgetVisible(view->errorBanner());
        saveSheet(list->detailSheet(), QStringLiteral("order-detail-error-banner"));
        QTest::mouseClick(view->errorBanner()->closeButton(), Qt::LeftButton);
        QCOMPARE(f.vm->statusUpdateError(), std::nullopt);
        QTRY_VERIFY(!view->errorBanner()->isVisible());

        // The whole order: "Keep Order" changes nothing, "Cancel Order" cancels it.
        f.fx->clearRequests();
        const OrderStatus before = order->status();  // the service moved it on when an item started
        QTest::mouseClick(view->cancelOrderButton(), Qt::LeftButton);
        QTRY_VERIFY(view->cancelOrderDialog());
        QCOMPARE(view->cancelOrderDialog()->text(), QStringLiteral("Cancel Order QM-2001?"));
        messageButton(view->cancelOrderDialog(), QStringLiteral("Keep Order"))->click();
        QTRY_VERIFY(!view->cancelOrderDialog());
        QCOMPARE(order->status(), before);
        QCOMPARE(f.puts().size(), 0);
        QTest::mouseClick(view->cancelOrderButton(), Qt::LeftButton);
        QTRY_VERIFY(view->cancelOrderDialog());
        saveSheet(view->cancelOrderDialog(), QStringLiteral("order-cancel-order-dialog"));
        messageButton(view->cancelOrderDialog(), QStringLiteral("Cancel Order"))->click();
        QVERIFY(f.fx->waitForRequests(1));
        QCOMPARE(f.puts().at(0).path, QStringLiteral("/api/order/cancel/QM-2001"));
        QVERIFY(body(f.puts().at(0)).value("end_date").isString());
        QVERIFY(f.settle());

        // The close button closes the sheet.
        QTest::mouseClick(view->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!list->detailSheet());
        QVERIFY(!list->selectedOrder());
    }

    void artworkAndImageViewer() {
        Fixture f;
        OrderListView* list = f.openOrdersTool();
        QVERIFY(list && f.waitLoaded());
        list->openOrder(findOrder(*f.vm, QStringLiteral("QM-2002")));
        QTRY_VERIFY(list->detailSheet());
        OrderDetailView* view = list->detailSheet()->detailView();
        QCOMPARE(view->stripHeader()->countText(), QStringLiteral("1 item"));
        QVERIFY(!view->actionBar()->isVisible());
        QVERIFY(!view->cancelOrderButton()->isVisible());
        QVERIFY(view->artworkCard()->isVisible());
        QTRY_COMPARE(view->artworkCard()->phase(), RemotePicture::Phase::loaded);
        QTRY_COMPARE(view->imagesCard()->cells().at(4)->phase(), RemotePicture::Phase::loaded);
        saveSheet(list->detailSheet(), QStringLiteral("order-detail-one-item"));
        view->scrollArea()->ensureWidgetVisible(view->artworkCard());
        saveSheet(list->detailSheet(), QStringLiteral("order-detail-artwork"));
        QTest::mouseClick(view->artworkCard()->downloadLink(), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.last(), QUrl(f.url("/uploads/t/art-full.png")));

        // An empty slot ignores clicks; a filled one opens the viewer on it.
        ImageThumbnailCell* empty = view->imagesCard()->cells().at(1);
        QVERIFY(!empty->isEnabled());
        QTest::mouseClick(empty, Qt::LeftButton);
        QVERIFY(!view->imageViewer());
        QTest::mouseClick(view->imagesCard()->cells().at(2), Qt::LeftButton);
        QTRY_VERIFY(view->imageViewer());
        ImageViewerSheet* viewer = view->imageViewer();
        QCOMPARE(viewer->titleText(), QStringLiteral("Pet 3"));
        QCOMPARE(viewer->itemText(), view->order()->items().at(0)->itemID());
        QCOMPARE(viewer->chips().size(), 3);
        QTRY_COMPARE(viewer->picture()->phase(), RemotePicture::Phase::loaded);
        saveSheet(viewer, QStringLiteral("order-image-viewer"));

        // Zoom: pinches multiply, double click toggles, a slot change goes back to 1.
        viewer->pinchChanged(3.0);
        viewer->pinchEnded();
        viewer->pinchChanged(0.5);
        viewer->pinchEnded();
        QCOMPARE(viewer->scale(), 1.5);
        viewer->doubleClicked();
        QCOMPARE(viewer->scale(), 1.0);
        QTest::mouseDClick(viewer->imageLayer(), Qt::LeftButton, {}, viewer->imageLayer()->rect().center());
        QCOMPARE(viewer->scale(), 2.0);
        QWheelEvent wheel(QPointF(50, 50), viewer->imageLayer()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewer->imageLayer(), &wheel);
        QCOMPARE(viewer->scale(), 2.0 * 1.1);
        QTest::mouseClick(viewer->chips().at(2), Qt::LeftButton);
        QCOMPARE(view->state().selectedImageKey, std::optional(OrderImageKey::customBackgroundImg));
        QCOMPARE(viewer->titleText(), QStringLiteral("Custom BG"));
        QCOMPARE(viewer->scale(), 1.0);
        QTest::mouseClick(viewer->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!view->imageViewer());
        QCOMPARE(view->state().selectedImageKey, std::optional(OrderImageKey::customBackgroundImg));
    }

    void pendingItemOfCancelledOrder() {
        Fixture f;
        OrderListView* list = f.openOrdersTool();
        QVERIFY(list && f.waitLoaded());
        list->openOrder(findOrder(*f.vm, QStringLiteral("QM-2003")));
        QTRY_VERIFY(list->detailSheet());
        OrderDetailView* view = list->detailSheet()->detailView();
        QCOMPARE(actionLabels(view), QStringList{"Set Item Active"});
        QVERIFY(!view->cancelOrderButton()->isVisible());
        QCOMPARE(view->imagesCard()->count(), 0);
    }

    void orderWithoutItems() {
        Fixture f{QJsonArray{wireOrder("QM-2009", "Active", {})}};
        OrderListView* list = f.openOrdersTool();
        QVERIFY(list && f.waitLoaded());
        clickRow(list, 0);
        QTRY_VERIFY(list->detailSheet());
        OrderDetailView* view = list->detailSheet()->detailView();
        QCOMPARE(view->stripHeader()->countText(), QStringLiteral("0 items"));
        QVERIFY(view->selectorCards().isEmpty());
        QVERIFY(!view->selectedItem());
        QVERIFY(!view->itemDetailCard()->isVisible());
        QVERIFY(!view->actionBar()->isVisible());
        QVERIFY(!view->imagesCard()->isVisible());
        QCOMPARE(view->progressCard()->doneText(), QStringLiteral("0/0 done"));
        QCOMPARE(view->heroCard()->figures().mid(0, 2), (QStringList{"0", "$0"}));
        QVERIFY(view->cancelOrderButton()->isVisible());
        saveSheet(list->detailSheet(), QStringLiteral("order-detail-no-items"));
    }

    // Scrolled to the end, the last card stands 48 points above the bottom edge.
    void roomBelowTheLastRow() {
        QJsonArray many;
        for (int i = 0; i < 40; ++i)
            many.append(wireOrder(QStringLiteral("QM-%1").arg(3000 + i), "Active", {}));
        Fixture f{many};
        OrderListView* list = f.openOrdersTool();
        QVERIFY(list && f.waitLoaded());
        OrderList* rows = list->list();
        QTRY_COMPARE(rows->model()->rowCount(), 40);
        QVERIFY(rows->verticalScrollBar()->maximum() > 0);
        rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
        QCOMPARE(rows->viewport()->height() - (rows->cardRect(39).bottom() + 1), 48);
    }

    // The sheet opens with the field focused: digits typed at once land in it.
    void assignSheetTakesTypedDigitsAtOnce() {
        Fixture f;
        OrderDetailView* view = openDetail(f, QStringLiteral("QM-2001"));
        QVERIFY(view);
        QTest::mouseClick(actionButton(view, "Set Item Active"), Qt::LeftButton);
        QTRY_VERIFY(view->assignSheet() && view->assignSheet()->isVisible());
        AssignArtistSheet* sheet = view->assignSheet();
        QCOMPARE(sheet->focusWidget(), sheet->field());
        QTRY_COMPARE(QApplication::focusWidget(), sheet->field());
        QTest::keyClick(sheet->windowHandle(), Qt::Key_4);
        QTest::keyClick(sheet->windowHandle(), Qt::Key_2);
        QCOMPARE(sheet->field()->text(), QStringLiteral("42"));
        QCOMPARE(view->state().artistIDInput, QStringLiteral("42"));
        QVERIFY(sheet->confirmButton()->isEnabled());
        // Space types, it does not cancel.
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Space);
        QVERIFY(view->assignSheet());
        // Tab goes on to the confirm button, which the keyboard then presses.
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Backspace);
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->confirmButton());
        saveSheet(sheet, QStringLiteral("order-assign-sheet-keyboard"));
        // The confirm button is a plain one: pressed, it draws as at rest.
        {
            QAbstractButton* confirm = sheet->confirmButton();
            const QImage atRest = confirm->grab().toImage();
            confirm->setDown(true);
            QCOMPARE(confirm->grab().toImage(), atRest);
            confirm->setDown(false);
        }
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Space);
        QTRY_VERIFY(!view->assignSheet());
        QVERIFY(f.fx->waitForRequests(1) && f.settle());
        QCOMPARE(body(f.puts().at(0)), (QJsonObject{{"order_id", "QM-2001"}, {"artist_id", 42}}));
    }

    // While a status call runs, keys reach nothing under the overlay: no second call, no dialog, no
    // sheet; Escape still closes the sheet, as its close button does.
    void keysDoNothingUnderTheBusyOverlay() {
        Fixture f;
        OrderDetailView* view = openActiveDetail(f, QStringLiteral("QM-2001"));
        QVERIFY(view);
        QPointer<QWidget> sheet = view->window();
        QTest::mouseClick(view->selectorCards().at(1), Qt::LeftButton);
        QTRY_COMPARE(actionLabels(view), (QStringList{"Set Item Ongoing", "Mark Item Complete", "Cancel This Item"}));
        sample::Fault slow;
        slow.delayMs = 1500;
        slow.times = 1;
        f.fx->setFault(QStringLiteral("/api/order/item/ongoing/QM-2001-ITM-2"), slow);
        f.fx->clearRequests();

        // The keyboard starts the call: Space on the focused "Set Item Ongoing" (the new bar's buttons
        // show on the next turn of the loop).
        ItemActionButton* ongoing = actionButton(view, "Set Item Ongoing");
        QTRY_VERIFY(ongoing->isVisible());
        ongoing->setFocus(Qt::TabFocusReason);
        QCOMPARE(sheet->focusWidget(), ongoing);
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Space);
        QVERIFY(f.vm->isUpdatingStatus());
        QTRY_VERIFY(view->busyOverlay()->isVisible());
        saveSheet(sheet, QStringLiteral("order-detail-busy-overlay"));

        // Under the overlay nothing grabs the keyboard (on X11 that would freeze the desktop): the
        // focus waits on the overlay, where keys press nothing, and the cards cannot take it.
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
        QCOMPARE(QApplication::focusWidget(), view->busyOverlay());
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(sheet->windowHandle(), key);
        if (ItemActionButton* cancel = actionButton(view, "Cancel This Item")) {
            cancel->setFocus(Qt::TabFocusReason);
            QVERIFY(!cancel->hasFocus());
        }
        // Tab reaches the toolbar, which lies outside the overlay; nothing under it.
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view->closeButton());
        QVERIFY(test::stopFault(view->closeButton()).isEmpty());
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view->closeButton());
        QVERIFY(!view->cancelItemDialog());
        QVERIFY(!view->cancelOrderDialog());
        QVERIFY(!view->assignSheet());
        QVERIFY(!view->imageViewer());
        QVERIFY(f.settle());
        QCOMPARE(f.puts().size(), 1);
        QTRY_VERIFY(!view->busyOverlay()->isVisible());
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
        QCOMPARE(f.puts().size(), 1);

        // A second call, and Escape under its overlay closes the sheet.
        f.fx->setFault(QStringLiteral("/api/order/item/complete/QM-2001-ITM-2"), slow);
        QTRY_VERIFY(actionButton(view, "Mark Item Complete"));
        QTest::mouseClick(actionButton(view, "Mark Item Complete"), Qt::LeftButton);
        QTRY_VERIFY(view->busyOverlay()->isVisible());
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QVERIFY(f.settle());
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
    }

    // A refused call: when the overlay goes, the focus is back on the action the keyboard pressed (its
    // button was made anew twice meanwhile), with its ring, not on the close button.
    void aRefusedCallLeavesTheFocusOnTheAction() {
        Fixture f;
        OrderDetailView* view = openActiveDetail(f, QStringLiteral("QM-2001"));
        QVERIFY(view);
        QPointer<QWidget> sheet = view->window();
        QTest::mouseClick(view->selectorCards().at(1), Qt::LeftButton);
        QTRY_VERIFY(actionButton(view, "Set Item Ongoing") && actionButton(view, "Set Item Ongoing")->isVisible());
        sample::Fault refuse;
        refuse.status = 500;
        refuse.body = QByteArray("{}");
        refuse.delayMs = 300;
        refuse.times = 1;
        f.fx->setFault(QStringLiteral("/api/order/item/ongoing/QM-2001-ITM-2"), refuse);
        test::giveTabFocus(actionButton(view, "Set Item Ongoing"));
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Space);
        QTRY_VERIFY(view->busyOverlay()->isVisible());
        QTRY_VERIFY(!view->busyOverlay()->isVisible() && view->errorBanner()->isVisible());
        QTRY_COMPARE(actionLabels(view), (QStringList{"Set Item Ongoing", "Mark Item Complete", "Cancel This Item"}));
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus, static_cast<QWidget*>(actionButton(view, "Set Item Ongoing")));
        QVERIFY2(test::stopFault(focus).isEmpty(), qPrintable(test::stopFault(focus)));
    }

    // Escape on the assign-artist sheet cancels as "Cancel" does: the next opening starts empty. The
    // focus returns to the button that opened the sheet, with its ring.
    void escapeEmptiesTheAssignSheet() {
        Fixture f;
        OrderDetailView* view = openActiveDetail(f, QStringLiteral("QM-2001"));
        QVERIFY(view);
        QPointer<QWidget> sheet = view->window();
        QTRY_VERIFY(actionButton(view, "Set Item Active") && actionButton(view, "Set Item Active")->isVisible());
        ItemActionButton* setActive = actionButton(view, "Set Item Active");
        test::giveTabFocus(setActive);
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Space);
        QTRY_VERIFY(view->assignSheet() && view->assignSheet()->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), view->assignSheet()->field());
        QTest::keyClicks(view->assignSheet()->field(), QStringLiteral("42"));
        QCOMPARE(view->state().artistIDInput, QStringLiteral("42"));
        QTest::keyClick(view->assignSheet()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!view->assignSheet());
        QCOMPARE(view->state().artistIDInput, QString());
        QVERIFY(!view->state().actioningItem);
        QVERIFY(!view->state().showItemActiveSheet);
        // The window manager hands the order's sheet the keyboard back (offscreen, the test does).
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(setActive));
        QVERIFY2(test::stopFault(setActive).isEmpty(), qPrintable(test::stopFault(setActive)));
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Space);
        QTRY_VERIFY(view->assignSheet() && view->assignSheet()->isVisible());
        QCOMPARE(view->assignSheet()->field()->text(), QString());
        QVERIFY(!view->assignSheet()->confirmButton()->isEnabled());
        view->assignSheet()->reject();
        QTRY_VERIFY(!view->assignSheet());
        QVERIFY(f.puts().isEmpty());
    }

    // Confirmed from the keyboard, the assign sheet leaves the focus on the item's next action (the
    // button that opened it is gone), with its ring, once the call is done and the order's sheet is
    // active again.
    void assigningByKeyboardFocusesTheNextAction() {
        Fixture f;
        OrderDetailView* view = openDetail(f, QStringLiteral("QM-2001"));
        QVERIFY(view);
        // Return on the confirm button assigns, as Space does.
        assignByKeyboard(f, view, true, 1);
    }

    // After a keyboard action on one item ("Mark Item Complete"), a keyboard assign on another puts the
    // focus on the button that now stands where "Set Item Active" stood ("Set Item Ongoing"), never on
    // the action pressed before: one more Space must not complete the item and skip a step.
    void aKeyboardAssignAfterAnEarlierActionFocusesTheNewAction() {
        Fixture f;
        OrderDetailView* view = openActiveDetail(f, QStringLiteral("QM-2001"));
        QVERIFY(view);
        QPointer<QWidget> sheet = view->window();
        test::giveTabFocus(view->selectorCards().at(1));
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Space);
        QTRY_VERIFY(actionButton(view, "Mark Item Complete") && actionButton(view, "Mark Item Complete")->isVisible());
        test::giveTabFocus(actionButton(view, "Mark Item Complete"));
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Space);
        QVERIFY(f.fx->waitForRequests(1) && f.settle());
        QTRY_VERIFY(!view->busyOverlay()->isVisible());
        QTRY_COMPARE(view->order()->items().at(1)->status(), ItemStatus::completed);

        test::giveTabFocus(view->selectorCards().at(0));
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Space);
        assignByKeyboard(f, view, false, 2);
    }

    // With a refused call's banner shown, Tab reaches its close button in reading order: after the
    // item's pictures and before "Cancel Entire Order", which sits below it.
    void tabWalkWithTheErrorBanner() {
        Fixture f;
        OrderDetailView* view = openActiveDetail(f, QStringLiteral("QM-2001"));
        QVERIFY(view);
        QPointer<QWidget> sheet = view->window();
        QTest::mouseClick(view->selectorCards().at(1), Qt::LeftButton);
        f.fx->setFault(QStringLiteral("/api/order/item/ongoing/QM-2001-ITM-2"), refusedOnce());
        QTRY_VERIFY(actionButton(view, "Set Item Ongoing") && actionButton(view, "Set Item Ongoing")->isVisible());
        QTest::mouseClick(actionButton(view, "Set Item Ongoing"), Qt::LeftButton);
        QVERIFY(f.fx->waitForRequests(1) && f.settle());
        QTRY_VERIFY(view->errorBanner()->isVisible() && !view->busyOverlay()->isVisible());
        QTRY_VERIFY(!view->actionButtons().isEmpty() && view->actionButtons().first()->isVisible());
        const test::FocusWalk walk = test::walkTabChain(sheet);
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults() + QStringLiteral("\n--\n") + walk.names().join(u'\n')));
        QVERIFY2(test::readingOrderFault(walk.stops).isEmpty(),
                 qPrintable(test::readingOrderFault(walk.stops) + QStringLiteral("\n--\n") + walk.names().join(u'\n')));
        const qsizetype banner = walk.indexIn(view->errorBanner());
        QVERIFY(banner > 0);
        QCOMPARE(walk.stops.at(banner).widget.data(), static_cast<QWidget*>(view->errorBanner()->closeButton()));
        QCOMPARE(walk.stops.last().widget.data(), static_cast<QWidget*>(view->cancelOrderButton()));
        QCOMPARE(banner, walk.stops.size() - 2);
        // Closed from the keyboard, the banner hands its focus on down the column, ring and all.
        test::giveTabFocus(view->errorBanner()->closeButton());
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(!view->errorBanner()->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view->cancelOrderButton()));
        QVERIFY2(test::stopFault(view->cancelOrderButton()).isEmpty(), qPrintable(test::stopFault(view->cancelOrderButton())));
    }

    // An order opened with Return from the list and closed again: the list's current row (and its
    // ring) stays on that order, so the next Return opens it again, not the top row's.
    void theListKeepsItsRowAfterADetailOpenedWithReturn() {
        Fixture f;
        OrderListView* list = openWithRingOnSecondOrder(f);
        QVERIFY(list);
        OrderList* rows = list->list();
        const auto current = [rows] { return rows->currentIndex().data().toString(); };
        QTest::keyClick(rows, Qt::Key_Return);
        QTRY_VERIFY(list->detailSheet() && list->detailSheet()->isVisible());
        QCOMPARE(list->detailSheet()->detailView()->order()->orderID(), QStringLiteral("QM-2002"));
        QWidget* sheet = list->detailSheet();
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!list->detailSheet());
        f.root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.root.get()));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rows));
        QCOMPARE(current(), QStringLiteral("QM-2002"));
        QCOMPARE(test::drawnRing(rows).part, QStringLiteral("QM-2002"));
        QVERIFY2(test::stopFault(rows).isEmpty(), qPrintable(test::stopFault(rows)));
        QTest::keyClick(rows, Qt::Key_Return);
        QTRY_VERIFY(list->detailSheet() && list->detailSheet()->isVisible());
        QCOMPARE(list->detailSheet()->detailView()->order()->orderID(), QStringLiteral("QM-2002"));
    }

    // A reload that moves the rows (new orders come in ahead) leaves the ring, and what Return opens,
    // on the same order, not on whatever order now stands at its row.
    void theRingFollowsItsOrderAcrossAReload() {
        Fixture f;
        OrderListView* list = openWithRingOnSecondOrder(f);
        QVERIFY(list);
        OrderList* rows = list->list();
        const auto current = [rows] { return rows->currentIndex().data().toString(); };
        f.fx->withData([](sample::Data& d) {
            d.orders.prepend(wireOrder("QM-2005", "Active", {wireItem("pending", "Olive")}, 45));
            d.orders.prepend(wireOrder("QM-2004", "Active", {wireItem("pending", "Nori")}, 46));
        });
        list->refreshOrders();
        QTRY_COMPARE(rows->model()->rowCount(), 5);
        QVERIFY(f.waitLoaded());
        QCOMPARE(rows->model()->index(1, 0).data().toString(), QStringLiteral("QM-2005"));  // the rows moved
        QCOMPARE(current(), QStringLiteral("QM-2002"));
        QCOMPARE(test::drawnRing(rows).part, QStringLiteral("QM-2002"));
        QTest::keyClick(rows, Qt::Key_Return);
        QTRY_VERIFY(list->detailSheet() && list->detailSheet()->isVisible());
        QCOMPARE(list->detailSheet()->detailView()->order()->orderID(), QStringLiteral("QM-2002"));
    }

    // Tab walks the order in reading order: close button, the item cards, the item's actions, its
    // pictures (the empty slots are skipped), "Cancel Entire Order", and back; every stop shows its
    // ring and none is a bare scroll area.
    void tabWalk() {
        Fixture f;
        OrderDetailView* view = openActiveDetail(f, QStringLiteral("QM-2001"));
        QVERIFY(view);
        QPointer<QWidget> sheet = view->window();
        QTRY_VERIFY(!view->actionButtons().isEmpty() && view->actionButtons().first()->isVisible());
        const test::FocusWalk walk = test::walkTabChain(sheet);
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults() + QStringLiteral("\n--\n") + walk.names().join(u'\n')));
        QCOMPARE(walk.stops.first().widget.data(), static_cast<QWidget*>(view->closeButton()));
        QVERIFY2(test::readingOrderFault(walk.stops).isEmpty(), qPrintable(test::readingOrderFault(walk.stops)));
        QCOMPARE(walk.of<ItemSelectorCard>(), view->selectorCards());
        QCOMPARE(walk.of<ItemActionButton>(), view->actionButtons());
        QCOMPARE(walk.of<ImageThumbnailCell>().size(), 3);  // the three filled slots
        QCOMPARE(walk.stops.last().widget.data(), static_cast<QWidget*>(view->cancelOrderButton()));
    }

    // "ORDER ITEMS" keeps the column's 20-point inset, like the first card under it and the cards
    // above; the strip itself spans the column, so its cards scroll to the column's edges.
    void stripHeaderLinesUpWithTheFirstCard() {
        Fixture f;
        OrderDetailView* view = openDetail(f, QStringLiteral("QM-2001"));
        QVERIFY(view);
        const int tile = view->stripHeader()->mapTo(view, ItemStripHeader::tileRect().topLeft().toPoint()).x();
        const int card = view->selectorCards().first()->mapTo(view, QPoint(0, 0)).x();
        const int hero = view->heroCard()->mapTo(view, QPoint(0, 0)).x();
        QCOMPARE(tile, card);
        QCOMPARE(card, hero);
        QCOMPARE(view->stripHeader()->width(), view->heroCard()->width() + 40);
    }

    // "Cancel Order" and "Cancel Item" read in red, "Keep" does not; neither dialog carries an icon.
    void destructiveConfirmationsAreRed() {
        Fixture f;
        OrderDetailView* view = openDetail(f, QStringLiteral("QM-2001"));
        QVERIFY(view);
        QTest::mouseClick(view->cancelOrderButton(), Qt::LeftButton);
        QTRY_VERIFY(view->cancelOrderDialog() && view->cancelOrderDialog()->isVisible());
        QMessageBox* order = view->cancelOrderDialog();
        QCOMPARE(order->icon(), QMessageBox::NoIcon);
        QVERIFY2(redPixels(messageButton(order, QStringLiteral("Cancel Order"))) > 20,
                 qPrintable(QString::number(redPixels(messageButton(order, QStringLiteral("Cancel Order"))))));
        QCOMPARE(redPixels(messageButton(order, QStringLiteral("Keep Order"))), 0);
        saveSheet(order, QStringLiteral("order-cancel-order-dialog"));
        messageButton(order, QStringLiteral("Keep Order"))->click();
        QTRY_VERIFY(!view->cancelOrderDialog());

        QTest::mouseClick(view->selectorCards().at(1), Qt::LeftButton);
        QTest::mouseClick(actionButton(view, "Cancel This Item"), Qt::LeftButton);
        QTRY_VERIFY(view->cancelItemDialog() && view->cancelItemDialog()->isVisible());
        QMessageBox* item = view->cancelItemDialog();
        QCOMPARE(item->icon(), QMessageBox::NoIcon);
        QVERIFY(redPixels(messageButton(item, QStringLiteral("Cancel Item"))) > 20);
        QCOMPARE(redPixels(messageButton(item, QStringLiteral("Keep Item"))), 0);
        saveSheet(item, QStringLiteral("order-cancel-item-dialog"));
        messageButton(item, QStringLiteral("Keep Item"))->click();
    }

    // A refused change rolls back and its banner, under the summary, is scrolled into view.
    void refusedChangeBringsItsBannerIntoView() {
        Fixture f;
        OrderDetailView* view = openDetail(f, QStringLiteral("QM-2001"));
        QVERIFY(view);
        QCOMPARE(view->scrollArea()->verticalScrollBar()->value(), 0);
        QTest::mouseClick(view->selectorCards().at(1), Qt::LeftButton);
        const sample::Fault refused = refusedOnce();
        f.fx->setFault(QStringLiteral("/api/order/item/ongoing/QM-2001-ITM-2"), refused);
        QTest::mouseClick(actionButton(view, "Set Item Ongoing"), Qt::LeftButton);
        QVERIFY(f.fx->waitForRequests(1) && f.settle());
        QTRY_VERIFY(view->errorBanner()->isVisible());
        QWidget* port = view->scrollArea()->viewport();
        const auto inView = [&] {
            const QRect banner(view->errorBanner()->mapTo(port, QPoint(0, 0)), view->errorBanner()->size());
            return port->rect().contains(banner);
        };
        QTRY_VERIFY(inView());
        QVERIFY(view->scrollArea()->verticalScrollBar()->value() > 0);
        saveSheet(view->window(), QStringLiteral("order-detail-error-banner-in-view"));
    }

    // The status badge eases its width with its colours: part-way it lies between the two, the old
    // words inside the capsule, and it ends at the new status's size.
    void statusBadgeEasesItsWidth() {
        OrderStatusBadge badge(OrderStatus::active);
        badge.resize(badge.sizeHint());
        const int generated = badge.sizeHint().width();
        AnimationsOn on;
        badge.setStatus(OrderStatus::completed);
        const int completed = int(std::ceil(badgeSize(orderStatusBadgeLook(OrderStatus::completed)).width()));
        QVERIFY(completed < generated);
        QCOMPARE(badge.sizeHint().width(), generated);
        test::step(40);
        const double eased = ui::easeInOut().valueForProgress(40.0 / 250.0);
        QCOMPARE(badge.changeProgress(), eased);
        QCOMPARE(badge.sizeHint().width(),
                 int(std::ceil(badgeSizeBetween(orderStatusBadgeLook(OrderStatus::active),
                                                orderStatusBadgeLook(OrderStatus::completed), eased).width())));
        QVERIFY(badge.sizeHint().width() < generated && badge.sizeHint().width() > completed);
        test::step(210);
        QCOMPARE(badge.changeProgress(), 1.0);
        QCOMPARE(badge.sizeHint().width(), completed);
        QCOMPARE(badge.text(), QStringLiteral("Completed"));
    }

    // The motion of the detail screen, each sampled part-way and at rest: the cards' entrance spring
    // (0.5 s, 0.8), the segments' selection spring (0.3 s, 0.75), the selected card's purple shadow
    // (0.15 s), and the pictures fading in (thumbnails 0.25 s, artwork and viewer 0.3 s, ease in).
    void detailMotionPartWayAndAtRest() {
        Fixture f;
        AnimationsOn on;
        ui::RemoteImageLoader::shared().clearCache();
        OrderDetailView* view = openDetail(f, QStringLiteral("QM-2001"));
        QVERIFY(view);
        QTRY_VERIFY(view->state().appeared);
        auto* entering = qobject_cast<ui::RevealEffect*>(view->progressCard()->graphicsEffect());
        QVERIFY(entering);
        QCOMPARE(entering->opacity(), 0.0);

        // The first thumbnail arrives from the network (the held clock has not moved) and fades in.
        ImageThumbnailCell* thumb = view->imagesCard()->cells().at(0);
        QTRY_COMPARE(thumb->phase(), RemotePicture::Phase::loaded);
        QCOMPARE(thumb->pictureOpacity(), 0.0);
        QCOMPARE(entering->opacity(), 0.0);

        // The entrance and the fade, on the same clock.
        test::step(40);
        QCOMPARE(thumb->pictureOpacity(), ui::easeIn().valueForProgress(40.0 / 250.0));
        test::step(20);  // the progress card starts after 0.06 s
        test::step(40);
        QCOMPARE(entering->opacity(), std::clamp(ui::Spring{0.5, 0.8}.value(0.04), 0.0, 1.0));
        test::step(150);
        QCOMPARE(thumb->pictureOpacity(), 1.0);
        QVERIFY(test::stepUntil([&] { return !view->progressCard()->graphicsEffect(); }, 3000));

        // Selecting the third item: the segments spring, the cards take their shadow.
        ProgressCard* progress = view->progressCard();
        QTest::mouseClick(progress, Qt::LeftButton, {}, progress->segmentRect(2).center().toPoint());
        QCOMPARE(view->state().selectedItemIndex, 2);
        const ui::Spring select{0.3, 0.75};
        test::step(40);
        QCOMPARE(progress->segmentSelection(2), std::clamp(select.value(0.04), 0.0, 1.0));
        QCOMPARE(progress->segmentSelection(0), 1.0 - std::clamp(select.value(0.04), 0.0, 1.0));
        QVERIFY(test::stepUntil([&] { return progress->segmentSelection(2) == 1.0 && progress->segmentSelection(0) == 0.0; },
                                int(select.settlingTime() * 1000) + 50));
        QTest::mouseClick(view->selectorCards().at(1), Qt::LeftButton);
        ItemSelectorCard* chosen = view->selectorCards().at(1);
        test::step(40);
        const double eased = ui::easeInOut().valueForProgress(40.0 / 150.0);
        QCOMPARE(chosen->selectionAmount(), eased);
        QCOMPARE(chosen->shadowColor(), ui::purple(0.08 * eased));
        test::step(110);
        QCOMPARE(chosen->shadowColor(), ui::purple(0.08));
        QCOMPARE(view->selectorCards().at(2)->shadowColor().alpha(), 0);
        QVERIFY(test::stepUntil([&] { return !view->itemDetailCard()->graphicsEffect(); }, 3000));
        saveSheet(view->window(), QStringLiteral("order-detail-selected-shadow"));

        // A picture not at hand (the memory cleared after the thumbnails came) fades in the viewer.
        QTest::mouseClick(view->selectorCards().at(0), Qt::LeftButton);
        QVERIFY(test::stepUntil([&] { return !view->imagesCard()->graphicsEffect(); }, 3000));
        ui::RemoteImageLoader::shared().clearCache();  // the order screens load through the shared one
        QTest::mouseClick(view->imagesCard()->cells().at(2), Qt::LeftButton);
        QTRY_VERIFY(view->imageViewer());
        ImageViewerSheet* viewer = view->imageViewer();
        QTRY_COMPARE(viewer->picture()->phase(), RemotePicture::Phase::loaded);
        test::step(40);
        QCOMPARE(viewer->picture()->opacity(), ui::easeIn().valueForProgress(40.0 / 300.0));
        test::step(260);
        QCOMPARE(viewer->picture()->opacity(), 1.0);

        // A chip switch fades the new picture in, also when it is at hand at once (here: the
        // picture shown a moment ago, back from the loader's memory).
        const QString firstSlot = viewer->titleText();
        QAbstractButton* other = nullptr;
        QAbstractButton* back = nullptr;
        for (QAbstractButton* chip : viewer->chips()) {
            if (chip->text() == firstSlot)
                back = chip;
            else if (!other)
                other = chip;
        }
        QVERIFY(other && back);
        QTest::mouseClick(other, Qt::LeftButton);
        QTRY_COMPARE(viewer->picture()->phase(), RemotePicture::Phase::loaded);
        QVERIFY(test::stepUntil([&] { return viewer->picture()->opacity() == 1.0; }, 1000));
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(viewer->titleText(), firstSlot);
        QCOMPARE(viewer->picture()->phase(), RemotePicture::Phase::loaded);  // at hand at once
        QCOMPARE(viewer->picture()->opacity(), 0.0);
        test::step(40);
        QCOMPARE(viewer->picture()->opacity(), ui::easeIn().valueForProgress(40.0 / 300.0));
        saveSheet(viewer, QStringLiteral("order-image-viewer-chip-fade"));
        test::step(260);
        QCOMPARE(viewer->picture()->opacity(), 1.0);
        QTest::mouseClick(viewer->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!view->imageViewer());
    }

    // The "Refreshing…" banner of a reload comes in from the top while fading in, and leaves the
    // same way once the load ends (0.2 s each way), sampled part-way and at rest.
    void reloadBannerComesAndGoesWithItsTransition() {
        Fixture f;
        OrderListView* list = f.openOrdersTool();
        QVERIFY(list && f.waitLoaded());
        AnimationsOn on;
        // The reply waits until the test lets it go: real time must not end the load while the
        // banner's motion is sampled on animation time.
        sample::Fault held;
        held.held = true;
        held.times = 1;
        f.fx->setFault(QStringLiteral("/api/orders"), held);
        QTest::mouseClick(list->refreshButton(), Qt::LeftButton);
        QWidget* banner = list->reloadBanner();
        QVERIFY(banner->isVisible());
        auto presence = [&] {
            auto* effect = qobject_cast<ui::RevealEffect*>(banner->graphicsEffect());
            return effect ? effect->opacity() : (banner->isVisible() ? 1.0 : 0.0);
        };
        QCOMPARE(presence(), 0.0);
        test::step(100);
        QCOMPARE(presence(), ui::easeInOut().valueForProgress(0.5));
        test::step(100);
        QCOMPARE(presence(), 1.0);
        QVERIFY(!banner->graphicsEffect());

        // The load ends (real time; the held clock keeps the banner where it is), then it leaves.
        QTRY_COMPARE(f.requestsTo(QStringLiteral("/api/orders")), 2);
        QVERIFY(f.vm->viewState().isLoading());
        f.fx->releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(!f.vm->viewState().isLoading(), 10000);
        QVERIFY(banner->isVisible());
        test::step(100);
        QVERIFY(banner->isVisible());
        QCOMPARE(presence(), 1.0 - ui::easeInOut().valueForProgress(0.5));
        test::step(100);
        QVERIFY(!banner->isVisible());
    }

    // The strip tells of a reload under rows already shown. The first load's rows arrive a moment before
    // the load itself ends: the strip must not come for that moment and then take its room away again
    // from under the rows entering the list, nor the rows dim.
    void theFirstLoadShowsNoReloadStrip() {
        Fixture f;
        AnimationsOn on;
        OrderListView* list = f.openOrdersTool();
        QVERIFY(list);
        struct ShowCounter : QObject {
            int shows = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                shows += event->type() == QEvent::Show ? 1 : 0;
                return false;
            }
        } counter;
        list->reloadBanner()->installEventFilter(&counter);
        QVERIFY(f.waitLoaded());
        QVERIFY(list->list()->model()->rowCount() > 0);
        QCOMPARE(counter.shows, 0);
        QVERIFY(!list->reloadBanner()->isVisible());
        QVERIFY(!list->list()->isDimmed());
    }

    // Plain-style buttons draw the same pressed as at rest: no press tint.
    void plainButtonsHaveNoPressHighlight_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"item action", "cancel order", "text"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void plainButtonsHaveNoPressHighlight() {
        QFETCH(QString, kind);
        std::unique_ptr<QAbstractButton> button;
        if (kind == QLatin1String("item action"))
            button = std::make_unique<ItemActionButton>(QStringLiteral("checkmark.circle"), QStringLiteral("Mark Item Complete"),
                                                        ui::green(), false);
        else if (kind == QLatin1String("cancel order"))
            button = std::make_unique<CancelOrderButton>();
        else
            button = std::make_unique<ui::TextButton>(QStringLiteral("Cancel"), ui::typeface(15), ui::textSecondary());
        button->resize(std::max(button->sizeHint().width(), 240), std::max(button->sizeHint().height(), 44));
        const QImage atRest = button->grab().toImage();
        button->setDown(true);
        QVERIFY(button->isDown());
        QCOMPARE(button->grab().toImage(), atRest);
    }

    void artworkFadesIn() {
        Fixture f;
        AnimationsOn on;
        ui::RemoteImageLoader::shared().clearCache();
        OrderDetailView* view = openDetail(f, QStringLiteral("QM-2002"));
        QVERIFY(view);
        QTRY_COMPARE(view->artworkCard()->phase(), RemotePicture::Phase::loaded);
        QCOMPARE(view->artworkCard()->pictureOpacity(), 0.0);
        test::step(40);
        QCOMPARE(view->artworkCard()->pictureOpacity(), ui::easeIn().valueForProgress(40.0 / 300.0));
        test::step(260);
        QCOMPARE(view->artworkCard()->pictureOpacity(), 1.0);
    }

    // With animations on, the changes ease and end in their final state.
    void animationsEndAtRest() {
        Fixture f;
        OrderListView* list = f.openOrdersTool();
        QVERIFY(list && f.waitLoaded());
        clickRow(list, 0);
        QTRY_VERIFY(list->detailSheet());
        QTRY_VERIFY(list->detailSheet()->isVisible());
        OrderDetailView* view = list->detailSheet()->detailView();
        ui::Animations::setEnabled(true);
        const auto animationsOff = qScopeGuard([] { ui::Animations::setEnabled(false); });

        // Hover: the card lifts over its duration, not at once, and settles back when left.
        HeroCard* hero = view->heroCard();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(hero, &enter);
        QVERIFY(hero->isHovered());
        QVERIFY(hero->hoverAmount() < 1.0);
        test::step(40);  // 0.18 s ease in-out
        QCOMPARE(hero->hoverAmount(), ui::easeInOut().valueForProgress(40.0 / 180.0));
        test::step(140);
        QCOMPARE(hero->hoverAmount(), 1.0);
        saveSheet(list->detailSheet(), QStringLiteral("order-detail-hero-hovered"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(hero, &leave);
        QVERIFY(hero->hoverAmount() > 0.0);
        test::step(180);
        QCOMPARE(hero->hoverAmount(), 0.0);

        // Another item: its cards come in from the trailing edge, fading, and end in place.
        QTest::mouseClick(view->selectorCards().at(1), Qt::LeftButton);
        auto* slide = qobject_cast<ui::RevealEffect*>(view->itemDetailCard()->graphicsEffect());
        QVERIFY(slide);
        QVERIFY(slide->offsetX() > 100.0);
        QCOMPARE(slide->offsetY(), 0.0);
        QVERIFY(slide->opacity() < 1.0);
        QVERIFY(qobject_cast<ui::RevealEffect*>(view->imagesCard()->graphicsEffect()));
        QVERIFY(test::stepUntil([&] { return !view->itemDetailCard()->graphicsEffect(); }, 5000));
        QVERIFY(test::stepUntil([&] { return !view->imagesCard()->graphicsEffect(); }, 5000));

        // A status change: the progress and item cards ease to the new look and come to rest.
        QCOMPARE(view->progressCard()->statusEase(), 1.0);
        QTest::mouseClick(actionButton(view, "Set Item Ongoing"), Qt::LeftButton);
        view->progressCard()->repaint();
        view->itemDetailCard()->repaint();
        QVERIFY(view->progressCard()->statusEase() < 1.0);
        QVERIFY(view->itemDetailCard()->statusEase() < 1.0);
        QVERIFY(f.settle());
        QVERIFY(test::stepUntil([&] { return view->progressCard()->statusEase() == 1.0; }, 2000));
        QVERIFY(test::stepUntil([&] { return view->itemDetailCard()->statusEase() == 1.0; }, 2000));
        QCOMPARE(view->order()->items().at(1)->status(), ItemStatus::ongoing);
    }

private:
    QList<QUrl> m_opened;
};

QUILLMOOR_TEST_MAIN(TestOrderScreens)
}  // namespace tst_orderscreens

#include "tst_orderscreens.moc"
