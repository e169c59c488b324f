// Memory of the users list scrolled through 10,000 users who each have a picture of their own (300 ×
// 300 pixels by default, made by the sample service when asked: "/uploads/testing/picture/…"), on the
// offscreen platform. The sample service runs as its own process, so that only the program's side is
// counted. The sidebar is scrolled a screenful at a time, each screenful's pictures awaited (as a user
// who looks at each one), and the resident memory (VmRSS) is reported every 1,000 users, at the end,
// and after three idle seconds (in which the worker gives freed memory back); then the highest it
// reached (VmHWM). With --fast the screenfuls follow each other without waiting (a flung scroll
// bar); the pictures still asked for are awaited at the end. Not a Google Benchmark loop.
//
//   build/bench/bench_avatarmemory [users=10000] [side=300] [--fast]
//
// The service program is build/tools/sample-service/quillmoor-sample-service (QUILLMOOR_SAMPLE_SERVICE
// overrides the path).
#include "MemoryBench.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "api/UserAPIService.h"
#include "platform/SettingsStore.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/RemoteImage.h"
#include "users/UserListView.h"
#include "users/UserSectionList.h"
#include "viewmodels/UserListViewModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace quillmoor;

namespace {

using bench::statusMegabytes;
using bench::waitUntil;

void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QList<User> makeUsers(int count, const QString& siteRoot, int side) {
    QList<User> users;
    users.reserve(count);
    for (int i = 0; i < count; ++i) {
        User u;
        u.id = i + 1;
        u.name = QStringLiteral("User %1").arg(i, 5, 10, QLatin1Char('0'));
        u.email = QStringLiteral("user%1@mail.example").arg(i);
        u.type = UserType::user;
        u.isActive = true;
        u.imageURL = siteRoot + QStringLiteral("/uploads/testing/picture/user-%1.png?side=%2").arg(i).arg(side);
        users.append(u);
    }
    return users;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Animations::setEnabled(false);
    ui::applyDarkTheme(app);
    QStringList args = app.arguments().mid(1);
    const bool fast = args.removeAll(QStringLiteral("--fast")) > 0;
    const int count = args.size() > 0 ? args[0].toInt() : 10000;
    const int side = args.size() > 1 ? args[1].toInt() : 300;

    QProcess service;
    const QString siteRoot = bench::startSampleService(service, {});
    if (siteRoot.isEmpty())
        return 1;
    const ServiceConfig config{QUrl(siteRoot), ServiceConfig::defaultProxyKey()};
    ServiceConfig::setShared(config);

    // The list's own fetch goes nowhere (the users are set below); the pictures come from the service.
    const ServiceConfig nowhere{QUrl(QStringLiteral("http://127.0.0.1:9")), ServiceConfig::defaultProxyKey()};
    SessionManager session{nowhere};
    MemorySettingsStore settings;
    UserListViewModel vm{UserAPIService(nowhere), session, settings};
    UserListView view{vm, session, {[] { return std::optional<User>(); }, [](const std::optional<User>&) {}}};
    view.resize(360, 900);
    view.show();
    QApplication::processEvents();
    waitUntil([&] { return !vm.isLoading(); }, 30000);
    ui::RemoteImageLoader& loader = ui::RemoteImageLoader::shared();
    const auto allArrived = [&] { return loader.pendingCount() == 0; };

    std::printf("%d users with pictures of their own (%d × %d pixels)%s\n", count, side, side,
                fast ? ", scrolled without waiting" : "");
    std::printf("  before the list: VmRSS %.1f MB\n", statusMegabytes("VmRSS"));
    vm.setUsers(makeUsers(count, siteRoot, side));
    auto* list = view.list();
    const auto frame = [&] {
        list->doItemsLayout();
        list->viewport()->repaint();
    };
    frame();
    waitUntil(allArrived, 30000);
    std::printf("  the list shown: VmRSS %.1f MB\n", statusMegabytes("VmRSS"));

    QElapsedTimer clock;
    clock.start();
    QScrollBar* bar = list->verticalScrollBar();
    const int page = std::max(1, list->viewport()->height());
    const auto usersSeen = [&] {
        // The users above the bottom of the screenful, counted by their rows' average height.
        return bar->maximum() > 0 ? std::min<qint64>(count, qint64(count) * (bar->value() + page) / (bar->maximum() + page))
                                  : count;
    };
    qint64 nextReport = 1000;
    bool timedOut = false;
    while (true) {
        if (!fast && !waitUntil(allArrived, 30000))
            timedOut = true;
        if (fast)
            QCoreApplication::processEvents();
        for (; nextReport <= usersSeen(); nextReport += 1000)
            std::printf("  %6lld users scrolled past: VmRSS %.1f MB (%d pictures fetched, %d waiting)\n", nextReport,
                        statusMegabytes("VmRSS"), loader.downloadCount(), loader.pendingCount());
        if (bar->value() >= bar->maximum())
            break;
        bar->setValue(std::min(bar->maximum(), bar->value() + page));
        frame();
    }
    if (!waitUntil(allArrived, 300000))
        timedOut = true;
    std::printf("  at the end (%.1f s): VmRSS %.1f MB, %d pictures fetched%s\n", double(clock.elapsed()) / 1000,
                statusMegabytes("VmRSS"), loader.downloadCount(), timedOut ? " (SOME TIMED OUT)" : "");
    idle(3000);
    std::printf("  3 s later: VmRSS %.1f MB; the highest at any moment: VmHWM %.1f MB\n", statusMegabytes("VmRSS"),
                statusMegabytes("VmHWM"));
    service.terminate();
    service.waitForFinished(5000);
    return 0;
}
