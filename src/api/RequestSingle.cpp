#include "api/RequestSingle.h"

namespace quillmoor {

Disposable::Disposable(std::function<void()> onDispose, std::function<bool()> isDone)
    : m_state(std::make_shared<State>()) {
    m_state->onDispose = std::move(onDispose);
    m_state->isDone = std::move(isDone);
}

void Disposable::dispose() {
    if (!m_state || m_state->disposed)
        return;
    m_state->disposed = true;
    // Move the action out first: it may drop the last reference to whatever holds this handle.
    auto action = std::move(m_state->onDispose);
    m_state->onDispose = nullptr;
    m_state->isDone = nullptr;
    if (action)
        action();
}

bool Disposable::isDisposed() const {
    return !m_state || m_state->disposed || (m_state->isDone && m_state->isDone());
}

void Disposable::disposed(DisposeBag& bag) const { bag.insert(*this); }

DisposeBag::~DisposeBag() { dispose(); }

void DisposeBag::insert(Disposable disposable) {
    // Forget handles whose work is over, so a long-lived bag does not grow without end.
    std::erase_if(m_items, [](const Disposable& d) { return d.isDisposed(); });
    m_items.push_back(std::move(disposable));
}

void DisposeBag::dispose() {
    std::vector<Disposable> items;
    items.swap(m_items);
    for (Disposable& d : items)
        d.dispose();
}

}  // namespace quillmoor
