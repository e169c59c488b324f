// The print-on-demand screens driven through their widgets against the sample service: the order
// list and its states, the card's context menu and swipe advance, the detail sheet (display, edit,
// tracking lock, status picker), the add-order sheet (validation, image import, the save sequence
// and its outcomes), and the Print on Demand tool of the main window; the card's wrapping texts, the
// list's back button, room and cursors, the growing notes, the item-type chips, and the motion of the
// form and the sheet sampled part-way and at rest. Saves pictures of the important states.
#include "AnimationTime.h"
#include "FocusWalk.h"
#include "SearchBox.h"
#include "MainWindow.h"
#include "SampleServiceFixture.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "CoroSupport.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/PrintondemandAPIService.h"
#include "api/SessionManager.h"
#include "api/UploadNotificationManager.h"
#include "api/UserAPIService.h"
#include "records/Theme.h"
#include "ui/FilterChip.h"
#include "ui/Fonts.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "printondemand/AddCard.h"
#include "printondemand/GrowingNotes.h"
#include "printondemand/PodOrderCard.h"
#include "printondemand/AnimatedTimeline.h"
#include "printondemand/DetailCard.h"
#include "printondemand/DetailRow.h"
#include "printondemand/ErrorBanner.h"
#include "printondemand/ItemTypeChip.h"
#include "printondemand/ItemTypePickerSection.h"
#include "printondemand/OrderDetailsEditBody.h"
#include "ui/MetaChip.h"
#include "printondemand/PodOrderList.h"
#include "printondemand/PodButton.h"
#include "printondemand/PodStyle.h"
#include "printondemand/PrintondemandLogic.h"
#include "printondemand/ProductImageBody.h"
#include "printondemand/PrintOnDemandAddOrderView.h"
#include "printondemand/PrintondemandOrderDetailView.h"
#include "printondemand/PrintondemandOrderListView.h"
#include "printondemand/ShippingHistoryLog.h"
#include "printondemand/StatusPickerCard.h"
#include "printondemand/TrackingEditBody.h"
#include "ui/TextButton.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/BackButton.h"
#include "ui/DropShadow.h"
#include "ui/Reveal.h"
#include "ui/Symbols.h"
#include "ui/RemoteImage.h"
#include "ui/Spring.h"
#include "users/ToolGridChip.h"
#include "ui/SymbolButton.h"
#include "ui/WrappedText.h"
#include "shell/UserListRootView.h"
#include "users/UserListView.h"
#include "viewmodels/PrintondemandViewModel.h"
#include "viewmodels/UserDetailViewModel.h"
#include "viewmodels/UserListViewModel.h"
#include <QPainter>
#include <QPointer>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDateEdit>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSplitter>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

namespace tst_printondemand {

using namespace quillmoor;
using namespace quillmoor::printondemand;

namespace {

const QString kList = QStringLiteral("/api/printondemand");
const QString kCreate = QStringLiteral("/api/printondemand/create");
const QString kUpload = QStringLiteral("/upload");

QString updatePath(const QString& orderID, const char* suffix) {
    return QStringLiteral("/api/printondemand/update/") + orderID + QLatin1String(suffix);
}

// Where the last line of a notes field's text shows in its viewport.
QRect lastLineRect(const QPlainTextEdit& notes) {
    QTextCursor end(notes.document());
    end.movePosition(QTextCursor::End);
    return notes.cursorRect(end);
}

struct Harness {
    test::SampleServiceFixture fx;
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    BackgroundSessionManager uploads;
    PrintondemandAPIService service{fx.config(), &notices, &uploads};
    QTemporaryDir dir;

    QList<sample::Request> requests(const QString& path, const QByteArray& method = QByteArray()) {
        QList<sample::Request> found;
        for (const auto& r : fx->requests())
            if (r.path == path && (method.isEmpty() || r.method == method))
                found.append(r);
        return found;
    }
    qsizetype serviceOrderCount() {
        qsizetype n = 0;
        fx->withData([&](sample::Data& d) { n = d.podOrders.size(); });
        return n;
    }
    void fault(const QString& path, std::optional<int> status, int delayMs = 0, int times = 1) {
        sample::Fault f;
        f.status = status;
        f.delayMs = delayMs;
        f.times = times;
        fx->setFault(path, f);
    }
    QString image(const QString& name, const char* format) {
        QImage img(QSize(160, 100), QImage::Format_ARGB32);
        img.fill(QColor(0x8B, 0x5C, 0xF6));
        const QString path = dir.filePath(name);
        img.save(path, format);
        return path;
    }
    // The index in the service's data of the first order in `status`, with or without tracking.
    QString orderIn(const QString& status, bool withTracking) {
        QString id;
        fx->withData([&](sample::Data& d) {
            for (const QJsonValue& v : d.podOrders) {
                const QJsonObject o = v.toObject();
                const bool tracked = !o.value(QStringLiteral("trackingNumber")).toString().trimmed().isEmpty() &&
                                     !o.value(QStringLiteral("courierName")).toString().trimmed().isEmpty();
                if (o.value(QStringLiteral("status")).toString() == status && tracked == withTracking) {
                    id = o.value(QStringLiteral("orderID")).toString();
                    return;
                }
            }
        });
        return id;
    }
};

bool waitIdle(PrintondemandViewModel& vm) { return QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000); }

// Opens the add-order sheet from the list and waits until it is on screen (null if it is not).
PrintOnDemandAddOrderView* openAddSheet(PrintondemandOrderListView& view) {
    view.openAddOrder();
    PrintOnDemandAddOrderView* sheet = view.addOrderSheet();
    return sheet && QTest::qWaitForWindowExposed(sheet) ? sheet : nullptr;
}

// Opens the add-order sheet and makes it the active window, as the keyboard meets it (null if it
// does not come).
PrintOnDemandAddOrderView* openActiveAddSheet(PrintondemandOrderListView& view) {
    PrintOnDemandAddOrderView* sheet = openAddSheet(view);
    if (!sheet)
        return nullptr;
    sheet->activateWindow();
    return QTest::qWaitForWindowActive(sheet) ? sheet : nullptr;
}

// What is wrong with the Tab chain of `sheet`, made the active window and settled, as FocusWalk
// finds it (with the stops' names), or that it has hardly any stops; empty when nothing is.
QString activeSheetWalkFaults(QDialog* sheet) {
    if (!sheet || !QTest::qWaitForWindowExposed(sheet))
        return QStringLiteral("the sheet is not on screen");
    sheet->activateWindow();
    if (!QTest::qWaitForWindowActive(sheet))
        return QStringLiteral("the sheet does not become active");
    test::step(1000);
    const test::FocusWalk walk = test::walkTabChain(sheet);
    if (walk.stops.size() <= 5)
        return QStringLiteral("only %1 stops").arg(walk.stops.size());
    return walk.faults().isEmpty() ? QString() : walk.faults() + QStringLiteral("\n--\n") + walk.names().join(u'\n');
}

int rowOf(const PrintondemandOrderListView& view, const QString& orderID) {
    for (int r = 0; r < view.model()->rowCount(); ++r)
        if (view.model()->order(r)->orderID == orderID)
            return r;
    return -1;
}

// Starts a reload of the list whose answer the service holds until the test releases it (the requests
// recorded so far are forgotten first).
QCoro::Task<> startHeldReload(Harness& h, PrintondemandOrderListView& view) {
    h.fx->clearRequests();
    sample::Fault held;
    held.held = true;
    held.times = 1;
    h.fx->setFault(QStringLiteral("/api/printondemand"), held);
    (void)QTest::qWaitFor([&] { return !view.isRefreshing(); }, 10000);  // the caller counts the request
    return view.refresh();
}

void click(QScrollArea* scroll, QAbstractButton* button) {
    scroll->ensureWidgetVisible(button, 0, 40);
    QApplication::processEvents();
    QTest::mouseClick(button, Qt::LeftButton);
}

// The list, loaded, with `h`'s service.
struct LoadedList {
    PrintondemandOrderListView view;
    explicit LoadedList(Harness& h) : view(&h.service) {
        view.resize(720, 820);
        view.show();
    }
    bool load() {
        return QTest::qWaitForWindowExposed(&view) &&
               QTest::qWaitFor([&] { return !view.viewModel().orders().isEmpty() && !view.viewModel().isLoading(); }, 10000);
    }
    // Finds an order in `status` (with or without tracking), searches for it and opens its sheet;
    // returns its number (empty when there is none).
    QString openOrderIn(Harness& h, const QString& status, bool withTracking) {
        const QString id = h.orderIn(status, withTracking);
        if (id.isEmpty())
            return id;
        view.setSearchText(id);
        view.openOrder(rowOf(view, id));
        return id;
    }
};

// Turns animations on for one scope (the suite runs with them off).
struct AnimationsOn {
    AnimationsOn() { ui::Animations::setEnabled(true); }
    ~AnimationsOn() { ui::Animations::setEnabled(false); }
};

void hoverEnter(QWidget* w) {
    const QPointF at(10, 10);
    QEnterEvent enter(at, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &enter);
}

void hoverLeave(QWidget* w) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
}

void moveOver(QWidget* port, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), port->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(port, &move);
}

void fill(AddField* field, const QString& text) {
    field->field()->clear();
    QTest::keyClicks(field->field(), text);
}

}  // namespace

