#pragma once
// Per running upload task: the suspended caller, the reply bytes received so far and the temporary
// body file, all keyed by the task identifier. An identifier enters the three tables together at
// registration and leaves them together at completion; every table access holds the one lock, and
// the lock is never held while a file is deleted or a caller resumed.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <exception>
#include <functional>

namespace quillmoor {

class TaskStore {
public:
    using TaskId = qint64;
    // Resumes the suspended caller: with the reply bytes when `error` is null, else by throwing it.
    using Continuation = std::function<void(QByteArray bytes, std::exception_ptr error)>;

    TaskStore() = default;
    TaskStore(const TaskStore&) = delete;
    TaskStore& operator=(const TaskStore&) = delete;

    // The process-wide store (created once, thread-safe).
    static TaskStore& shared();

    // Stores the continuation, an empty buffer and the file under `taskId`.
    void registerTask(Continuation continuation, const QString& tempFile, TaskId taskId);
    // Appends a chunk to the task's buffer; a chunk for an unknown task is dropped.
    void append(TaskId taskId, const QByteArray& chunk);
    // The bytes received so far; empty for an unknown task.
    QByteArray bufferedData(TaskId taskId) const;
    // Removes the task's entries, deletes its file (a failed deletion is ignored), then resumes its
    // caller with `error` when there is one, else with `bytes`. An unknown task resumes nobody.
    void complete(TaskId taskId, const QByteArray& bytes, std::exception_ptr error);

    // For diagnostics and tests.
    bool contains(TaskId taskId) const;
    qsizetype count() const;

private:
    QHash<TaskId, QByteArray> buffers;
    QHash<TaskId, Continuation> continuations;
    QHash<TaskId, QString> tempFiles;
    mutable QMutex lock;
};

}  // namespace quillmoor
