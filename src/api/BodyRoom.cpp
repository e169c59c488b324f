#include "api/BodyRoom.h"

#include "platform/BackgroundWorker.h"
#include "platform/HugePages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace quillmoor::Http::room {

namespace {

std::atomic<qsizetype> g_mostMovedOnMainThread{0};

void noteMoved(qsizetype bytes) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (bytes <= 0 || !app || QThread::currentThread() != app->thread())
        return;
    qsizetype most = g_mostMovedOnMainThread.load(std::memory_order_relaxed);
    while (bytes > most && !g_mostMovedOnMainThread.compare_exchange_weak(most, bytes, std::memory_order_relaxed)) {
    }
}

// Huge pages for the whole of `block`'s allocation: its bytes' pages alone may leave the mapping's
// last page out (the terminating byte, malloc's rounding), and a mapping split there cannot be moved.
void adviseHugePages(QByteArray& block) {
    if (const void* allocation = block.data_ptr().d_ptr())
        memory::adviseHugePagesOfAllocation(allocation);
}

}  // namespace

void reserve(QByteArray& block, qsizetype capacity) {
    if (capacity <= block.capacity())
        return;
    noteMoved(block.size());
    block.reserve(capacity);
    adviseHugePages(block);
}

void letGo(QByteArray block) {
    if (block.capacity() >= kLong)
        background::disposeLater(std::move(block));
}

void make(QByteArray block, qsizetype capacity, QObject* context, std::function<void(QByteArray)> back) {
    // Carried in a holder: no copy of the functions that carry it may share the block (the writer's
    // next byte would then copy it whole).
    auto holder = std::make_shared<QByteArray>(std::move(block));
    const QPointer<QObject> target(context);
    memory::onPagesThread([holder, capacity, target, back = std::move(back)] {
        QByteArray& made = *holder;
        if (made.size() < kLong && capacity > made.capacity()) {
            // Huge pages before a byte is written: a block grown where it lies gets none.
            QByteArray fresh;
            fresh.reserve(std::max(capacity, made.size()));
            adviseHugePages(fresh);
            fresh.append(made);
            made.swap(fresh);
        } else {
            reserve(made, capacity);
        }
        memory::onMainThread([holder, target, back] {
            if (target)
                back(std::exchange(*holder, QByteArray()));
            else
                letGo(std::exchange(*holder, QByteArray()));
        });
    });
}

qsizetype mostMovedOnMainThread() { return g_mostMovedOnMainThread.load(std::memory_order_relaxed); }

void resetMostMovedOnMainThread() { g_mostMovedOnMainThread.store(0, std::memory_order_relaxed); }

}  // namespace quillmoor::Http::room
