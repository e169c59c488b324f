// Links opened in the desktop's browser: the address goes to the desktop's launcher (xdg-open, else
// $BROWSER) as one argument, without waiting for it; where no launcher can be started or the one
// started reports a failure ("Download Original File" of a finished artwork, the image viewer's
// download, "Open in Browser" of a catalogue item's download file), the user is told so on screen
// with the address to copy. The launchers here are small scripts in a folder that is the whole PATH.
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
#include "orders/ImageViewerSheet.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "records/OrderItem.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/Links.h"
#include "ui/RemoteImage.h"
#include "viewmodels/ItemViewModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tst_links {

using namespace quillmoor;

namespace {

const QString kArtworkFile = QStringLiteral("https://files.quillmoor.example/artwork/QM-2002-full.png");
const QString kItemFile = QStringLiteral("https://files.quillmoor.example/items/sleeping-fox-original.png");
const QString kPhoto = QStringLiteral("http://127.0.0.1:9/photos/QM-2002-1-pet.png");

// The launchers a test offers: a folder that is the whole PATH while the object lives, holding the
// scripts the test writes, with $BROWSER as the test sets it (unset at first). Each script writes its
// arguments, one a line, to "<name>.args" in the folder.
class FakeLaunchers {
public:
    FakeLaunchers()
        : m_path(qgetenv("PATH")), m_browser(qgetenv("BROWSER")), m_hadBrowser(qEnvironmentVariableIsSet("BROWSER")) {
        qputenv("PATH", QFile::encodeName(m_dir.path()));
        qunsetenv("BROWSER");
    }
    ~FakeLaunchers() {
        qputenv("PATH", m_path);
        if (m_hadBrowser)
            qputenv("BROWSER", m_browser);
        else
            qunsetenv("BROWSER");
    }
    // A launcher named `name` that records its arguments and then runs `then` (shell lines).
    void add(const QString& name, const QString& then) {
        QFile script(path(name));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n%2\n").arg(path(name + ".args"), then).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    void setBrowser(const QString& value) { qputenv("BROWSER", value.toUtf8()); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The arguments `name` was run with; nothing when it did not run.
    std::optional<QStringList> arguments(const QString& name) const {
        QFile file(path(name + ".args"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QString text = QString::fromUtf8(file.readAll());
        text.chop(1);
        return text.split(u'\n');
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    QByteArray m_browser;
    bool m_hadBrowser;
};

bool launchersDone() {
    return QTest::qWaitFor([] { return ui::runningLinkLaunchers() == 0; }, 10000);
}

}  // namespace

class TestLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(qApp));
    }

