#pragma once
// Room for a body written at its end in one block: a reply read whole (WireReply::keepWholeBody) and
// a compressed body inflated (BodyDecoder). The main thread writes both, a few milliseconds a turn,
// and neither makes room nor touches fresh pages there, which no turn bounds:
//  - a short block grows where it lies, by doubling;
//  - a long one's room (kLong and more) is made on the pages thread (make()) while its writer waits
//    (a reply's transfer pauses): a block of its own in huge pages the first time (what the short
//    one held copied into it), after that realloc, which moves its pages (mremap) instead of copying
//    them. Made on the main thread, a body of 64 MB and a byte held it 138-170 ms (a copy into fresh
//    pages), a body inflated to 400 MB 1.3-1.9 s;
//  - its pages are faulted in ahead of its writer there too, and a writer that caught up waits for
//    them (memory::PagesAhead);
//  - it is freed on the worker.

#include <QByteArray>

#include <functional>

class QObject;

namespace quillmoor::Http::room {

// From this size on a block is long.
inline constexpr qsizetype kLong = 1024 * 1024;
// The most room made at once for what a body says it comes to (a declared length, a gzip trailer):
// what it says is not what arrives. Past it, room is made as the bytes come.
inline constexpr qint64 kMostAtOnce = 64 * 1024 * 1024;

// How far past the bytes it has a writer that caught up with the pages faulted in waits for them.
inline constexpr qsizetype kPagesAwaited = 2 * 1024 * 1024;

// Room for `capacity` bytes in all in `block`, its bytes kept (where they lie, or moved with their
// pages); in huge pages from 4 MB on. A writer on the main thread calls it for a short block, or an
// empty one (nothing moves), and make() for the rest; a body decoded whole in one call
// (Http::outcome) grows here wherever it is.
void reserve(QByteArray& block, qsizetype capacity);
// Frees `block`: a long one on the worker.
void letGo(QByteArray block);
// Room for `capacity` bytes in all in `block`, made on the pages thread: a block of its own in huge
// pages for a short one (its bytes copied into it), else reserve(). The block comes back to `back` on
// the main thread, or is freed on the worker when `context` is gone by then.
void make(QByteArray block, qsizetype capacity, QObject* context, std::function<void(QByteArray)> back);

// The most bytes of a block moved in one step on the main thread to make room, since the last reset
// (for tests).
qsizetype mostMovedOnMainThread();
void resetMostMovedOnMainThread();

}  // namespace quillmoor::Http::room
