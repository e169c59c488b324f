#include "platform/HugePages.h"

#include "platform/ThreadPriority.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <thread>
#include <utility>

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>

namespace quillmoor::memory {

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kWorthIt = std::size_t(4) << 20;

// The pages [data, data + bytes) lies on.
std::pair<void*, std::size_t> pagesOf(const void* data, std::size_t bytes) {
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data) & ~(kPage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes + kPage - 1) & ~(kPage - 1);
    return {reinterpret_cast<void*>(begin), end - begin};
}

// One thread and its queue, started on first use and never stopped: what it is given is short (a
// block's pages, its room), and the process's end takes it with it. It runs at the main thread's
// priority, not behind the window: what it does is what the main thread's own writes would do (the
// kernel zeroing the pages they touch first), and behind the window, under load, the main thread
// waited for it (a compressed 54.5 MB read took 299 ms so, 171 ms at its priority; load 22).
class PagesThread {
public:
    static PagesThread& instance() {
        static auto* thread = new PagesThread;  // never destroyed: work may still come during exit
        return *thread;
    }
    void post(std::function<void()> work) {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(work));
        }
        m_waiting.notify_one();
    }

private:
    PagesThread() {
        std::thread([this] { run(); }).detach();
    }
    void run() {
        pthread_setname_np(pthread_self(), "Quillmoor pages");
        // It starts at its starter's priority: the main thread's today (room is made there), and a
        // starter behind the window would leave it there for good, since it cannot be raised back.
        (void)platform::runAtTheProgramsPriority();
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(m_mutex);
                m_waiting.wait(lock, [this] { return !m_queue.empty(); });
                work = std::move(m_queue.front());
                m_queue.pop_front();
            }
            work();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_waiting;
    std::deque<std::function<void()>> m_queue;
};

}  // namespace

void adviseHugePages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (!data || bytes < kWorthIt)
        return;
    const auto [pages, length] = pagesOf(data, bytes);
    madvise(pages, length, MADV_HUGEPAGE);  // advice only: failure is fine
#else
    (void)data;
    (void)bytes;
#endif
}

void adviseHugePagesOfAllocation(const void* allocation) {
    if (allocation)
        adviseHugePages(allocation, malloc_usable_size(const_cast<void*>(allocation)));
}

void faultIn(const void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    static std::atomic<bool> unsupported{false};
    if (!data || bytes == 0 || unsupported.load(std::memory_order_relaxed))
        return;
    const auto [pages, length] = pagesOf(data, bytes);
    if (madvise(pages, length, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
        unsupported.store(true, std::memory_order_relaxed);
#else
    (void)data;
    (void)bytes;
#endif
}

void onPagesThread(std::function<void()> work) { PagesThread::instance().post(std::move(work)); }

void onMainThread(std::function<void()> call) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}

void PagesAhead::Progress::wakeIfReached() {
    std::function<void()> call;
    {
        const std::lock_guard lock(mutex);
        if (then && (faulted.load() >= wanted || !live.load()))
            call = std::exchange(then, nullptr);
    }
    if (call)
        onMainThread(std::move(call));
}

void PagesAhead::follow(const void* block, std::size_t capacity, std::size_t written) {
    const auto* at = static_cast<const char*>(block);
    if (at != m_block) {
        stop();
        m_block = at;
        m_asked = written;
        if (at && capacity >= kWorthIt) {
            m_progress = std::make_shared<Progress>();
            m_progress->faulted = written;  // written, so in
        }
    }
    m_capacity = capacity;
    // As far ahead as the block holds already, from a huge page to kAhead: a body of unknown length
    // gets no more faulted in past its end than it has before it. Asked again once what is asked for
    // lies less than half of that ahead.
    const std::size_t ahead = std::clamp(written, kHugePage, kAhead);
    if (m_progress && m_asked < written + ahead / 2)
        askUpTo(written + ahead);
}

void PagesAhead::askUpTo(std::size_t end) {
    end = std::min(end, m_capacity);
    if (end <= m_asked)
        return;
    const std::size_t from = m_asked;
    m_asked = end;
    // A huge page at a time, and only while the block is followed: it may go (moved, freed) while
    // this waits or runs. Faulting in changes no byte, so a range no longer the block's (unmapped, or
    // mapped anew by then) takes no harm from the step that was under way.
    onPagesThread([progress = m_progress, block = m_block, from, end] {
        for (std::size_t at = from; at < end && progress->live.load(std::memory_order_relaxed);) {
            const std::size_t next = std::min(end, at + kHugePage);
            faultIn(block + at, next - at);
            progress->faulted.store(next);
            progress->wakeIfReached();
            at = next;
        }
        progress->wakeIfReached();
    });
}

bool PagesAhead::ready(std::size_t end) const {
    return !m_progress || m_progress->faulted.load() >= std::min(end, m_capacity);
}

void PagesAhead::whenReady(std::size_t end, std::function<void()> then) {
    if (!m_progress) {
        onMainThread(std::move(then));
        return;
    }
    askUpTo(end);
    {
        const std::lock_guard lock(m_progress->mutex);
        m_progress->wanted = std::min(end, m_capacity);
        m_progress->then = std::move(then);
    }
    m_progress->wakeIfReached();  // it may have got there meanwhile
}

void PagesAhead::stop() {
    if (m_progress) {
        m_progress->live.store(false);
        m_progress->wakeIfReached();
    }
    m_progress.reset();
    m_block = nullptr;
    m_capacity = 0;
    m_asked = 0;
}

}  // namespace quillmoor::memory
