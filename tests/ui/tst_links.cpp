// Links opened in the desktop's browser: where no browser can be started ("Download Original File" of
// a finished artwork, "Open in Browser" of a catalogue item's download file), the user is told so on
// screen with the address to copy. The offscreen platform starts no browser at all.
#include "MainWindow.h"
#include "SampleServiceFixture.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/ItemAPIService.h"
#include "api/UploadNotificationManager.h"
#include "catalogue/ItemDetailView.h"
#include "orders/ArtworkCard.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "records/OrderItem.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/RemoteImage.h"
#include "viewmodels/ItemViewModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <memory>

namespace tst_links {

using namespace quillmoor;

namespace {

const QString kArtworkFile = QStringLiteral("https://files.quillmoor.example/artwork/QM-2002-full.png");
const QString kItemFile = QStringLiteral("https://files.quillmoor.example/items/sleeping-fox-original.png");

}  // namespace

class TestLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(qApp));
    }

    // A click on a link no browser can open brings a message over the window, naming the address
    // (selectable), with "Copy Address" that puts it on the clipboard.
    void aLinkNoBrowserOpensSaysSoWithTheAddress_data() {
        QTest::addColumn<bool>("artwork");
        QTest::newRow("Download Original File") << true;
        QTest::newRow("Open in Browser") << false;
    }
    void aLinkNoBrowserOpensSaysSoWithTheAddress() {
        QFETCH(bool, artwork);
        std::unique_ptr<QWidget> window;
        QAbstractButton* link = nullptr;
        QString address;
        // The catalogue's needs, kept for the item sheet's life.
        test::SampleServiceFixture fx;
        MemorySettingsStore settings;
        RecordingNoticeSink sink;
        UploadNotificationManager notices{settings, sink};
        BackgroundSessionManager uploads;
        ItemAPIService items{fx.config(), &notices, &uploads};
        ItemViewModel vm{&items};
        ui::RemoteImageLoader images;
        if (artwork) {
            OrderItem::Fields fields;
            fields.itemID = QStringLiteral("QM-2002-1");
            fields.status = ItemStatus::completed;
            fields.artworkFileURL = kArtworkFile;
            OrderItemPtr item = OrderItem::create(fields);
            auto* card = new orders::ArtworkCard(&images);
            card->setItem(item);
            card->resize(420, card->heightForWidth(420) > 0 ? card->heightForWidth(420) : 200);
            window.reset(card);
            link = card->downloadLink();
            address = kArtworkFile;
        } else {
            fx->withData([](sample::Data& d) {
                d.items = QJsonArray{QJsonObject{{"id", 7}, {"name", "Sleeping Fox"}, {"price", 30}, {"discount", 0},
                                                 {"Img_Url", QJsonValue()}, {"Url", kItemFile}}};
            });
            vm.syncItems();
            QVERIFY(QTest::qWaitFor([&] { return vm.items().size() == 1 && !vm.isLoading(); }, 10000));
            auto* sheet = new catalogue::ItemDetailView(vm.items().first(), vm);
            sheet->setAttribute(Qt::WA_DeleteOnClose, false);
            window.reset(sheet);
            link = sheet->openInBrowserButton();
            address = kItemFile;
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(link->isVisible());
        if (auto* scroll = window->findChild<QScrollArea*>())
            scroll->ensureWidgetVisible(link, 0, 40);
        QApplication::processEvents();
        QTest::mouseClick(link, Qt::LeftButton);

        QMessageBox* box = test::shownChild<QMessageBox>(window.get(), 3000);
        QVERIFY2(box, "nothing on screen says the link was not opened");
        QCOMPARE(box->windowTitle(), QStringLiteral("No Browser Found"));
        QVERIFY(box->text().contains(address));
        QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        test::saveScreenshot(box, artwork ? QStringLiteral("link-not-opened-artwork") : QStringLiteral("link-not-opened-item"));
        QAbstractButton* copy = nullptr;
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QStringLiteral("Copy Address"))
                copy = button;
        QVERIFY(copy);
        QApplication::clipboard()->clear();
        copy->click();
        QCOMPARE(QApplication::clipboard()->text(), address);
        QVERIFY(QTest::qWaitFor([&] { return !window->findChild<QMessageBox*>(); }, 3000));
    }
};

QUILLMOOR_TEST_MAIN(TestLinks)
}  // namespace tst_links

#include "tst_links.moc"
