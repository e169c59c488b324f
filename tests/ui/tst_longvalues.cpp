// A long value never widens a sheet or a row. Served texts with no place to break between words (a
// 93-character e-mail address, a 200-character tracking number, a 1,000-letter name: the sample
// service's long values) break inside the word in every sheet that shows them, so a sheet's content
// asks for no more width than with ordinary values and every card keeps its right edge in view, at
// the sheet's narrowest width and at its usual one. List rows keep their height: a painted row shows
// such a text elided within the row, and a print order's card gives a wrapping text at most its two
// lines, however long. Saves a picture of each sheet and list with the long values.
#include "AnimationTime.h"
#include "CoroSupport.h"
#include "OffscreenScreen.h"
#include "SampleLongValues.h"
#include "SampleServiceFixture.h"
#include "ScreenServices.h"
#include "Screenshots.h"
#include "ShownText.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/UserAPIService.h"
#include "catalogue/ItemDetailView.h"
#include "catalogue/ItemRowPainter.h"
#include "orders/ImageThumbnailCell.h"
#include "orders/AssignArtistSheet.h"
#include "orders/ImageViewerSheet.h"
#include "orders/ImagesCard.h"
#include "orders/OrderDetailView.h"
#include "orders/OrderListView.h"
#include "orders/OrderRowPainter.h"
#include "printondemand/PodOrderCard.h"
#include "printondemand/PodOrderList.h"
#include "printondemand/PrintOnDemandAddOrderView.h"
#include "printondemand/PrintondemandOrderDetailView.h"
#include "printondemand/PrintondemandOrderListView.h"
#include "records/WireText.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/DialogButtons.h"
#include "ui/Fonts.h"
#include "ui/InfoRow.h"
#include "ui/MessageBanner.h"
#include "ui/RemoteImage.h"
#include "ui/WrappedText.h"
#include "users/ErrorStateView.h"
#include "users/UserDetailView.h"
#include "users/UserRowPainter.h"
#include "viewmodels/ItemViewModel.h"
#include "viewmodels/OrderDetailLogic.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/PrintondemandViewModel.h"
#include "viewmodels/UserDetailViewModel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <functional>
#include <memory>

