#pragma once
// Awaiting work on the background worker from a coroutine on the main thread:
//
//     auto decoding = background::onWorker([body] { return decodeList(body); });
//     const QList<Record> records = co_await decoding;  // a named awaiter (see DESIGN.md)
//
// `work` runs on the worker, in submission order with everything else posted there, and is
// destroyed there with what it captured (a large body is freed off the main thread). The coroutine
// resumes on the main thread with the result, or with the work's exception thrown again (never, once
// the program is ending: its event loop has been left for good, and the work is dropped). Called
// off the main thread, or when there is no worker (no application object, or it is shutting down),
// the work runs at once on the calling thread.
//
//     auto decoding = background::onWorker(background::Urgency::userWaits, [body] { ... });
//
// runs `work` on the lists' thread for work the user waits for (BackgroundWorker.h), in submission
// order with what else is posted there.

#include "platform/BackgroundWorker.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace quillmoor::background {

// True on the main thread while work posted now runs on the worker (of the lists' lane for
// `urgency`) and its result comes back to the main thread (starts the worker when it is not running
// yet).
bool canHandOver();
bool canHandOver(Urgency urgency);

template <typename Work>
class WorkerAwaiter {
public:
    using Result = std::invoke_result_t<Work&>;

    WorkerAwaiter(Urgency urgency, Work work)
        : m_urgency(urgency),
          m_work(std::make_shared<std::optional<Work>>(std::move(work))),
          m_outcome(std::make_shared<Outcome>()) {}

    bool await_ready() {
        if (canHandOver(m_urgency))
            return false;
        m_outcome->run(**m_work);
        m_work->reset();
        return true;
    }

    void await_suspend(std::coroutine_handle<> waiting) {
        m_outcome->waiting = waiting;
        // The work is destroyed on the worker once it has run, whoever else holds this awaiter (the
        // coroutine machinery may await a copy of it). Dropped unrun when the program is ending: the
        // main thread, which would resume the coroutine, has left its event loop for good.
        postUnlessEnding(Lane::lists, m_urgency, [work = m_work, outcome = m_outcome] {
            outcome->run(**work);
            work->reset();
            deliver([outcome] { outcome->waiting.resume(); });
        });
    }

    Result await_resume() {
        if (m_outcome->error)
            std::rethrow_exception(m_outcome->error);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*m_outcome->value);
    }

private:
    using Value = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;
    struct Outcome {
        std::optional<Value> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiting;

        void run(Work& work) {
            try {
                if constexpr (std::is_void_v<Result>) {
                    work();
                    value.emplace();
                } else {
                    value.emplace(work());
                }
            } catch (...) {
                error = std::current_exception();
            }
        }
    };

    Urgency m_urgency;
    std::shared_ptr<std::optional<Work>> m_work;
    std::shared_ptr<Outcome> m_outcome;
};

template <typename Work>
WorkerAwaiter<Work> onWorker(Work work) {
    return WorkerAwaiter<Work>(Urgency::behind, std::move(work));
}

template <typename Work>
WorkerAwaiter<Work> onWorker(Urgency urgency, Work work) {
    return WorkerAwaiter<Work>(urgency, std::move(work));
}

}  // namespace quillmoor::background
