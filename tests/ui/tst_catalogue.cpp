// The catalogue screens driven through their widgets against the sample service: the items list and
// its states, the new item sheet (pickers, upload plan, validation, save and its outcome), the detail
// sheet (pending picks and uploads, inline edits, delete with confirmation, Escape), and the Items
// tool of the main window. Saves pictures of the important states.
#include "AnimationTime.h"
#include "FocusWalk.h"
#include "MainWindow.h"
#include "SampleServiceFixture.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/ItemAPIService.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "api/UploadNotificationManager.h"
#include "api/UserAPIService.h"
#include "catalogue/BannerRow.h"
#include "catalogue/CatalogueStyle.h"
#include "catalogue/EditableRow.h"
#include "catalogue/ItemAddField.h"
#include "catalogue/ItemAddView.h"
#include "catalogue/ItemDetailView.h"
#include "catalogue/ItemsList.h"
#include "catalogue/ItemsListView.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "ui/Animations.h"
#include "ui/CrossFadeBox.h"
#include "ui/Palette.h"
#include "ui/PaintedButton.h"
#include "ui/DarkTheme.h"
#include "ui/RemoteImage.h"
#include "ui/Reveal.h"
#include "users/ToolGridChip.h"
#include "shell/UserListRootView.h"
#include "users/UserListView.h"
#include "viewmodels/ItemViewModel.h"
#include "viewmodels/UserDetailViewModel.h"
#include "viewmodels/UserListViewModel.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_catalogue {

using namespace quillmoor;
using namespace quillmoor::catalogue;

namespace {

const QString kItems = QStringLiteral("/api/Items");
const QString kCreate = QStringLiteral("/api/Items/create");
const QString kUpload = QStringLiteral("/upload/items");

QJsonObject wireItem(qint64 id, const QString& name, double price, double discount, const QJsonValue& image = QJsonValue(),
                     const QJsonValue& file = QJsonValue()) {
    return QJsonObject{{QStringLiteral("id"), id},       {QStringLiteral("name"), name},
                       {QStringLiteral("price"), price}, {QStringLiteral("discount"), discount},
                       {QStringLiteral("Img_Url"), image}, {QStringLiteral("Url"), file}};
}

// The sample service, the catalogue service with recording notices, and the view model.
struct Harness {
    test::SampleServiceFixture fx;
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    BackgroundSessionManager uploads;
    ItemAPIService service{fx.config(), &notices, &uploads};
    ItemViewModel vm{&service};
    ui::RemoteImageLoader images;
    QTemporaryDir dir;

