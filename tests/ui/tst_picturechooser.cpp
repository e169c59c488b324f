// The program's one picture chooser, opened from every place that picks a picture ("Choose Image"
// and "Choose File" in the item sheet and the new item sheet, "Choose Image" in the new print
// order): where it opens (the user's Pictures folder, home where there is none, then the folder of
// the last picture chosen), its one filter of picture formats and its size.
#include "MainWindow.h"
#include "SampleServiceFixture.h"
#include "ScreenServices.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/ItemAPIService.h"
#include "api/PrintondemandAPIService.h"
#include "api/UploadNotificationManager.h"
#include "catalogue/ItemAddView.h"
#include "catalogue/ItemDetailView.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "printondemand/PodButton.h"
#include "printondemand/PrintOnDemandAddOrderView.h"
#include "ui/Animations.h"
#include "ui/PictureChooser.h"
#include "viewmodels/ItemViewModel.h"
#include "viewmodels/PrintondemandViewModel.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace tst_picturechooser {

using namespace quillmoor;
using catalogue::ItemAddView;
using catalogue::ItemDetailView;
using printondemand::PrintOnDemandAddOrderView;

namespace {

// A home of its own for the test, with no user-dirs file: the Pictures folder is home/Pictures.
struct Home {
    QTemporaryDir dir;
    QByteArray oldHome = qgetenv("HOME");
    QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");

    Home() {
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        ui::forgetPictureChooserFolder();
    }
    ~Home() {
        qputenv("HOME", oldHome);
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        ui::forgetPictureChooserFolder();
    }
    QString path(const QString& name) const { return QDir(dir.path()).absoluteFilePath(name); }
    // A small picture at `name` (folders made as needed).
    QString picture(const QString& name) const {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QImage image(QSize(40, 30), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(file, "PNG");
        return file;
    }
};

// The screens that pick pictures, each with what it needs.
using Screens = test::ScreenServices;

// Opens a picker's chooser from `screen` and returns it once shown (null if none opened).
using Opener = std::function<QAbstractButton*(QWidget* screen)>;

QFileDialog* openChooser(QWidget* screen, QAbstractButton* button) {
    if (auto* scroll = screen->findChild<QScrollArea*>())
        scroll->ensureWidgetVisible(button, 0, 40);
    QApplication::processEvents();
    QTest::mouseClick(button, Qt::LeftButton);
    return test::shownChild<QFileDialog>(screen, 5000);
}

}  // namespace

class TestPictureChooser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        ui::Animations::setEnabled(false);
        // The file dialog keeps its state in the user's settings, whose folder Qt reads once a process:
        // one for the whole test, not the first test's home (gone when it ends, made again by the next
        // dialog and left behind).
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    // The user's Pictures folder where there is one, else home; a picture chosen elsewhere makes its
    // folder the start of the next choosing, for the rest of the session.
    void startsInPicturesElseHome() {
        Home home;
        QCOMPARE(ui::pictureChooserFolder(), QDir::homePath());
        QCOMPARE(QDir::homePath(), QDir(home.dir.path()).absolutePath());
        QVERIFY(QDir().mkpath(home.path(QStringLiteral("Pictures"))));
        QCOMPARE(ui::pictureChooserFolder(), home.path(QStringLiteral("Pictures")));
    }

    // One filter: the picture formats the program's readers decode, in both cases of their suffix
    // (a camera writes IMG_0001.JPG), and nothing that is no picture to upload.
    void oneFilterOfPictures() {
        const QString filter = ui::pictureNameFilter();
        QVERIFY(filter.startsWith(QStringLiteral("Images (")));
        for (const char* pattern : {"*.png", "*.PNG", "*.jpg", "*.JPG", "*.jpeg", "*.gif", "*.bmp"})
            QVERIFY2(filter.contains(QLatin1String(pattern) + QLatin1Char(' ')) || filter.contains(QLatin1String(pattern) + QLatin1Char(')')),
                     pattern);
        for (const char* pattern : {"*.ico", "*.cur", "*.xbm", "*.xpm", "*.svg", "*.pbm", "*.heic"}) {
            if (QString::fromLatin1(pattern) == QLatin1String("*.heic") && ui::pictureSuffixes().contains(QStringLiteral("heic")))
                continue;  // a reader for it is installed here
            QVERIFY2(!filter.contains(QLatin1String(pattern)), pattern);
        }
    }

