#include "platform/BackgroundWorker.h"

#include "platform/TerminationSignals.h"
#include "platform/ThreadPriority.h"

#include <QCoreApplication>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <vector>

#include <malloc.h>

namespace quillmoor::background {

namespace {

bool onMainThread();

// The longest the workers' stop waits, counted from the program's end's start: the work they run
// then, and the task they are in the middle of, whatever it does. A thread that has not ended by then
// is left to the process's end (the log takes the rest of the end's 10 s: Log.h).
constexpr std::chrono::seconds kLongestStop{5};

// The thread of a lane for one urgency, with its event loop and the object that receives the work
// there, and its queue of work. Created once and never destroyed: stop() ends the thread when the
// application object goes.
struct Worker {
    const char* name;
    Urgency urgency;
    void (*stopRoutine)();  // stops this worker; run as the application object goes
    QMutex mutex;
    QWaitCondition idle;  // a task has ended on the thread
    QThread* thread = nullptr;
    QObject* inbox = nullptr;
    bool started = false;  // thread->start() was called
    bool stopped = false;
    bool running = false;     // the thread runs a task
    bool nextPosted = false;  // a call of runNext() is on its way to the thread
    bool leftBehind = false;  // stop() gave up waiting for the task it runs
    std::deque<std::function<void()>> tasks;
    std::atomic<int> pending{0};  // work posted and not yet done

    Worker(const char* threadName, Urgency priority, void (*stopShared)())
        : name(threadName), urgency(priority), stopRoutine(stopShared) {}

    // The inbox while the worker runs, else null (the caller then runs the work itself).
    QObject* ensureRunning() {
        QMutexLocker lock(&mutex);
        if (thread)
            return inbox;
        if (stopped || !QCoreApplication::instance())
            return nullptr;
        thread = new QThread;
        thread->setObjectName(QString::fromLatin1(name));
        inbox = new QObject;
        inbox->moveToThread(thread);
        if (urgency == Urgency::behind) {
            // First of all, the worker yields to the threads that draw the window: during every poll
            // the frames came late, their painting helpers waiting behind a decode. With the window
            // idle it still has a whole core.
            QMetaObject::invokeMethod(inbox, &platform::runBehindTheWindow, Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(
                inbox, [] { (void)platform::runAtTheProgramsPriority(); }, Qt::QueuedConnection);
        }
        // A thread starts at the priority of the one that starts it, and one behind the window could
        // never raise it back: the thread for work the user waits for is started from the main
        // thread. Work posted meanwhile waits in the queue.
        if (urgency == Urgency::behind || onMainThread()) {
            started = true;
            thread->start();
        } else {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this, expected = thread] {
                    QMutexLocker again(&mutex);
                    if (thread == expected && !started) {
                        started = true;
                        thread->start();
                    }
                },
                Qt::QueuedConnection);
        }
        qAddPostRoutine(stopRoutine);
        return inbox;
    }

    // The inbox while the worker runs, else null; never starts it.
    QObject* inboxIfRunning() {
        QMutexLocker lock(&mutex);
        return inbox;
    }

    bool isCurrentThread() {
        QMutexLocker lock(&mutex);
        return thread && QThread::currentThread() == thread;
    }

    // Queues `work`, counted as waiting until it has run; false (and `work` left to the caller) once
    // the worker has stopped.
    bool enqueue(std::function<void()>& work) {
        QMutexLocker lock(&mutex);
        if (!inbox)
            return false;
        pending.fetch_add(1);
        tasks.push_back(std::move(work));
        postNext();
        return true;
    }

    // Asks the thread for a call of runNext() unless one is on its way (under the lock).
    void postNext() {
        if (nextPosted || !inbox)
            return;
        nextPosted = true;
        QMetaObject::invokeMethod(inbox, [this] { runNext(); }, Qt::QueuedConnection);
    }

