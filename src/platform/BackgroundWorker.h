#pragma once
// The one long-lived worker thread of the process. Large replies are decoded and their records built
// here, and large lists are destroyed here, away from the main thread. One thread for all of it
// keeps memory bounded: a fresh thread per reply would get its own allocator arena and parser
// buffers each time.
//
//   post(work)                 runs `work` on the worker, in submission order
//   run(context, work, done)   runs `work` on the worker, then `done(result)` on `context`'s thread
//   disposeLater(value)        moves `value` to the worker, which destroys it there
//   destroyLater(object)       deletes a parentless QObject on the worker; called on the main
//                              thread it only files the object, and the objects filed during one
//                              turn of the event loop go over together
//
// The worker starts on first use and stops when the application object is destroyed; from then on
// (or with no application object at all) everything runs at once on the calling thread.

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

namespace quillmoor::background {

void post(std::function<void()> work);

// True on the worker thread.
bool isWorkerThread();

// Where run() hands a result back: the application object's thread (the main thread), or the
// calling thread when there is no worker.
void deliver(std::function<void()> call);

// `context` lives on the main thread; `done` is skipped when it is gone by then (the result is then
// destroyed where it is).
template <typename Work, typename Done>
void run(QObject* context, Work work, Done done) {
    using Result = decltype(work());
    // The work and its result travel as shared state: the queued calls copy their functors.
    auto state = std::make_shared<std::pair<Work, Done>>(std::move(work), std::move(done));
    QPointer<QObject> target(context);
    post([state, target] {
        auto result = std::make_shared<Result>(state->first());
        deliver([state, target, result] {
            if (target)
                state->second(std::move(*result));
        });
    });
}

// Hands the memory freed by the disposals back to the system once the worker has been free of them
// for a second. Called by the disposals, and by work that leaves large caches behind.
void releaseFreedMemorySoon();

// Adds `release` to what runs on the worker when it gives memory back (before the heap is trimmed):
// for buffers worth keeping only while work comes in quick succession. Each function is kept once.
void releaseWhenQuiet(void (*release)());

template <typename T>
void disposeLater(T&& value) {
    auto holder = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
    post([holder]() mutable {
        holder.reset();
        releaseFreedMemorySoon();
    });
}

void destroyLater(QObject* object);

// A shared_ptr deleter that hands the object to destroyLater().
struct DestroyLater {
    void operator()(QObject* object) const { destroyLater(object); }
};

}  // namespace quillmoor::background
