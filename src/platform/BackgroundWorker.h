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
// hold their pixels at once. Both follow the same allocator policy.
//
// A lane's thread runs behind the window (platform/ThreadPriority.h): nobody waits for what it does
// (freeing, giving memory back, what a poll reads). Work the user waits for (a list asked for or on
// screen, a picture shown, opened in the viewer or picked for an upload) is marked Urgency::userWaits and runs on a second thread of its lane, at the program's own
// priority: behind the window, every busy program on the desktop took ten times its share. The two
// never share a thread, since a thread lowered once cannot be raised back by an unprivileged user;
// and the second is always started from the main thread, since a thread starts at the priority of
// the one that starts it. Work of one urgency runs in submission order; the two run side by side.
//
//   post(work)                 runs `work` on the worker, in submission order
//   run(context, work, done)   runs `work` on the worker, then `done(result)` on `context`'s thread
//   disposeLater(value)        moves `value` to the worker, which destroys it there
//   destroyLater(object)       deletes a parentless QObject on the worker; called on the main
//                              thread it only files the object, and the objects filed during one
//                              turn of the event loop go over together
//   post(lane, work), run(lane, context, work, done), disposeLater(lane, value)
//                              the same on the given lane's thread
//   post(lane, urgency, work), run(urgency, context, work, done),
//   run(lane, urgency, context, work, done)
//                              the same on the lane's thread for that urgency
//
// A worker starts on first use and stops when the application object is destroyed; from then on
// (or with no application object at all) everything runs at once on the calling thread.

#include "platform/ThreadPriority.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

namespace quillmoor::background {

enum class Lane { lists, pictures };

// Who waits for a task's outcome (platform/ThreadPriority.h).
using Urgency = platform::Urgency;

void post(std::function<void()> work);
void post(Lane lane, std::function<void()> work);
void post(Lane lane, Urgency urgency, std::function<void()> work);
// As post, for work whose result only the running program reads (a decode handed back to the main
// thread): once the program is ending (platform::noteProgramEnding), the worker drops it unrun, so
// that the end does not wait behind lists that nobody will see. Without a worker it runs at once.
void postUnlessEnding(Lane lane, std::function<void()> work);
void postUnlessEnding(Lane lane, Urgency urgency, std::function<void()> work);

// True on a worker thread of the lists' lane (either urgency).
bool isWorkerThread();
// True while work posted to the lists' lane (either urgency) waits or runs.
bool isBusy();
// True while work of `urgency` posted to the lists' lane waits or runs.
bool isBusy(Urgency urgency);
// True on a thread of `lane` (either urgency).
bool isLaneThread(Lane lane);

// Where run() hands a result back: the application object's thread (the main thread), or the
// calling thread when there is no worker.
void deliver(std::function<void()> call);

// `context` lives on the main thread; `done` is skipped when it is gone by then (the result is then
// destroyed where it is).
template <typename Work, typename Done>
void run(Lane lane, Urgency urgency, QObject* context, Work work, Done done) {
    using Result = decltype(work());
    // The work and its result travel as shared state: the queued calls copy their functors.
    auto state = std::make_shared<std::pair<Work, Done>>(std::move(work), std::move(done));
    QPointer<QObject> target(context);
    postUnlessEnding(lane, urgency, [state, target] {
        auto result = std::make_shared<Result>(state->first());
        deliver([state, target, result] {
            if (target)
                state->second(std::move(*result));
        });
    });
}

template <typename Work, typename Done>
void run(Lane lane, QObject* context, Work work, Done done) {
    run(lane, Urgency::behind, context, std::move(work), std::move(done));
}

template <typename Work, typename Done>
void run(Urgency urgency, QObject* context, Work work, Done done) {
    run(Lane::lists, urgency, context, std::move(work), std::move(done));
}

template <typename Work, typename Done>
void run(QObject* context, Work work, Done done) {
    run(Lane::lists, Urgency::behind, context, std::move(work), std::move(done));
}

// Hands the memory freed by the disposals back to the system once the worker has been free of them
// for a second (the release runs on the worker, and covers what every thread has freed: the picture
// worker's too). Called by the disposals, and by work that leaves large caches behind.
void releaseFreedMemorySoon();

// Adds `release` to what runs on the worker when it gives memory back (before the heap is trimmed),
// and on the lists' thread for work the user waits for: for buffers worth keeping only while work
// comes in quick succession, kept by each thread for itself. Each function is kept once.
void releaseWhenQuiet(void (*release)());

// True, once the program is ending, after taking `holder` for the rest of the process: what it holds
// goes back to the system with the process's memory, all at once, instead of block by block on a
// worker that the end then waits for (with the lists of a whole window, seconds under load). It stays
// reachable, so a leak checker counts nothing lost. False while the program runs.
bool keptToTheEnd(std::shared_ptr<void> holder);

template <typename T>
void disposeLater(Lane lane, T&& value) {
    auto holder = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
    post(lane, [holder]() mutable {
        if (keptToTheEnd(holder))
            return;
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
