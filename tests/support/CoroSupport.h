#pragma once
// Test helpers for coroutines and log lines.

#include "platform/Log.h"

#include <QCoreApplication>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

namespace quillmoor::test {

// Blocks until the task ends and hands back its result, or rethrows its exception (QCoro's own
// waitFor never returns when the awaited task throws).
template <typename T>
T await(QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        auto run = [](QCoro::Task<T> t, std::exception_ptr& e) -> QCoro::Task<void> {
            try {
                co_await std::move(t);
            } catch (...) {
                e = std::current_exception();
            }
        };
        QCoro::waitFor(run(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
    } else {
        auto run = [](QCoro::Task<T> t, std::exception_ptr& e) -> QCoro::Task<std::optional<T>> {
            try {
                co_return co_await std::move(t);
            } catch (...) {
                e = std::current_exception();
            }
            co_return std::nullopt;
        };
        std::optional<T> result = QCoro::waitFor(run(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

// The exception of type E the task ends with; nullopt when it succeeded (another exception
// propagates and fails the test).
template <typename E, typename T>
std::optional<E> thrown(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const E& e) {
        return e;
    }
    return std::nullopt;
}

// Collects the program's log lines, and for each whether the main thread wrote it.
class LogLines {
public:
    LogLines() {
        log::setSink([](const QString& text, void* context) {
            auto* self = static_cast<LogLines*>(context);
            const QCoreApplication* app = QCoreApplication::instance();
            const bool onMain = app && QThread::currentThread() == app->thread();
            QMutexLocker lock(&self->m_mutex);
            self->m_lines.append(text);
            self->m_onMain.append(onMain);
        }, this);
    }
    ~LogLines() { log::setSink(nullptr, nullptr); }
    QStringList lines() const {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    // Index of the first line starting with `prefix`, -1 when none.
    qsizetype find(const QString& prefix) const {
        const QStringList all = lines();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].startsWith(prefix))
                return i;
        return -1;
    }

    bool writtenOnMainThread(qsizetype line) const {
        QMutexLocker lock(&m_mutex);
        return m_onMain.value(line, true);
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
    QList<bool> m_onMain;
};

}  // namespace quillmoor::test