    // Every picker opens the same chooser: window-modal, of a usable size, with the one filter, in
    // the user's Pictures folder; after a pick in another folder, the next chooser (from whichever
    // picker) opens there.
    void everyPickerOpensTheOneChooser_data() {
        QTest::addColumn<int>("picker");
        QTest::newRow("item sheet, Choose Image") << 0;
        QTest::newRow("item sheet, Choose File") << 1;
        QTest::newRow("new item, display image") << 2;
        QTest::newRow("new item, download file") << 3;
        QTest::newRow("new print order, Choose Image") << 4;
    }
    void everyPickerOpensTheOneChooser() {
        QFETCH(int, picker);
        Home home;
        QVERIFY(QDir().mkpath(home.path(QStringLiteral("Pictures"))));
        Screens s;
        std::unique_ptr<QWidget> screen;
        QAbstractButton* button = nullptr;
        if (picker <= 1) {
            s.itemVm.syncItems();
            QVERIFY(QTest::qWaitFor([&] { return !s.itemVm.items().isEmpty() && !s.itemVm.isLoading(); }, 10000));
            auto* sheet = new ItemDetailView(s.itemVm.items().first(), s.itemVm);
            sheet->setAttribute(Qt::WA_DeleteOnClose, false);
            button = sheet->pickButton(picker == 0 ? ItemDetailView::Slot::display : ItemDetailView::Slot::download);
            screen.reset(sheet);
        } else if (picker <= 3) {
            auto* sheet = new ItemAddView(s.itemVm);
            sheet->setAttribute(Qt::WA_DeleteOnClose, false);
            button = sheet->pickButton(picker == 2 ? ItemAddView::Slot::display : ItemAddView::Slot::download);
            screen.reset(sheet);
        } else {
            auto* sheet = new PrintOnDemandAddOrderView(s.podVm);
            sheet->setAttribute(Qt::WA_DeleteOnClose, false);
            button = sheet->chooseButton();
            screen.reset(sheet);
        }
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));

        QFileDialog* chooser = openChooser(screen.get(), button);
        QVERIFY(chooser);
        QCOMPARE(QDir(chooser->directory()).absolutePath(), home.path(QStringLiteral("Pictures")));
        QCOMPARE(chooser->nameFilters().size(), 1);
        const QString filter = chooser->nameFilters().first();
        QVERIFY(filter.contains(QStringLiteral("*.jpg")) && filter.contains(QStringLiteral("*.JPG")) && !filter.contains(QStringLiteral("*.ico")));
        QCOMPARE(chooser->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(chooser->windowModality(), Qt::WindowModal);
        const QSize room = chooser->screen()->availableGeometry().size();
        QVERIFY2(chooser->width() >= std::min(640, room.width() * 8 / 10) && chooser->height() >= std::min(480, room.height() * 8 / 10),
                 qPrintable(QStringLiteral("%1 x %2").arg(chooser->width()).arg(chooser->height())));
        test::saveScreenshot(chooser, QStringLiteral("picture-chooser-%1").arg(picker));

        const QString elsewhere = home.picture(QStringLiteral("Desktop/shoot/fox.png"));
        chooser->selectFile(elsewhere);
        static_cast<QDialog*>(chooser)->accept();
        QVERIFY(QTest::qWaitFor([&] { return !screen->findChild<QFileDialog*>(); }, 5000));

        QFileDialog* again = openChooser(screen.get(), button);
        QVERIFY(again);
        QCOMPARE(QDir(again->directory()).absolutePath(), home.path(QStringLiteral("Desktop/shoot")));
        again->reject();
    }

private:
    QTemporaryDir m_settings;
};

QUILLMOOR_TEST_MAIN(TestPictureChooser)
}  // namespace tst_picturechooser

#include "tst_picturechooser.moc"