namespace tst_longvalues {

using namespace quillmoor;

namespace {

// The instant the sample data is dated from. The two sheets a case compares are built over two
// services: dated each from its own start, they differ by the minutes between (longer on a busy
// machine), and a print order's shipping history, whose times are dated so, then shows other digits
// and asks for a point or two more width (fails as "page 336" against "page 338").
const QDateTime kSampleNow = QDateTime::fromString(QStringLiteral("2026-03-15T18:30:00Z"), Qt::ISODate);

// The sheets that show served text (the image viewer and the assign-artist sheet are the order's,
// opened on its first picture and for its first item), and the orders list, whose banner quotes a
// served text it could not read.
enum class Sheet { printOrder, order, imageViewer, assignArtist, item, user, orderList };

// `record` with `key` set to `value`; "items.<key>" sets it in every element of the record's items.
void setValue(QJsonObject& record, const QString& key, const QJsonValue& value) {
    if (!key.startsWith(u"items.")) {
        record.insert(key, value);
        return;
    }
    QJsonArray items = record.value(u"items").toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        item.insert(key.mid(6), value);
        items.replace(i, item);
    }
    record.insert(u"items", items);
}

// Where the record the sheet shows lies in its list: the first one, for the users the first artist
// (the sample service's long values go there).
qsizetype recordIndex(Sheet sheet, const QJsonArray& list) {
    if (sheet != Sheet::user)
        return 0;
    for (qsizetype i = 1; i < list.size(); ++i)
        if (list.at(i).toObject().value(u"RoleType").toString().compare(u"artist", Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QJsonArray& listOf(Sheet sheet, sample::Data& d) {
    switch (sheet) {
    case Sheet::printOrder: return d.podOrders;
    case Sheet::order:
    case Sheet::imageViewer:
    case Sheet::assignArtist:
    case Sheet::orderList: return d.orders;
    case Sheet::item: return d.items;
    case Sheet::user: return d.users;
    }
    return d.users;
}

// One sheet over the sample service's record, its page and the page's content.
struct OpenSheet {
    test::ScreenServices services;
    std::unique_ptr<QWidget> sheet;
    QScrollArea* page = nullptr;

    // `change` edits the record the sheet shows before the screens read it.
    OpenSheet(Sheet kind, const std::function<void(QJsonObject&)>& change) {
        QJsonValue id;
        services.fx->withData([&](sample::Data& d) {
            sample::fillSampleData(d, kSampleNow, services.fx.siteRoot());
            QJsonArray& list = listOf(kind, d);
            const qsizetype index = recordIndex(kind, list);
            if (index < 0)
                return;
            QJsonObject record = list.at(index).toObject();
            if (change)
                change(record);
            list.replace(index, record);
            id = record.value(kind == Sheet::printOrder ? u"orderID"
                              : kind == Sheet::item     ? u"id"
                              : kind == Sheet::user     ? u"ID"
                                                        : u"Order_ID");
        });
        switch (kind) {
        case Sheet::printOrder: {
            test::await(services.podVm.syncOrders());
            auto* view = new printondemand::PrintondemandOrderDetailView(services.podVm, id.toString(), nullptr,
                                                                          &services.images);
            page = view->scrollArea();
            sheet.reset(view);
            break;
        }
        case Sheet::order:
        case Sheet::imageViewer:
        case Sheet::assignArtist: {
            services.orderVm->fetchOrders();
            if (!QTest::qWaitFor([&] { return !services.orderVm->orders().isEmpty(); }, 10000))
                return;
            for (const OrderPtr& order : services.orderVm->orders())
                if (order->orderID() == id.toString()) {
                    auto* view = new orders::OrderDetailView(order, *services.orderVm, &services.images);
                    page = view->scrollArea();
                    sheet.reset(view);
                }
            if (kind == Sheet::imageViewer && sheet)
                openFromTheOrder([](orders::OrderDetailView* order) {
                    for (orders::ImageThumbnailCell* cell : order->imagesCard()->cells())
                        if (cell->isEnabled()) {
                            order->scrollArea()->ensureWidgetVisible(cell);
                            QTest::mouseClick(cell, Qt::LeftButton);
                            break;
                        }
                    return QTest::qWaitFor([&] { return order->imageViewer() != nullptr; }, 5000)
                               ? static_cast<QWidget*>(order->imageViewer())
                               : nullptr;
                });
            if (kind == Sheet::assignArtist && sheet)
                openFromTheOrder([](orders::OrderDetailView* order) {
                    order->runItemAction(int(orderdetail::ItemAction::setActive), order->selectedItem());
                    return QTest::qWaitFor([&] { return order->assignSheet() != nullptr; }, 5000)
                               ? static_cast<QWidget*>(order->assignSheet())
                               : nullptr;
                });
            break;
        }
        case Sheet::orderList: {
            services.orderVm->fetchOrders();
            const auto ended = [&] {
                return services.orderVm->viewState().isLoaded() || services.orderVm->viewState().isError();
            };
            if (!QTest::qWaitFor(ended, 10000))
                return;
            sheet = std::make_unique<orders::OrderListView>(*services.orderVm, &services.images);
            break;
        }
        case Sheet::item: {
            test::await(services.itemVm.syncItems());
            for (const QuillmoorItem& item : services.itemVm.items())
                if (item.id == id.toInteger()) {
                    auto* view = new catalogue::ItemDetailView(item, services.itemVm);
                    view->setAttribute(Qt::WA_DeleteOnClose, false);
                    page = view->scrollArea();
                    sheet.reset(view);
                }
            break;
        }
        case Sheet::user: {
            const QList<User> users = test::await(UserAPIService(services.fx.config()).fetchUsers());
            for (const User& user : users)
                if (user.id == id.toInteger()) {
                    auto* view = new UserDetailView(new UserDetailViewModel(user, services.fx.config()), {},
                                                    &services.images);
                    page = view->findChild<QScrollArea*>();
                    sheet.reset(view);
                }
            break;
        }
        }
    }

    // The order's sheet, shown, opens a sheet of its own (`open` gives it, null when none came), which is
    // the sheet then; the order's sheet keeps it.
    void openFromTheOrder(const std::function<QWidget*(orders::OrderDetailView*)>& open) {
        showAt(760);
        QWidget* child = open(static_cast<orders::OrderDetailView*>(sheet.get()));
        m_owner = std::move(sheet);
        sheet.reset(child);
        page = nullptr;
    }

    ~OpenSheet() {
        if (m_owner)  // the order's sheet deletes its own
            (void)sheet.release();
    }

    // The sheet's banner says `message`, as the view model says what the service answered.
    void sayError(const QString& message) {
        if (qobject_cast<printondemand::PrintondemandOrderDetailView*>(sheet.get()))
            services.podVm.setErrorMessage(message);
        else if (qobject_cast<catalogue::ItemDetailView*>(sheet.get()))
            services.itemVm.setErrorMessage(message);
        else if (qobject_cast<orders::OrderDetailView*>(sheet.get()))
            services.orderVm->setStatusUpdateError(message);
        else
            QFAIL("this sheet has no banner");
    }

    // Shown `width` points wide and settled (the entrance played, the layout done).
    void showAt(int width) {
        sheet->resize(width, sheet->height() > 0 ? sheet->height() : 800);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
        // The sheet's pictures (a print order's product) come first: on a loaded machine one that came
        // between the two sheets' measures changed a page's least width by a point.
        QTRY_VERIFY_WITH_TIMEOUT(ui::RemoteImageLoader::shared().pendingCount() == 0, 20000);
        test::step(1500);
        QApplication::processEvents();
    }
    // The least width the sheet may take: a dialog's own minimum, else a narrow detail column.
    int narrowest() const { return std::max(sheet->minimumWidth(), 480); }
    // What the sheet and its page's content ask for at least.
    QString minimumWidths() const {
        return QStringLiteral("sheet %1, page %2")
            .arg(sheet->minimumSizeHint().width())
            .arg(page ? page->widget()->minimumSizeHint().width() : 0);
    }

private:
    std::unique_ptr<QWidget> m_owner;
};

// The widgets of `window` whose right edge lies past its width (outside scroll areas, whose content
// scrolls), and those of `page`'s content past the page's visible width; and the widgets given less
// width than they need at least (a layout squeezed below its minimum cuts them at the right), with
// their class and place. Shadows and glows (widgets the pointer passes through, which paint around
// their card) reach past it by design.
QStringList clippedAtTheRight(QWidget* window, QScrollArea* page) {
    QStringList found;
    const auto name = [](QWidget* w) {
        return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->accessibleName());
    };
    const std::function<void(QWidget*, QWidget*)> walk = [&](QWidget* parent, QWidget* frame) {
        for (QObject* object : parent->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (!child || child->isWindow() || child->isHidden() || child->width() <= 0 ||
                child->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            const QRect at(child->mapTo(frame, QPoint(0, 0)), child->size());
            if (at.x() + at.width() > frame->width())
                found << QStringLiteral("%1 from %2 to %3 of %4")
                             .arg(name(child))
                             .arg(at.x())
                             .arg(at.x() + at.width())
                             .arg(frame->width());
            const int least = child->minimumSizeHint().width();
            if (child->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored && child->width() < least)
                found << QStringLiteral("%1 %2 wide of the %3 it needs")
                             .arg(name(child))
                             .arg(child->width())
                             .arg(least);
            if (!qobject_cast<QAbstractScrollArea*>(child))
                walk(child, frame);
        }
    };
    walk(window, window);
    if (page) {
        QWidget* viewport = page->viewport();
        const QRect content(page->widget()->mapTo(viewport, QPoint(0, 0)), page->widget()->size());
        if (content.x() + content.width() > viewport->width())
            found << QStringLiteral("the page's content, %1 wide in %2").arg(content.width()).arg(viewport->width());
        walk(page->widget(), viewport);
    }
    return found;
}

// Every run of text a paint shows that reaches outside `rect` (a card), with where it lies.
QStringList textOutside(const test::ShownText& shown, const QRectF& rect) {
    QStringList outside;
    for (const test::ShownRun& run : shown.runs())
        if (run.at.x() < rect.left() - 0.5 || run.at.x() + run.width > rect.right() + 0.5)
            outside << QStringLiteral("%1… from %2 to %3")
                           .arg(run.text.left(12))
                           .arg(run.at.x())
                           .arg(run.at.x() + run.width);
    return outside;
}

QString shotName(const char* tag) {
    QString name = QString::fromLatin1(tag).toLower();
    name.replace(QLatin1String(", "), QLatin1String("-"));
    name.replace(QLatin1String(": "), QLatin1String("-"));
    name.replace(u' ', u'-');
    name.remove(u',');
    name.remove(u'\'');
    return QStringLiteral("longvalues-") + name;
}

PrintondemandOrder podOrder() {
    PrintondemandOrder o;
    o.orderID = QStringLiteral("POD-1001");
    o.userName = QStringLiteral("Ana Ruiz");
    o.email = QStringLiteral("ana@example.com");
    o.courierName = QStringLiteral("Swiftwing Parcels");
    o.trackingNumber = QStringLiteral("QT48120000");
    o.updatedAt = QDateTime(QDate(2025, 3, 5), QTime(10, 0), QTimeZone::utc());
    return o;
}

}  // namespace

class TestLongValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    // Each sheet with one served text long, and with every text long as the sample service's long
    // values make them; a banner quoting a long served text (the service's message, a date the
    // orders list could not read): the sheet and its page's content ask for no more width than with an
    // ordinary text, and at the sheet's narrowest and its usual width every widget is whole and its
    // right edge in view.
    void sheetKeepsItsWidth_data() {
        QTest::addColumn<int>("sheetCase");  // a Sheet
        QTest::addColumn<QString>("key");  // a key of the record; "!message": the banner's; empty: every text
        QTest::addColumn<QJsonValue>("value");
        // What the sheet it is compared with has there (undefined: the sample's own).
        QTest::addColumn<QJsonValue>("ordinary");
        const QJsonValue email(sample::longEmail());
        const QJsonValue tracking(sample::longTrackingNumber());
        const QJsonValue name(sample::longName());
        const QJsonValue message(QStringLiteral("The service answered: ") + sample::longTrackingNumber());
        const QJsonValue shortMessage(QStringLiteral("The service answered: Not Found"));
        const QJsonValue sample(QJsonValue::Undefined);
        const auto row = [&](const char* tag, Sheet sheet, const QString& key, const QJsonValue& value,
                             const QJsonValue& ordinary = QJsonValue(QJsonValue::Undefined)) {
            QTest::newRow(tag) << int(sheet) << key << value << ordinary;
        };
        row("print order: customer", Sheet::printOrder, "userName", name);
        row("print order: e-mail", Sheet::printOrder, "email", email);
        row("print order: tracking number", Sheet::printOrder, "trackingNumber", tracking);
        row("print order: courier", Sheet::printOrder, "courierName", name);
        row("print order: item type", Sheet::printOrder, "itemType", name);
        row("print order: notes", Sheet::printOrder, "notes", name);
        row("print order: number", Sheet::printOrder, "orderID", QJsonValue(u"POD-" + tracking.toString()));
        row("print order: every text", Sheet::printOrder, QString(), sample);
        row("print order: the service's message", Sheet::printOrder, "!message", message, shortMessage);
        row("order: number", Sheet::order, "Order_ID", tracking);
        row("order: pet name", Sheet::order, "items.petname", name);
        row("order: artist notes", Sheet::order, "items.artist_additional_notes", name);
        row("order: background notes", Sheet::order, "items.background_additional_notes", name);
        row("order: every text", Sheet::order, QString(), sample);
        row("order: the service's message", Sheet::order, "!message", message, shortMessage);
        row("order's picture: number", Sheet::imageViewer, "Order_ID", tracking);
        row("order's assign sheet: number", Sheet::assignArtist, "Order_ID", tracking);
        row("orders list: a date it cannot read", Sheet::orderList, "start_date", tracking,
            QJsonValue(QStringLiteral("someday")));
        row("item: name", Sheet::item, "name", name);
        row("item: the service's message", Sheet::item, "!message", message, shortMessage);
        row("user: name", Sheet::user, "Name", name);
        row("user: e-mail", Sheet::user, "email", email);
        row("user: phone", Sheet::user, "phone", tracking);
        row("user: location", Sheet::user, "location", name);
        row("user: birthday", Sheet::user, "date_of_birth", tracking);
        row("user: bio", Sheet::user, "bio", name);
        row("user: art style", Sheet::user, "art_style", name);
        row("user: skills", Sheet::user, "skill", QJsonValue(QJsonArray{name, QStringLiteral("Oil")}));
        row("user: every text", Sheet::user, QString(), sample);
    }

    void sheetKeepsItsWidth() {
        QFETCH(int, sheetCase);
        const auto sheet = Sheet(sheetCase);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QJsonValue, ordinary);
        const bool message = key == u"!message";

        // The sheet with an ordinary text.
        QString ordinaryWidths;
        {
            OpenSheet plain(sheet, [&](QJsonObject& record) {
                if (!message && !ordinary.isUndefined())
                    setValue(record, key, ordinary);
            });
            QVERIFY(plain.sheet);
            if (message)
                plain.sayError(ordinary.toString());
            plain.showAt(plain.narrowest());
            ordinaryWidths = plain.minimumWidths();
            const QStringList past = clippedAtTheRight(plain.sheet.get(), plain.page);
            QVERIFY2(past.isEmpty(), qPrintable(past.join(u'\n')));
        }

        OpenSheet open(sheet, [&](QJsonObject& record) {
            if (message)
                return;
            if (!key.isEmpty()) {
                setValue(record, key, value);
                return;
            }
            const QJsonArray one{record};
            const QJsonArray changed =
                sheet == Sheet::printOrder ? sample::withLongPrintOnDemandValues(one)
                : sheet == Sheet::item     ? sample::withLongItemValues(one)
                : sheet == Sheet::user     ? sample::withLongUserValues(QJsonArray{QJsonObject{}, record})
                                           : sample::withLongOrderValues(one);
            record = changed.last().toObject();
        });
        QVERIFY(open.sheet);
        if (message)
            open.sayError(value.toString());
        for (const int width : {open.narrowest(), 760}) {
            open.showAt(width);
            QCOMPARE(open.minimumWidths(), ordinaryWidths);
            const QStringList past = clippedAtTheRight(open.sheet.get(), open.page);
            QVERIFY2(past.isEmpty(), qPrintable(QStringLiteral("at %1 wide:\n").arg(width) + past.join(u'\n')));
        }
        // A picture at the narrowest width, of the whole page where there is one.
        if (open.page)
            open.sheet->resize(open.narrowest(), 2400);
        open.showAt(open.narrowest());
        test::saveScreenshot(open.sheet.get(), shotName(QTest::currentDataTag()));
    }

    // The new print order's sheet when the service refuses the order with a long message: the message
    // shows inside the form, which keeps its width.
    void newOrderSheetKeepsItsWidthWithTheServicesMessage() {
        test::ScreenServices services;
        printondemand::PrintondemandOrderListView list(&services.pod);
        list.resize(720, 820);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(QTest::qWaitFor(
            [&] { return !list.viewModel().orders().isEmpty() && !list.viewModel().isLoading(); }, 10000));
        list.openAddOrder();
        printondemand::PrintOnDemandAddOrderView* sheet = list.addOrderSheet();
        QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
        QTemporaryDir dir;
        QImage picture(QSize(160, 100), QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("mug.png")), "PNG"));
        QVERIFY(sheet->importImageFile(dir.filePath(QStringLiteral("mug.png"))));
        QVERIFY(QTest::qWaitFor([&] { return sheet->selectedImageData().has_value(); }, 10000));
        const auto fill = [](printondemand::AddField* field, const QString& text) {
            field->field()->clear();
            QTest::keyClicks(field->field(), text);
        };
        fill(sheet->orderIDField(), QStringLiteral("POD-7001"));
        fill(sheet->userNameField(), QStringLiteral("Ana Ruiz"));
        fill(sheet->emailField(), QStringLiteral("ana@example.com"));
        fill(sheet->priceField(), QStringLiteral("20"));
        fill(sheet->shippingField(), QStringLiteral("4.5"));
        sheet->resize(sheet->minimumWidth(), sheet->height());
        test::step(1500);
        QApplication::processEvents();
        const int least = sheet->scrollArea()->widget()->minimumSizeHint().width();

