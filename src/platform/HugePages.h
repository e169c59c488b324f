#pragma once
// Large blocks in huge pages. On these machines a working set of tens of megabytes in 4 KB pages
// costs an order of magnitude more to touch than the same in 2 MB pages (a fault per page, and the
// address translation of every access): a 50,000-order reply parsed in 4 KB pages took twenty times
// as long as a 10,000-order one. The kernel hands out transparent huge pages where a block asks for
// them; these functions ask, for a block of at least 4 MB, before its pages are first touched (pages
// touched already stay as they are). Elsewhere they do nothing.
//
// The advice covers every page the block lies on, not only its 2 MB-aligned part (which alone can be
// huge): a block with a mapping of its own (malloc's, from 1 MB on) then stays one mapping, which
// realloc grows by moving its pages (mremap). Advice on its aligned part split the mapping in three,
// mremap refused it, and realloc copied the block whole: 64 MB grown to 128 MB took 1.4 s here (every
// page of the copy a fresh one), moved 7 ms.
//
// A fresh page costs the thread that touches it first: 10-14 ms a 2 MB page was measured under load
// (the kernel zeroing it, and giving its core away in between), inside a copy of a few kilobytes.
// The pages thread takes that cost off the main thread: a body's room is made there (onPagesThread)
// and PagesAhead faults its pages in there, ahead of the main thread that writes it.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace quillmoor::memory {

// The block [data, data + bytes).
void adviseHugePages(const void* data, std::size_t bytes);
// A whole block from malloc (or new[] of a trivially destructible type), by its first byte.
void adviseHugePagesOfAllocation(const void* allocation);
// Faults in the pages of [data, data + bytes) for writing without changing a byte of them (pages
// there already stay as they are). Does nothing where the system cannot (before Linux 5.14).
void faultIn(const void* data, std::size_t bytes);

// Runs `work` on the pages thread (one thread, started on first use), in order
// with everything else given to it: the room made for a block there never races the faulting in of
// its pages, and never waits behind a list being decoded.
void onPagesThread(std::function<void()> work);
// Runs `call` on the main thread (the application object's), from its event loop; dropped when
// there is none.
void onMainThread(std::function<void()> call);

// Follows one block written at its end by the main thread: its pages up to kAhead bytes past what is
// written (no further than it holds already) are faulted in on the pages thread, a huge page at a
// time, and a writer that caught up
// waits for them (whenReady) instead of faulting them in itself. Blocks under 4 MB are not followed
// (a writer faults in their few 4 KB pages itself). From stop() on (the block is handed on, grown or
// freed; also when another block is followed) nothing more of it is faulted in, and a writer that
// waited goes on: call it before the block goes.
class PagesAhead {
public:
    static constexpr std::size_t kAhead = std::size_t(8) << 20;

    PagesAhead() = default;
    ~PagesAhead() { stop(); }
    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;

    // The block [block, block + capacity) holds `written` bytes.
    void follow(const void* block, std::size_t capacity, std::size_t written);
    // Whether the followed block's first `end` bytes lie on pages that are in (true for a block not
    // followed).
    bool ready(std::size_t end) const;
    // `then` on the main thread once they are (or the block is no longer followed).
    void whenReady(std::size_t end, std::function<void()> then);
    void stop();

private:
    struct Progress {
        std::atomic<bool> live{true};
        std::atomic<std::size_t> faulted{0};  // the block's first bytes whose pages are in
        std::mutex mutex;
        std::size_t wanted = 0;  // a writer waits for this many
        std::function<void()> then;
        void wakeIfReached();
    };
    void askUpTo(std::size_t end);

    const char* m_block = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_asked = 0;  // faulting in asked for up to here
    std::shared_ptr<Progress> m_progress;
};

}  // namespace quillmoor::memory