class TestPrintondemand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    // The print orders' search field is its whole box: tabbed to, the kit's ring runs around the box;
    // a click anywhere on the box puts the caret in the field, and what is typed then filters.
    void theSearchBoxIsTheField() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PrintondemandOrderListView& view = l.view;
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QLineEdit* search = view.searchField();
        const QString fault = test::searchFieldFault(search);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QString someID = view.viewModel().orders().at(3).orderID;
        search->clearFocus();
        QTest::mouseClick(test::searchBox(search), Qt::LeftButton, {}, test::searchBoxClickPlaces(search).first().second);
        QTest::keyClicks(QApplication::focusWidget(), someID.toLower());
        QCOMPARE(view.model()->rowCount(), 1);
        QCOMPARE(view.model()->order(0)->orderID, someID);
    }

    void listStates() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PrintondemandOrderListView& view = l.view;
        const int total = int(view.viewModel().orders().size());
        QCOMPARE(view.countText(), QString::number(total) + QStringLiteral(" orders"));
        QCOMPARE(view.contentState(), ContentState::list);
        QCOMPARE(view.model()->rowCount(), total);
        QApplication::processEvents();
        test::saveScreenshot(&view, QStringLiteral("pod-list-loaded"));

        // Typed search narrows the cards; the count stays the total.
        const QString someID = view.viewModel().orders().at(3).orderID;
        QTest::keyClicks(view.searchField(), someID.toLower());
        QCOMPARE(view.model()->rowCount(), 1);
        QCOMPARE(view.model()->order(0)->orderID, someID);
        QVERIFY(view.clearSearchButton()->isVisible());
        QCOMPARE(view.countText(), QString::number(total) + QStringLiteral(" orders"));
        QTest::mouseClick(view.clearSearchButton(), Qt::LeftButton);
        QCOMPARE(view.searchField()->text(), QString());
        QCOMPARE(view.model()->rowCount(), total);

        // Chips: a status, the same again returns to All.
        ui::FilterChip* delivered = view.chips().at(4);
        QTest::mouseClick(delivered, Qt::LeftButton);
        QVERIFY(delivered->isSelected() && !view.chips().at(0)->isSelected());
        for (int r = 0; r < view.model()->rowCount(); ++r)
            QCOMPARE(view.model()->order(r)->status, PrintondemandOrderStatus::delivered);
        QTest::mouseClick(delivered, Qt::LeftButton);
        QVERIFY(view.chips().at(0)->isSelected());
        QCOMPARE(view.model()->rowCount(), total);

        // No results, then "Clear filters".
        QTest::mouseClick(view.chips().at(2), Qt::LeftButton);
        QTest::keyClicks(view.searchField(), QStringLiteral("zzz-nothing"));
        QCOMPARE(view.contentState(), ContentState::empty);
        QCOMPARE(view.emptyTitle(), QStringLiteral("No results"));
        QCOMPARE(view.emptyMessage(), QStringLiteral("No orders match your search."));
        QCOMPARE(view.emptySymbol(), QStringLiteral("magnifyingglass"));
        QVERIFY(view.clearFiltersButton()->isVisible());
        QApplication::processEvents();
        test::saveScreenshot(&view, QStringLiteral("pod-list-no-results"));
        QTest::mouseClick(view.clearFiltersButton(), Qt::LeftButton);
        QCOMPARE(view.searchField()->text(), QString());
        QVERIFY(view.chips().at(0)->isSelected());
        QCOMPARE(view.contentState(), ContentState::list);

        // A failed refresh: the banner above the unchanged list; a later success keeps it; dismiss
        // clears both messages.
        h.fault(kList, 500);
        view.viewModel().setSuccessMessage(QStringLiteral("earlier"));
        QTest::mouseClick(view.refreshButton(), Qt::LeftButton);
        QVERIFY(view.isRefreshing());
        QTest::mouseClick(view.refreshButton(), Qt::LeftButton);  // ignored while refreshing
        QVERIFY(QTest::qWaitFor([&] { return view.viewModel().errorMessage().has_value(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return !view.isRefreshing(); }, 10000));
        QCOMPARE(h.requests(kList).size(), 2);  // the appearance and one refresh
        QVERIFY(view.errorBanner()->isVisible());
        QCOMPARE(view.errorBanner()->text(), *view.viewModel().errorMessage());
        QCOMPARE(view.model()->rowCount(), total);
        QApplication::processEvents();
        test::saveScreenshot(&view, QStringLiteral("pod-list-error"));
        view.refresh();
        QVERIFY(waitIdle(view.viewModel()));
        QVERIFY(view.errorBanner()->isVisible());
        QTest::mouseClick(view.errorBanner()->dismissButton(), Qt::LeftButton);
        QVERIFY(!view.viewModel().errorMessage() && !view.viewModel().successMessage());
        QVERIFY(!view.errorBanner()->isVisible());

        // A reload of a shown list: the refreshing strip over the dimmed cards.
        h.fault(kList, std::nullopt, 1500);
        view.refresh();
        QVERIFY(QTest::qWaitFor([&] { return view.viewModel().isLoading(); }, 10000));
        QVERIFY(view.refreshingStrip()->isVisible());
        QCOMPARE(view.contentState(), ContentState::list);
        test::saveScreenshot(&view, QStringLiteral("pod-list-refreshing"));
        QVERIFY(waitIdle(view.viewModel()));
        QVERIFY(!view.refreshingStrip()->isVisible());
    }

    void loadingAndEmptyStates() {
        Harness h;
        h.fx->withData([](sample::Data& d) { d.podOrders = QJsonArray(); });
        h.fault(kList, std::nullopt, 1200);
        PrintondemandOrderListView view(&h.service);
        view.resize(720, 700);
        QCOMPARE(view.contentState(), ContentState::empty);  // before the first reload
        view.show();
        QVERIFY(QTest::qWaitFor([&] { return view.viewModel().isLoading(); }, 10000));
        QCOMPARE(view.contentState(), ContentState::loading);
        QVERIFY(!view.refreshingStrip()->isVisible());
        QCOMPARE(view.countText(), QStringLiteral("0 orders"));
        test::saveScreenshot(&view, QStringLiteral("pod-list-loading"));
        QVERIFY(waitIdle(view.viewModel()));
        QCOMPARE(view.contentState(), ContentState::empty);
        QCOMPARE(view.emptyTitle(), QStringLiteral("No Orders"));
        QCOMPARE(view.emptyMessage(), QStringLiteral("Tap Add Order to get started."));
        QCOMPARE(view.emptySymbol(), QStringLiteral("shippingbox"));
        QVERIFY(!view.clearFiltersButton()->isVisible());
        test::saveScreenshot(&view, QStringLiteral("pod-list-empty"));
    }

    void contextMenuAndSwipeAdvance() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PrintondemandOrderListView& view = l.view;
        const QString generated = h.orderIn(QStringLiteral("Order Generated"), false);
        QVERIFY(!generated.isEmpty());
        view.setSearchText(generated);
        const int r = rowOf(view, generated);
        QVERIFY(r >= 0);

        // The menu offers the next status, whatever the tracking data; it sends an empty object.
        QMenu* menu = view.list()->showContextMenu(r, view.list()->viewport()->mapToGlobal(view.list()->cardRect(r).center()));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Advance to Tracking ID Added"));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QPixmap shot = view.grab();
        {
            QPainter p(&shot);
            p.drawPixmap(view.mapFromGlobal(menu->pos()), menu->grab());
        }
        shot.save(test::screenshotPath(QStringLiteral("pod-card-menu")));
        menu->actions().first()->trigger();
        menu->close();
        const QString advancePath = updatePath(generated, "/advance");
        QVERIFY(QTest::qWaitFor([&] { return !h.requests(advancePath).isEmpty(); }, 10000));
        const sample::Request advance = h.requests(advancePath).first();
        QCOMPARE(advance.method, QByteArray("PUT"));
        QCOMPARE(QJsonDocument::fromJson(advance.body).object(), QJsonObject());
        QVERIFY(advance.body.trimmed() == "{}");
        QVERIFY(waitIdle(view.viewModel()));
        QCOMPARE(view.model()->order(r)->status, PrintondemandOrderStatus::trackingIDAdded);  // updated in place

        // Swipe: the action is on the leading edge. Dragging towards the leading edge moves nothing;
        // dragging towards the trailing edge slides the card over and shows the action, tinted in the
        // status colour, at the leading side; past half the card it advances.
        const QRect card = view.list()->cardRect(r);
        QWidget* port = view.list()->viewport();
        auto drag = [&](int fromX, int dx) {
            QMouseEvent move(QEvent::MouseMove, QPointF(fromX + dx, card.center().y()),
                             port->mapToGlobal(QPointF(fromX + dx, card.center().y())), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(port, &move);
        };
        QTest::mousePress(port, Qt::LeftButton, {}, QPoint(card.right() - 20, card.center().y()));
        for (int dx = 20; dx <= card.width() / 2; dx += 40)
            drag(card.right() - 20, -dx);
        QCOMPARE(view.list()->swipeOffset(), 0.0);
        drag(card.right() - 20, 0);
        QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(card.right() - 20, card.center().y()));
        QCOMPARE(h.requests(advancePath).size(), 1);

        QTest::mousePress(port, Qt::LeftButton, {}, QPoint(card.left() + 20, card.center().y()));
        for (int dx = 20; dx <= card.width() * 2 / 3; dx += 40)
            drag(card.left() + 20, dx);
        QVERIFY(view.list()->swipedRow() == r && view.list()->swipeOffset() > card.width() / 2.0);
        const QImage shown = port->grab().toImage();
        const QColor leading = shown.pixelColor(card.left() + 12, card.center().y());
        const QColor pink = themeColor(Theme::pink());
        QVERIFY2(std::abs(leading.red() - pink.red()) < 12 && std::abs(leading.green() - pink.green()) < 12 &&
                     std::abs(leading.blue() - pink.blue()) < 12,
                 qPrintable(leading.name()));
        test::saveScreenshot(&view, QStringLiteral("pod-card-swipe"));
        QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(card.left() + 20 + card.width() * 2 / 3, card.center().y()));
        QVERIFY(QTest::qWaitFor([&] { return h.requests(advancePath).size() == 2; }, 10000));
        QVERIFY(waitIdle(view.viewModel()));
        QCOMPARE(view.model()->order(r)->status, PrintondemandOrderStatus::outForDelivery);
        QVERIFY(!view.detailSheet());  // a swipe is no click

        // A delivered order has no menu.
        const QString delivered = h.orderIn(QStringLiteral("Delivered"), true);
        view.setSearchText(delivered);
        QVERIFY(!view.list()->showContextMenu(rowOf(view, delivered), QPoint()));
    }

    // An order advanced from the list's menu while a reload is held keeps its new status when the
    // held list, answered before the advance, arrives.
    void anAdvanceWhileAReloadIsHeldStays_data() { test::addReplyFormRows(); }
    void anAdvanceWhileAReloadIsHeldStays() {
        Harness h;
        test::useReplyFormOfRow(h.fx);
        LoadedList l(h);
        QVERIFY(l.load());
        PrintondemandOrderListView& view = l.view;
        const QString generated = h.orderIn(QStringLiteral("Order Generated"), false);
        view.setSearchText(generated);
        const int r = rowOf(view, generated);
        QVERIFY(r >= 0);
        QCoro::Task<> reload = startHeldReload(h, view);
        QVERIFY(h.fx->waitForRequests(1));

        QMenu* menu = view.list()->showContextMenu(r, view.list()->viewport()->mapToGlobal(view.list()->cardRect(r).center()));
        QVERIFY(menu);
        menu->actions().first()->trigger();
        menu->close();
        QVERIFY(QTest::qWaitFor([&] { return view.model()->order(r)->status == PrintondemandOrderStatus::trackingIDAdded; }, 10000));
        h.fx->releaseHeld();
        test::await(std::move(reload));
        QVERIFY(waitIdle(view.viewModel()));
        QCOMPARE(view.model()->order(rowOf(view, generated))->status, PrintondemandOrderStatus::trackingIDAdded);
    }

    // The sheet sends only what the user picks: a pick made while a reload is held stays when the
    // held list arrives and is not sent again; a status that a reload brings is shown, never sent.
    // A pick of "Tracking ID Added" without tracking data is refused: the previous status comes
    // back and goes out once.
    void theSheetSendsOnlyWhatIsPicked_data() { test::addReplyFormRows(); }
    void theSheetSendsOnlyWhatIsPicked() {
        Harness h;
        test::useReplyFormOfRow(h.fx);
        LoadedList l(h);
        QVERIFY(l.load());
        PrintondemandOrderListView& view = l.view;
        const QString id = l.openOrderIn(h, QStringLiteral("Tracking ID Added"), true);
        QVERIFY(!id.isEmpty());
        PrintondemandOrderDetailView* sheet = view.detailSheet();
        QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
        const QString statusPath = updatePath(id, "/status");
        QCoro::Task<> reload = startHeldReload(h, view);
        QVERIFY(h.fx->waitForRequests(1));
        QTest::mouseClick(sheet->statusPicker()->rows().at(2), Qt::LeftButton);
        QCOMPARE(sheet->order()->status, PrintondemandOrderStatus::outForDelivery);
        QVERIFY(h.fx->waitForRequests(2));
        QVERIFY(waitIdle(view.viewModel()));
        h.fx->releaseHeld();
        test::await(std::move(reload));
        QVERIFY(waitIdle(view.viewModel()));
        QCOMPARE(sheet->order()->status, PrintondemandOrderStatus::outForDelivery);
        QCOMPARE(h.requests(statusPath).size(), 1);
        QCOMPARE(h.requests(statusPath).first().jsonBody().value("status").toString(), QStringLiteral("Out for Delivery"));

        // Someone else delivers the order: the reload shows it, the sheet sends nothing.
        h.fx->withData([&](sample::Data& d) {
            for (qsizetype i = 0; i < d.podOrders.size(); ++i) {
                QJsonObject o = d.podOrders.at(i).toObject();
                if (o.value(QStringLiteral("orderID")).toString() == id) {
                    o.insert(QStringLiteral("status"), QStringLiteral("Delivered"));
                    d.podOrders.replace(i, o);
                }
            }
        });
        test::await(view.refresh());
        QVERIFY(waitIdle(view.viewModel()));
        QCOMPARE(sheet->order()->status, PrintondemandOrderStatus::delivered);
        QCOMPARE(h.requests(statusPath).size(), 1);
        sheet->close();

        // The refused pick.
        const QString untracked = l.openOrderIn(h, QStringLiteral("Order Generated"), false);
        PrintondemandOrderDetailView* other = view.detailSheet();
        QVERIFY(other && QTest::qWaitForWindowExposed(other));
        h.fx->clearRequests();
        Q_EMIT other->statusPicker()->statusPicked(PrintondemandOrderStatus::trackingIDAdded);
        QCOMPARE(other->order()->status, PrintondemandOrderStatus::orderGenerated);
        const QString otherPath = updatePath(untracked, "/status");
        QVERIFY(QTest::qWaitFor([&] { return !h.requests(otherPath).isEmpty(); }, 10000));
        QVERIFY(waitIdle(view.viewModel()));
        QCOMPARE(h.requests(otherPath).size(), 1);
        QCOMPARE(h.requests(otherPath).first().jsonBody().value("status").toString(), QStringLiteral("Order Generated"));
        other->close();
    }

    void hoverEasesCardLift() {
        // A section card: the surface grows 0.3 % about its centre inside its room, the shadow deepens,
        // both eased; the content does not move.
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(20, 20, 20, 20);
        auto* body = new QLabel(QStringLiteral("Body"));
        auto* card = new DetailCard(QStringLiteral("Order Details"), QStringLiteral("shippingbox"),
                                    themeColor(Theme::purple()), body);
        column->addWidget(card);
        host.resize(460, 220);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        ui::DropShadow* shadow = nullptr;
        for (auto* s : host.findChildren<ui::DropShadow*>())
            if (s->target() == card)
                shadow = s;
        QVERIFY(shadow);
        const QRectF rest = QRectF(card->rect()).adjusted(2, 2, -2, -2);
        QCOMPARE(card->surfaceRect(), rest);
        QCOMPARE(shadow->spec().radius, 8.0);
        QCOMPARE(shadow->spec().offset, QPointF(0, 3));
        const QPoint bodyPos = body->pos();
        {
            AnimationsOn on;
            hoverEnter(card);
            QVERIFY(card->isHovering());
            test::step(60);
            QVERIFY(card->hoverAmount() > 0.0 && card->hoverAmount() < 1.0);  // 0.18 s ease
            QCOMPARE(card->hoverAmount(), ui::easeInOut().valueForProgress(60.0 / 180.0));
            test::step(119);
            QVERIFY(card->hoverAmount() < 1.0);
            test::step(1);
            QCOMPARE(card->hoverAmount(), 1.0);
        }
        const QRectF lifted = card->surfaceRect();
        QCOMPARE(lifted.center(), rest.center());
        QVERIFY(qAbs(lifted.width() - rest.width() * 1.003) < 1e-9);
        QVERIFY(qAbs(lifted.height() - rest.height() * 1.003) < 1e-9);
        QVERIFY(QRectF(card->rect()).contains(lifted));
        QCOMPARE(shadow->spec().radius, 16.0);
        QCOMPARE(shadow->spec().offset, QPointF(0, 6));
        QVERIFY(qAbs(shadow->spec().color.alphaF() - 0.28) < 0.01);
        QCOMPARE(body->pos(), bodyPos);
        hoverLeave(card);
        QCOMPARE(card->hoverAmount(), 0.0);
        QCOMPARE(card->surfaceRect(), rest);
        QCOMPARE(shadow->spec().radius, 8.0);

        // The list's cards: each row eases its own amount; the row left falls back.
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PodOrderListWidget* list = l.view.list();
        QWidget* port = list->viewport();
        moveOver(port, list->cardRect(0).center());
        QCOMPARE(list->hoverAmount(0), 1.0);
        QApplication::processEvents();
        test::saveScreenshot(&l.view, QStringLiteral("pod-list-card-hover"));
        {
            AnimationsOn on;
            moveOver(port, list->cardRect(1).center());
            test::step(50);
            QVERIFY(list->hoverAmount(1) > 0.0 && list->hoverAmount(1) < 1.0);  // 0.16 s ease
            QVERIFY(list->hoverAmount(0) > 0.0 && list->hoverAmount(0) < 1.0);
            const double eased = ui::easeInOut().valueForProgress(50.0 / 160.0);
            QCOMPARE(list->hoverAmount(1), eased);
            QCOMPARE(list->hoverAmount(0), 1.0 - eased);
            test::step(110);
            QCOMPARE(list->hoverAmount(1), 1.0);
            QCOMPARE(list->hoverAmount(0), 0.0);
        }
        hoverLeave(list);
        QCOMPARE(list->hoverAmount(1), 0.0);

        // The press shrink springs in while the card is held and back out after the release (here
        // over another card, so nothing opens).
        {
            AnimationsOn on;
            // Response 0.25 s, damping 0.7.
            const ui::Spring press{0.25, 0.7};
            const int settleMs = ui::Animations::durationMs(press.settlingTime());
            QTest::mousePress(port, Qt::LeftButton, {}, list->cardRect(0).center());
            test::step(40);
            QVERIFY(list->pressAmount(0) > 0.0 && list->pressAmount(0) < 1.0);
            QCOMPARE(list->pressAmount(0), press.value(0.04));
            test::step(settleMs - 40);
            QCOMPARE(list->pressAmount(0), 1.0);
            QCOMPARE(list->pressAmount(1), 0.0);
            QTest::mouseRelease(port, Qt::LeftButton, {}, list->cardRect(1).center());
            QVERIFY(list->pressAmount(0) > 0.5);
            test::step(40);
            QCOMPARE(list->pressAmount(0), 1.0 - press.value(0.04));
            test::step(settleMs - 40);
            QCOMPARE(list->pressAmount(0), 0.0);
        }
        QVERIFY(!l.view.detailSheet());
    }

    void keyboardReachesTheCardsAndOpensOne() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PodOrderListWidget* list = l.view.list();
        QVERIFY(list->focusPolicy() & Qt::TabFocus);
        // A click on a card opens it but leaves the focus where it was; Tab brings it to the list.
        l.view.activateWindow();
        list->setFocus(Qt::TabFocusReason);
        QVERIFY(list->hasFocus());
        QCOMPARE(list->currentIndex().row(), 0);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        test::saveScreenshot(&l.view, QStringLiteral("pod-list-keyboard-focus"));
        QVERIFY(!l.view.detailSheet());
        QTest::keyClick(list, Qt::Key_Return);
        PrintondemandOrderDetailView* sheet = l.view.detailSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), l.view.model()->order(1)->orderID);
        sheet->reject();
    }

    // A reload that moves the rows (a new order comes in first) leaves the ring, and what Return opens,
    // on the same order, not on whatever order now stands at its row.
    void theRingFollowsItsOrderAcrossAReload() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        l.view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&l.view));
        PodOrderListWidget* list = l.view.list();
        const auto current = [list] { return list->currentIndex().data().toString(); };
        test::giveTabFocus(list);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        const QString ringed = current();
        QCOMPARE(ringed, l.view.model()->order(2)->orderID);
        const int rowsBefore = l.view.model()->rowCount();
        h.fx->withData([](sample::Data& d) {
            QJsonObject order = d.podOrders.first().toObject();
            order.insert(QStringLiteral("orderID"), QStringLiteral("POD-NEW"));
            d.podOrders.prepend(order);
        });
        l.view.viewModel().syncOrders();
        QTRY_COMPARE(l.view.model()->rowCount(), rowsBefore + 1);
        QVERIFY(waitIdle(l.view.viewModel()));
        QCOMPARE(rowOf(l.view, ringed), 3);  // the rows moved
        QCOMPARE(current(), ringed);
        QCOMPARE(test::drawnRing(list).part, ringed);
        QTest::keyClick(list, Qt::Key_Return);
        PrintondemandOrderDetailView* sheet = l.view.detailSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), ringed);
        sheet->reject();
    }

    // Tab goes from the search field straight to the first chip: the band that scrolls the chips is
    // no stop of its own (it would hold the focus and show nothing).
    void tabGoesFromTheSearchFieldToTheFirstChip() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        l.view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&l.view));
        l.view.searchField()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(l.view.searchField(), Qt::Key_Tab);
        auto* chip = qobject_cast<ui::FilterChip*>(QApplication::focusWidget());
        QVERIFY(chip);
        QCOMPARE(chip->title(), QStringLiteral("All"));
    }

    void detailSheetDisplayEditAndStatus() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PrintondemandOrderListView& view = l.view;
        const QString id = h.orderIn(QStringLiteral("Order Generated"), false);
        view.setSearchText(id);
        const int row = rowOf(view, id);
        QVERIFY(row >= 0);
        view.list()->scrollTo(view.model()->index(row));
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, view.list()->cardRect(row).center());
        PrintondemandOrderDetailView* sheet = view.detailSheet();
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QCOMPARE(sheet->windowTitle(), id);
        QVERIFY(sheet->minimumWidth() >= 620 && sheet->minimumHeight() >= 760);
        // Without tracking the advance area is the hint and the tracking row is locked.
        QVERIFY(sheet->trackingHint()->isVisible());
        QVERIFY(!sheet->advanceButton()->isVisible());
        StatusOptionRow* trackingRow = sheet->statusPicker()->rows().at(1);
        QVERIFY(trackingRow->isLocked() && !trackingRow->isEnabled());
        QVERIFY(sheet->statusPicker()->rows().at(0)->isSelected());
        QCOMPARE(sheet->history()->rowTitles(), QStringList{QStringLiteral("Order Generated")});
        QCOMPARE(sheet->createdChip()->label(), QStringLiteral("Created"));
        QVERIFY(QTest::qWaitFor([&] { return sheet->imageBody()->phase() != ProductImageBody::Phase::loading; }, 10000));
        sheet->resize(680, 2600);  // the whole column in one picture
        QApplication::processEvents();
        test::saveScreenshot(sheet, QStringLiteral("pod-detail-display"));
        test::saveScreenshot(sheet->statusPicker(), QStringLiteral("pod-status-picker-locked"));
        QTest::mouseClick(trackingRow, Qt::LeftButton);
        QCOMPARE(sheet->order()->status, PrintondemandOrderStatus::orderGenerated);

        // Details edit: the seven keys, exactly as the rule says.
        QTest::mouseClick(sheet->detailsBody()->headerButton(), Qt::LeftButton);
        QVERIFY(sheet->detailsBody()->isEditing());
        OrderDetailsEditBody* body = sheet->detailsBody();
        body->userNameField()->setText(QStringLiteral("  Mara Quill "));
        body->emailField()->setText(QStringLiteral("mara@example.com"));
        QTest::mouseClick(body->itemTypes()->chips().last(), Qt::LeftButton);  // Custom
        QVERIFY(body->itemTypes()->customField()->isVisible());
        body->itemTypes()->customField()->setText(QStringLiteral("  Key ring  "));
        body->priceField()->setText(QStringLiteral("29,99"));
        QVERIFY(!body->saveEnabled());
        QVERIFY(body->priceProblemMark()->isVisible());
        body->priceField()->setText(QStringLiteral(" 12.50 "));
        body->shippingField()->setText(QStringLiteral("1e2"));
        body->notesField()->setPlainText(QStringLiteral(" fragile\n"));
        body->deliveryField()->setDate(QDate(2027, 3, 5));
        QVERIFY(body->saveEnabled());
        QApplication::processEvents();
        test::saveScreenshot(sheet, QStringLiteral("pod-detail-edit"));
        click(sheet->scrollArea(), body->saveButton());
        QVERIFY(!body->isEditing());  // edit mode ends at the press
        const QString detailsPath = updatePath(id, "/details");
        QVERIFY(QTest::qWaitFor([&] { return !h.requests(detailsPath).isEmpty(); }, 10000));
        const QJsonObject sent = h.requests(detailsPath).first().jsonBody();
        QCOMPARE(sent.keys().size(), 7);
        QCOMPARE(sent.value("userName").toString(), QStringLiteral("  Mara Quill "));
        QCOMPARE(sent.value("email").toString(), QStringLiteral("mara@example.com"));
        QCOMPARE(sent.value("itemType").toString(), QStringLiteral("Key ring"));
        QCOMPARE(sent.value("notes").toString(), QStringLiteral(" fragile\n"));
        QCOMPARE(sent.value("price").toString(), QStringLiteral("12.50"));
        QCOMPARE(sent.value("shipping_charge").toString(), QStringLiteral("1e2"));
        QVERIFY(sent.value("estimatedDelivery").toString().startsWith(QStringLiteral("2027-03-0")));
        QVERIFY(sent.value("estimatedDelivery").toString().endsWith(u'Z'));
        QVERIFY(waitIdle(view.viewModel()));
        QCOMPARE(view.viewModel().successMessage(), QStringLiteral("Order details updated."));
        QCOMPARE(body->rows().at(3)->value(), QStringLiteral("Key ring"));

        // Tracking, from the keyboard: Return on "Edit" opens the edit with the caret in its first
        // field, Tab goes on to the next (Return there saves nothing), and Return on the save button
        // saves. Then the status picker sends a picked status.
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QLineEdit* courier = sheet->trackingBody()->courierField();
        QLineEdit* tracking = sheet->trackingBody()->trackingField();
        test::giveTabFocus(sheet->trackingBody()->headerButton());
        QTest::keyClick(sheet->trackingBody()->headerButton(), Qt::Key_Return);
        QVERIFY(sheet->trackingBody()->isEditing());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(courier));
        courier->selectAll();
        QTest::keyClicks(courier, QStringLiteral("DHL"));
        QTest::keyClick(courier, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tracking));
        tracking->selectAll();
        QTest::keyClicks(tracking, QStringLiteral("JD014600"));
        QSignalSpy ordersChanged(&view.viewModel(), &PrintondemandViewModel::ordersChanged);
        h.fx->clearRequests();
        QTest::keyClick(tracking, Qt::Key_Return);
        QVERIFY(sheet->trackingBody()->isEditing());
        QVERIFY(h.fx->requests().isEmpty());
        QTest::keyClick(tracking, Qt::Key_Tab);
        QWidget* save = QApplication::focusWidget();
        QVERIFY(save && qobject_cast<QAbstractButton*>(save));
        QTest::keyClick(save, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return sheet->order()->courierName == QLatin1String("DHL"); }, 10000));
        // The service moved the order to "Tracking ID Added"; the sheet sends that status once more,
        // and its reply replaces the order a second time.
        const QString statusPath = updatePath(id, "/status");
        QVERIFY(QTest::qWaitFor([&] { return !h.requests(statusPath).isEmpty(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return ordersChanged.size() >= 2; }, 10000));
        QVERIFY(waitIdle(view.viewModel()));
        QVERIFY(!sheet->statusPicker()->rows().at(1)->isLocked());
        QVERIFY(sheet->advanceButton()->isVisible() || sheet->order()->status != PrintondemandOrderStatus::orderGenerated);
        h.fx->clearRequests();
        QTest::mouseClick(sheet->statusPicker()->rows().at(2), Qt::LeftButton);
        QCOMPARE(sheet->order()->status, PrintondemandOrderStatus::outForDelivery);
        QVERIFY(QTest::qWaitFor([&] { return !h.requests(statusPath).isEmpty(); }, 10000));
        QCOMPARE(h.requests(statusPath).first().jsonBody().value("status").toString(), QStringLiteral("Out for Delivery"));
        QVERIFY(waitIdle(view.viewModel()));
        QVERIFY(sheet->advanceButton()->isVisible());
        QCOMPARE(sheet->advanceButton()->label(), QStringLiteral("Advance to Delivered"));

        // A reload that drops the order leaves the sheet without content.
        const QList<PrintondemandOrder> kept = view.viewModel().orders();
        view.viewModel().setOrders({});
        QVERIFY(!sheet->order());
        QVERIFY(!sheet->timeline()->isVisible() && !sheet->closeButton()->isVisible());
        view.viewModel().setOrders(kept);
        QVERIFY(sheet->timeline()->isVisible());
        sheet->close();
    }

    void productImageRetry() {
        Harness h;
        ui::RemoteImageLoader loader;
        ProductImageBody body(h.fx.siteRoot() + QStringLiteral("/uploads/missing.png?_t=5&a=1"), &loader);
        body.resize(420, 200);
        body.show();
        QVERIFY(QTest::qWaitFor([&] { return body.phase() == ProductImageBody::Phase::failed; }, 10000));
        QCOMPARE(body.displayURL()->query(), QStringLiteral("a=1&_t=") + QString::number(cacheBustStamp()));
        test::saveScreenshot(&body, QStringLiteral("pod-image-retry"));
        QTest::mouseClick(&body, Qt::LeftButton);
        QCOMPARE(body.loadAttempt(), 1);
        QVERIFY(QTest::qWaitFor([&] { return body.phase() == ProductImageBody::Phase::failed; }, 10000));
        QCOMPARE(loader.downloadCount(), 2);  // the same address again
        // A change of phase cross-fades over 0.25 s.
        {
            AnimationsOn on;
            body.setImageURL(QString());
            QCOMPARE(body.phase(), ProductImageBody::Phase::noImage);
            QCOMPARE(body.phaseChange(), 0.0);
            test::step(40);
            QCOMPARE(body.phaseChange(), ui::easeInOut().valueForProgress(40.0 / 250.0));
            test::step(210);
            QCOMPARE(body.phaseChange(), 1.0);
        }
        QCOMPARE(body.loadAttempt(), 0);
        QTest::mouseClick(&body, Qt::LeftButton);  // no retry without an address
        QCOMPARE(body.loadAttempt(), 0);
    }

    // A loaded picture takes the card's whole width with its aspect kept: a square one in a 600-point
    // card is 568 points wide and as high; a wide one keeps the least height of 160.
    void productImageFillsTheWidth() {
        Harness h;
        auto serve = [&](const QString& path, QSize size) -> QString {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(QColor(0x8B, 0x5C, 0xF6));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            h.fx->withData([&](sample::Data& d) {
                d.files.insert(path, png);
                d.fileTypes.insert(path, "image/png");
            });
            return h.fx.siteRoot() + path;
        };
        ui::RemoteImageLoader loader;
        QWidget card;
        auto* column = new QVBoxLayout(&card);
        column->setContentsMargins(0, 0, 0, 0);
        auto* body = new ProductImageBody(serve(QStringLiteral("/uploads/pod/square.png"), {300, 300}), &loader);
        column->addWidget(body);
        column->addStretch(1);
        card.resize(600, 1000);
        card.show();
        QVERIFY(QTest::qWaitFor([&] { return body->phase() == ProductImageBody::Phase::loaded; }, 10000));
        QApplication::processEvents();
        QCOMPARE(body->width(), 600);
        QCOMPARE(body->pictureRect(), QRectF(16, 16, 568, 568));
        QCOMPARE(body->height(), 568 + 32);
        test::saveScreenshot(&card, QStringLiteral("pod-product-image-square"));
        // A wide picture: the whole width, centred in the least height.
        body->setImageURL(serve(QStringLiteral("/uploads/pod/wide.png"), {800, 100}));
        QVERIFY(QTest::qWaitFor([&] { return body->phase() == ProductImageBody::Phase::loaded; }, 10000));
        QApplication::processEvents();
        QCOMPARE(body->height(), 160 + 32);
        QCOMPARE(body->pictureRect().width(), 568.0);
        QCOMPARE(body->pictureRect().height(), 71.0);
    }

    void timelineAtEachStatus() {
        const QList<PrintondemandOrderStatus> steps = allCases<PrintondemandOrderStatus>();
        const QColor hairline = themeColor(Theme::hairline());
        for (int s = 0; s < steps.size(); ++s) {
            AnimatedTimeline timeline(steps[s], steps);
            timeline.resize(600, timeline.sizeHint().height());
            for (int i = 0; i < steps.size(); ++i) {
                QCOMPARE(timeline.isReached(i), i <= s);
                QCOMPARE(timeline.nodeColor(i) == hairline, i > s);
                if (i + 1 < steps.size())
                    QCOMPARE(timeline.barColor(i) == hairline, i >= s);
            }
            test::saveScreenshot(&timeline, QStringLiteral("pod-timeline-%1").arg(s));
        }
        // A status outside the steps colours the first node only.
        AnimatedTimeline partial(PrintondemandOrderStatus::orderGenerated,
                                 {PrintondemandOrderStatus::outForDelivery, PrintondemandOrderStatus::delivered});
        QVERIFY(partial.isReached(0) && !partial.isReached(1));
    }

    void addOrderValidationAndSave() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PrintondemandOrderListView& view = l.view;
        const qsizetype before = h.serviceOrderCount();
        QTest::mouseClick(view.addOrderButton(), Qt::LeftButton);
        PrintOnDemandAddOrderView* sheet = view.addOrderSheet();
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QVERIFY(sheet->minimumWidth() >= 440 && sheet->minimumHeight() >= 720);
        sheet->resize(520, 1500);
        QApplication::processEvents();
        test::saveScreenshot(sheet, QStringLiteral("pod-add-untouched"));
        QVERIFY(!sheet->banner()->isVisible());

        // Save on the untouched form: six lines, no request.
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QVERIFY(sheet->showValidationError());
        QCOMPARE(sheet->bannerLines(),
                 (QStringList{"A product image is required", "Order ID is required", "Customer name is required",
                              "Email address is required", "Price must be a valid number",
                              "Shipping charge must be a valid number"}));
        QVERIFY(sheet->imageCard()->showsRequiredBadge());
        QVERIFY(sheet->orderIDField()->showsError() && sheet->shippingField()->showsError());
        QVERIFY(!sheet->courierField()->showsError());
        QApplication::processEvents();
        test::saveScreenshot(sheet, QStringLiteral("pod-add-invalid"));
        QVERIFY(h.requests(kCreate).isEmpty());

        // The marks follow the values live.
        QTest::mouseClick(sheet->itemTypes()->chips().last(), Qt::LeftButton);
        QCOMPARE(sheet->bannerLines().last(), QStringLiteral("Custom item type cannot be empty"));
        QVERIFY(sheet->itemTypes()->showsCustomError());
        QTest::mouseClick(sheet->itemTypes()->chips().at(3), Qt::LeftButton);  // Mug
        QVERIFY(!sheet->bannerLines().contains(QStringLiteral("Custom item type cannot be empty")));
        QVERIFY(!sheet->importImageFile(h.dir.filePath(QStringLiteral("missing.png"))));
        QFile notImage(h.dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notImage.open(QIODevice::WriteOnly) && notImage.write("hello") == 5);
        notImage.close();
        QVERIFY(!sheet->importImageFile(notImage.fileName()));
        QVERIFY(!sheet->selectedImageData());

        // A JPEG chosen through the file dialog is stored as PNG.
        QTest::mouseClick(sheet->chooseButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return sheet->fileDialog() && sheet->fileDialog()->isVisible(); }, 10000));
        sheet->fileDialog()->selectFile(h.image(QStringLiteral("product.jpg"), "JPG"));
        static_cast<QDialog*>(sheet->fileDialog())->accept();
        // Read, decoded and re-encoded on the background worker: the image arrives a moment later.
        QVERIFY(QTest::qWaitFor([&] { return sheet->selectedImageData().has_value(); }));
        QVERIFY(sheet->selectedImageData());
        QVERIFY(sheet->selectedImageData()->startsWith("\x89PNG"));
        QVERIFY(!sheet->imageCard()->showsRequiredBadge());
        QCOMPARE(sheet->chooseButton()->label(), QStringLiteral("Replace Image"));
        QTest::mouseClick(sheet->removeImageButton(), Qt::LeftButton);
        QVERIFY(!sheet->selectedImageData());
        QVERIFY(sheet->imageCard()->showsRequiredBadge());
        // Pasted image.
        QApplication::clipboard()->setImage(QImage(QSize(40, 30), QImage::Format_RGB32));
        QVERIFY(sheet->pasteImage());
        QVERIFY(QTest::qWaitFor([&] { return sheet->selectedImageData().has_value(); }));
        QVERIFY(sheet->selectedImageData()->startsWith("\x89PNG"));

        // The paste button replaces the field's text with the clipboard's text exactly.
        fill(sheet->orderIDField(), QStringLiteral("old"));
        QApplication::clipboard()->setText(QStringLiteral("  POD-9001"));
        QTest::mouseClick(sheet->orderIDField()->pasteButton(), Qt::LeftButton);
        QCOMPARE(sheet->orderIDField()->text(), QStringLiteral("  POD-9001"));
        QVERIFY(sheet->orderIDField()->isPasteFlashing());
        fill(sheet->userNameField(), QStringLiteral("Mara Quill"));
        fill(sheet->emailField(), QStringLiteral("mara@example.com"));
        fill(sheet->priceField(), QStringLiteral(" 12.50 "));
        fill(sheet->shippingField(), QStringLiteral("5"));
        fill(sheet->courierField(), QStringLiteral("DHL"));
        fill(sheet->trackingField(), QStringLiteral("JD0146"));
        QVERIFY(sheet->trackingNote()->isVisible());
        sheet->notesField()->setPlainText(QStringLiteral(" gift\n"));
        sheet->deliveryField()->setDate(QDate(2027, 1, 20));
        QVERIFY(sheet->bannerLines().isEmpty());

        // Two quick presses: one upload, one create.
        QPointer<PrintOnDemandAddOrderView> guard(sheet);
        sheet->saveOrder();
        QVERIFY(sheet->isBusy());
        sheet->saveOrder();
        QVERIFY(QTest::qWaitFor([&] { return !guard; }, 15000));  // closed itself
        QCOMPARE(h.requests(kUpload, "POST").size(), 1);
        QCOMPARE(h.requests(kCreate).size(), 1);
        QCOMPARE(h.serviceOrderCount(), before + 1);
        const QJsonObject body = h.requests(kCreate).first().jsonBody();
        QCOMPARE(body.keys().size(), 10);
        QCOMPARE(body.value("orderID").toString(), QStringLiteral("POD-9001"));
        QCOMPARE(body.value("price").toString(), QStringLiteral("12.50"));
        QCOMPARE(body.value("itemType").toString(), QStringLiteral("Mug"));
        QCOMPARE(body.value("notes").toString(), QStringLiteral(" gift\n"));
        QVERIFY(body.value("imageURL").toString().startsWith(h.fx.siteRoot()));
        // The estimated delivery follows with the details update.
        const QString detailsPath = updatePath(QStringLiteral("POD-9001"), "/details");
        QVERIFY(QTest::qWaitFor([&] { return !h.requests(detailsPath).isEmpty(); }, 10000));
        QVERIFY(h.requests(detailsPath).first().jsonBody().value("estimatedDelivery").toString().startsWith("2027-01-"));
        QVERIFY(waitIdle(view.viewModel()));
        QString stored;
        h.fx->withData([&](sample::Data& d) {
            stored = d.podOrders.first().toObject().value(QStringLiteral("estimatedDelivery")).toString();
        });
        QVERIFY2(stored.startsWith(QStringLiteral("2027-01-")), qPrintable(stored));
        QVERIFY(!view.viewModel().errorMessage());
        QCOMPARE(view.viewModel().successMessage(), QStringLiteral("Order POD-9001 created."));
        QVERIFY(rowOf(view, QStringLiteral("POD-9001")) >= 0);
    }

    void imagesBeyondTheBoundsAreRefusedWithAMessage() {
        // A pasted picture of 144 megapixels is not re-encoded (nor sent): a message says why; a
        // picture within the bounds, pasted as PNG bytes from another program, is taken.
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PrintOnDemandAddOrderView* sheet = openAddSheet(l.view);
        QVERIFY(sheet);
        QImage huge(12000, 12000, QImage::Format_Mono);
        huge.fill(0);
        QApplication::clipboard()->setImage(huge);
        QVERIFY(sheet->pasteImage());
        QMessageBox* box = test::shownChild<QMessageBox>(sheet, 5000);
        QVERIFY(box);
        QVERIFY2(box->text().contains(QStringLiteral("12000 × 12000 pixels; pictures of up to 40 megapixels")),
                 qPrintable(box->text()));
        box->accept();
        QVERIFY(!sheet->selectedImageData());

        QFile small(h.image(QStringLiteral("small.png"), "PNG"));
        QVERIFY(small.open(QIODevice::ReadOnly));
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("image/png"), small.readAll());
        QApplication::clipboard()->setMimeData(mime);
        QVERIFY(sheet->pasteImage());
        QVERIFY(QTest::qWaitFor([&] { return sheet->selectedImageData().has_value(); }));
        QVERIFY(sheet->selectedImageData()->startsWith("\x89PNG"));
        QCOMPARE(sheet->chooseButton()->label(), QStringLiteral("Replace Image"));
    }

    void addOrderOutcomes() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PrintondemandOrderListView& view = l.view;
        const qsizetype before = h.serviceOrderCount();
        auto openFilled = [&](const QString& id) {
            view.openAddOrder();
            PrintOnDemandAddOrderView* sheet = view.addOrderSheet();
            sheet->importImageFile(h.image(id + QStringLiteral(".png"), "PNG"));
            [[maybe_unused]] const bool taken = QTest::qWaitFor([&] { return sheet->selectedImageData().has_value(); });
            fill(sheet->orderIDField(), id);
            fill(sheet->userNameField(), QStringLiteral("Ana Ruiz"));
            fill(sheet->emailField(), QStringLiteral("ana@example.com"));
            fill(sheet->priceField(), QStringLiteral("20"));
            fill(sheet->shippingField(), QStringLiteral("4.5"));
            return sheet;
        };

        // A refused create (the order number exists) keeps the sheet open with this save's error
        // inside the form; an earlier error of the view model no longer decides anything.
        view.viewModel().setErrorMessage(QStringLiteral("an earlier failure"));
        QPointer<PrintOnDemandAddOrderView> sheet = openFilled(QStringLiteral("POD-1001"));
        sheet->saveOrder();
        QVERIFY(QTest::qWaitFor([&] { return !sheet->isBusy(); }, 10000));
        QVERIFY(sheet);
        QCOMPARE(sheet->saveError(), QStringLiteral("Server error 409: Order ID already exists"));
        QVERIFY(sheet->saveErrorLabel()->isVisible());
        QCOMPARE(h.serviceOrderCount(), before);

        // Saved again, with the list reload failing: created once, and the sheet closes.
        h.fault(kList, 500);
        fill(sheet->orderIDField(), QStringLiteral("POD-7001"));
        sheet->saveOrder();
        QVERIFY(QTest::qWaitFor([&] { return !sheet; }, 15000));
        QCOMPARE(h.serviceOrderCount(), before + 1);
        QCOMPARE(h.requests(kCreate).size(), 2);  // the refused one and this one
        QVERIFY(view.viewModel().errorMessage().has_value());  // the reload's failure, in the list's banner
        QVERIFY(waitIdle(view.viewModel()));
        QVERIFY(QTest::qWaitFor([&] { return view.errorBanner()->isVisible(); }, 10000));

        // Close without saving: nothing is sent; the list reloads.
        h.fx->clearRequests();
        view.openAddOrder();
        QPointer<PrintOnDemandAddOrderView> closing = view.addOrderSheet();
        QTest::mouseClick(closing->closeButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !closing; }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return !h.requests(kList).isEmpty(); }, 10000));
        QVERIFY(h.requests(kCreate).isEmpty());
    }

    // The order number, the customer's name and the courier wrap (the card grows); the e-mail and
    // the tracking number stay on one line.
    void cardTextsWrapWhereTheyHaveNoLineLimit() {
        PrintondemandOrder o;
        o.orderID = QStringLiteral("POD-1001");
        o.userName = QStringLiteral("Ana Ruiz");
        o.email = QStringLiteral("ana@example.com");
        o.courierName = QStringLiteral("DHL");
        o.trackingNumber = QStringLiteral("JD014600");
        o.updatedAt = QDateTime(QDate(2025, 3, 5), QTime(10, 0), QTimeZone::utc());
        const int base = cardHeight(o, 360);
        const QString longText = QStringLiteral("a rather long text that cannot possibly fit on a single line of this card");
        for (QString PrintondemandOrder::*field : {&PrintondemandOrder::orderID, &PrintondemandOrder::userName,
                                                    &PrintondemandOrder::courierName}) {
            PrintondemandOrder wrapped = o;
            wrapped.*field = longText;
            QVERIFY(cardHeight(wrapped, 360) > base);
            QVERIFY(cardHeight(wrapped, 720) < cardHeight(wrapped, 360));  // fewer lines when wider
        }
        for (QString PrintondemandOrder::*field : {&PrintondemandOrder::email, &PrintondemandOrder::trackingNumber}) {
            PrintondemandOrder oneLine = o;
            oneLine.*field = longText;
            QCOMPARE(cardHeight(oneLine, 360), base);
        }
        PrintondemandOrder noEmail = o;
        noEmail.email.clear();
        QVERIFY(cardHeight(noEmail, 360) < base);

        // In the list: the long card is as tall as its lines at the list's width.
        Harness h;
        h.fx->withData([&](sample::Data& d) {
            QJsonObject first = d.podOrders.first().toObject();
            first.insert(QStringLiteral("userName"), longText);
            first.insert(QStringLiteral("courierName"), longText);
            d.podOrders.replace(0, first);
        });
        LoadedList l(h);
        QVERIFY(l.load());
        l.view.resize(460, 820);
        QApplication::processEvents();
        const int row = rowOf(l.view, l.view.viewModel().orders().first().orderID);
        QTRY_COMPARE(l.view.list()->cardRect(row).height(),
                     cardHeight(l.view.viewModel().orders().first(), l.view.list()->cardRect(row).width()));
        QVERIFY(l.view.list()->cardRect(row).height() > base);
        test::saveScreenshot(&l.view, QStringLiteral("pod-list-wrapped-card"));
    }

    // Card texts break between words: two long words that fit one above the other take a line each,
    // whole; a word wider than the line alone breaks inside it. The card's height counts those lines.
    void cardTextsWrapBetweenWords() {
        const QFont font = ui::Fonts::font(12);
        const QFontMetricsF metrics(font);
        const QString first = QStringLiteral("Wonderfullyextraordinary");
        const QString second = QStringLiteral("Portraitcollectors");
        const QString both = first + u' ' + second;
        const double width = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second)) + 24;
        QVERIFY(width < metrics.horizontalAdvance(both));
        const QStringList lines = wrappedLines(both, font, width);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).trimmed(), first);
        QCOMPARE(lines.at(1), second);
        // One word wider than the line breaks inside it, every piece within the line.
        const QStringList pieces = wrappedLines(first, font, width / 2);
        QVERIFY(pieces.size() > 1);
        QCOMPARE(pieces.join(QString()), first);
        for (const QString& piece : pieces)
            QVERIFY(metrics.horizontalAdvance(piece) <= width / 2);

        // On a card: the customer's two words take two lines; the card is as tall as painted.
        PrintondemandOrder o;
        o.orderID = QStringLiteral("POD-1001");
        o.userName = both;
        o.email = QStringLiteral("ana@example.com");
        o.updatedAt = QDateTime(QDate(2025, 3, 5), QTime(10, 0), QTimeZone::utc());
        PrintondemandOrder oneWord = o;
        oneWord.userName = first;
        const int cardWidth = 260;
        QVERIFY(cardHeight(o, cardWidth) > cardHeight(oneWord, cardWidth));
        QCOMPARE(cardHeight(o, cardWidth), cardLayoutHeight(o, cardWidth));
        QImage picture(QSize(cardWidth + 32, cardHeight(o, cardWidth) + 32), QImage::Format_ARGB32_Premultiplied);
        picture.fill(themeColor(Theme::background()));
        {
            QPainter p(&picture);
            paintOrderCard(p, QRectF(16, 16, cardWidth, cardHeight(o, cardWidth)), o, CardLook{});
        }
        QLabel shown;
        shown.setPixmap(QPixmap::fromImage(picture));
        shown.resize(picture.size());
        test::saveScreenshot(&shown, QStringLiteral("pod-card-two-long-words"));
    }

    // A list measures its cards without laying out what cannot change their height; the result is the
    // height of the whole layout for every mix of courier, tracking number and width.
    void cardHeightIsTheWholeLayoutsHeight() {
        PrintondemandOrder o;
        o.orderID = QStringLiteral("POD-1001");
        o.userName = QStringLiteral("Ana Ruiz");
        o.email = QStringLiteral("ana@example.com");
        o.updatedAt = QDateTime(QDate(2025, 3, 5), QTime(10, 0), QTimeZone::utc());
        const QString longText = QStringLiteral("a rather long text that cannot possibly fit on one line");
        for (const QString& courier : {QString(), QStringLiteral("DHL"), QStringLiteral("Royal Mail Tracked"), longText})
            for (const QString& tracking : {QString(), QStringLiteral("JD014600"), QStringLiteral("1Z999AA10123456784"), longText})
                for (double width : {90.0, 150.0, 240.0, 360.0, 720.0}) {
                    o.courierName = courier;
                    o.trackingNumber = tracking;
                    const QByteArray what = QStringLiteral("courier '%1', tracking '%2', width %3")
                                                .arg(courier, tracking).arg(width).toUtf8();
                    bool oneLine = false;
                    const int height = cardHeight(o, width, &oneLine);
                    QVERIFY2(height == cardLayoutHeight(o, width), what.constData());
                    // A card none of whose texts wraps is as tall at every greater width (the list keeps
                    // such heights through a resize that widens it).
                    if (oneLine)
                        for (double wider : {width + 1, width * 1.5, 2000.0})
                            QVERIFY2(cardHeight(o, wider) == height, what.constData());
                }
    }

    // The list keeps each card's measured height while the search shows other rows of the same orders,
    // and measures again when the orders change (a poll) or the width does: every card stays as tall as
    // its own lines.
    void cardHeightsFollowTheirOrdersThroughSearchesAndPolls() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PrintondemandOrderListView& view = l.view;
        PodOrderListWidget* list = view.list();
        const auto everyCardFits = [&](const char* when) {
            list->doItemsLayout();
            const int rows = list->model()->rowCount();
            for (int row = 0; row < rows; ++row) {
                const PrintondemandOrder* o = view.model()->order(row);
                const QRect card = list->cardRect(row);
                if (card.height() != cardHeight(*o, card.width())) {
                    qWarning("%s: row %d (%s) is %d tall, its card %d", when, row, qPrintable(o->orderID), card.height(),
                             cardHeight(*o, card.width()));
                    return false;
                }
            }
            return rows > 0;
        };
        const QString longText = QStringLiteral("a rather long courier name that wraps onto a further line of the card");
        QList<PrintondemandOrder> orders = view.viewModel().orders();
        QVERIFY(orders.size() >= 4);
        orders[1].courierName = longText;
        orders[1].trackingNumber = QStringLiteral("TRK-1");
        orders[2].email.clear();
        view.viewModel().setOrders(orders);
        QVERIFY(everyCardFits("all orders"));
        // A search that drops rows before the tall and the short card: they move to other rows.
        view.setSearchText(orders[2].orderID);
        QVERIFY(everyCardFits("one order"));
        view.setSearchText(QString());
        QVERIFY(everyCardFits("search cleared"));

        // A poll changes orders in place: the tall card becomes one line, the short one gains its e-mail,
        // and the search stays on.
        orders[1].courierName = QStringLiteral("DHL");
        orders[2].email = QStringLiteral("back@example.com");
        orders[3].courierName = longText;
        orders[3].trackingNumber = QStringLiteral("TRK-3");
        orders[3].updatedAt = orders[3].updatedAt.addDays(-400);
        view.setSearchText(QStringLiteral("POD"));
        view.viewModel().setOrders(orders);
        QVERIFY(everyCardFits("after the poll"));
        view.setSearchText(QString());
        QVERIFY(everyCardFits("after the poll, search cleared"));

        // Narrower and wider again, a width at a time as a window being resized: every card is as tall as
        // its lines at each width (a card that wraps only when narrow shrinks back).
        orders[0].userName = QStringLiteral("A customer whose name takes the whole line");
        view.viewModel().setOrders(orders);
        for (int width : {720, 560, 420, 300, 420, 640, 900, 300, 1000}) {
            view.resize(width, 820);
            QApplication::processEvents();
            QVERIFY2(everyCardFits("resized"), QByteArray::number(width).constData());
        }
    }

    // The list has the back button in its toolbar (in the main window nothing can be dismissed, so
    // it does nothing there), room of 64 points after the last card, the arrow over the banner's
    // dismiss button and "Clear filters", and the "Add Order" shadow of blur 8 and drop 3.
    void listToolbarRoomAndCursors() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PrintondemandOrderListView& view = l.view;
        auto* back = view.findChild<ui::BackButton*>();
        QVERIFY(back && back->isVisible());
        QVERIFY(back->mapTo(&view, QPoint(0, 0)).y() < view.refreshButton()->mapTo(&view, QPoint(0, 0)).y());
        QCOMPARE(back->mapTo(&view, QPoint(0, 0)).x(), 16);
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY(view.isVisible());

        PodOrderListWidget* list = view.list();
        QScrollBar* bar = list->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        const int last = list->model()->rowCount() - 1;
        QCOMPARE(list->viewport()->height() - (list->cardRect(last).bottom() + 1), 64);

        QCOMPARE(view.errorBanner()->dismissButton()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(view.clearFiltersButton()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(view.refreshButton()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(view.addOrderButton()->cursor().shape(), Qt::PointingHandCursor);
        ui::DropShadow* shadow = nullptr;
        for (auto* s : view.findChildren<ui::DropShadow*>())
            if (s->target() == view.addOrderButton())
                shadow = s;
        QVERIFY(shadow);
        QCOMPARE(shadow->spec().radius, 8.0);
        QCOMPARE(shadow->spec().offset, QPointF(0, 3));
    }

    // "Advance to …" pressed by keyboard keeps the focus while it works ("Updating…") and after; when
    // the order reaches its end and the button goes, the focus moves to the status it has now, never
    // on down to "Close".
    void keyboardAdvanceKeepsTheFocus() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        const QString id = l.openOrderIn(h, QStringLiteral("Tracking ID Added"), true);
        QVERIFY(!id.isEmpty());
        PrintondemandOrderDetailView* sheet = l.view.detailSheet();
        QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        PodButton* advance = sheet->advanceButton();
        QCOMPARE(advance->label(), QStringLiteral("Advance to Out for Delivery"));
        h.fault(updatePath(id, "/status"), std::nullopt, 300);
        test::giveTabFocus(advance);
        QTest::keyClick(advance, Qt::Key_Space);
        QVERIFY(l.view.viewModel().isLoading());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(advance));
        QCOMPARE(advance->label(), QStringLiteral("Updating…"));
        QTest::keyClick(advance, Qt::Key_Space);  // busy: presses nothing
        QVERIFY(waitIdle(l.view.viewModel()));
        test::step(2000);  // the sheet's motion settles (the status change moves the cards)
        QCOMPARE(sheet->order()->status, PrintondemandOrderStatus::outForDelivery);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(advance));
        QVERIFY2(test::stopFault(advance).isEmpty(), qPrintable(test::stopFault(advance)));
        QCOMPARE(advance->label(), QStringLiteral("Advance to Delivered"));

        QTest::keyClick(advance, Qt::Key_Space);
        QVERIFY(waitIdle(l.view.viewModel()));
        QCOMPARE(sheet->order()->status, PrintondemandOrderStatus::delivered);
        QVERIFY(!sheet->advanceArea()->isVisible());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != sheet->closeButton());
        auto* row = qobject_cast<StatusOptionRow*>(focus);
        QVERIFY(row && row->status() == PrintondemandOrderStatus::delivered);
        QVERIFY2(test::stopFault(focus).isEmpty(), qPrintable(test::stopFault(focus)));
        sheet->close();
    }

    // Escape over an open edit keeps the sheet and the draft; with no edit open it closes the sheet.
    void escapeKeepsAnOpenEdit() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        const QString id = l.openOrderIn(h, QStringLiteral("Order Generated"), false);
        QVERIFY(!id.isEmpty());
        QPointer<PrintondemandOrderDetailView> sheet = l.view.detailSheet();
        QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        test::giveTabFocus(sheet->detailsBody()->headerButton());
        QTest::keyClick(sheet->detailsBody()->headerButton(), Qt::Key_Space);
        QVERIFY(sheet->detailsBody()->isEditing());
        test::giveTabFocus(sheet->detailsBody()->userNameField());
        QTest::keyClicks(sheet->detailsBody()->userNameField(), QStringLiteral(" Jr"));
        const QString draft = sheet->detailsBody()->userNameField()->text();
        QTest::keyClick(sheet->detailsBody()->userNameField(), Qt::Key_Escape);
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(sheet->detailsBody()->isEditing());
        QCOMPARE(sheet->detailsBody()->userNameField()->text(), draft);
        // The edit's own Cancel ends it; then Escape closes.
        sheet->detailsBody()->headerButton()->click();
        QVERIFY(!sheet->detailsBody()->isEditing());
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet || !sheet->isVisible());
    }

    // Both sheets, walked by Tab as they open (the first stop is the close button): every stop shows its ring (a text field its
    // caret), none is a bare scroll area, and the order is the reading order.
    void tabWalk_data() {
        QTest::addColumn<bool>("addSheet");
        QTest::newRow("order detail") << false;
        QTest::newRow("new order") << true;
    }
    void tabWalk() {
        QFETCH(bool, addSheet);
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        QDialog* sheet = nullptr;
        if (addSheet) {
            sheet = openAddSheet(l.view);
        } else {
            QVERIFY(!l.openOrderIn(h, QStringLiteral("Order Generated"), false).isEmpty());
            sheet = l.view.detailSheet();
        }
        QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        const test::FocusWalk walk = test::walkTabChain(sheet);
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults() + QStringLiteral("\n--\n") + walk.names().join(u'\n')));
        QVERIFY2(test::readingOrderFault(walk.stops).isEmpty(), qPrintable(test::readingOrderFault(walk.stops)));
        QVERIFY(walk.stops.size() > 5);
        QCOMPARE(walk.stops.first().name, QStringLiteral("quillmoor::ui::SymbolButton \"Close\""));
        sheet->close();
    }

    // Both sheets walked by Tab with what comes with a pick or an edit shown: "New Order" with its
    // image chosen ("Remove image"), the order detail with its cards open for editing ("Cancel",
    // the saves). Every stop shows its ring clear of its word.
    void tabWalkWithPicksAndEdits_data() {
        QTest::addColumn<bool>("addSheet");
        QTest::newRow("order detail editing") << false;
        QTest::newRow("new order with an image") << true;
    }
    void tabWalkWithPicksAndEdits() {
        QFETCH(bool, addSheet);
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        QDialog* sheet = nullptr;
        if (addSheet) {
            auto* add = openAddSheet(l.view);
            QVERIFY(add);
            QVERIFY(add->importImageFile(h.image(QStringLiteral("walk.png"), "PNG")));
            QTRY_VERIFY(add->selectedImageData().has_value());
            sheet = add;
        } else {
            QVERIFY(!l.openOrderIn(h, QStringLiteral("Tracking ID Added"), true).isEmpty());
            PrintondemandOrderDetailView* detail = l.view.detailSheet();
            QVERIFY(detail);
            for (EditableCardBody* body : detail->findChildren<EditableCardBody*>()) {
                body->headerButton()->click();
                QVERIFY(body->isEditing());
            }
            sheet = detail;
        }
        const QString faults = activeSheetWalkFaults(sheet);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        sheet->close();
    }

    // "New Order" filled by the keyboard alone: typing and Tab put each value in its own field (the
    // paste buttons inside the fields are no stops of their own), and Ctrl+V pastes into a field.
    void newOrderTakesWhatIsTypedFieldByField() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        QPointer<PrintOnDemandAddOrderView> sheet = openActiveAddSheet(l.view);
        QVERIFY(sheet);
        const QList<std::pair<AddField*, QString>> details{{sheet->orderIDField(), QStringLiteral("POD-9001")},
                                                           {sheet->userNameField(), QStringLiteral("Mara Quill")},
                                                           {sheet->emailField(), QStringLiteral("mara@example.com")},
                                                           {sheet->priceField(), QStringLiteral("12.50")},
                                                           {sheet->shippingField(), QStringLiteral("5")}};
        const QList<std::pair<AddField*, QString>> shipping{{sheet->courierField(), QStringLiteral("DHL")},
                                                            {sheet->trackingField(), QStringLiteral("JD0146")}};
        // Each value typed where the focus is, then Tab: from the first field of each card.
        QCOMPARE(QApplication::focusWidget(), sheet->orderIDField()->field());
        for (const auto& fields : {details, shipping}) {
            test::giveTabFocus(fields.first().first->field());
            for (const auto& [field, value] : fields) {
                QTest::keyClicks(QApplication::focusWidget(), value);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
        }
        for (const auto& [field, value] : details + shipping)
            QCOMPARE(field->text(), value);

        QApplication::clipboard()->setText(QStringLiteral("POD-77"));
        test::giveTabFocus(sheet->orderIDField()->field());
        sheet->orderIDField()->field()->selectAll();
        QTest::keyClick(sheet->orderIDField()->field(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(sheet->orderIDField()->text(), QStringLiteral("POD-77"));
        sheet->close();
    }

    // "New Order" opens with the focus in its first field; Escape leaves the filled form open with
    // what was typed and picked.
    void newOrderOpensReadyAndEscapeKeepsIt() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        QPointer<PrintOnDemandAddOrderView> sheet = openActiveAddSheet(l.view);
        QVERIFY(sheet);
        QCOMPARE(QApplication::focusWidget(), sheet->orderIDField()->field());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("QM-9"));
        QCOMPARE(sheet->orderIDField()->text(), QStringLiteral("QM-9"));
        QVERIFY(sheet->importImageFile(h.image(QStringLiteral("escape.png"), "PNG")));
        QTRY_VERIFY(sheet->selectedImageData().has_value());
        fill(sheet->userNameField(), QStringLiteral("Mara"));
        QTest::keyClick(sheet->userNameField()->field(), Qt::Key_Escape);
        QTest::keyClick(sheet->windowHandle(), Qt::Key_Escape);
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->orderIDField()->text(), QStringLiteral("QM-9"));
        QCOMPARE(sheet->userNameField()->text(), QStringLiteral("Mara"));
        QVERIFY(sheet->selectedImageData().has_value());
        sheet->close();
    }

    // A delivered order has no advance area at all: no empty row between the status and history
    // cards; its glow is green.
    void deliveredOrderHasNoAdvanceArea() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        const QString id = l.openOrderIn(h, QStringLiteral("Delivered"), true);
        QVERIFY(!id.isEmpty());
        PrintondemandOrderDetailView* sheet = l.view.detailSheet();
        QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
        QVERIFY(!sheet->advanceArea()->isVisible());
        QCOMPARE(sheet->glowColor(), themeColor(Theme::green()));
        sheet->resize(680, 2600);
        QApplication::processEvents();
        test::saveScreenshot(sheet, QStringLiteral("pod-detail-delivered"));
        sheet->close();
    }

    // The notes grow with their text: 3 to 6 lines in the add form, 2 to 5 in the details edit.
    void notesGrowWithTheirText() {
        auto lines = [](int n) {
            QStringList l;
            for (int i = 0; i < n; ++i)
                l << QStringLiteral("line %1").arg(i + 1);
            return l.join(u'\n');
        };
        for (auto [least, most] : {std::pair{3, 6}, std::pair{2, 5}}) {
            GrowingNotes notes(QStringLiteral("Notes"), least, most);
            notes.resize(300, notes.height());
            notes.show();
            QVERIFY(QTest::qWaitForWindowExposed(&notes));
            const int lineHeight = notes.lineHeight();
            QVERIFY(lineHeight >= QFontMetricsF(notes.font()).lineSpacing());
            const int empty = notes.height();
            QCOMPARE(notes.shownLines(), least);
            notes.setPlainText(lines(least + 1));
            QCOMPARE(notes.shownLines(), least + 1);
            QCOMPARE(notes.height(), empty + lineHeight);
            // Up to the most lines, every line shows and nothing scrolls.
            for (int n : {least, most}) {
                notes.setPlainText(lines(n));
                QApplication::processEvents();
                QCOMPARE(notes.verticalScrollBar()->maximum(), 0);
                QVERIFY(!notes.verticalScrollBar()->isVisible());
                QVERIFY(notes.viewport()->rect().contains(lastLineRect(notes)));
            }
            notes.setPlainText(lines(most + 4));
            QCOMPARE(notes.shownLines(), most);
            QCOMPARE(notes.height(), empty + (most - least) * lineHeight);
            QApplication::processEvents();
            QVERIFY(notes.verticalScrollBar()->maximum() > 0);  // beyond the most it scrolls
            // A long line wraps at the field's width and counts its lines.
            notes.setPlainText(QStringLiteral("word ").repeated(40));
            QVERIFY(notes.textLines() > 1);
        }
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PrintOnDemandAddOrderView* sheet = openAddSheet(l.view);
        QVERIFY(sheet);
        auto* notes = qobject_cast<GrowingNotes*>(sheet->notesField());
        QVERIFY(notes);
        QCOMPARE(notes->shownLines(), 3);
        notes->setPlainText(lines(5));
        QCOMPARE(notes->shownLines(), 5);
        sheet->resize(520, 1500);
        QApplication::processEvents();
        // The card around the field grows with it: no part of the field is cut off.
        QWidget* field = notes;
        for (int level = 0; level < 3; ++level, field = field->parentWidget())
            QVERIFY(field->parentWidget()->rect().contains(field->geometry()));
        QCOMPARE(notes->verticalScrollBar()->maximum(), 0);
        QVERIFY(notes->viewport()->rect().contains(lastLineRect(*notes)));
        test::saveScreenshot(sheet, QStringLiteral("pod-add-notes-grown"));
        test::saveScreenshot(notes->parentWidget(), QStringLiteral("pod-add-notes-grown-field"));
        sheet->close();
    }

    // T-Shirt and Hoodie show glyphs of their own. Under the pointer an unchosen chip grows by 3 %,
    // outline and all, over 0.15 s, inside its widget; a chosen one does not. Choosing springs (0.3 s,
    // 0.7); Custom brings its row in from the top while fading (0.2 s); its error eases over 0.2 s.
    void itemTypeChipsAndCustomRowMove() {
        QVERIFY(ui::Symbols::contains(icon(PrintondemandItemType::hoodie)));
        QVERIFY(ui::Symbols::codepoint(icon(PrintondemandItemType::tShirt)) !=
                ui::Symbols::codepoint(icon(PrintondemandItemType::hoodie)));
        ItemTypePickerSection section(16);
        section.resize(420, section.heightForWidth(420));
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        ItemTypeChip* mug = section.chips().at(3);
        ItemTypeChip* canvas = section.chips().at(0);
        AnimationsOn on;
        hoverEnter(mug);
        hoverEnter(canvas);
        test::step(40);
        QCOMPARE(mug->faceScale(), 1.0 + 0.03 * ui::easeInOut().valueForProgress(40.0 / 150.0));
        QCOMPARE(canvas->faceScale(), 1.0);  // chosen
        test::step(110);
        QCOMPARE(mug->faceScale(), 1.03);
        const QRectF face = mug->faceRect();
        const QRectF grown(face.center() - QPointF(face.width(), face.height()) * 1.03 / 2.0, face.size() * 1.03);
        QVERIFY(QRectF(mug->rect()).contains(grown));
        test::saveScreenshot(&section, QStringLiteral("pod-item-type-hovered"));

        QTest::mouseClick(mug, Qt::LeftButton, {}, mug->faceRect().center().toPoint());
        QCOMPARE(section.selected(), PrintondemandItemType::mug);
        const ui::Spring choose{0.3, 0.7};
        test::step(40);
        QCOMPARE(mug->selectionAmount(), std::clamp(choose.value(0.04), 0.0, 1.0));
        QCOMPARE(canvas->selectionAmount(), std::clamp(1.0 - choose.value(0.04), 0.0, 1.0));
        QVERIFY(test::stepUntil([&] { return mug->selectionAmount() == 1.0 && canvas->selectionAmount() == 0.0; }, 2000));
        hoverLeave(mug);
        hoverLeave(canvas);

        ItemTypeChip* custom = section.chips().last();
        QTest::mouseClick(custom, Qt::LeftButton, {}, custom->faceRect().center().toPoint());
        QVERIFY(section.customRow()->isVisible());
        auto* entering = qobject_cast<ui::RevealEffect*>(section.customRow()->graphicsEffect());
        QVERIFY(entering);
        test::step(40);
        const double eased = ui::easeInOut().valueForProgress(40.0 / 200.0);
        QCOMPARE(entering->opacity(), eased);
        QCOMPARE(entering->offsetY(), -section.customRow()->height() * (1.0 - eased));
        test::step(160);
        QVERIFY(!section.customRow()->graphicsEffect());
        section.setShowCustomError(true);
        test::step(40);
        QCOMPARE(section.customErrorAmount(), eased);
        test::step(160);
        QCOMPARE(section.customErrorAmount(), 1.0);
        QTest::mouseClick(mug, Qt::LeftButton, {}, mug->faceRect().center().toPoint());
        test::step(40);
        QVERIFY(section.customRow()->isVisible());  // on its way out
        QVERIFY(test::stepUntil([&] { return section.customRow()->isHidden(); }, 400));
    }

    // The form's marks move: the "Required" badge grows in from 85 % while fading, the ring and
    // divider turn red, the fields' icons and marks ease, the banner comes down from the top, and
    // the paste button's flash eases in and out.
    void addFormMarksMove() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PrintOnDemandAddOrderView* sheet = openAddSheet(l.view);
        QVERIFY(sheet);
        sheet->resize(520, 1500);
        QApplication::processEvents();
        AnimationsOn on;
        sheet->saveOrder();
        AddCard* image = sheet->imageCard();
        auto* badge = qobject_cast<ui::RevealEffect*>(image->requiredBadge()->graphicsEffect());
        auto* banner = qobject_cast<ui::RevealEffect*>(sheet->banner()->parentWidget()->graphicsEffect());
        QVERIFY(badge && banner);
        test::step(40);
        const double quick = ui::easeInOut().valueForProgress(40.0 / 200.0);
        QCOMPARE(badge->opacity(), quick);
        QCOMPARE(badge->scale(), 0.85 + 0.15 * quick);
        QCOMPARE(image->requiredAmount(), quick);
        QCOMPARE(banner->opacity(), quick);
        QVERIFY(banner->offsetY() < 0.0);
        QCOMPARE(sheet->orderIDField()->errorAmount(), ui::easeInOut().valueForProgress(40.0 / 150.0));
        test::step(160);
        QCOMPARE(image->requiredAmount(), 1.0);
        QVERIFY(!image->requiredBadge()->graphicsEffect());
        QVERIFY(!sheet->banner()->parentWidget()->graphicsEffect());
        QCOMPARE(sheet->orderIDField()->errorAmount(), 1.0);
        test::saveScreenshot(sheet, QStringLiteral("pod-add-invalid-settled"));

        QApplication::clipboard()->setText(QStringLiteral("POD-4242"));
        QTest::mouseClick(sheet->orderIDField()->pasteButton(), Qt::LeftButton);
        test::step(40);
        QCOMPARE(sheet->orderIDField()->flashAmount(), quick);
        test::step(610);  // the flash goes off 0.65 s after the paste
        QCOMPARE(sheet->orderIDField()->flashAmount(), 1.0);
        test::step(40);
        QCOMPARE(sheet->orderIDField()->flashAmount(), 1.0 - quick);
        QVERIFY(test::stepUntil([&] { return sheet->orderIDField()->flashAmount() == 0.0; }, 400));
        sheet->close();
    }

    // The sheet's motion: the status glow eases to the new colour over 0.4 s, the status rows' hover
    // fill over 0.15 s, an edit mode comes up fading in over 0.2 s.
    void detailSheetMotion() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        const QString id = l.openOrderIn(h, QStringLiteral("Tracking ID Added"), true);
        QVERIFY(!id.isEmpty());
        PrintondemandOrderDetailView* sheet = l.view.detailSheet();
        QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
        sheet->resize(680, 2600);  // the whole column in view: the picker and the tracking card
        QApplication::processEvents();
        AnimationsOn on;
        const QColor from = themeColor(statusStyle(PrintondemandOrderStatus::trackingIDAdded).color);
        const QColor to = themeColor(statusStyle(PrintondemandOrderStatus::outForDelivery).color);
        QVERIFY(from != to);
        QCOMPARE(sheet->glowColor(), from);
        QTest::mouseClick(sheet->statusPicker()->rows().at(2), Qt::LeftButton);  // Out for Delivery
        QCOMPARE(sheet->order()->status, PrintondemandOrderStatus::outForDelivery);
        QCOMPARE(sheet->glowColor(), from);
        test::step(100);
        QCOMPARE(sheet->glowColor(), ui::mixColor(from, to, ui::easeInOut().valueForProgress(100.0 / 400.0)));
        test::step(300);
        QCOMPARE(sheet->glowColor(), to);

        StatusOptionRow* row = sheet->statusPicker()->rows().at(3);
        hoverEnter(row);
        test::step(40);
        QCOMPARE(row->hoverAmount(), ui::easeInOut().valueForProgress(40.0 / 150.0));
        test::step(110);
        QCOMPARE(row->hoverAmount(), 1.0);
        hoverLeave(row);

        QTest::mouseClick(sheet->trackingBody()->headerButton(), Qt::LeftButton);
        QVERIFY(sheet->trackingBody()->isEditing());
        test::step(40);
        QCOMPARE(sheet->trackingBody()->pageFade(), ui::easeInOut().valueForProgress(40.0 / 200.0));
        test::step(160);
        QCOMPARE(sheet->trackingBody()->pageFade(), 1.0);
        QVERIFY(waitIdle(l.view.viewModel()));
        sheet->close();
    }

    void toolTileShowsTheScreen() {
        Harness h;
        ServiceConfig config = h.fx.config();
        SessionManager session{config};
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
        auto* users = new UserListViewModel(UserAPIService(config), session, h.settings);
        UserListRootView window(
            session, users,
            [&](const User& user, QObject* parent) { return new UserDetailViewModel(user, config, nullptr, parent); });
        window.setToolScreen(AdminTool::printOnDemand, [&](UserListRootView&, QWidget* parent) {
            return new PrintondemandOrderListView(&h.service, parent);
        });
        window.resize(1100, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        users::ToolGridChip* tile = nullptr;
        for (users::ToolGridChip* t : window.sidebar()->toolTiles())
            if (t->label() == QLatin1String("Print on Demand"))
                tile = t;
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
        auto* screen = qobject_cast<PrintondemandOrderListView*>(window.detailScreen());
        QVERIFY(screen);
        QVERIFY(QTest::qWaitFor([&] { return !screen->viewModel().orders().isEmpty(); }, 10000));
        QVERIFY(waitIdle(screen->viewModel()));
        QApplication::processEvents();
        test::saveScreenshot(&window, QStringLiteral("pod-main-window"));

        // At the signed-in minimum the sidebar keeps its width and the list fits the window.
        window.resize(900, 600);
        QApplication::processEvents();
        QCOMPARE(window.splitter()->sizes().first(), 360);
        QVERIFY(screen->height() <= window.height());
    }

    // A click on an order opens it without giving the list the focus: once the sheet is closed, Space
    // and Return open no order that no ring marks.
    void aClickedOrderLeavesNoRinglessFocusInTheList() {
        Harness h;
        LoadedList l(h);
        QVERIFY(l.load());
        PrintondemandOrderListView& view = l.view;
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, view.list()->cardRect(0).center());
        QPointer<PrintondemandOrderDetailView> sheet = view.detailSheet();
        QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
        sheet->close();
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QVERIFY(!view.list()->hasFocus());
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            QTest::keyClick(view.windowHandle(), key);
            QApplication::processEvents();
            QVERIFY2(!view.detailSheet() || !view.detailSheet()->isVisible(), "a key opened an order no ring marks");
        }
        // The list reloads as its window comes back: done before the screen goes.
        QVERIFY(waitIdle(view.viewModel()));
    }
};

QUILLMOOR_TEST_MAIN(TestPrintondemand)
}  // namespace tst_printondemand

#include "tst_printondemand.moc"
