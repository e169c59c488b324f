/*
 * Implements the per-task tables behind one mutex. registerTask fills all three entries for an id,
 * append grows that id's buffer while its reply streams in, and complete removes all three entries
 * in one locked step. complete deletes the file and resumes the continuation only after the
 * locker's scope has closed, so a continuation that calls back into the store does not block on
 * the non-recursive lock.
 */
#include "api/TaskStore.h"

#include <QFile>

namespace quillmoor {

TaskStore& TaskStore::shared() {
    static TaskStore store;  // one-time initialisation is thread-safe
    return store;
}

void TaskStore::registerTask(Continuation continuation, const QString& tempFile, TaskId taskId) {
    QMutexLocker locker(&lock);
    continuations.insert(taskId, std::move(continuation));
    // QHash::insert replaces existing entries, so registering an id twice drops the earlier
    // continuation without ever calling it.
    buffers.insert(taskId, QByteArray());
    tempFiles.insert(taskId, tempFile);
}

void TaskStore::append(TaskId taskId, const QByteArray& chunk) {
    QMutexLocker locker(&lock);
    const auto it = buffers.find(taskId);
    // A chunk that arrives after complete finds no buffer and is discarded.
    if (it != buffers.end())
        it->append(chunk);
}

QByteArray TaskStore::bufferedData(TaskId taskId) const {
    QMutexLocker locker(&lock);
    return buffers.value(taskId);
}

void TaskStore::complete(TaskId taskId, const QByteArray& bytes, std::exception_ptr error) {
    // Moved out under the lock and used after it is released.
    std::optional<Continuation> continuation;
    std::optional<QString> file;
    {
        QMutexLocker locker(&lock);
        if (auto it = continuations.find(taskId); it != continuations.end()) {
            continuation = std::move(*it);
            continuations.erase(it);
        }
        if (auto it = tempFiles.find(taskId); it != tempFiles.end()) {
            file = std::move(*it);
            tempFiles.erase(it);
        }
        // The buffered bytes are discarded; the continuation gets only the `bytes` the caller
        // passed in.
        buffers.remove(taskId);
    }
    if (file)
        QFile::remove(*file);  // a failed deletion is ignored
    // An empty std::function is skipped as well, since calling it would throw
    // std::bad_function_call.
    if (!continuation || !*continuation)
        return;
    if (error)
        (*continuation)(QByteArray(), error);
    else
        (*continuation)(bytes, nullptr);
}

bool TaskStore::contains(TaskId taskId) const {
    QMutexLocker locker(&lock);
    return continuations.contains(taskId) || buffers.contains(taskId) || tempFiles.contains(taskId);
}

qsizetype TaskStore::count() const {
    QMutexLocker locker(&lock);
    // Counts only stored continuations, including any that were registered empty.
    return continuations.size();
}

}  // namespace quillmoor
