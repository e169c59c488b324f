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
template <typename T, typename E>
struct SingleAwaiter {
    Single<T, E> single;
    std::variant<std::monostate, T, E> outcome;
    Disposable subscription;
    std::coroutine_handle<> waiting;
    bool delivered = false;
    bool suspended = false;

    bool await_ready() {
        // Subscribing here also catches producers that deliver at once (e.g. an invalid URL).
        subscription = single.subscribe(
            [this](T value) { finish(std::move(value)); },
            [this](E error) { finish(std::move(error)); });
        return delivered;
    }
    void await_suspend(std::coroutine_handle<> handle) {
        waiting = handle;
        suspended = true;
    }
    T await_resume() {
        if (auto* error = std::get_if<E>(&outcome))
            throw std::move(*error);
        return std::move(std::get<T>(outcome));
    }

private:
    template <typename V>
    void finish(V&& value) {
        outcome = std::forward<V>(value);
        delivered = true;
        if (suspended)
            waiting.resume();
    }
};
}  // namespace detail

// Awaits one subscription from a coroutine: returns the value or throws the failure E. Destroying
// the coroutine frame is not a way to cancel it; use the Single directly where cancellation matters.
template <typename T, typename E>
QCoro::Task<T> awaitSingle(Single<T, E> single) {
    co_return co_await detail::SingleAwaiter<T, E>{std::move(single), {}, {}, {}, false, false};
}

}  // namespace quillmoor