    // On the thread: runs the first task queued, and asks for the next in a turn of its event loop
    // of its own (timers and deliveries run in between, as they did between tasks). Once the worker
    // stops, what is queued is stop()'s.
    void runNext() {
        std::function<void()> work;
        {
            QMutexLocker lock(&mutex);
            nextPosted = false;
            if (stopped || tasks.empty())
                return;
            work = std::move(tasks.front());
            tasks.pop_front();
            running = true;
            if (!tasks.empty())
                postNext();
        }
        {
            const auto done = qScopeGuard([&work] { work = nullptr; });  // what it holds goes here
            work();
        }
        QMutexLocker lock(&mutex);
        running = false;
        pending.fetch_sub(1);
        idle.wakeAll();
        staysIfLeftBehind(lock);
    }

    // A task that stop() gave up on may come back after the program has moved on to its end: its
    // thread then never returns into its event loop or to the next task, whose state may be gone by
    // then, and waits for the process's end.
    void staysIfLeftBehind(QMutexLocker<QMutex>&) {
        while (leftBehind)
            idle.wait(&mutex);
    }

    // Runs `rest` in order on a thread of its own started here, at the calling thread's priority;
    // false when it has not ended by `deadline` (it is then left to the process's end, with what it
    // holds).
    bool finish(std::deque<std::function<void()>> rest, QDeadlineTimer deadline) {
        QThread* finishing = QThread::create([this, rest = std::move(rest)]() mutable {
            while (!rest.empty()) {
                {
                    const std::function<void()> work = std::move(rest.front());
                    rest.pop_front();
                    work();
                }
                QMutexLocker lock(&mutex);
                pending.fetch_sub(1);
                staysIfLeftBehind(lock);
            }
        });
        finishing->setObjectName(QString::fromLatin1(name) + QStringLiteral(" (end)"));
        finishing->start();
        if (finishing->wait(deadline)) {
            delete finishing;
            return true;
        }
        QMutexLocker lock(&mutex);
        leftBehind = true;  // `finishing` is never freed: it may still be running
        return false;
    }