        sample::Fault refused;
        refused.status = 422;
        refused.body = QJsonDocument(QJsonObject{{QStringLiteral("error"), QString(QStringLiteral("Rejected: ") +
                                                                                   sample::longTrackingNumber())}})
                           .toJson(QJsonDocument::Compact);
        services.fx->setFault(QStringLiteral("/api/printondemand/create"), refused);
        sheet->saveOrder();
        QVERIFY(QTest::qWaitFor([&] { return !sheet->isBusy(); }, 10000));
        QVERIFY(sheet->saveError().endsWith(sample::longTrackingNumber()));
        test::step(1500);
        QApplication::processEvents();
        QVERIFY(sheet->saveErrorLabel()->isVisible());
        QCOMPARE(sheet->scrollArea()->widget()->minimumSizeHint().width(), least);
        const QStringList clipped = clippedAtTheRight(sheet, sheet->scrollArea());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
        sheet->scrollArea()->ensureWidgetVisible(sheet->saveErrorLabel());
        QApplication::processEvents();
        test::saveScreenshot(sheet, QStringLiteral("longvalues-new-print-order-the-services-message"));
    }

    // The users list's failed first load says why in its column, however long the service's words.
    void usersErrorKeepsItsColumn() {
        users::ErrorStateView error;
        error.setMessage(QStringLiteral("The service answered: ") + sample::longTrackingNumber());
        error.resize(360, 600);
        error.show();
        QVERIFY(QTest::qWaitForWindowExposed(&error));
        QApplication::processEvents();
        const QStringList clipped = clippedAtTheRight(&error, nullptr);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
        test::saveScreenshot(&error, QStringLiteral("longvalues-users-error"));
    }

    // A confirmation that names the order, the item or the catalogue item by its served number or
    // name quotes it shortened in the middle: the box is whole, narrower than all its screen would give
    // it, and as wide (but for a few points of other letters) as with a text of a hundred characters.
    void confirmationKeepsItsWidth_data() {
        QTest::addColumn<int>("sheetCase");  // a Sheet
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("box");  // 0: cancel the order, 1: cancel the item, 2: delete the item
        QTest::newRow("cancel order") << int(Sheet::order) << "Order_ID" << sample::longTrackingNumber() << 0;
        QTest::newRow("cancel item") << int(Sheet::order) << "Order_ID" << sample::longTrackingNumber() << 1;
        QTest::newRow("delete item") << int(Sheet::item) << "name" << sample::longName() << 2;
    }

    void confirmationKeepsItsWidth() {
        QFETCH(int, sheetCase);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, box);
        // On a laptop's screen at twice its pixels a point (the box may take its width less 40 points).
        test::setOffscreenScreen(QSize(1366, 768), 2.0);
        const struct Restore {
            ~Restore() { test::setOffscreenScreen(QSize(800, 800), 1.0); }
        } restore;
        // The box over the sheet, opened and laid out: its width, and what is cut of it.
        int room = 0;  // the widest a box may be on its screen
        const auto confirm = [&](const QString& text) -> std::pair<int, QStringList> {
            OpenSheet open(Sheet(sheetCase), [&](QJsonObject& record) {
                if (!text.isEmpty())
                    setValue(record, key, text);
            });
            if (!open.sheet)
                return {-1, {QStringLiteral("no sheet")}};
            open.showAt(760);
            QMessageBox* shown = nullptr;
            if (auto* order = qobject_cast<orders::OrderDetailView*>(open.sheet.get())) {
                if (box == 0)
                    order->askCancelOrder();
                else
                    order->runItemAction(int(orderdetail::ItemAction::cancelItem), order->selectedItem());
                // Whether it came is read from `shown` below.
                static_cast<void>(QTest::qWaitFor(
                    [&] { return (shown = box == 0 ? order->cancelOrderDialog() : order->cancelItemDialog()); }));
            } else if (auto* item = qobject_cast<catalogue::ItemDetailView*>(open.sheet.get())) {
                item->showDeleteConfirmation();
                shown = item->deleteConfirmation();
            }
            if (!shown || !QTest::qWaitForWindowExposed(shown))
                return {-1, {QStringLiteral("no confirmation")}};
            QApplication::processEvents();
            room = shown->screen()->availableGeometry().width() - 40;
            if (!text.isEmpty())
                test::saveScreenshot(shown, shotName(QTest::currentDataTag()));
            const std::pair<int, QStringList> seen{shown->width(), clippedAtTheRight(shown, nullptr)};
            shown->reject();
            return seen;
        };
        const auto [ordinaryWidth, ordinaryCut] = confirm(QString());
        QVERIFY2(ordinaryCut.isEmpty(), qPrintable(ordinaryCut.join(u'\n')));
        const auto [shorterWidth, shorterCut] = confirm(value.left(100));
        QVERIFY2(shorterCut.isEmpty(), qPrintable(shorterCut.join(u'\n')));
        const auto [width, cut] = confirm(value);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        const QString widths = QStringLiteral("%1; %2 for a hundred characters, %3 for an ordinary text, %4 at most")
                                   .arg(width)
                                   .arg(shorterWidth)
                                   .arg(ordinaryWidth)
                                   .arg(room);
        QVERIFY2(width < room && std::abs(width - shorterWidth) <= 12, qPrintable(widths));
    }

    // Delete Item quotes a served name whole when its whole title fits the box's widest line (a 54- and
    // a 59-character print's name, on a desktop's screen and on a laptop's at twice its pixels a point),
    // and shortens it in the middle only when it would not (a name just past that line, a 1,000-letter
    // name), to what the title's own words leave of the line: the shortened title fills it. The box
    // is whole either way, nothing in it cut at the right.
    void confirmationQuotesANameWholeWhenItFits_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<bool>("whole");
        const QString print = QStringLiteral("Sunset Over the Harbour \u2014 Limited Edition Giclee Print");
        const QString sized = QStringLiteral("Sunset Over the Harbour - Limited Edition Giclee Print (A3)");
        // The 59-character name with as many letters more as take its title just past the line.
        const QFontMetricsF metrics(QApplication::font("QMessageBox"));
        QString past = sized + QStringLiteral(" - ");
        for (QChar letter : QStringLiteral("Framed in Oak with a Mount, Signed"))
            if (metrics.horizontalAdvance(QStringLiteral("Delete \"%1\"?").arg(past)) <= ui::kWidestMessageText)
                past += letter;
        QTest::newRow("54 characters at 1x") << print << QSize(1600, 1000) << 1.0 << true;
        QTest::newRow("54 characters at 2x") << print << QSize(1366, 768) << 2.0 << true;
        QTest::newRow("59 characters at 1x") << sized << QSize(1600, 1000) << 1.0 << true;
        QTest::newRow("59 characters at 2x") << sized << QSize(1366, 768) << 2.0 << true;
        QTest::newRow("just past the line at 1x") << past << QSize(1600, 1000) << 1.0 << false;
        QTest::newRow("just past the line at 2x") << past << QSize(1366, 768) << 2.0 << false;
        QTest::newRow("1,000 letters at 1x") << sample::longName() << QSize(1600, 1000) << 1.0 << false;
        QTest::newRow("1,000 letters at 2x") << sample::longName() << QSize(1366, 768) << 2.0 << false;
    }

    void confirmationQuotesANameWholeWhenItFits() {
        QFETCH(QString, name);
        QFETCH(QSize, screen);
        QFETCH(double, dpr);
        QFETCH(bool, whole);
        test::setOffscreenScreen(screen, dpr);
        const struct Restore {
            ~Restore() { test::setOffscreenScreen(QSize(800, 800), 1.0); }
        } restore;
        OpenSheet open(Sheet::item, [&](QJsonObject& record) { setValue(record, QStringLiteral("name"), name); });
        QVERIFY(open.sheet);
        open.showAt(760);
        auto* item = qobject_cast<catalogue::ItemDetailView*>(open.sheet.get());
        QVERIFY(item);
        item->showDeleteConfirmation();
        QMessageBox* box = item->deleteConfirmation();
        QVERIFY(box && QTest::qWaitForWindowExposed(box));
        QApplication::processEvents();
        test::saveScreenshot(box, shotName(QTest::currentDataTag()));
        const QString title = box->text();
        QVERIFY2(title.startsWith(QLatin1String("Delete \"")) && title.endsWith(QLatin1String("\"?")), qPrintable(title));
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        const QFontMetricsF metrics(label->font());
        const double shown = metrics.horizontalAdvance(title);
        if (whole) {
            QCOMPARE(title, QStringLiteral("Delete \"") + wire::isolated(name) + QStringLiteral("\"?"));
        } else {
            QVERIFY2(title.contains(QChar(0x2026)) && !title.contains(name), qPrintable(title));
            QVERIFY2(title.size() < 120, qPrintable(title));
            // Shortened no further than the line needs: less than two letters' room is left.
            QVERIFY2(shown <= ui::kWidestMessageText && shown > ui::kWidestMessageText - 2 * metrics.horizontalAdvance(u'M'),
                     qPrintable(QStringLiteral("%1 of %2: %3").arg(shown).arg(ui::kWidestMessageText).arg(title)));
        }
        // One line, as wide as the title.
        QVERIFY2(label->height() < 2 * metrics.lineSpacing() && label->width() >= std::floor(shown),
                 qPrintable(QStringLiteral("%1 × %2 for %3").arg(label->width()).arg(label->height()).arg(shown)));
        const QStringList cut = clippedAtTheRight(box, nullptr);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        QVERIFY(box->width() <= box->screen()->availableGeometry().width() - 40);
        box->reject();
    }

    // A print order's card gives its order number, customer and courier at most two lines, and its
    // e-mail address and tracking number one: with a 1,000-letter text it is as tall as with one of
    // 300 letters (more than two lines' worth at every width here), or, for the one-line texts, as
    // with an ordinary one; and everything it paints stays inside it.
    void printOrderCardKeepsItsLines_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("number") << "orderID" << true;
        QTest::newRow("customer") << "userName" << true;
        QTest::newRow("courier") << "courierName" << true;
        QTest::newRow("e-mail") << "email" << false;
        QTest::newRow("tracking number") << "trackingNumber" << false;
    }

    void printOrderCardKeepsItsLines() {
        QFETCH(QString, field);
        QFETCH(bool, wraps);
        const auto with = [&](const QString& text) {
            PrintondemandOrder o = podOrder();
            QString& target = field == u"orderID"       ? o.orderID
                              : field == u"userName"    ? o.userName
                              : field == u"courierName" ? o.courierName
                              : field == u"email"       ? o.email
                                                        : o.trackingNumber;
            target = text;
            return o;
        };
        const QString name = sample::longName();
        for (const double width : {260.0, 400.0, 720.0}) {
            const PrintondemandOrder longOne = with(field == u"email" ? sample::longEmail() : name);
            const int height = printondemand::cardHeight(longOne, width);
            const int expected = printondemand::cardHeight(wraps ? with(name.left(300)) : podOrder(), width);
            QVERIFY2(height == expected,
                     qPrintable(QStringLiteral("%1 against %2 at %3").arg(height).arg(expected).arg(width)));
            QCOMPARE(printondemand::cardLayoutHeight(longOne, width), height);
            const QRectF card(20, 20, width, height);
            const test::ShownText shown = test::ShownText::ofPaint(
                [&](QPainter& p) { printondemand::paintOrderCard(p, card, longOne, printondemand::CardLook{}); });
            QVERIFY(!shown.runs().isEmpty());
            const QStringList outside = textOutside(shown, card);
            QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
        }
    }

    // The rows of the other lists are of one height; a long text in them is elided within the row.
    void listRowsKeepTheirTextInside_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("value");
        for (const char* list : {"users", "users compact", "orders", "items"}) {
            QTest::addRow("%s: a 1,000-letter text", list) << list << sample::longName();
            QTest::addRow("%s: a 200-character number", list) << list << sample::longTrackingNumber();
        }
    }

    void listRowsKeepTheirTextInside() {
        QFETCH(QString, list);
        QFETCH(QString, value);
        QRectF card;
        std::function<void(QPainter&)> paint;
        User user;
        user.id = 7;
        user.name = value;
        user.email = value;
        user.type = UserType::artist;
        user.isActive = true;
        OrderRows::Summary order;
        order.orderID = value;
        order.customerName = value;
        order.createdAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6), QTimeZone::utc());
        order.totalPrice = 135.5;
        QuillmoorItem item;
        item.id = 3;
        item.name = value;
        item.price = 40;
        item.discount = 10;
        if (list.startsWith(u"users")) {
            users::UserRowState state;
            state.compact = list.endsWith(u"compact");
            card = QRectF(10, 4, 300, users::rowMetrics(state.compact).cardHeight());
            paint = [&, state](QPainter& p) { users::paintUserRow(p, card, user, state, QPixmap()); };
        } else if (list == u"orders") {
            card = QRectF(16, 8, 420, orders::orderRowCardHeight());
            paint = [&](QPainter& p) { orders::paintOrderRow(p, card, order, 0.0); };
        } else {
            card = QRectF(16, 8, 420, catalogue::kRowCardHeight);
            paint = [&](QPainter& p) { catalogue::paintItemRow(p, card, item, catalogue::ItemRowLook{}); };
        }
        const test::ShownText shown = test::ShownText::ofPaint(paint);
        QVERIFY(!shown.runs().isEmpty());
        const QStringList outside = textOutside(shown, card);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
        for (const test::ShownRun& run : shown.runs())
            QVERIFY2(run.at.y() - run.ascent >= card.top() - 0.5 && run.at.y() + run.descent <= card.bottom() + 0.5,
                     qPrintable(run.text.left(20)));
    }

    // The print orders' list over the sample service's long values: the long order's card is as tall
    // as the same order's with a customer and courier of 300 letters, and every card is whole at the
    // list's width.
    void printOrderListKeepsItsCards() {
        test::ScreenServices services;
        services.fx->withData([](sample::Data& d) { d.podOrders = sample::withLongPrintOnDemandValues(d.podOrders); });
        printondemand::PrintondemandOrderListView view(&services.pod);
        view.resize(460, 820);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(QTest::qWaitFor(
            [&] { return !view.viewModel().orders().isEmpty() && !view.viewModel().isLoading(); }, 10000));
        test::step(1500);
        QApplication::processEvents();
        const QString longID = QStringLiteral("POD-") + sample::longTrackingNumber();
        int row = -1;
        for (int r = 0; r < view.model()->rowCount(); ++r)
            if (view.model()->order(r)->orderID == longID)
                row = r;
        QVERIFY(row >= 0);
        const QRect rect = view.list()->cardRect(row);
        PrintondemandOrder shorter = *view.model()->order(row);
        for (QString* text : {&shorter.orderID, &shorter.userName, &shorter.courierName, &shorter.itemType})
            *text = text->left(300);
        QCOMPARE(rect.height(), printondemand::cardHeight(shorter, rect.width()));
        QVERIFY(rect.right() < view.list()->viewport()->width());
        test::saveScreenshot(&view, QStringLiteral("longvalues-print-order-list"));
    }

    // A detail row's value and a banner's message are selected with the mouse and copied as they
    // read: a wrapped address comes back whole, without the direction controls it is shown in.
    void aWrappedValueIsSelectedAndCopiedWhole() {
        ui::InfoRowLook look = ui::InfoRowLook::sheet();
        look.valueSelectable = true;
        const QString email = sample::longEmail();
        ui::InfoRow row(QStringLiteral("envelope"), Qt::white, QStringLiteral("Email"), email, look);
        row.resize(360, 200);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        row.resize(360, row.heightForWidth(360));
        QApplication::processEvents();
        ui::WrappedText* value = row.valueWidget();
        QVERIFY(value->lines().size() > 1);
        QVERIFY(value->width() < QFontMetricsF(value->textFont()).horizontalAdvance(email));
        QCOMPARE(value->focusPolicy(), Qt::ClickFocus);
        QTest::mousePress(value, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseMove(value, QPoint(value->width() - 1, value->height() - 1));
        QTest::mouseRelease(value, Qt::LeftButton, {}, QPoint(value->width() - 1, value->height() - 1));
        QCOMPARE(value->selectedText(), email);
        QTest::keySequence(value, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), email);
        QTest::keySequence(value, QKeySequence::SelectAll);
        QCOMPARE(value->selectedText(), email);

        // Words stay whole where they fit; the break between them is copied as the space it fell on.
        const QString words = QStringLiteral("Keep the white patch on the left ear; ") + email;
        value->setText(words);
        value->selectAll();
        QVERIFY(value->lines().size() > 2);
        QCOMPARE(value->lines().first().split(u' ').first(), QStringLiteral("Keep"));
        QCOMPARE(value->selectedText(), words);
    }
};

QUILLMOOR_TEST_MAIN(TestLongValues)
}  // namespace tst_longvalues

#include "tst_longvalues.moc"
