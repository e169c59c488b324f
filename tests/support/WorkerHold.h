#pragma once
// Holds a background worker's thread with a task that waits, until release() or the hold's end, as a
// busy desktop holds a thread behind the window: work posted behind it waits. The task owns what it
// uses, since on a busy machine it may start only after the test row that posted it has ended.

#include "platform/BackgroundWorker.h"

#include <QSemaphore>

#include <memory>
#include <utility>

namespace quillmoor::test {

class WorkerHold {
public:
    explicit WorkerHold(background::Lane lane = background::Lane::lists,
                        background::Urgency urgency = background::Urgency::behind) {
        background::post(lane, urgency, [gate = m_gate, holding = m_holding] {
            holding->release();
            gate->acquire();
        });
    }
    ~WorkerHold() { release(); }
    WorkerHold(const WorkerHold&) = delete;
    WorkerHold& operator=(const WorkerHold&) = delete;

    // Waits until the task holds the thread (a thread behind the window waits for a core on a busy
    // machine); false when it has not after `ms`.
    bool waitUntilHeld(int ms = 120000) { return m_holding->tryAcquire(1, ms); }
    void release() {
        if (!std::exchange(m_released, true))
            m_gate->release();
    }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> m_holding = std::make_shared<QSemaphore>();
    bool m_released = false;
};

}  // namespace quillmoor::test