    // Ends the thread, and runs the work still queued, in order, on a thread started by the calling
    // thread (the main thread, as the application object goes), at the program's own priority: the
    // end waits for it, and on a busy machine a thread behind the window waits for a core as long as
    // every core is busy. The task the thread is in the middle of is waited for first. All of it
    // kLongestStop from the end's start at most, whatever a task does: a task that has not ended by
    // then is left to the process's end, with its thread and what is queued behind it (never freed:
    // that thread may still come back to them). Later work runs on its caller.
    void stop() {
        QThread* ending = nullptr;
        QObject* box = nullptr;
        bool wasStarted = false;
        {
            QMutexLocker lock(&mutex);
            stopped = true;
            ending = std::exchange(thread, nullptr);
            box = std::exchange(inbox, nullptr);
            wasStarted = std::exchange(started, true);
        }
        if (!ending)
            return;
        // The program ends (if its end was not noted before): what waits to be decoded for it goes
        // unrun from here.
        platform::noteProgramEnding();
        const auto since = platform::programEndingSince().value_or(std::chrono::steady_clock::now());
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(since + kLongestStop -
                                                                                std::chrono::steady_clock::now());
        const QDeadlineTimer deadline(std::max<qint64>(left.count(), 0));
        // Behind the task it runs, if any: the thread ends its event loop.
        QMetaObject::invokeMethod(box, [box] {
            delete box;
            QThread::currentThread()->quit();
        }, Qt::QueuedConnection);
        if (!wasStarted)
            ending->start();  // its start from the main thread had not come yet
        std::deque<std::function<void()>> rest;
        {
            QMutexLocker lock(&mutex);
            while (running && idle.wait(&mutex, deadline)) {
            }
            if (running) {
                leftBehind = true;
                return;  // the thread, its queue and `ending` stay as they are, never freed
            }
            rest.swap(tasks);
        }
        if (!rest.empty() && !finish(std::move(rest), deadline))
            return;
        if (ending->wait(deadline))
            delete ending;
        // else a thread that did not get a core for its last step in time: left to the process's end
    }
};

// The allocator's policy, set before main() so that every thread's blocks follow it. Freed small
// blocks stay with the allocator while work comes in quick succession, so that the next reply's
// reuse pages that are mapped already instead of faulting in fresh ones (a few microseconds a page
// here; the parser keeps its own large buffers warm the same way); after a quiet second the worker
// hands what is free back at once (releaseFreedMemorySoon).
//  - A few arenas, not one: with a single arena for every thread, the main thread waited on the
//    arena's lock while the worker built or freed a list, and each of its allocations sorted the
//    hundreds of thousands of blocks the worker had just freed (a quarter of the idle main thread,
//    and most of a poll's main-thread time, was spent in _int_malloc). Bounded, so that the threads
//    started late share arenas instead of each keeping free pages of its own.
//  - Blocks from 1 MB on (a reply's body, the parser's buffers, the arrays of a list's tables and
//    records) get a mapping of their own and go back to the system as soon as they are freed. In
//    the heap, the blocks of a list being replaced stayed resident, freed, next to the new list's
//    until the quiet release: with 32 MB here the highest resident memory of twenty rounds of
//    10,000 orders was 205 MB, with 1 MB 160 MB. Large blocks are freed on the worker, so the unmapping
//    costs the main thread nothing.
//  - A heap gives back what lies free at its top once that passes 8 MB: malloc_trim gives back the
//    free pages between live blocks in every arena, but the top of a thread's arena only this way
//    (the worker's and the network thread's kept tens of megabytes resident between polls).
const bool g_allocatorPolicy = [] {
    mallopt(M_ARENA_MAX, 8);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    return true;
}();

template <Lane lane, Urgency urgency>
void stopWorker();

// Never destroyed: work may still be posted during exit.
Worker& worker(Lane lane, Urgency urgency) {
    static Worker* lists =
        new Worker("Quillmoor background worker", Urgency::behind, &stopWorker<Lane::lists, Urgency::behind>);
    static Worker* waitedLists = new Worker("Quillmoor waited-for list worker", Urgency::userWaits,
                                            &stopWorker<Lane::lists, Urgency::userWaits>);
    static Worker* pictures =
        new Worker("Quillmoor picture worker", Urgency::behind, &stopWorker<Lane::pictures, Urgency::behind>);
    static Worker* waitedPictures = new Worker("Quillmoor waited-for picture worker", Urgency::userWaits,
                                               &stopWorker<Lane::pictures, Urgency::userWaits>);
    if (lane == Lane::pictures)
        return *(urgency == Urgency::userWaits ? waitedPictures : pictures);
    return *(urgency == Urgency::userWaits ? waitedLists : lists);
}

// The worker: the lists' lane behind the window.
Worker& worker() { return worker(Lane::lists, Urgency::behind); }

// QObjects filed on the main thread during the current turn of its event loop.
std::vector<QObject*> g_filed;

void sendFiled();

template <Lane lane, Urgency urgency>
void stopWorker() {
    if (lane == Lane::lists && urgency == Urgency::behind)
        sendFiled();  // still on the worker, ahead of its end
    worker(lane, urgency).stop();
}

void sendFiled() {
    std::vector<QObject*> objects;
    objects.swap(g_filed);
    if (objects.empty())
        return;
    auto batch = std::make_shared<std::vector<QObject*>>(std::move(objects));
    post([batch] {
        if (keptToTheEnd(batch))
            return;
        for (QObject* object : *batch)
            delete object;
        batch->clear();
        releaseFreedMemorySoon();
    });
}

bool onMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

void post(Lane lane, Urgency urgency, std::function<void()> work) {
    Worker& w = worker(lane, urgency);
    if (!w.ensureRunning() || !w.enqueue(work))
        work();
}

void post(Lane lane, std::function<void()> work) { post(lane, Urgency::behind, std::move(work)); }

void post(std::function<void()> work) { post(Lane::lists, Urgency::behind, std::move(work)); }

void postUnlessEnding(Lane lane, Urgency urgency, std::function<void()> work) {
    Worker& w = worker(lane, urgency);
    if (!w.ensureRunning()) {
        work();  // no worker: the caller's own work, at once
        return;
    }
    post(lane, urgency, [work = std::move(work)] {
        if (platform::programEndingSince())
            return;
        try {
            work();
        } catch (const platform::ProgramEnding&) {
            // stopped halfway as the program ends: nobody waits for its outcome
        }
    });
}

void postUnlessEnding(Lane lane, std::function<void()> work) {
    postUnlessEnding(lane, Urgency::behind, std::move(work));
}

bool keptToTheEnd(std::shared_ptr<void> holder) {
    if (!platform::programEndingSince())
        return false;
    static QMutex mutex;
    static auto* kept = new std::vector<std::shared_ptr<void>>;  // never freed: the process ends
    QMutexLocker lock(&mutex);
    kept->push_back(std::move(holder));
    return true;
}

bool isLaneThread(Lane lane) {
    return worker(lane, Urgency::behind).isCurrentThread() ||
           worker(lane, Urgency::userWaits).isCurrentThread();
}

bool isWorkerThread() { return isLaneThread(Lane::lists); }

bool isBusy(Urgency urgency) { return worker(Lane::lists, urgency).pending.load() > 0; }

bool isBusy() { return isBusy(Urgency::behind) || isBusy(Urgency::userWaits); }

bool canHandOver(Urgency urgency) {
    return onMainThread() && worker(Lane::lists, urgency).ensureRunning() != nullptr;
}

bool canHandOver() { return canHandOver(Urgency::behind); }

void deliver(std::function<void()> call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && !isWorkerThread() && QThread::currentThread() == app->thread())
        call();
    else if (app)
        QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
    else
        call();
}

