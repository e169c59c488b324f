// The priority of the background work: what the user waits for (a list asked for or on screen) runs on
// threads at the program's own priority, what nobody waits for behind the window; and a list the user
// waits for never waits for the work behind the window, however long that takes on a busy desktop.
//
// The priorities are read where the users meet them: in a helper program (priority_helper.cpp) that
// runs unprivileged, as nobody when the test runs as root, with RLIMIT_NICE 0, where a thread lowered
// once can never be raised back.
#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "WorkerHold.h"
#include "api/Http.h"
#include "api/ItemAPIService.h"
#include "api/OrderStatusAPI.h"
#include "api/PrintondemandAPIService.h"
#include "api/SessionManager.h"
#include "api/UploadNotificationManager.h"
#include "api/UserAPIService.h"
#include "platform/BackgroundWorker.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "viewmodels/ItemViewModel.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/PrintondemandViewModel.h"
#include "viewmodels/SalesDashboardViewModel.h"
#include "viewmodels/UserListViewModel.h"

#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

#include <sys/resource.h>

namespace tst_workerpriority {

using namespace quillmoor;

namespace {

constexpr int kRows = 3000;  // long enough for every reply's body to be logged from the worker

// What the helper says, by line name.
QMap<QString, QString> helperReport(const QStringList& arguments) {
    QProcess helper;
    helper.start(QStringLiteral(QUILLMOOR_PRIORITY_HELPER), arguments);
    if (!helper.waitForFinished(60000)) {
        helper.kill();
        helper.waitForFinished();
    }
    QMap<QString, QString> report;
    for (const QString& line : QString::fromUtf8(helper.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        report.insert(line.section(u' ', 0, 0), line.section(u' ', 1));
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0)
        report.insert(QStringLiteral("failed"), QString::fromUtf8(helper.readAllStandardError()));
    return report;
}

// A screen's view model with its list, started and told done.
struct ListScreen {
    std::shared_ptr<QObject> viewModel;
    std::function<void()> start;
    std::function<bool()> done;
};

// The sample service with every list long, and the services the screens use.
struct Shop {
    test::SampleServiceFixture fx;
    ServiceConfig config = fx.config();
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    ItemAPIService items{config, &notices};
    PrintondemandAPIService pod{config, &notices};
    SessionManager session{config};

    Shop() {
        fx->withData([](sample::Data& d) { sample::repeatEveryList(d, kRows); });
        Http::manager().clearConnectionCache();  // those of the services of earlier rows
    }

    ListScreen screen(const QString& list) {
        if (list == u"orders") {
            OrderViewModel::Services services;
            services.config = config;
            services.network = &Http::manager();
            services.statusAPI = OrderStatusAPI(config);
            auto vm = std::make_shared<OrderViewModel>(std::move(services));
            return {vm, [vm] { vm->fetchOrders(); }, [vm] { return vm->viewState().isLoaded(); }};
        }
        if (list == u"dashboard") {
            auto vm = std::make_shared<SalesDashboardViewModel>(config, &pod);
            return {vm,
                    [vm] {
                        vm->loadDashboard();
                        vm->loadPODDashboard();
                    },
                    [vm] {
                        return !vm->isLoading() && !vm->errorMessage() && !vm->podIsLoading() && !vm->podError() &&
                               vm->podKPIs().totalOrders == kRows;
                    }};
        }
        if (list == u"users") {
            // It fetches by itself once made.
            auto vm = std::make_shared<UserListViewModel>(UserAPIService(config), session, settings);
            return {vm, [] {}, [vm] { return !vm->isLoading() && vm->users().size() == kRows; }};
        }
        if (list == u"catalogue") {
            auto vm = std::make_shared<ItemViewModel>(&items);
            return {vm, [vm] { (void)vm->syncItems(); },
                    [vm] { return !vm->isLoading() && vm->items().size() == kRows; }};
        }
        auto vm = std::make_shared<PrintondemandViewModel>(&pod);
        return {vm, [vm] { (void)vm->syncOrders(); },
                [vm] { return !vm->isLoading() && vm->orders().size() == kRows; }};
    }
};

}  // namespace

class TestWorkerPriority : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    // Work the user waits for runs at the program's own priority whatever ran before it, also where
    // a thread's priority, once lowered, can never be raised back; work nobody waits for runs ten
    // steps behind.
    void waitedForWorkRunsAtTheProgramsPriority_data() {
        QTest::addColumn<int>("lowered");  // the program started that many steps below this test
        QTest::addColumn<QString>("postedFrom");
        QTest::newRow("started as this test") << 0 << QStringLiteral("main");
        QTest::newRow("started five steps lower") << 5 << QStringLiteral("main");
        // Its thread would start at the priority of the thread that starts it.
        QTest::newRow("first posted from behind the window") << 0 << QStringLiteral("from-behind");
    }
    void waitedForWorkRunsAtTheProgramsPriority() {
        QFETCH(int, lowered);
        QFETCH(QString, postedFrom);
        const QMap<QString, QString> report = helperReport({QString::number(lowered), postedFrom});
        QVERIFY2(!report.contains(QStringLiteral("failed")), qPrintable(report.value(QStringLiteral("failed"))));
        // The fixture itself: as unprivileged as the users.
        QCOMPARE(report.value(QStringLiteral("raise-back")), QStringLiteral("refused"));
        errno = 0;
        const int own = getpriority(PRIO_PROCESS, 0) + lowered;
        QCOMPARE(errno, 0);
        const QString program = QString::number(own);
        const QString behind = QString::number(std::min(own + 10, 19));
        QCOMPARE(report.value(QStringLiteral("program")), program);
        QCOMPARE(report.value(QStringLiteral("lists-waited")), program);
        QCOMPARE(report.value(QStringLiteral("pictures-waited")), program);
        QCOMPARE(report.value(QStringLiteral("lists-behind")), behind);
        QCOMPARE(report.value(QStringLiteral("pictures-behind")), behind);
    }

    // Every list a screen asks for arrives while the worker behind the window is held (as a busy
    // desktop holds a thread ten steps behind): its read, its body's log line, its decoding and its
    // conversion wait for nothing that runs there.
    void listsTheUserAsksForWaitForNothingBehind_data() {
        QTest::addColumn<QString>("list");
        for (const char* list : {"orders", "dashboard", "users", "catalogue", "print-on-demand"})
            QTest::newRow(list) << QString::fromLatin1(list);
    }
    void listsTheUserAsksForWaitForNothingBehind() {
        QFETCH(QString, list);
        Shop shop;
        test::WorkerHold behind;
        QVERIFY(behind.waitUntilHeld());
        const ListScreen screen = shop.screen(list);
        screen.start();
        QTRY_VERIFY_WITH_TIMEOUT(screen.done(), 20000);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestWorkerPriority)
}  // namespace tst_workerpriority

#include "tst_workerpriority.moc"