    QList<sample::Request> requests(const QString& path, const QByteArray& method = QByteArray()) {
        QList<sample::Request> found;
        for (const auto& r : fx->requests())
            if (r.path == path && (method.isEmpty() || r.method == method))
                found.append(r);
        return found;
    }
    qsizetype serviceItemCount() {
        qsizetype n = 0;
        fx->withData([&](sample::Data& d) { n = d.items.size(); });
        return n;
    }
    void fault(const QString& path, std::optional<int> status, int delayMs = 0, int times = 1) {
        sample::Fault f;
        f.status = status;
        f.delayMs = delayMs;
        f.times = times;
        fx->setFault(path, f);
    }
    // A small PNG on disk.
    QString image(const QString& name, QColor color, QSize size = {120, 80}) {
        QImage img(size, QImage::Format_ARGB32);
        img.fill(color);
        const QString path = dir.filePath(name);
        img.save(path, "PNG");
        return path;
    }
    bool waitIdle() { return QTest::qWaitFor([&] { return !vm.isLoading() && !vm.isUploadingImage(); }, 10000); }
    // The service holds `item` alone and the view model has loaded it.
    bool serveOnly(const QJsonObject& item) {
        fx->withData([&](sample::Data& d) { d.items = QJsonArray{item}; });
        vm.syncItems();
        return QTest::qWaitFor([&] { return vm.items().size() == 1 && !vm.isLoading(); }, 10000);
    }
    // Nothing was sent: the view model started no request (it starts them at once, on the action's
    // own turn) and the service saw none.
    bool nothingSent() {
        test::step(0);
        return !vm.isLoading() && !vm.isUploadingImage() && fx->requests().isEmpty();
    }
    // The thumbnails asked for so far have arrived (or failed).
    bool thumbnailsSettled() {
        return QTest::qWaitFor([&] { return images.downloadCount() > 0 && images.pendingCount() == 0; }, 10000);
    }
};

// Accepts the file dialog that a pick button opened with `path`.
bool acceptFileDialog(QWidget* owner, const QString& path) {
    QFileDialog* dialog = test::shownChild<QFileDialog>(owner, 10000);
    if (!dialog)
        return false;
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
    return true;
}

// Lets pending layouts and paints run, then saves a picture.
void shot(QWidget* widget, const QString& name) {
    test::step(0);
    test::saveScreenshot(widget, name);
}

// Scrolls a sheet so that `button` is in view, then clicks it (clicks land where the pointer is).
void click(QScrollArea* scroll, QAbstractButton* button) {
    scroll->ensureWidgetVisible(button, 0, 40);
    QApplication::processEvents();
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    // Leaving the catalogue ends its visit's load: the request is aborted before its answer, the
    // spinner stops and no error shows; the next visit loads anew. The same when the screen is
    // destroyed (the window shows another tool).
    void leavingTheCatalogueCancelsItsLoad_data() { test::addReplyFormRows(); }
    void leavingTheCatalogueCancelsItsLoad() {
        Harness h;
        test::useReplyFormOfRow(h.fx);
        sample::Fault held;
        held.held = true;
        held.times = 1;
        h.fx->setFault(QStringLiteral("/api/Items"), held);
        QSignalSpy errors(&h.vm, &ItemViewModel::errorMessageChanged);
        {
            ItemsListView view(h.vm, &h.images);
            view.resize(720, 760);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QVERIFY(h.fx->waitForRequests(1));
            QVERIFY(h.vm.isLoading() && view.isRefreshing());
            view.hide();
            QVERIFY(QTest::qWaitFor([&] { return !h.vm.isLoading(); }, 10000));
            QVERIFY(!view.isRefreshing());
            QCOMPARE(errors.size(), 0);
            QVERIFY(h.vm.items().isEmpty());
            h.fx->releaseHeld();  // the answer finds its connection gone

            view.show();
            QVERIFY(QTest::qWaitFor([&] { return !h.vm.items().isEmpty() && !h.vm.isLoading(); }, 10000));
            QVERIFY(QTest::qWaitFor([&] { return !view.isRefreshing(); }, 10000));
            QCOMPARE(h.requests(QStringLiteral("/api/Items")).size(), 2);
            QCOMPARE(errors.size(), 0);
        }
        h.fx->setFault(QStringLiteral("/api/Items"), held);
        {
            ItemsListView view(h.vm, &h.images);
            view.show();
            QVERIFY(h.fx->waitForRequests(3));
            QVERIFY(h.vm.isLoading());
        }
        QVERIFY(QTest::qWaitFor([&] { return !h.vm.isLoading(); }, 10000));
        QCOMPARE(errors.size(), 0);
        QVERIFY(!h.vm.items().isEmpty());
        h.fx->releaseHeld();
    }

    void listStatesAndSearch() {
        Harness h;
        ItemsListView view(h.vm, &h.images);
        view.resize(720, 760);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(QTest::qWaitFor([&] { return !h.vm.items().isEmpty(); }, 10000));
        QVERIFY(h.waitIdle());
        QVERIFY(QTest::qWaitFor([&] { return !view.isRefreshing(); }, 10000));
        QCOMPARE(view.contentState(), list::ContentState::list);
        QCOMPARE(view.countText(), QStringLiteral("24 products"));
        QCOMPARE(view.model()->rowCount(), 24);
        if (!h.thumbnailsSettled())
            qWarning("the thumbnails did not arrive before the screenshot");
        shot(&view, QStringLiteral("catalogue-list-loaded"));

        // Typed search: case-insensitive, the count still counts everything.
        QTest::keyClicks(view.searchField(), QStringLiteral("BACKDROP"));
        QCOMPARE(view.model()->rowCount(), 3);
        QCOMPARE(view.countText(), QStringLiteral("24 products"));
        QVERIFY(view.clearSearchButton()->isVisible());
        view.setSearchText(QStringLiteral("zebra"));
        QCOMPARE(view.contentState(), list::ContentState::noMatch);
        QCOMPARE(view.noMatchText(), QStringLiteral("No items match \"zebra\""));
        shot(&view, QStringLiteral("catalogue-list-nomatch"));
        QTest::mouseClick(view.clearSearchButton(), Qt::LeftButton);
        QCOMPARE(view.searchText(), QString());
        QCOMPARE(view.model()->rowCount(), 24);

        // A failed reload keeps the rows and shows the banner; closing it clears both messages.
        h.fault(kItems, 500);
        h.vm.setSuccessMessage(QStringLiteral("old"));
        QTest::mouseClick(view.refreshButton(), Qt::LeftButton);
        QVERIFY(view.isRefreshing());
        QVERIFY(QTest::qWaitFor([&] { return h.vm.errorMessage().has_value(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return !view.isRefreshing(); }, 10000));
        QVERIFY(view.errorBanner()->isVisible());
        QCOMPARE(view.errorBanner()->text(), *h.vm.errorMessage());
        QCOMPARE(view.model()->rowCount(), 24);
        shot(&view, QStringLiteral("catalogue-list-error"));
        QTest::mouseClick(view.errorBanner()->closeButton(), Qt::LeftButton);
        QVERIFY(!h.vm.errorMessage() && !h.vm.successMessage());
        QVERIFY(!view.errorBanner()->isVisible());

        // A reload of a shown catalogue: the strip, the dimmed list.
        h.fault(kItems, std::nullopt, 1500);
        view.refreshItems();
        QVERIFY(QTest::qWaitFor([&] { return h.vm.isLoading(); }, 10000));
        QVERIFY(view.refreshingStrip()->isVisible());
        QVERIFY(view.itemsList()->isDimmed());
        QVERIFY(h.waitIdle());
        QVERIFY(!view.refreshingStrip()->isVisible());

        // A click on a row opens its detail sheet.
        const QRect card = view.itemsList()->cardRect(1);
        QTest::mouseClick(view.itemsList()->viewport(), Qt::LeftButton, {}, card.center());
        QVERIFY(view.detailSheet());
        QCOMPARE(view.detailSheet()->liveItem().id, h.vm.items().at(1).id);
        QVERIFY(view.detailSheet()->minimumWidth() >= 600 && view.detailSheet()->minimumHeight() >= 700);
        view.detailSheet()->close();
    }

    void loadingAndEmptyStates() {
        Harness h;
        h.fx->withData([](sample::Data& d) { d.items = QJsonArray(); });
        h.fault(kItems, std::nullopt, 1200);
        ItemsListView view(h.vm, &h.images);
        view.resize(720, 600);
        view.show();
        QVERIFY(QTest::qWaitFor([&] { return h.vm.isLoading(); }, 10000));
        QCOMPARE(view.contentState(), list::ContentState::loading);
        QVERIFY(!view.refreshingStrip()->isVisible());
        QCOMPARE(view.countText(), QStringLiteral("0 products"));
        shot(&view, QStringLiteral("catalogue-list-loading"));
        QVERIFY(h.waitIdle());
        QCOMPARE(view.contentState(), list::ContentState::empty);
        shot(&view, QStringLiteral("catalogue-list-empty"));

        // One item: "1 product"; the badge and "File available" come from the row's data.
        h.fx->withData([](sample::Data& d) { d.items = QJsonArray{wireItem(5, QStringLiteral("Mug"), 20, 15)}; });
        view.refreshItems();
        QVERIFY(QTest::qWaitFor([&] { return h.vm.items().size() == 1; }, 10000));
        QCOMPARE(view.countText(), QStringLiteral("1 product"));
    }

    void createWithDisplayImageAndDownloadFile() {
        Harness h;
        ItemsListView view(h.vm, &h.images);
        view.resize(720, 760);
        view.show();
        QVERIFY(QTest::qWaitFor([&] { return !h.vm.items().isEmpty(); }, 10000));
        QVERIFY(h.waitIdle());
        QTest::mouseClick(view.addItemButton(), Qt::LeftButton);
        ItemAddView* sheet = view.addSheet();
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QVERIFY(sheet->isModal() || sheet->windowModality() == Qt::WindowModal);
        shot(sheet, QStringLiteral("catalogue-add-empty"));

        // The display image through the file dialog, the download file by drop (same path).
        const QString display = h.image(QStringLiteral("display.png"), QColor(0x7c, 0x3a, 0xed));
        const QString download = h.image(QStringLiteral("download.png"), QColor(0x10, 0xb9, 0x81), {60, 90});
        click(sheet->scrollArea(), sheet->pickButton(ItemAddView::Slot::display));
        QVERIFY(acceptFileDialog(sheet, display));
        QVERIFY(QTest::qWaitFor([&] { return sheet->hasPick(ItemAddView::Slot::display); }, 10000));
        QVERIFY(sheet->isPlanShown());
        QCOMPARE(sheet->planTexts().mid(3, 2),
                 (QStringList{QStringLiteral("Part 1"), QStringLiteral("Reusing display image")}));
        sheet->scrollArea()->verticalScrollBar()->setValue(240);
        shot(sheet, QStringLiteral("catalogue-add-plan-reusing"));
        // A file that is no image changes nothing.
        QFile text(h.dir.filePath(QStringLiteral("notes.png")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not an image");
        text.close();
        QVERIFY(!sheet->acceptFile(ItemAddView::Slot::download, text.fileName()));
        QVERIFY(!sheet->hasPick(ItemAddView::Slot::download));
        {
            QWidget* block = sheet->pickButton(ItemAddView::Slot::download)->parentWidget();
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(download)});
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(block, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(block, &drop);
            // Read and decoded on the background worker: the pick arrives a moment later.
            QVERIFY(QTest::qWaitFor([&] { return sheet->hasPick(ItemAddView::Slot::download); }));
        }
        // The picture tile grows and the pick button moves below it.
        QVERIFY(QTest::qWaitFor(
            [&] { return sheet->pickButton(ItemAddView::Slot::download)->geometry().top() >= 16 + 150 + 16; }));
        QCOMPARE(sheet->planTexts(),
                 (QStringList{QStringLiteral("Part 0"), QStringLiteral("Display image"),
                              QStringLiteral("→ compressimageToPNG → Img_Url"), QStringLiteral("Part 1"),
                              QStringLiteral("Custom download file"), QStringLiteral("→ stored as-is → Url")}));

        QTest::keyClicks(sheet->nameField()->input(), QStringLiteral("  Harbour Mug "));
        QTest::keyClicks(sheet->priceField()->input(), QStringLiteral("20"));
        QTest::keyClicks(sheet->discountField()->input(), QStringLiteral("25"));
        QVERIFY(sheet->isPreviewShown());
        QCOMPARE(sheet->previewTexts(),
                 (QStringList{QStringLiteral("Customer pays"), QStringLiteral("A$20.00"), QStringLiteral("A$15.00")}));
        sheet->scrollArea()->verticalScrollBar()->setValue(0);
        shot(sheet, QStringLiteral("catalogue-add-plan"));
        sheet->scrollArea()->verticalScrollBar()->setValue(sheet->scrollArea()->verticalScrollBar()->maximum());
        shot(sheet, QStringLiteral("catalogue-add-plan-bottom"));

        const qsizetype before = h.serviceItemCount();
        h.fx->clearRequests();
        QPointer<ItemAddView> guard(sheet);
        click(sheet->scrollArea(), sheet->saveButton());
        QVERIFY(QTest::qWaitFor([&] { return !guard; }, 10000));
        // The two-part upload, then the create with the uploaded addresses, then the reload.
        const auto all = h.fx->requests();
        QVERIFY(all.size() >= 3);
        QCOMPARE(all[0].path, kUpload);
        QVERIFY(all[0].body.contains("name=\"display\""));
        QVERIFY(all[0].body.contains("name=\"download\""));
        QFile displayFile(display), downloadFile(download);
        QVERIFY(displayFile.open(QIODevice::ReadOnly) && downloadFile.open(QIODevice::ReadOnly));
        QVERIFY(all[0].body.contains(displayFile.readAll()));
        QVERIFY(all[0].body.contains(downloadFile.readAll()));
        QCOMPARE(all[1].path, kCreate);
        const QJsonObject body = all[1].jsonBody();
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Harbour Mug"));
        QCOMPARE(body.value(QStringLiteral("price")).toString(), QStringLiteral("20.0"));
        QCOMPARE(body.value(QStringLiteral("discount")).toString(), QStringLiteral("25.0"));
        QVERIFY(body.value(QStringLiteral("image_url")).toString().contains(QStringLiteral("-display.jpg")));
        QVERIFY(body.value(QStringLiteral("url")).toString().contains(QStringLiteral("-download.jpg")));
        QCOMPARE(all[2].path, kItems);
        QCOMPARE(h.serviceItemCount(), before + 1);
        QVERIFY(h.waitIdle());
        QCOMPARE(view.countText(), QString::number(before + 1) + QStringLiteral(" products"));
    }

    void invalidSaveAndDownloadWithoutDisplay() {
        Harness h;
        ItemAddView sheet(h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        h.fx->clearRequests();

        // Save on the empty sheet: nothing sent; the banner, the name marked, the price not.
        click(sheet.scrollArea(), sheet.saveButton());
        QVERIFY(sheet.isValidationBannerShown());
        QVERIFY(sheet.nameField()->showError());
        QVERIFY(!sheet.priceField()->showError());
        QCOMPARE(sheet.nameField()->markerText(), QStringLiteral("*"));
        QCOMPARE(sheet.discountField()->markerText(), QString());
        QVERIFY(sheet.saveButton()->isEnabled());
        shot(&sheet, QStringLiteral("catalogue-add-invalid"));

        // The markers follow the typing: "29.99 " is valid (banner gone) but its field is marked.
        QTest::keyClicks(sheet.nameField()->input(), QStringLiteral("Mug"));
        QTest::keyClicks(sheet.priceField()->input(), QStringLiteral("29.99 "));
        QVERIFY(!sheet.isValidationBannerShown());
        QVERIFY(sheet.priceField()->showError());
        QVERIFY(!sheet.isPreviewShown());
        // A discount that is no number makes the form invalid again.
        QTest::keyClicks(sheet.discountField()->input(), QStringLiteral("ten"));
        QVERIFY(sheet.isValidationBannerShown());
        QVERIFY(sheet.discountField()->showError());
        click(sheet.scrollArea(), sheet.saveButton());
        QVERIFY(h.nothingSent());
        sheet.discountField()->input()->clear();

        // A download file alone: the plan shows the problem; Save (here Return on the focused button;
        // Return in a field saves nothing) sends nothing and says why.
        QVERIFY(sheet.acceptFile(ItemAddView::Slot::download, h.image(QStringLiteral("d.png"), Qt::green)));
        QVERIFY(QTest::qWaitFor([&] { return sheet.hasPick(ItemAddView::Slot::download); }));
        QVERIFY(sheet.planTexts().contains(kNeedsDisplayMessage));
        QTest::keyClick(sheet.nameField()->input(), Qt::Key_Return);
        QVERIFY(!sheet.failureText().has_value());
        test::giveTabFocus(sheet.saveButton());
        QTest::keyClick(sheet.saveButton(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return sheet.failureText().has_value(); }, 10000));
        QCOMPARE(*sheet.failureText(), kNeedsDisplayMessage);
        QVERIFY(sheet.isVisible());
        QVERIFY(h.nothingSent());
        // Removing the pick hides the plan.
        sheet.removePick(ItemAddView::Slot::download);
        QVERIFY(!sheet.isPlanShown());
        // Escape does not throw the form away.
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QVERIFY(sheet.isVisible());
    }

    // The "Customer pays" preview reads the discount as the save does: what it shows is what the
    // saved item costs. A discount that is no number shows no discount and saves nothing.
    void previewShowsWhatIsSaved_data() {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("saves");
        QTest::newRow("10") << "10" << true;
        QTest::newRow("10 and a space") << "10 " << true;
        QTest::newRow("a space and 10") << " 10" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("letters") << "abc" << false;
    }
    void previewShowsWhatIsSaved() {
        QFETCH(QString, discount);
        QFETCH(bool, saves);
        Harness h;
        ItemAddView sheet(h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QTest::keyClicks(sheet.nameField()->input(), QStringLiteral("Mug"));
        QTest::keyClicks(sheet.priceField()->input(), QStringLiteral("20"));
        QTest::keyClicks(sheet.discountField()->input(), discount);
        QVERIFY(sheet.isPreviewShown());
        const QString preview = sheet.previewTexts().last();
        h.fx->clearRequests();
        click(sheet.scrollArea(), sheet.saveButton());
        if (!saves) {
            QVERIFY(h.nothingSent());
            QVERIFY(sheet.isValidationBannerShown() && sheet.discountField()->showError());
            // Name and price are fine: the banner names the discount alone.
            QCOMPARE(sheet.validationText(), kDiscountMessage);
            QCOMPARE(preview, money::aud(20.0));
            test::saveScreenshot(&sheet, QStringLiteral("catalogue-add-discount-error"));
            return;
        }
        QVERIFY(QTest::qWaitFor([&] { return !sheet.isVisible(); }, 10000));
        const auto created = h.requests(kCreate);
        QCOMPARE(created.size(), 1);
        const QJsonObject body = created.first().jsonBody();
        const double price = body.value(QStringLiteral("price")).toString().toDouble();
        const double saved = body.value(QStringLiteral("discount")).toString().toDouble();
        QCOMPARE(preview, money::aud(pricing::customerPrice(price, saved)));
    }

    void picksBeyondTheBoundsAreRefusedWithAMessage_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("acceptedAtOnce");  // passes the quick look; refused after decoding
        QTest::addColumn<QString>("message");      // part of the message shown
        QTest::newRow("file above the upload limit") << "bytes" << false << " kB; pictures of up to 64 kB can be used.";
        QTest::newRow("too many pixels") << "pixels" << true << "12000 × 12000 pixels; pictures of up to 40 megapixels";
    }
    void picksBeyondTheBoundsAreRefusedWithAMessage() {
        QFETCH(QString, kind);
        QFETCH(bool, acceptedAtOnce);
        QFETCH(QString, message);
        Harness h;
        const ServiceConfig saved = ServiceConfig::shared();
        ServiceConfig small = saved;
        small.maxImageBytes = 64 * 1024;
        ServiceConfig::setShared(small);
        const auto restore = qScopeGuard([&] { ServiceConfig::setShared(saved); });
        QString path = h.dir.filePath(QStringLiteral("big.png"));
        if (kind == u"bytes") {
            // A small picture padded to 100 kB: refused before it is read, never uploaded (twice).
            QFile file(h.image(QStringLiteral("big.png"), Qt::red));
            QVERIFY(file.open(QIODevice::Append));
            file.write(QByteArray(100 * 1024, 'x'));
        } else {
            QImage huge(12000, 12000, QImage::Format_Mono);
            huge.fill(0);
            QVERIFY(huge.save(path, "PNG"));
        }
        ItemAddView sheet(h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QCOMPARE(sheet.acceptFile(ItemAddView::Slot::display, path), acceptedAtOnce);
        QMessageBox* box = test::shownChild<QMessageBox>(&sheet, 5000);
        QVERIFY(box);
        QVERIFY2(box->text().contains(message), qPrintable(box->text()));
        QVERIFY(box->text().contains(QStringLiteral("big.png")));
        test::saveScreenshot(box, QStringLiteral("catalogue-add-refused-") + kind);
        box->accept();
        QVERIFY(!sheet.hasPick(ItemAddView::Slot::display));
        QVERIFY(!sheet.isPlanShown());
    }

    void reloadFailureAfterCreateClosesTheSheet() {
        Harness h;
        QVERIFY(h.waitIdle());
        ItemAddView sheet(h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        sheet.show();
        QTest::keyClicks(sheet.nameField()->input(), QStringLiteral("Poster"));
        QTest::keyClicks(sheet.priceField()->input(), QStringLiteral("12"));
        const qsizetype before = h.serviceItemCount();
        h.fault(kItems, 500);
        h.fx->clearRequests();
        click(sheet.scrollArea(), sheet.saveButton());
        QVERIFY(QTest::qWaitFor([&] { return !sheet.isVisible(); }, 10000));
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QVERIFY(h.vm.errorMessage().has_value());
        QCOMPARE(h.requests(kCreate).size(), 1);
        QCOMPARE(h.serviceItemCount(), before + 1);
    }

    void pendingPickSurvivesAnEarlierUpload() {
        Harness h;
        h.fx->withData([&](sample::Data& d) {
            d.items = QJsonArray{wireItem(7, QStringLiteral("Sleeping Fox"), 30, 12.5, QJsonValue(),
                                          QStringLiteral("ftp://files.example/fox.png"))};
        });
        QVERIFY(h.waitIdle());
        h.vm.syncItems();
        QVERIFY(QTest::qWaitFor([&] { return h.vm.items().size() == 1; }, 10000));
        ItemDetailView sheet(h.vm.items().first(), h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        QList<QUrl> opened;
        sheet.setUrlOpener([&](const QUrl& url) { opened.append(url); });
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // A download address that is not http(s): no button, the image placeholder.
        QVERIFY(!sheet.openInBrowserButton()->isVisible());
        QVERIFY(!sheet.uploadButton(ItemDetailView::Slot::display)->isEnabled());

        const QString first = h.image(QStringLiteral("first.png"), Qt::red);
        const QString second = h.image(QStringLiteral("second.png"), Qt::blue);
        click(sheet.scrollArea(), sheet.pickButton(ItemDetailView::Slot::display));
        QVERIFY(acceptFileDialog(&sheet, first));
        QVERIFY(QTest::qWaitFor([&] { return sheet.hasPick(ItemDetailView::Slot::display); }, 10000));
        QCOMPARE(sheet.pendingNote(ItemDetailView::Slot::display),
                 QStringLiteral("New display image selected — tap Upload to save"));
        QVERIFY(sheet.uploadButton(ItemDetailView::Slot::display)->isEnabled());

        // Upload, and pick again while it runs: the second pick stays after the first succeeds.
        h.fault(kUpload, std::nullopt, 1200);
        h.fx->clearRequests();
        click(sheet.scrollArea(), sheet.uploadButton(ItemDetailView::Slot::display));
        QVERIFY(QTest::qWaitFor([&] { return h.vm.isUploadingImage(); }, 10000));
        QCOMPARE(sheet.uploadButton(ItemDetailView::Slot::display)->shownText(), QStringLiteral("Uploading..."));
        QVERIFY(!sheet.uploadButton(ItemDetailView::Slot::display)->isEnabled());
        QVERIFY(sheet.acceptFile(ItemDetailView::Slot::display, second));
        QVERIFY(sheet.acceptFile(ItemDetailView::Slot::download, first));
        QVERIFY(QTest::qWaitFor([&] { return sheet.hasPick(ItemDetailView::Slot::download); }));
        QVERIFY(!sheet.uploadButton(ItemDetailView::Slot::download)->isEnabled());
        QVERIFY(h.waitIdle());
        QCOMPARE(h.vm.successMessage(), std::optional<QString>(QStringLiteral("Display image updated.")));
        QVERIFY(sheet.hasPick(ItemDetailView::Slot::display));
        QVERIFY(sheet.uploadButton(ItemDetailView::Slot::display)->isEnabled());
        QVERIFY(h.vm.items().first().imgURL->contains(QStringLiteral("-display.jpg")));
        QFile firstFile(first);
        QVERIFY(firstFile.open(QIODevice::ReadOnly));
        QVERIFY(h.requests(kUpload).first().body.contains(firstFile.readAll()));

        // The inline edit opens filled; the picture of the pending picks with an open edit.
        click(sheet.scrollArea(), sheet.row(ItemDetailView::Field::price)->editButton());
        QCOMPARE(sheet.row(ItemDetailView::Field::price)->draft(), QStringLiteral("30.0"));
        click(sheet.scrollArea(), sheet.row(ItemDetailView::Field::discount)->editButton());
        QCOMPARE(sheet.row(ItemDetailView::Field::discount)->draft(), QStringLiteral("12.5"));
        sheet.scrollArea()->verticalScrollBar()->setValue(0);
        shot(&sheet, QStringLiteral("catalogue-detail-pending-picks"));
        sheet.scrollArea()->ensureWidgetVisible(sheet.row(ItemDetailView::Field::discount), 0, 200);
        shot(&sheet, QStringLiteral("catalogue-detail-inline-edit"));

        // An upload with no pick made meanwhile clears the pick.
        h.fx->clearFaults();
        click(sheet.scrollArea(), sheet.uploadButton(ItemDetailView::Slot::download));
        QVERIFY(h.waitIdle());
        QVERIFY(!sheet.hasPick(ItemDetailView::Slot::download));
        QVERIFY(sheet.openInBrowserButton()->isVisible());
        click(sheet.scrollArea(), sheet.openInBrowserButton());
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().toString().endsWith(QStringLiteral("-download.jpg")));
        // Discard drops the pending display pick.
        click(sheet.scrollArea(), sheet.discardButton(ItemDetailView::Slot::display));
        QVERIFY(!sheet.hasPick(ItemDetailView::Slot::display));
        QCOMPARE(sheet.pendingNote(ItemDetailView::Slot::display), QString());
    }

    // Both sheets walked by Tab as they open: every stop shows its ring (a text field its
    // caret), none is a bare scroll area, the order is the reading order. "New Item" opens with the
    // focus in its first field.
    void tabWalk_data() {
        QTest::addColumn<bool>("addSheet");
        QTest::newRow("item detail") << false;
        QTest::newRow("new item") << true;
    }
    void tabWalk() {
        QFETCH(bool, addSheet);
        Harness h;
        h.fx->withData([&](sample::Data& d) { d.items = QJsonArray{wireItem(12, QStringLiteral("Heron"), 15, 10)}; });
        h.vm.syncItems();
        QVERIFY(QTest::qWaitFor([&] { return h.vm.items().size() == 1 && !h.vm.isLoading(); }, 10000));
        std::unique_ptr<QDialog> sheet;
        if (addSheet)
            sheet.reset(new ItemAddView(h.vm));
        else
            sheet.reset(new ItemDetailView(h.vm.items().first(), h.vm));
        sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet.get()));
        if (addSheet)
            QCOMPARE(QApplication::focusWidget(), static_cast<ItemAddView*>(sheet.get())->nameField()->input());
        const test::FocusWalk walk = test::walkTabChain(sheet.get());
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults() + QStringLiteral("\n--\n") + walk.names().join(u'\n')));
        QVERIFY2(test::readingOrderFault(walk.stops).isEmpty(), qPrintable(test::readingOrderFault(walk.stops)));
        QVERIFY(walk.stops.size() > 3);
    }

    // Both sheets walked by Tab with their picks made and, in the item sheet, an edit open: the
    // buttons that come with them ("Discard", "Remove", the edit's "Cancel") show their rings clear of
    // their words and symbols like every other stop.
    void tabWalkWithPicksAndEdits_data() {
        QTest::addColumn<bool>("addSheet");
        QTest::newRow("item detail") << false;
        QTest::newRow("new item") << true;
    }
    void tabWalkWithPicksAndEdits() {
        QFETCH(bool, addSheet);
        Harness h;
        QVERIFY(h.serveOnly(wireItem(14, QStringLiteral("Wren"), 15, 10)));
        const QString picture = h.image(QStringLiteral("wren.png"), Qt::darkCyan);
        std::unique_ptr<QDialog> sheet;
        QList<QAbstractButton*> expected;
        if (addSheet) {
            auto* add = new ItemAddView(h.vm);
            sheet.reset(add);
            for (ItemAddView::Slot slot : {ItemAddView::Slot::display, ItemAddView::Slot::download}) {
                QVERIFY(add->acceptFile(slot, picture));
                QVERIFY(QTest::qWaitFor([&] { return add->hasPick(slot); }, 10000));
            }
        } else {
            auto* detail = new ItemDetailView(h.vm.items().first(), h.vm);
            sheet.reset(detail);
            for (ItemDetailView::Slot slot : {ItemDetailView::Slot::display, ItemDetailView::Slot::download}) {
                QVERIFY(detail->acceptFile(slot, picture));
                QVERIFY(QTest::qWaitFor([&] { return detail->hasPick(slot); }, 10000));
                expected.append(detail->discardButton(slot));
            }
            detail->row(ItemDetailView::Field::price)->editButton()->click();
            QVERIFY(detail->isEditing(ItemDetailView::Field::price));
            expected.append(detail->row(ItemDetailView::Field::price)->editButton());
        }
        sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet.get()));
        test::step(1000);
        const test::FocusWalk walk = test::walkTabChain(sheet.get());
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults() + QStringLiteral("\n--\n") + walk.names().join(u'\n')));
        for (QAbstractButton* button : expected)
            QVERIFY2(walk.of<QAbstractButton>().contains(button), qPrintable(test::describe(button)));
        if (!addSheet) {
            test::giveTabFocus(expected.first());
            shot(sheet.get(), QStringLiteral("catalogue-detail-discard-ring"));
        }
    }

    // Escape closes the item sheet, but not over an open edit or a picked file not yet uploaded.
    void escapeKeepsWhatWasTypedOrPicked() {
        Harness h;
        h.fx->withData([&](sample::Data& d) { d.items = QJsonArray{wireItem(13, QStringLiteral("Lark"), 8, 0)}; });
        h.vm.syncItems();
        QVERIFY(QTest::qWaitFor([&] { return h.vm.items().size() == 1 && !h.vm.isLoading(); }, 10000));
        ItemDetailView sheet(h.vm.items().first(), h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        EditableRow* name = sheet.row(ItemDetailView::Field::name);
        test::giveTabFocus(name->editButton());
        QTest::keyClick(name->editButton(), Qt::Key_Space);
        QVERIFY(sheet.isEditing(ItemDetailView::Field::name));
        QTest::keyClicks(name->input(), QStringLiteral(" II"));
        QTest::keyClick(name->input(), Qt::Key_Escape);
        QVERIFY(sheet.isVisible());
        QCOMPARE(sheet.draft(ItemDetailView::Field::name), QStringLiteral("Lark II"));
        QTest::keyClick(name->editButton(), Qt::Key_Space);  // "Cancel"
        QVERIFY(!sheet.isEditing(ItemDetailView::Field::name));

        QVERIFY(sheet.acceptFile(ItemDetailView::Slot::display, h.image(QStringLiteral("lark.png"), Qt::cyan)));
        QVERIFY(QTest::qWaitFor([&] { return sheet.hasPick(ItemDetailView::Slot::display); }));
        QTest::keyClick(sheet.windowHandle(), Qt::Key_Escape);
        QVERIFY(sheet.isVisible());
        click(sheet.scrollArea(), sheet.discardButton(ItemDetailView::Slot::display));
        QVERIFY(!sheet.hasPick(ItemDetailView::Slot::display));
        QTest::keyClick(sheet.windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet.isVisible());
    }

    void uploadOutcomeDecidesThePick() {
        Harness h;
        QVERIFY(h.serveOnly(wireItem(11, QStringLiteral("Owl"), 9, 0)));
        ItemDetailView sheet(h.vm.items().first(), h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        sheet.show();
        QVERIFY(sheet.acceptFile(ItemDetailView::Slot::display, h.image(QStringLiteral("owl.png"), Qt::yellow)));
        QVERIFY(QTest::qWaitFor([&] { return sheet.hasPick(ItemDetailView::Slot::display); }));

        // A failed upload keeps the pick and shows the view model's message.
        h.fault(kUpload, 500);
        click(sheet.scrollArea(), sheet.uploadButton(ItemDetailView::Slot::display));
        QVERIFY(h.waitIdle());
        QVERIFY(sheet.hasPick(ItemDetailView::Slot::display));
        QVERIFY(sheet.errorBanner()->isVisible());
        QCOMPARE(sheet.errorBanner()->text(), *h.vm.errorMessage());

        // With that message still shown, a successful retry clears the pick: its own outcome counts.
        click(sheet.scrollArea(), sheet.uploadButton(ItemDetailView::Slot::display));
        QVERIFY(h.waitIdle());
        QVERIFY(!sheet.hasPick(ItemDetailView::Slot::display));
        QVERIFY(h.vm.errorMessage().has_value());
        QVERIFY(sheet.successBanner()->isVisible());
        // The first banner keeps 16 points above it (under the column's 8); the success banner
        // follows the error banner 16 points on, and takes its place when it is alone.
        auto top = [&](QWidget* w) { return w->mapTo(sheet.scrollArea()->widget(), QPoint(0, 0)).y(); };
        sheet.scrollArea()->verticalScrollBar()->setValue(0);
        test::step(0);
        QCOMPARE(top(sheet.errorBanner()), 8 + 16);
        QCOMPARE(top(sheet.successBanner()), top(sheet.errorBanner()) + sheet.errorBanner()->height() + 16);
        shot(&sheet, QStringLiteral("catalogue-detail-banners"));
        const QString error = *h.vm.errorMessage();
        h.vm.setErrorMessage(std::nullopt);
        test::step(0);
        QCOMPARE(top(sheet.successBanner()), 8 + 16);
        h.vm.setErrorMessage(error);
        // Closing either banner clears both messages.
        click(sheet.scrollArea(), sheet.errorBanner()->closeButton());
        QVERIFY(!h.vm.errorMessage() && !h.vm.successMessage());
        QVERIFY(!sheet.errorBanner()->isVisible() && !sheet.successBanner()->isVisible());

        // A failed delete still closes the sheet; the message stays with the view model.
        h.fault(QStringLiteral("/api/Items/11"), 500);
        sheet.confirmDelete();
        QVERIFY(QTest::qWaitFor([&] { return !sheet.isVisible(); }, 10000));
        QVERIFY(h.vm.errorMessage().has_value());
        QCOMPARE(h.vm.items().size(), 1);
    }

    void inlineEdits() {
        Harness h;
        QVERIFY(h.serveOnly(wireItem(9, QStringLiteral("Fox"), 30, 0)));
        ItemDetailView sheet(h.vm.items().first(), h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        sheet.show();
        QCOMPARE(sheet.pricingTexts(),
                 (QStringList{QStringLiteral("Original Price"), QStringLiteral("A$30.00"), QStringLiteral("Discount"),
                              QStringLiteral("—"), QStringLiteral("Customer Pays"), QStringLiteral("A$30.00")}));
        QCOMPARE(sheet.row(ItemDetailView::Field::discount)->displayValue(), QStringLiteral("No discount"));
        QCOMPARE(sheet.chipTexts(), (QStringList{QStringLiteral("Item ID"), QStringLiteral("9")}));

        // A price draft with a trailing space does nothing: no request, the row stays open.
        EditableRow* price = sheet.row(ItemDetailView::Field::price);
        click(sheet.scrollArea(), price->editButton());
        QVERIFY(price->isEditing());
        price->input()->selectAll();
        QTest::keyClicks(price->input(), QStringLiteral("29.99 "));
        h.fx->clearRequests();
        click(sheet.scrollArea(), price->saveButton());
        QVERIFY(h.nothingSent());
        QVERIFY(price->isEditing());
        QCOMPARE(price->draft(), QStringLiteral("29.99 "));
        // Return in the field saves nothing, whatever the draft; the save button, pressed from the
        // keyboard, saves the mended one.
        QTest::keyClick(price->input(), Qt::Key_Return);
        QVERIFY(h.nothingSent());
        QVERIFY(price->isEditing());
        QTest::keyClick(price->input(), Qt::Key_Backspace);
        QTest::keyClick(price->input(), Qt::Key_Return);
        QVERIFY(h.nothingSent());
        QVERIFY(price->isEditing());
        test::giveTabFocus(price->saveButton());
        QTest::keyClick(price->saveButton(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return !price->isEditing(); }, 10000));
        QCOMPARE(h.requests(QStringLiteral("/api/Items/9/price")).size(), 1);
        QCOMPARE(price->displayValue(), QStringLiteral("A$29.99"));

        // Discount 150 on 29.99: the pricing summary follows the view model.
        EditableRow* discount = sheet.row(ItemDetailView::Field::discount);
        click(sheet.scrollArea(), discount->editButton());
        discount->input()->selectAll();
        QTest::keyClicks(discount->input(), QStringLiteral("12.9"));
        click(sheet.scrollArea(), discount->saveButton());
        QVERIFY(QTest::qWaitFor([&] { return !discount->isEditing(); }, 10000));
        QCOMPARE(discount->displayValue(), QStringLiteral("12%"));
        QCOMPARE(sheet.pricingTexts().at(3), QStringLiteral("-12%"));
        QCOMPARE(sheet.pricingTexts().at(5), QStringLiteral("A$26.12"));

        // A name of two spaces is sent as it is; the title follows the live item.
        EditableRow* name = sheet.row(ItemDetailView::Field::name);
        click(sheet.scrollArea(), name->editButton());
        QCOMPARE(name->draft(), QStringLiteral("Fox"));
        name->input()->selectAll();
        QTest::keyClicks(name->input(), QStringLiteral("Red Fox"));
        click(sheet.scrollArea(), name->editButton());  // Cancel
        QVERIFY(!name->isEditing());
        QCOMPARE(name->displayValue(), QStringLiteral("Fox"));
        click(sheet.scrollArea(), name->editButton());
        QCOMPARE(name->draft(), QStringLiteral("Fox"));
        name->input()->selectAll();
        QTest::keyClicks(name->input(), QStringLiteral("Red Fox"));
        click(sheet.scrollArea(), name->saveButton());
        QVERIFY(QTest::qWaitFor([&] { return !name->isEditing(); }, 10000));
        QCOMPARE(sheet.windowTitle(), QStringLiteral("Red Fox"));
        QVERIFY(sheet.successBanner()->isVisible());
        click(sheet.scrollArea(), sheet.successBanner()->closeButton());
        QVERIFY(!h.vm.successMessage());

        // Escape closes the sheet.
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QVERIFY(!sheet.isVisible());
    }

    // A price far beyond any real one, as the service may send it, is shortened in the sheet as in the
    // list: the sheet keeps to its window with every control on screen. A typed amount out of bounds
    // is refused with a message under its field, which goes once the draft changes.
    void absurdAmountsKeepTheSheetUsable() {
        Harness h;
        QJsonObject item = wireItem(9, QStringLiteral("Fox"), 1e308, 0);
        item.insert(QStringLiteral("item_ID"), 77);
        QVERIFY(h.serveOnly(item));
        QCOMPARE(h.vm.items().first().price, 1e308);
        ItemDetailView sheet(h.vm.items().first(), h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        test::step(0);
        QCOMPARE(sheet.width(), 640);
        QVERIFY(sheet.minimumSizeHint().width() <= 640);
        QCOMPARE(sheet.scrollArea()->horizontalScrollBar()->maximum(), 0);
        QWidget* content = sheet.scrollArea()->widget();
        QVERIFY(content->width() <= sheet.scrollArea()->viewport()->width());
        EditableRow* price = sheet.row(ItemDetailView::Field::price);
        QCOMPARE(price->displayValue(), money::aud(1e308));  // the whole text, shown shortened
        const QList<QWidget*> controls{price->editButton(), sheet.row(ItemDetailView::Field::name)->editButton(),
                                       sheet.row(ItemDetailView::Field::discount)->editButton(),
                                       sheet.uploadButton(ItemDetailView::Slot::display),
                                       sheet.uploadButton(ItemDetailView::Slot::download)};
        for (QWidget* control : controls) {
            const QRect r(control->mapTo(content, QPoint(0, 0)), control->size());
            QVERIFY(r.left() >= 0 && r.right() < sheet.scrollArea()->viewport()->width());
        }
        QCOMPARE(sheet.chipTexts(), (QStringList{QStringLiteral("Item ID"), QStringLiteral("9"), QStringLiteral("Image ID"),
                                                 QStringLiteral("77")}));
        sheet.scrollArea()->ensureWidgetVisible(price, 0, 200);
        shot(&sheet, QStringLiteral("catalogue-detail-huge-price"));

        // Typed: 1e308 is refused, and the row says why.
        click(sheet.scrollArea(), price->editButton());
        price->input()->selectAll();
        QTest::keyClicks(price->input(), QStringLiteral("1e308"));
        h.fx->clearRequests();
        click(sheet.scrollArea(), price->saveButton());
        QVERIFY(h.nothingSent());
        QVERIFY(price->isEditing());
        QCOMPARE(price->problem(), kPriceDraftMessage);
        QVERIFY(price->problemLabel()->isVisible());
        sheet.scrollArea()->ensureWidgetVisible(price, 0, 200);
        shot(&sheet, QStringLiteral("catalogue-detail-price-refused"));
        QTest::keyClick(price->input(), Qt::Key_Backspace);
        QCOMPARE(price->problem(), QString());
        EditableRow* discount = sheet.row(ItemDetailView::Field::discount);
        click(sheet.scrollArea(), discount->editButton());
        discount->input()->selectAll();
        QTest::keyClicks(discount->input(), QStringLiteral("5000"));
        click(sheet.scrollArea(), discount->saveButton());
        QVERIFY(h.nothingSent());
        QCOMPARE(discount->problem(), kDiscountDraftMessage);
        // Cancel takes the message away with the editor.
        click(sheet.scrollArea(), discount->editButton());
        QVERIFY(!discount->isEditing());
        click(sheet.scrollArea(), discount->editButton());
        QCOMPARE(discount->problem(), QString());
    }

    // A failed inline edit brings the error banner into view, wherever the sheet was scrolled; the
    // same failure again (the view model's message does not change) does so again; a success too.
    // Closing the banner then leaves the sheet where it is: it does not jump to the focused "Edit".
    void failedInlineEditBringsItsBannerIntoView() {
        Harness h;
        QVERIFY(h.serveOnly(wireItem(9, QStringLiteral("Fox"), 30, 0)));
        ItemDetailView sheet(h.vm.items().first(), h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        sheet.resize(640, 720);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        EditableRow* discount = sheet.row(ItemDetailView::Field::discount);
        QScrollBar* bar = sheet.scrollArea()->verticalScrollBar();
        QWidget* port = sheet.scrollArea()->viewport();
        const auto inView = [&](QWidget* banner) {
            return banner->isVisible() && port->rect().contains(QRect(banner->mapTo(port, QPoint(0, 0)), banner->size()));
        };
        // Edits the discount to `text` with the sheet scrolled to its end, and waits for the outcome.
        const auto saveDiscount = [&](const QString& text, std::optional<int> failure) {
            click(sheet.scrollArea(), discount->editButton());
            discount->input()->selectAll();
            QTest::keyClicks(discount->input(), text);
            bar->setValue(bar->maximum());
            QApplication::processEvents();
            if (failure)
                h.fault(QStringLiteral("/api/Items/9/discount"), *failure);
            QMetaObject::invokeMethod(discount->saveButton(), "click");
            return QTest::qWaitFor([&] { return !discount->isEditing() && !h.vm.isLoading(); }, 10000);
        };
        QVERIFY(saveDiscount(QStringLiteral("15"), 500));
        QVERIFY(h.vm.errorMessage().has_value());
        test::step(0);
        QVERIFY(inView(sheet.errorBanner()));
        shot(&sheet, QStringLiteral("catalogue-detail-edit-failed-banner"));

        const QString failure = *h.vm.errorMessage();
        QVERIFY(saveDiscount(QStringLiteral("16"), 500));
        QCOMPARE(h.vm.errorMessage(), std::optional<QString>(failure));
        test::step(0);
        QVERIFY(inView(sheet.errorBanner()));

        // The keyboard's focus went back to the row's "Edit", far below the banner (the next key only
        // brings it into view, see below); the banner closed with the pointer leaves the sheet where it is.
        QCOMPARE(QApplication::focusWidget(), discount->editButton());
        QVERIFY(!port->rect().intersects(QRect(discount->editButton()->mapTo(port, QPoint(0, 0)), discount->editButton()->size())));
        const int before = bar->value();
        QTest::mouseClick(sheet.errorBanner()->closeButton(), Qt::LeftButton);
        QVERIFY(!h.vm.errorMessage());
        test::step(0);
        QCOMPARE(bar->value(), before);

        QVERIFY(saveDiscount(QStringLiteral("20"), std::nullopt));
        QVERIFY(h.vm.successMessage().has_value());
        test::step(0);
        QVERIFY(inView(sheet.successBanner()));

        // Space on that "Edit", out of view, reopens nothing: it brings "Edit" into view with its ring.
        // Seen, the next Space opens the edit.
        QCOMPARE(QApplication::focusWidget(), discount->editButton());
        QVERIFY(!inView(discount->editButton()));
        QTest::keyClick(sheet.windowHandle(), Qt::Key_Space);
        QVERIFY(!discount->isEditing());
        QVERIFY(inView(discount->editButton()));
        QVERIFY2(test::stopFault(discount->editButton()).isEmpty(), qPrintable(test::stopFault(discount->editButton())));
        QTest::keyClick(sheet.windowHandle(), Qt::Key_Space);
        QVERIFY(discount->isEditing());
    }

    void deleteAsksRemovesAndCloses() {
        Harness h;
        QVERIFY(h.waitIdle());
        h.vm.syncItems();
        QVERIFY(QTest::qWaitFor([&] { return !h.vm.items().isEmpty() && !h.vm.isLoading(); }, 10000));
        const QuillmoorItem item = h.vm.items().at(2);
        ItemDetailView sheet(item, h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));

        // Cancel keeps everything.
        click(sheet.scrollArea(), sheet.deleteButton());
        QMessageBox* box = sheet.deleteConfirmation();
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Delete \"") + item.name + QStringLiteral("\"?"));
        QCOMPARE(box->informativeText(), QStringLiteral("This will permanently remove the item and its image record."));
        QCOMPARE(box->buttons().size(), 2);
        QAbstractButton* cancel = nullptr;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QLatin1String("Cancel"))
                cancel = b;
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !sheet.deleteConfirmation(); }, 10000));
        QVERIFY(sheet.isVisible());
        test::step(0);
        QVERIFY(!h.vm.isLoading());
        QVERIFY(h.requests(QStringLiteral("/api/Items/") + QString::number(item.id), "DELETE").isEmpty());

        click(sheet.scrollArea(), sheet.deleteButton());
        box = sheet.deleteConfirmation();
        QVERIFY(box);
        QAbstractButton* remove = nullptr;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QLatin1String("Delete"))
                remove = b;
        QVERIFY(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !sheet.isVisible(); }, 10000));
        QCOMPARE(h.requests(QStringLiteral("/api/Items/") + QString::number(item.id), "DELETE").size(), 1);
        for (const QuillmoorItem& left : h.vm.items())
            QVERIFY(left.id != item.id);
    }

    void entrancesSettleWithAnimationsOn() {
        Harness h;
        ui::Animations::setEnabled(true);
        ItemsListView view(h.vm, &h.images);
        view.resize(720, 600);
        view.show();
        QVERIFY(QTest::qWaitFor([&] { return view.model()->rowCount() == 24 && !view.isRefreshing(); }, 10000));
        view.showAddItem();
        view.showDetail(h.vm.items().first());
        test::step(2500);
        // Every entrance has ended: no reveal effect is left on the screen or in the sheets.
        for (QWidget* root : {static_cast<QWidget*>(&view), static_cast<QWidget*>(view.addSheet()),
                              static_cast<QWidget*>(view.detailSheet())}) {
            QVERIFY(root);
            for (QWidget* w : root->findChildren<QWidget*>())
                QVERIFY2(!qobject_cast<ui::RevealEffect*>(w->graphicsEffect()), qPrintable(w->objectName()));
        }
        ui::Animations::setEnabled(false);
        view.detailSheet()->close();
        view.addSheet()->close();
    }

    void bannersAndPreviewComeAndGoWithAnimationsOn() {
        Harness h;
        ui::Animations::setEnabled(true);
        ItemAddView sheet(h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        test::step(2500);
        auto transitions = [&] {
            int n = 0;
            for (QWidget* w : sheet.findChildren<QWidget*>())
                n += qobject_cast<ui::RevealEffect*>(w->graphicsEffect()) ? 1 : 0;
            return n;
        };
        QCOMPARE(transitions(), 0);

        // The banner comes in with a transition and rests without an effect.
        click(sheet.scrollArea(), sheet.saveButton());
        QVERIFY(sheet.isValidationBannerShown());
        QCOMPARE(transitions(), 1);
        test::step(600);
        QVERIFY(sheet.isValidationBannerShown());
        QCOMPARE(transitions(), 0);

        // A valid form: the banner leaves (still shown while it slides out) and the preview comes in.
        QTest::keyClicks(sheet.nameField()->input(), QStringLiteral("Mug"));
        QTest::keyClicks(sheet.priceField()->input(), QStringLiteral("12"));
        QVERIFY(sheet.isValidationBannerShown());
        QVERIFY(sheet.isPreviewShown());
        QVERIFY(transitions() >= 2);
        test::step(600);
        QVERIFY(!sheet.isValidationBannerShown());
        QVERIFY(sheet.isPreviewShown());
        QCOMPARE(transitions(), 0);

        // Leaving in the middle of coming in ends hidden.
        sheet.priceField()->input()->clear();
        QTest::keyClicks(sheet.priceField()->input(), QStringLiteral("5"));
        sheet.priceField()->input()->clear();
        test::step(600);
        QVERIFY(!sheet.isPreviewShown());
        QCOMPARE(transitions(), 0);
        ui::Animations::setEnabled(false);
    }

    // The catalogue's motion on the held clock, sampled part-way (40 ms in) and at rest: a field's
    // focus look (0.15 s), the Save button's validity (0.2 s), an inline edit's change of mode
    // (0.2 s) and the list's dimming while a load runs (0.2 s).
    void motionPartWayAndAtRest() {
        Harness h;
        ui::Animations::setEnabled(true);
        const auto off = qScopeGuard([] { ui::Animations::setEnabled(false); });
        auto between = [](double v) { return v > 0.0 && v < 1.0; };

        ItemAddView sheet(h.vm);
        sheet.setAttribute(Qt::WA_DeleteOnClose, false);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        test::step(2500);
        ItemAddField* name = sheet.nameField();
        ItemAddField* price = sheet.priceField();
        name->input()->setFocus(Qt::TabFocusReason);
        QVERIFY(test::stepUntil([&] { return name->focusAmount() == 1.0; }, 1000));
        QCOMPARE(name->symbolColor().rgba(), mint().rgba());
        QCOMPARE(name->rowTint().rgba(), ui::withOpacity(mint(), 0.04).rgba());
        QCOMPARE(price->symbolColor().rgba(), ui::textTertiary().rgba());
        price->input()->setFocus(Qt::TabFocusReason);
        test::step(40);
        QVERIFY(between(price->focusAmount()) && between(name->focusAmount()));
        QVERIFY(price->symbolColor().rgba() != ui::textTertiary().rgba() && price->symbolColor().rgba() != mint().rgba());
        QVERIFY(price->rowTint().alphaF() > 0.0 && price->rowTint().alphaF() < 0.04);
        test::step(150);
        QCOMPARE(price->focusAmount(), 1.0);
        QCOMPARE(name->focusAmount(), 0.0);
        QCOMPARE(price->symbolColor().rgba(), mint().rgba());
        QCOMPARE(name->symbolColor().rgba(), ui::textTertiary().rgba());
        QCOMPARE(name->rowTint().alpha(), 0);

        // Validity: the Save button's gradient and glow turn green, and back.
        QCOMPARE(sheet.saveValidity(), 0.0);
        QTest::keyClicks(name->input(), QStringLiteral("Mug"));
        QTest::keyClicks(price->input(), QStringLiteral("12"));
        test::step(40);
        QVERIFY(between(sheet.saveValidity()));
        test::step(200);
        QCOMPARE(sheet.saveValidity(), 1.0);
        QCOMPARE(sheet.saveButton()->look().fill.rgba(), mint().rgba());
        shot(&sheet, QStringLiteral("catalogue-add-focused-valid"));
        price->input()->clear();
        test::step(40);
        QVERIFY(between(sheet.saveValidity()));
        test::step(200);
        QCOMPARE(sheet.saveValidity(), 0.0);
        QCOMPARE(sheet.saveButton()->look().fill.rgba(), ui::textTertiary(0.35).rgba());

        // An inline edit: display line and editor cross-fade while the row grows.
        QVERIFY(h.serveOnly(wireItem(9, QStringLiteral("Fox"), 30, 0)));
        ItemDetailView detail(h.vm.items().first(), h.vm);
        detail.setAttribute(Qt::WA_DeleteOnClose, false);
        detail.show();
        QVERIFY(QTest::qWaitForWindowExposed(&detail));
        test::step(2500);
        EditableRow* row = detail.row(ItemDetailView::Field::price);
        ui::CrossFadeBox* modes = row->modes();
        const int displayHeight = modes->height();
        click(detail.scrollArea(), row->editButton());
        QVERIFY(row->isEditing());
        test::step(40);
        QVERIFY(modes->isChanging());
        QVERIFY(between(modes->progress()));
        QVERIFY(modes->outgoingPicture());
        QVERIFY(row->input()->parentWidget()->graphicsEffect());
        const int partWay = modes->height();
        QVERIFY(partWay > displayHeight);
        shot(&detail, QStringLiteral("catalogue-detail-edit-changing"));
        test::step(200);
        QVERIFY(!modes->isChanging());
        QVERIFY(!modes->outgoingPicture());
        QVERIFY(!row->input()->parentWidget()->graphicsEffect());
        const int editorHeight = modes->height();
        QVERIFY(editorHeight > partWay);
        QCOMPARE(editorHeight, modes->currentPage()->height());
        click(detail.scrollArea(), row->editButton());  // Cancel
        test::step(40);
        QVERIFY(modes->isChanging());
        QVERIFY(modes->height() > displayHeight && modes->height() < editorHeight);
        test::step(200);
        QVERIFY(!modes->isChanging());
        QCOMPARE(modes->height(), displayHeight);
        detail.close();

        // The list's veil fades in while a load runs and out when it ends.
        ItemsListView view(h.vm, &h.images);
        view.resize(720, 600);
        view.show();
        QVERIFY(QTest::qWaitFor([&] { return view.model()->rowCount() == 1 && !h.vm.isLoading(); }, 10000));
        test::step(3000);
        QCOMPARE(view.itemsList()->dimAmount(), 0.0);
        // The reply waits until the test lets it go, so real time cannot end the load mid-sample.
        sample::Fault held;
        held.held = true;
        held.times = 1;
        h.fx->setFault(kItems, held);
        const qsizetype loads = h.requests(kItems).size();
        view.refreshItems();
        QVERIFY(QTest::qWaitFor([&] { return h.vm.isLoading(); }, 10000));
        test::step(40);
        QVERIFY(between(view.itemsList()->dimAmount()));
        test::step(200);
        QCOMPARE(view.itemsList()->dimAmount(), 1.0);
        QTRY_COMPARE(h.requests(kItems).size(), loads + 1);
        h.fx->releaseHeld();
        QVERIFY(h.waitIdle());
        test::step(40);
        QVERIFY(between(view.itemsList()->dimAmount()));
        test::step(200);
        QCOMPARE(view.itemsList()->dimAmount(), 0.0);
    }

    void itemsToolOfTheMainWindow() {
        Harness h;
        ServiceConfig config = h.fx.config();
        SessionManager session{config};
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
        auto* users = new UserListViewModel(UserAPIService(config), session, h.settings);
        UserListRootView root(
            session, users,
            [&](const User& user, QObject* parent) { return new UserDetailViewModel(user, config, nullptr, parent); },
            &h.images);
        root.setItemViewModel(new ItemViewModel(&h.service));
        root.resize(1100, 760);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        users::ToolGridChip* tile = nullptr;
        for (auto* t : root.sidebar()->toolTiles())
            if (t->label() == QLatin1String("Items"))
                tile = t;
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
        auto* screen = qobject_cast<ItemsListView*>(root.detailScreen());
        QVERIFY(screen);
        QVERIFY(QTest::qWaitFor([&] { return screen->model()->rowCount() == 24; }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return !screen->viewModel().isLoading() && !screen->isRefreshing(); }, 10000));
        if (!h.thumbnailsSettled())
            qWarning("the thumbnails did not arrive before the screenshot");
        shot(&root, QStringLiteral("catalogue-main-window"));
        // The window keeps its view model: leaving and coming back shows the same catalogue at once.
        ItemViewModel* vm = &screen->viewModel();
        QCOMPARE(vm, &root.itemViewModel());
        root.showTool(AdminTool::orders);
        root.showTool(AdminTool::items);
        screen = qobject_cast<ItemsListView*>(root.detailScreen());
        QVERIFY(screen);
        QCOMPARE(&screen->viewModel(), vm);
        QCOMPARE(screen->model()->rowCount(), 24);
    }
};

QUILLMOOR_TEST_MAIN(TestCatalogue)
}  // namespace tst_catalogue

#include "tst_catalogue.moc"
