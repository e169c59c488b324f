#pragma once
// The long-lived worker threads of the process, one for each lane of work:
//
//  - the worker (Lane::lists): large replies are joined and decoded and their records built here,
//    and large lists are destroyed here, away from the main thread;
//  - the picture worker (Lane::pictures): the bytes of downloaded pictures are joined and decoded
//    here, and picked, dropped or pasted pictures read and decoded. A list never waits behind a
//    picture: with one thread for both, a 54 MB order list that took half a second alone took 46 s
//    behind twenty large PNGs being decoded.
//
// One thread a lane, never one a task, keeps memory bounded: a fresh thread per reply would get its
// own allocator arena and parser buffers each time, and pictures decoded side by side would each
// hold their pixels at once. Both run behind the window and follow the same allocator policy.
//
//   post(work)                 runs `work` on the worker, in submission order
//   run(context, work, done)   runs `work` on the worker, then `done(result)` on `context`'s thread
//   disposeLater(value)        moves `value` to the worker, which destroys it there
//   destroyLater(object)       deletes a parentless QObject on the worker; called on the main
//                              thread it only files the object, and the objects filed during one
//                              turn of the event loop go over together
//   post(lane, work), run(lane, context, work, done), disposeLater(lane, value)
//                              the same on the given lane's thread
//
// A worker starts on first use and stops when the application object is destroyed; from then on
// (or with no application object at all) everything runs at once on the calling thread.

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

namespace quillmoor::background {

enum class Lane { lists, pictures };

void post(std::function<void()> work);
void post(Lane lane, std::function<void()> work);

// True on the worker thread (the lists' lane).
bool isWorkerThread();
// True while work posted to the worker (the lists' lane) waits or runs.
bool isBusy();
// True on the thread of `lane`.
bool isLaneThread(Lane lane);

// Where run() hands a result back: the application object's thread (the main thread), or the
// calling thread when there is no worker.
void deliver(std::function<void()> call);

// `context` lives on the main thread; `done` is skipped when it is gone by then (the result is then
// destroyed where it is).
template <typename Work, typename Done>
void run(Lane lane, QObject* context, Work work, Done done) {
    using Result = decltype(work());
    // The work and its result travel as shared state: the queued calls copy their functors.
    auto state = std::make_shared<std::pair<Work, Done>>(std::move(work), std::move(done));
    QPointer<QObject> target(context);
    post(lane, [state, target] {
        auto result = std::make_shared<Result>(state->first());
        deliver([state, target, result] {
            if (target)
                state->second(std::move(*result));
        });
    });
}

template <typename Work, typename Done>
void run(QObject* context, Work work, Done done) {
    run(Lane::lists, context, std::move(work), std::move(done));
}

// Hands the memory freed by the disposals back to the system once the worker has been free of them
// for a second (the release runs on the worker, and covers what every thread has freed: the picture
// worker's too). Called by the disposals, and by work that leaves large caches behind.
void releaseFreedMemorySoon();

// Adds `release` to what runs on the worker when it gives memory back (before the heap is trimmed):
// for buffers worth keeping only while work comes in quick succession. Each function is kept once.
void releaseWhenQuiet(void (*release)());

template <typename T>
void disposeLater(Lane lane, T&& value) {
    auto holder = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
    post(lane, [holder]() mutable {
        holder.reset();
        releaseFreedMemorySoon();
    });
}

template <typename T>
void disposeLater(T&& value) {
    disposeLater(Lane::lists, std::forward<T>(value));
}

void destroyLater(QObject* object);

// A shared_ptr deleter that hands the object to destroyLater().
struct DestroyLater {
    void operator()(QObject* object) const { destroyLater(object); }
};

}  // namespace quillmoor::background
