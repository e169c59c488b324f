// The main thread's share of a large list reply: from the arrival of a 10,000-row reply (the network
// manager's finished signal) until its view model has published the list and ended its operation,
// the CPU time of the main thread (what it cannot spend on frames; goal ≤ 16 ms, one frame).
//
//   BM_MainThread/PrintOnDemand   PrintondemandViewModel::syncOrders
//   BM_MainThread/Items           ItemViewModel::syncItems
//   BM_MainThread/Users           UserListViewModel::fetchUsers
//   BM_MainThread/Orders          OrderViewModel::fetchOrders, for comparison
//   BM_MainThread/Poll/…          a poll of each change poller (PrintOnDemand, Items, Users,
//                                 Orders) with one change against its snapshot, to pollFinished
//
// The sample service runs in this process on a thread of its own, each list 10,000 rows long (the
// catalogue's first item is renamed before each fetch, so every fetch publishes a new list). Each
// iteration is one fetch, timed by hand, after the app has idled as between two polls (the replaced
// lists destroyed, the freed memory given back); the counter wall_ms is the time from arrival to
// publishing (the main thread sleeps meanwhile while the background worker decodes). Log lines go to
// /dev/null, the report to standard output.
//
// Build with -DQUILLMOOR_BUILD_BENCH=ON; run build/bench/bench_replies --benchmark_repetitions=3.

#include "CoreBench.h"
#include "SampleItems.h"
#include "SampleOrders.h"
#include "SamplePrintOnDemand.h"
#include "SampleServiceFixture.h"
#include "SampleUsers.h"
#include "api/Http.h"
#include "api/ItemAPIService.h"
#include "api/PrintondemandAPIService.h"
#include "api/SessionManager.h"
#include "api/UploadNotificationManager.h"
#include "api/UserAPIService.h"
#include "platform/BackgroundWorker.h"
#include "platform/NoticeSink.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "polling/ItemPollingService.h"
#include "polling/OrderPollingService.h"
#include "polling/PrintOnDemandPollingService.h"
#include "polling/UserPollingService.h"
#include "viewmodels/ItemViewModel.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/PrintondemandViewModel.h"
#include "viewmodels/UserListViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QEventLoop>
#include <QChildEvent>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <memory>

using namespace quillmoor;

namespace {

constexpr int kRows = 10000;

double mainThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

using bench::settle;

// As between two polls: the app idles, and after a quiet second the worker gives the freed memory
// back (so the next reply lands in memory that is not mapped yet, as it does in use).
void idleAsBetweenPolls() {
    settle();
    QEventLoop idle;
    QTimer::singleShot(1300, &idle, &QEventLoop::quit);
    idle.exec();
}

struct Shop {
    test::SampleServiceFixture service;
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    ServiceConfig config = service.config();

