// Opening a list of 10,000 rows in the main window, animations on, against the sample service on
// 127.0.0.1 (in-process, on a thread of its own):
//  - Orders, PrintOnDemand, Items: from the click on the tool's tile to the first paint of the
//    list's rows (the reply fetched, decoded, filtered, laid out and painted). Goal ≤ 250 ms.
//  - Users: the sidebar, from the main window shown (as after sign-in) to its rows painted.
//  - Sales: main-thread CPU time from the click on the tile to the dashboard's first frame (the
//    loading card over the page), reported as the iteration's time; goal < 200 ms. Counters: the
//    CPU time to the frame with the 10,000 orders applied, and the wall time to it.
// "Painted" means the first row has come out of the background (its entrance has begun to show).
// Besides the time (reported as the iteration's manual time), each run counts:
//  - frames: paints of the list in the first second after its rows first showed (60 at full rate);
//  - worst_frame_ms: the longest gap between two of those paints;
//  - entrance_ms: from the first paint of the rows to the last frame of their entrance;
//  - arrived_ms: to the rows in the list's model (the reply fetched and decoded, the rows filtered);
//  - loaded_ms: to the first paint with the rows loaded (they may not show yet at the start of
//    their entrance).
// Every iteration builds a fresh window, so each open is a first open with nothing cached.
// Run: build/bench/bench_listopen (configure with -DQUILLMOOR_BUILD_BENCH=ON).
#include "ListScreenBench.h"
#include "SampleItems.h"
#include "SampleOrders.h"
#include "SamplePrintOnDemand.h"
#include "SampleService.h"
#include "SampleUsers.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "api/UserAPIService.h"
#include "platform/SettingsStore.h"
#include "shell/UserListRootView.h"
#include "ui/RemoteImage.h"
#include "users/UserListView.h"
#include "dashboard/SalesDashboardView.h"
#include "viewmodels/SalesDashboardViewModel.h"
#include "viewmodels/UserDetailViewModel.h"
#include "viewmodels/UserListViewModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

using namespace quillmoor;