namespace {

// The worker's quiet-time releases, registered by releaseWhenQuiet(); touched on the worker only.
std::vector<void (*)()>& quietReleases() {
    static std::vector<void (*)()> releases;
    return releases;
}

void releaseNow() {
    // Nothing to give back to a program that ends: walking the heap then only holds up its end.
    if (platform::programEndingSince())
        return;
    for (void (*release)() : quietReleases())
        release();
    // What the thread for work the user waits for keeps (its own parser buffers), it lets go of
    // itself, after what it is doing; a thread that never ran is not started for it.
    Worker& waited = worker(Lane::lists, Urgency::userWaits);
    if (waited.inboxIfRunning()) {
        std::function<void()> release = [releases = quietReleases()] {
            if (platform::programEndingSince())
                return;
            for (void (*release)() : releases)
                release();
        };
        (void)waited.enqueue(release);  // (not run at all once it has stopped)
    }
    malloc_trim(0);
}

}  // namespace

void releaseFreedMemorySoon() {
    // On the worker, after a second without disposals: releasing walks the whole heap, and a
    // list being built should not wait behind it.
    post([] {
        if (!worker().isCurrentThread()) {
            releaseNow();
            return;
        }
        static QTimer* idle = [] {
            auto* timer = new QTimer;
            timer->setSingleShot(true);
            timer->setInterval(1000);
            // Freed lists leave their pages with the allocator, between live blocks: give them
            // back, or every replaced list would leave the process larger.
            QObject::connect(timer, &QTimer::timeout, &releaseNow);
            return timer;
        }();
        idle->start();
    });
}

void releaseWhenQuiet(void (*release)()) {
    post([release] {
        auto& releases = quietReleases();
        if (std::find(releases.begin(), releases.end(), release) == releases.end())
            releases.push_back(release);
    });
}

void destroyLater(QObject* object) {
    if (!object)
        return;
    if (!onMainThread() || !worker().ensureRunning()) {
        delete object;
        return;
    }
    // The first object of a turn schedules the hand-over; the rest join it.
    if (g_filed.empty())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { sendFiled(); }, Qt::QueuedConnection);
    g_filed.push_back(object);
}

}  // namespace quillmoor::background