    Shop() {
        service->withData([](sample::Data& data) { sample::repeatEveryList(data, kRows); });
    }
};

Shop& shop() {
    static Shop* instance = new Shop;  // lives until the process ends
    return *instance;
}

// One fetch per iteration: `start` starts it; the view model is done when it emits `doneSignal` and
// `finished` holds. `beforeEach` runs untimed before each fetch.
template <typename ViewModel, typename Signal, typename Start, typename Finished>
void timeFetches(benchmark::State& state, ViewModel& viewModel, Signal doneSignal, Start start, Finished finished,
                 const std::function<void()>& beforeEach = [] {}) {
    double arrived = -1;
    double published = -1;
    QElapsedTimer wall;
    double wallSeconds = 0;
    QObject context;
    // The replies of the service's calls are children of the manager: the first to finish is the
    // arrival.
    const auto arrive = [&] {
        if (arrived < 0) {
            arrived = mainThreadCpuSeconds();
            wall.start();
        }
    };
    struct ReplyWatch : QObject {
        std::function<void()> finished;
        bool eventFilter(QObject*, QEvent* event) override {
            // Told while the child is being made: looked at once it is whole.
            if (event->type() == QEvent::ChildAdded) {
                QPointer<QObject> child = static_cast<QChildEvent*>(event)->child();
                QTimer::singleShot(0, this, [this, child] {
                    if (auto* reply = qobject_cast<QNetworkReply*>(child.data()))
                        QObject::connect(reply, &QNetworkReply::finished, this, [this] { finished(); });
                });
            }
            return false;
        }
    } watch;
    watch.finished = arrive;
    Http::manager().installEventFilter(&watch);
    QEventLoop loop;  // sleeps while nothing happens: a busy wait would count as main-thread time
    QObject::connect(&viewModel, doneSignal, &context, [&] {
        if (arrived >= 0 && published < 0 && finished()) {
            published = mainThreadCpuSeconds();
            wallSeconds += double(wall.nsecsElapsed()) * 1e-9;
            loop.quit();
        }
    });
    for (auto _ : state) {
        beforeEach();
        idleAsBetweenPolls();
        arrived = published = -1;
        start();
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        timeout.start(60000);
        if (published < 0)
            loop.exec();
        if (published < 0) {
            state.SkipWithError("the fetch did not finish");
            break;
        }
        state.SetIterationTime(published - arrived);
    }
    settle();
    state.counters["rows"] = kRows;
    state.counters["wall_ms"] = wallSeconds * 1e3 / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void PrintOnDemand(benchmark::State& state) {
    PrintondemandAPIService service(shop().config, &shop().notices);
    PrintondemandViewModel viewModel(&service);
    timeFetches(state, viewModel, &PrintondemandViewModel::isLoadingChanged, [&] { viewModel.syncOrders(); },
                [&] { return !viewModel.isLoading(); });
}

void Items(benchmark::State& state) {
    ItemAPIService service(shop().config, &shop().notices);
    ItemViewModel viewModel(&service);
    int round = 0;
    timeFetches(
        state, viewModel, &ItemViewModel::isLoadingChanged, [&] { viewModel.syncItems(); },
        [&] { return !viewModel.isLoading(); },
        [&] {
            // A new name for the first item: the fetch publishes a new list.
            const QString name = QStringLiteral("Renamed item %1").arg(++round);
            shop().service->withData([&](sample::Data& data) {
                QJsonObject item = data.items.at(0).toObject();
                item.insert(u"name", name);
                data.items.replace(0, item);
            });
        });
}

void Users(benchmark::State& state) {
    SessionManager session(shop().config);
    MemorySettingsStore settings;
    UserListViewModel viewModel(UserAPIService(shop().config), session, settings);
    // The view model fetches once by itself when it is made: that fetch ends first.
    QEventLoop first;
    QObject::connect(&viewModel, &UserListViewModel::isLoadingChanged, &first, [&] {
        if (!viewModel.isLoading())
            first.quit();
    });
    QTimer::singleShot(60000, &first, &QEventLoop::quit);
    first.exec();
    timeFetches(state, viewModel, &UserListViewModel::isLoadingChanged, [&] { viewModel.fetchUsers(); },
                [&] { return !viewModel.isLoading(); });
}

void Orders(benchmark::State& state) {
    OrderViewModel::Services services;
    services.config = shop().config;
    OrderViewModel viewModel(services);
    timeFetches(state, viewModel, &OrderViewModel::viewStateChanged, [&] { viewModel.fetchOrders(); },
                [&] { return !viewModel.viewState().isLoading(); });
}

// Polls of a running poller: the first one (untimed) seeds it; before each timed one the first
// record of its list changes at the service, so the poll finds one change to announce.
template <typename Poller>
void timePolls(benchmark::State& state, const std::function<void(sample::Data&, int)>& change) {
    PollerServices services;
    services.config = shop().config;
    services.notices = &shop().notices;
    NotificationCenter center;
    services.center = &center;
    Poller poller(services);
    poller.setPollingInterval(std::chrono::hours(1));  // ticks come from here only
    QEventLoop seeded;
    QObject::connect(&poller, &ChangePoller::pollFinished, &seeded, &QEventLoop::quit);
    poller.start();
    seeded.exec();
    int round = 0;
    bool finished = false;
    timeFetches(
        state, poller, &ChangePoller::pollFinished, [&] { finished = false, poller.tick(); },
        [&] { return finished = true; },
        [&] { shop().service->withData([&](sample::Data& data) { change(data, ++round); }); });
    poller.stop();
}

// Sets `key` of the first record of `list` to a text new in each round.
void changeFirst(QJsonArray& list, const char16_t* key, const QString& prefix, int round) {
    QJsonObject record = list.at(0).toObject();
    record.insert(QStringView(key), QString(prefix + QString::number(round)));
    list.replace(0, record);
}

void PollPrintOnDemand(benchmark::State& state) {
    timePolls<PrintOnDemandPollingService>(state, [](sample::Data& data, int round) {
        changeFirst(data.podOrders, u"status", round % 2 ? QStringLiteral("Delivered") : QStringLiteral("Order Generated"), 0);
    });
}

void PollItems(benchmark::State& state) {
    timePolls<ItemPollingService>(state, [](sample::Data& data, int round) {
        changeFirst(data.items, u"name", QStringLiteral("Polled item "), round);
    });
}

void PollUsers(benchmark::State& state) {
    timePolls<UserPollingService>(state, [](sample::Data& data, int round) {
        QJsonObject user = data.users.at(0).toObject();
        user.insert(u"isactive", round % 2);
        data.users.replace(0, user);
    });
}

void PollOrders(benchmark::State& state) {
    timePolls<OrderPollingService>(state, [](sample::Data& data, int round) {
        changeFirst(data.orders, u"Status", round % 2 ? QStringLiteral("Completed") : QStringLiteral("Active"), 0);
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::QuietConsole console;
    shop();
    for (const auto& [name, run] :
         {std::pair{"BM_MainThread/PrintOnDemand", &PrintOnDemand}, std::pair{"BM_MainThread/Items", &Items},
          std::pair{"BM_MainThread/Users", &Users}, std::pair{"BM_MainThread/Orders", &Orders},
          std::pair{"BM_MainThread/Poll/PrintOnDemand", &PollPrintOnDemand},
          std::pair{"BM_MainThread/Poll/Items", &PollItems}, std::pair{"BM_MainThread/Poll/Users", &PollUsers},
          std::pair{"BM_MainThread/Poll/Orders", &PollOrders}})
        benchmark::RegisterBenchmark(name, run)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    return console.runBenchmarks();
}
