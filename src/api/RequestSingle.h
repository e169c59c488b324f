#pragma once
// A small cold single reply and a dispose bag: what the order-list fetch hands to its callers.
//
// Single<T, E>
//  - cold: nothing starts until subscribe() is called, and every subscription starts its own work;
//  - exactly one outcome per subscription: onSuccess(T) or onFailure(E), never both, never twice;
//  - subscribe() returns a Disposable; disposing of it cancels the work, and no outcome reaches the
//    subscriber afterwards (also not one that was already on its way).
// The producers in this project (requestSingle) deliver on the main thread, so callers touch their
// state directly in the callbacks. Subscribe and dispose on the main thread.
//
// DisposeBag owns Disposables and disposes of them all when it is destroyed (or on dispose()), the
// way a view model cancels its requests when it goes.
//
//     DisposeBag bag;
//     requestSingle(u"/orders"_s).subscribe(
//         [this](OrderListResponse r) { … },
//         [this](OrderAPIError e) { … }).disposed(bag);

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace quillmoor {

class DisposeBag;

// A handle on one subscription. Copies share the same subscription; dispose() is idempotent.
class Disposable {
public:
    Disposable() = default;
    // `isDone`, when given, tells whether the work ended by itself (the outcome was delivered).
    explicit Disposable(std::function<void()> onDispose, std::function<bool()> isDone = {});

    void dispose();
    // Disposed of, or its work is over.
    bool isDisposed() const;
    // Hands the handle to `bag`, which disposes of it when the bag goes.
    void disposed(DisposeBag& bag) const;

private:
    struct State {
        std::function<void()> onDispose;
        std::function<bool()> isDone;
        bool disposed = false;
    };
    std::shared_ptr<State> m_state;
};

class DisposeBag {
public:
    DisposeBag() = default;
    ~DisposeBag();
    DisposeBag(const DisposeBag&) = delete;
    DisposeBag& operator=(const DisposeBag&) = delete;

    void insert(Disposable disposable);
    // Disposes of everything held so far; the bag stays usable.
    void dispose();
    std::size_t size() const { return m_items.size(); }

private:
    std::vector<Disposable> m_items;
};

template <typename T, typename E>
class Single {
public:
    using SuccessFn = std::function<void(T)>;
    using FailureFn = std::function<void(E)>;
    // Starts one subscription: must call at most one of the two functions, at most once, and return
    // a Disposable that cancels the work. Single wraps both guarantees once more, so a sloppy
    // producer can neither deliver twice nor deliver after disposal.
    using SubscribeFn = std::function<Disposable(SuccessFn, FailureFn)>;

    explicit Single(SubscribeFn subscribe) : m_subscribe(std::move(subscribe)) {}

    static Single success(T value) {
        return Single([value = std::move(value)](SuccessFn onSuccess, FailureFn) {
            onSuccess(value);
            return Disposable();
        });
    }
    static Single failure(E error) {
        return Single([error = std::move(error)](SuccessFn, FailureFn onFailure) {
            onFailure(error);
            return Disposable();
        });
    }

    [[nodiscard]] Disposable subscribe(SuccessFn onSuccess, FailureFn onFailure = {}) const {
        struct Gate {
            bool closed = false;  // an outcome was delivered, or the subscription was disposed
            Disposable inner;
        };
        auto gate = std::make_shared<Gate>();
        auto success = [gate, onSuccess = std::move(onSuccess)](T value) {
            if (gate->closed)
                return;
            gate->closed = true;
            if (onSuccess)
                onSuccess(std::move(value));
        };
        auto failure = [gate, onFailure = std::move(onFailure)](E error) {
            if (gate->closed)
                return;
            gate->closed = true;
            if (onFailure)
                onFailure(std::move(error));
        };
        gate->inner = m_subscribe(std::move(success), std::move(failure));
        return Disposable(
            [gate] {
                gate->closed = true;
                gate->inner.dispose();
            },
            [gate] { return gate->closed; });
    }

private:
    SubscribeFn m_subscribe;
};

namespace detail {
// Awaits one subscription. The outcome lands in shared state, so copies of the awaiter (the
// coroutine machinery may make them) all see it.
template <typename T, typename E>
struct SingleAwaiter {
    struct State {
        std::variant<std::monostate, T, E> outcome;
        std::coroutine_handle<> waiting;
        bool suspended = false;

        void finish(std::variant<std::monostate, T, E> value) {
            outcome = std::move(value);
            if (suspended) {
                suspended = false;
                waiting.resume();
            }
        }
    };

    explicit SingleAwaiter(Single<T, E> s) : single(std::move(s)), state(std::make_shared<State>()) {}

    Single<T, E> single;
    std::shared_ptr<State> state;

    bool await_ready() {
        // Subscribing here also catches producers that deliver at once (e.g. an invalid URL). The
        // Disposable is not kept: dropping a handle does not cancel.
        auto st = state;
        (void)single.subscribe([st](T value) { st->finish(std::move(value)); },
                               [st](E error) { st->finish(std::move(error)); });
        return st->outcome.index() != 0;
    }
    void await_suspend(std::coroutine_handle<> handle) {
        state->waiting = handle;
        state->suspended = true;
    }
    void await_resume() const noexcept {}
    // The outcome after the wait: the value, or the failure thrown.
    T take() {
        if (auto* error = std::get_if<E>(&state->outcome))
            throw E(std::move(*error));
        return std::move(std::get<T>(state->outcome));
    }
};
}  // namespace detail

// Awaits one subscription from a coroutine: returns the value or throws the failure E. Destroying
// the coroutine frame is not a way to cancel it; use the Single directly where cancellation matters.
template <typename T, typename E>
QCoro::Task<T> awaitSingle(Single<T, E> single) {
    // A named awaiter holding only shared state: copies are harmless, and no temporary with a
    // non-trivial destructor sits in the co_await expression.
    detail::SingleAwaiter<T, E> awaiter(std::move(single));
    co_await awaiter;
    co_return awaiter.take();
}

}  // namespace quillmoor