    // A click on a link no browser opens brings a message over the window, naming the address
    // (selectable), with "Copy Address" that puts it on the clipboard: with no launcher at all, with
    // one that fails, and with $BROWSER naming a program that fails (the launcher the desktop's
    // xdg-open would run in its place).
    void aLinkNoBrowserOpensSaysSoWithTheAddress_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("launcher");
        for (const char* place : {"Download Original File", "Open in Browser", "viewer download"})
            for (const char* launcher : {"none", "xdg-open fails", "BROWSER=/bin/false"})
                QTest::addRow("%s, %s", place, launcher) << QString::fromLatin1(place) << QString::fromLatin1(launcher);
    }
    void aLinkNoBrowserOpensSaysSoWithTheAddress() {
        QFETCH(QString, place);
        QFETCH(QString, launcher);
        FakeLaunchers launchers;
        if (launcher == QStringLiteral("xdg-open fails"))
            launchers.add(QStringLiteral("xdg-open"), QStringLiteral("exit 1"));
        else if (launcher == QStringLiteral("BROWSER=/bin/false"))
            launchers.setBrowser(QStringLiteral("/bin/false"));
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
        OrderItemPtr item;
        if (place == QStringLiteral("Download Original File")) {
            OrderItem::Fields fields;
            fields.itemID = QStringLiteral("QM-2002-1");
            fields.status = ItemStatus::completed;
            fields.artworkFileURL = kArtworkFile;
            item = OrderItem::create(fields);
            auto* card = new orders::ArtworkCard(&images);
            card->setItem(item);
            card->resize(420, card->heightForWidth(420) > 0 ? card->heightForWidth(420) : 200);
            window.reset(card);
            link = card->downloadLink();
            address = kArtworkFile;
        } else if (place == QStringLiteral("viewer download")) {
            OrderItem::Fields fields;
            fields.itemID = QStringLiteral("QM-2002-1");
            fields.status = ItemStatus::active;
            fields.petimg1 = kPhoto;
            item = OrderItem::create(fields);
            auto* viewer = new orders::ImageViewerSheet(
                item, {[] { return OrderImageKey::petImg1; }, [](OrderImageKey) {}}, &images, nullptr);
            viewer->resize(800, 600);
            window.reset(viewer);
            link = viewer->downloadButton();
            address = kPhoto;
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

        QVERIFY(launchersDone());
        QMessageBox* box = test::shownChild<QMessageBox>(window.get(), 3000);
        QVERIFY2(box, "nothing on screen says the link was not opened");
        if (launcher == QStringLiteral("xdg-open fails"))
            QCOMPARE(launchers.arguments(QStringLiteral("xdg-open")).value_or(QStringList{}), QStringList{address});
        QCOMPARE(box->windowTitle(), QStringLiteral("No Browser Found"));
        QVERIFY(box->text().contains(address));
        QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        test::saveScreenshot(box, place == QStringLiteral("Open in Browser")            ? QStringLiteral("link-not-opened-item")
                                  : place == QStringLiteral("viewer download") ? QStringLiteral("link-not-opened-viewer")
                                                                               : QStringLiteral("link-not-opened-artwork"));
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

    // What is run for an address, and when the user hears of a failure. The address goes to the
    // launcher as one argument, exactly as encoded, whatever it holds (no shell reads it); the first
    // launcher that ends well is the last one tried.
    void theLauncherDecides_data() {
        QTest::addColumn<QString>("xdgOpen");  // the script's last line; empty: none on the PATH
        QTest::addColumn<QString>("browser");  // $BROWSER; empty: unset
        QTest::addColumn<QString>("ran");      // the fake that is to have run, with its arguments:
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("told");  // whether "No Browser Found" came
        const QString address = QUrl(QStringLiteral("https://example.com/a b/'x';touch y&z=$(id)")).toString(QUrl::FullyEncoded);
        QTest::newRow("xdg-open succeeds") << "exit 0" << "" << "xdg-open" << QStringList{address} << false;
        QTest::newRow("xdg-open exits 1") << "exit 1" << "" << "xdg-open" << QStringList{address} << true;
        QTest::newRow("xdg-open killed") << "kill -9 $$" << "" << "xdg-open" << QStringList{address} << true;
        QTest::newRow("xdg-open before BROWSER") << "exit 0" << "browser" << "xdg-open" << QStringList{address} << false;
        QTest::newRow("nothing to run") << "" << "" << "" << QStringList{} << true;
        QTest::newRow("BROWSER missing") << "" << "no-such-browser" << "" << QStringList{} << true;
        QTest::newRow("BROWSER fails") << "" << "failing" << "failing" << QStringList{address} << true;
        QTest::newRow("BROWSER: the next one after a missing one")
            << "" << "no-such-browser:browser" << "browser" << QStringList{address} << false;
        QTest::newRow("BROWSER: the next one after a failing one")
            << "" << "failing:browser" << "browser" << QStringList{address} << false;
        QTest::newRow("BROWSER with arguments and %s")
            << "" << "browser --new-window %s --private" << "browser"
            << QStringList{QStringLiteral("--new-window"), address, QStringLiteral("--private")} << false;
    }
    void theLauncherDecides() {
        QFETCH(QString, xdgOpen);
        QFETCH(QString, browser);
        QFETCH(QString, ran);
        QFETCH(QStringList, arguments);
        QFETCH(bool, told);
        FakeLaunchers launchers;
        if (!xdgOpen.isEmpty())
            launchers.add(QStringLiteral("xdg-open"), xdgOpen);
        launchers.add(QStringLiteral("browser"), QStringLiteral("exit 0"));
        launchers.add(QStringLiteral("failing"), QStringLiteral("exit 3"));
        if (!browser.isEmpty())
            launchers.setBrowser(browser);
        QWidget window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        ui::openLink(&window, QUrl(QStringLiteral("https://example.com/a b/'x';touch y&z=$(id)")));
        QVERIFY(launchersDone());
        if (!ran.isEmpty())
            QCOMPARE(launchers.arguments(ran).value_or(QStringList{QStringLiteral("(did not run)")}), arguments);
        for (const QString& other : {QStringLiteral("xdg-open"), QStringLiteral("browser")})
            if (other != ran)
                QVERIFY2(!launchers.arguments(other), qPrintable(other));
        QApplication::processEvents();
        QMessageBox* box = window.findChild<QMessageBox*>();
        QCOMPARE(box && box->isVisible(), told);
        delete box;
    }

    // The launch never holds the window: openLink returns while the launcher runs, and the failure
    // is said when it ends.
    void theLaunchRunsBesideTheWindow() {
        FakeLaunchers launchers;
        launchers.add(QStringLiteral("xdg-open"),
                      QStringLiteral("while [ ! -e '%1' ]; do /bin/sleep 0.02; done\nexit 1").arg(launchers.path(QStringLiteral("go"))));
        QWidget window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ui::openLink(&window, QUrl(kItemFile));
        QCOMPARE(ui::runningLinkLaunchers(), 1);
        QApplication::processEvents();
        QVERIFY(!window.findChild<QMessageBox*>());
        QFile go(launchers.path(QStringLiteral("go")));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        QVERIFY(launchersDone());
        QVERIFY(test::shownChild<QMessageBox>(&window, 3000));
        delete window.findChild<QMessageBox*>();
    }

    // Only web addresses leave the program; anything else is neither run nor offered for copying.
    void onlyWebAddressesAreOpened_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("no host") << "https:///path";
        QTest::newRow("other scheme") << "smb://host/share";
        QTest::newRow("option-like") << "--help";
    }
    void onlyWebAddressesAreOpened() {
        QFETCH(QString, address);
        FakeLaunchers launchers;
        launchers.add(QStringLiteral("xdg-open"), QStringLiteral("exit 0"));
        QWidget window;
        ui::openLink(&window, QUrl(address));
        QCOMPARE(ui::runningLinkLaunchers(), 0);
        QVERIFY(!launchers.arguments(QStringLiteral("xdg-open")));
        QVERIFY(!window.findChild<QMessageBox*>());
    }

    // Escape closes the message, as its "OK" does.
    void escapeClosesTheMessage() {
        QWidget window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMessageBox* box = ui::linkNotOpenedBox(&window, QUrl(kItemFile));
        box->open();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QPointer<QMessageBox> shown = box;
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !shown; }, 3000));
    }
};

QUILLMOOR_TEST_MAIN(TestLinks)
}  // namespace tst_links

#include "tst_links.moc"