namespace {

constexpr int kRows = 10000;

// `base` repeated until there are `count` elements; `renumber` gives copy i its own identity.
template <typename Renumber>
QJsonArray repeated(const QJsonArray& base, int count, Renumber renumber) {
    QJsonArray out;
    for (int i = 0; i < count && !base.isEmpty(); ++i) {
        QJsonObject o = base.at(i % base.size()).toObject();
        renumber(o, i);
        out.append(o);
    }
    return out;
}

// The sample service on a thread of its own, answering each list with 10,000 rows. The replies are
// written once, here, and handed to the service as the bodies of its list paths, so that what is
// measured is the app and not the service writing a large reply.
class Service {
public:
    Service() {
        m_thread.start();
        m_service = new sample::SampleService(sample::SampleService::Options{});
        m_service->moveToThread(&m_thread);
        QMetaObject::invokeMethod(m_service, [this] { m_service->listen(0); }, Qt::BlockingQueuedConnection);
        QJsonArray orders, podOrders, items, users;
        m_service->withData([&](sample::Data& d) {
            orders = repeated(d.orders, kRows, [](QJsonObject& o, int i) {
                o.insert(QStringLiteral("ID"), 100000 + i);
                o.insert(QStringLiteral("Order_ID"), QStringLiteral("QM-%1").arg(100000 + i));
            });
            podOrders = repeated(d.podOrders, kRows, [](QJsonObject& o, int i) {
                o.insert(QStringLiteral("id"), QStringLiteral("66c%1").arg(i, 21, 10, QLatin1Char('0')));
                o.insert(QStringLiteral("orderID"), QStringLiteral("POD-%1").arg(100000 + i));
            });
            items = repeated(d.items, kRows, [](QJsonObject& o, int i) {
                o.insert(QStringLiteral("id"), 100000 + i);
                o.insert(QStringLiteral("name"), QString(o.value(QStringLiteral("name")).toString() + QStringLiteral(" %1").arg(i)));
            });
            users = repeated(d.users, kRows, [](QJsonObject& o, int i) {
                o.insert(QStringLiteral("ID"), 100000 + i);
                o.insert(QStringLiteral("Name"), QString(o.value(QStringLiteral("Name")).toString() + QStringLiteral(" %1").arg(i)));
                o.insert(QStringLiteral("email"), QStringLiteral("member%1@mail.example").arg(i));
            });
            d.orders = d.podOrders = d.items = d.users = QJsonArray();
        });
        answer(QStringLiteral("/api/orders"), sample::makeOrderListReply(orders));
        answer(QStringLiteral("/api/printondemand"), sample::makePrintOnDemandListReply(podOrders));
        answer(QStringLiteral("/api/Items"), sample::makeItemListReply(items));
        answer(QStringLiteral("/api/user"), sample::makeUserListReply(users));
    }
    ~Service() {
        QMetaObject::invokeMethod(m_service, [this] { delete m_service; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    ServiceConfig config() const { return ServiceConfig{QUrl(m_service->siteRoot()), m_service->options().proxyKey}; }

private:
    template <typename Json>
    void answer(const QString& path, const Json& reply) {
        sample::Fault fault;
        fault.body = QJsonDocument(reply).toJson(QJsonDocument::Compact);
        m_service->setFault(path, fault);
    }

    QThread m_thread;
    sample::SampleService* m_service = nullptr;
};

Service* g_service = nullptr;

// Watches the paints of one list's viewport: when its rows first showed, and the frames after. A row
// counts as shown once its card stands out from the background beside it (the card's fill against
// the list's side inset, read from the window's backing store right after the paint): a row still
// transparent at the start of its entrance is not shown yet.
class PaintWatch final : public QObject {
public:
    PaintWatch(QListView* list, int probeRow, QElapsedTimer& clock) : m_list(list), m_probeRow(probeRow), m_clock(clock) {
        list->viewport()->installEventFilter(this);
        connect(list->model(), &QAbstractItemModel::modelReset, this, [this] {
            if (m_arrived < 0 && m_list && m_list->model()->rowCount() >= kRows / 2)
                m_arrived = m_clock.elapsed();
        });
    }

    // Milliseconds on the clock when the list first showed its rows, or -1.
    qint64 firstRows() const { return m_firstRows; }
    // Milliseconds on the clock when the rows reached the list's model (fetched and decoded).
    qint64 arrived() const { return m_arrived; }
    // Milliseconds on the clock when the list first painted with its rows loaded (maybe not yet shown).
    qint64 loaded() const { return m_loaded; }
    qint64 lastFrame() const { return m_frames.isEmpty() ? -1 : m_frames.last(); }
    int framesWithin(qint64 ms) const {
        return int(std::count_if(m_frames.cbegin(), m_frames.cend(), [&](qint64 t) { return t - m_firstRows <= ms; }));
    }
    qint64 worstGapWithin(qint64 ms) const {
        qint64 worst = 0;
        for (qsizetype i = 1; i < m_frames.size() && m_frames[i] - m_firstRows <= ms; ++i)
            worst = std::max(worst, m_frames[i] - m_frames[i - 1]);
        return worst;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_inside || !m_list)
            return false;
        // Paint now (through this same event) so the time taken includes the painting.
        m_inside = true;
        QCoreApplication::sendEvent(watched, event);
        m_inside = false;
        const bool loaded = m_list->model() && m_list->model()->rowCount() >= kRows / 2;
        if (loaded && m_loaded < 0)
            m_loaded = m_clock.elapsed();
        if (m_firstRows >= 0)
            m_frames.append(m_clock.elapsed());
        else if (loaded && rowShown()) {
            m_firstRows = m_clock.elapsed();
            m_frames.append(m_firstRows);
        }
        return true;
    }

private:
    bool rowShown() const {
        QWidget* port = m_list->viewport();
        auto* image = dynamic_cast<QImage*>(port->window()->backingStore()->paintDevice());
        const QRect item = m_list->visualRect(m_list->model()->index(m_probeRow, 0));
        if (!image || item.isEmpty())
            return false;
        const qreal ratio = image->devicePixelRatio();
        auto pixel = [&](int x) {
            const QPoint at = port->mapTo(port->window(), QPoint(x, item.center().y())) * ratio;
            return image->rect().contains(at) ? image->pixelColor(at) : QColor();
        };
        const QColor card = pixel(item.left() + 24);
        const QColor beside = pixel(item.left() + 4);
        const int difference = std::abs(card.red() - beside.red()) + std::abs(card.green() - beside.green()) +
                               std::abs(card.blue() - beside.blue());
        return difference >= 12;
    }

    QPointer<QListView> m_list;
    int m_probeRow;
    QElapsedTimer& m_clock;
    bool m_inside = false;
    qint64 m_firstRows = -1;
    qint64 m_loaded = -1;
    qint64 m_arrived = -1;
    QList<qint64> m_frames;
};

struct Window {
    ServiceConfig config = g_service->config();
    SessionManager session{config};
    MemorySettingsStore settings;
    ui::RemoteImageLoader images;
    std::unique_ptr<UserListRootView> root;

    Window() {
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
    }
    void build() {
        auto* users = new UserListViewModel(UserAPIService(config), session, settings);
        root = std::make_unique<UserListRootView>(
            session, users,
            [this](const User& user, QObject* parent) { return new UserDetailViewModel(user, config, nullptr, parent); },
            &images);
        root->resize(1280, 900);
        root->show();
    }
    QListView* sidebarList() const { return root->sidebar()->findChild<QListView*>(); }
    bool wait(const std::function<bool()>& done, int ms = 20000) { return QTest::qWaitFor(done, ms); }
    void settle() { QTest::qWait(1500); }
};

// Waits for the rows to show, then for the entrance and the first second of frames; reports them.
bool measure(benchmark::State& state, Window& w, const PaintWatch& watch) {
    if (!w.wait([&] { return watch.firstRows() >= 0; })) {
        state.SkipWithError("the list never painted its rows");
        return false;
    }
    QTest::qWait(2500);
    state.SetIterationTime(double(watch.firstRows()) / 1000.0);
    state.counters["frames"] = watch.framesWithin(1000);
    state.counters["worst_frame_ms"] = double(watch.worstGapWithin(1000));
    state.counters["entrance_ms"] = double(watch.lastFrame() - watch.firstRows());
    state.counters["loaded_ms"] = double(watch.loaded());
    state.counters["arrived_ms"] = double(watch.arrived());
    return true;
}

// Builds and shows the window, waits for its users and a quiet moment, and finds the tool's tile;
// nullptr (the run skipped with the reason) when one of them fails.
QAbstractButton* shownWindowsTile(benchmark::State& state, Window& w, const QString& label) {
    w.build();
    if (!QTest::qWaitForWindowExposed(w.root.get()) ||
        !w.wait([&] { return w.sidebarList() && w.sidebarList()->model()->rowCount() >= kRows / 2; })) {
        state.SkipWithError("the users did not load");
        return nullptr;
    }
    w.settle();
    for (auto* button : w.root->sidebar()->findChildren<QAbstractButton*>())
        if (button->text() == label && button->metaObject()->className() == QByteArray("quillmoor::users::ToolGridChip"))
            return button;
    state.SkipWithError("no such tile");
    return nullptr;
}

// Tile click to the list's rows painted.
void openTool(benchmark::State& state, const QString& label) {
    for (auto _ : state) {
        Window w;
        QAbstractButton* tile = shownWindowsTile(state, w, label);
        if (!tile)
            return;
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(tile, Qt::LeftButton);
        auto* list = w.root->detailScreen()->findChild<QListView*>();
        if (!list) {
            state.SkipWithError("the tool has no list");
            return;
        }
        PaintWatch watch(list, 0, clock);
        if (!measure(state, w, watch))
            return;
    }
}

void Orders(benchmark::State& state) { openTool(state, QStringLiteral("Orders")); }
void PrintOnDemand(benchmark::State& state) { openTool(state, QStringLiteral("Print on Demand")); }
void Items(benchmark::State& state) { openTool(state, QStringLiteral("Items")); }

// The main window shown to the sidebar's rows painted.
void Users(benchmark::State& state) {
    for (auto _ : state) {
        Window w;
        QElapsedTimer clock;
        clock.start();
        w.build();
        // Row 0 is the top anchor and row 1 the first section's header: the first user is row 2.
        PaintWatch watch(w.sidebarList(), 2, clock);
        if (!measure(state, w, watch))
            return;
    }
}

qint64 threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void Sales(benchmark::State& state) {
    for (auto _ : state) {
        Window w;
        QAbstractButton* tile = shownWindowsTile(state, w, QStringLiteral("Sales"));
        if (!tile)
            return;
        QElapsedTimer clock;
        clock.start();
        // Main-thread work only (the service answers on a thread of its own), so a busy machine counts less.
        const qint64 start = threadCpuMs();
        QTest::mouseClick(tile, Qt::LeftButton);
        QWidget* page = w.root->detailScreen();
        page->grab();  // the first frame, loading card included
        const qint64 firstFrame = threadCpuMs() - start;
        auto* dashboard = qobject_cast<dashboard::SalesDashboardView*>(page);
        if (!dashboard || !w.wait([&] { return !dashboard->viewModel().isLoading(); }, 60000)) {
            state.SkipWithError("the dashboard did not load");
            return;
        }
        page->grab();
        state.SetIterationTime(double(firstFrame) / 1000.0);
        state.counters["loaded_cpu_ms"] = double(threadCpuMs() - start);
        state.counters["loaded_wall_ms"] = double(clock.elapsed());
    }
}

BENCHMARK(Orders)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(PrintOnDemand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(Items)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(Users)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(Sales)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    bench::ScreenBenchApp app(argc, argv, bench::Motion::animated);
    Service service;
    g_service = &service;
    // The tool screens reach the service through the shared configuration.
    ServiceConfig::setShared(service.config());
    return app.run();
}
