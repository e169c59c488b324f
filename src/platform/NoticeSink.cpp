/*
 * Picks the process-wide notice sink and implements the in-memory recording sink. shared() returns
 * the sink stored by setShared() when there is one, else a D-Bus sink made on first use and never
 * deleted. RecordingNoticeSink keeps all its state in a private State behind one mutex. Each of
 * its calls records under the lock, copies the configured error or grant, and runs the completion
 * only after the lock is released.
 */
#include "platform/NoticeSink.h"

#include <QCoreApplication>
#include <QMutex>

#include <atomic>

namespace quillmoor {

// ---- shared sink ----

namespace {
// Atomic so that setShared() and shared() may run on different threads; the pointer is not owned.
std::atomic<NoticeSink*> g_override{nullptr};
}

NoticeSink& NoticeSink::shared() {
    if (NoticeSink* sink = g_override.load())
        return *sink;
    // Lives for the rest of the process, on the main thread whoever asks first.
    static DBusNoticeSink* sink = [] {
        auto* s = new DBusNoticeSink();
        // Gives the sink to the application's thread rather than to whichever thread asked first;
        // with no application object yet, it stays on the thread that made it.
        if (auto* app = QCoreApplication::instance(); app && s->thread() != app->thread())
            s->moveToThread(app->thread());
        return s;
    }();
    return *sink;
}

void NoticeSink::setShared(NoticeSink* sink) { g_override.store(sink); }

// ---- RecordingNoticeSink ----

struct RecordingNoticeSink::State {
    mutable QMutex mutex;
    QList<Notice> notices;
    QList<qint64> badgeCounts;
    qint64 badge = 0;
    int authorizationRequests = 0;
    std::optional<QString> deliveryError;
    std::optional<QString> badgeError;
    bool granted = true;
    std::optional<QString> authorizationError;
};

RecordingNoticeSink::RecordingNoticeSink() : d(std::make_unique<State>()) {}
RecordingNoticeSink::~RecordingNoticeSink() = default;

void RecordingNoticeSink::deliver(const Notice& notice, NoticeCompletion done) {
    std::optional<QString> error;
    {
        QMutexLocker lock(&d->mutex);
        d->notices.append(notice);
        // The notice is recorded even when delivery is set to fail, but its badge only counts on
        // success, as in setBadgeCount().
        if (notice.badge && !d->deliveryError)
            d->badge = *notice.badge;
        error = d->deliveryError;
    }
    if (done)
        done(error);
}

void RecordingNoticeSink::setBadgeCount(qint64 count, NoticeCompletion done) {
    std::optional<QString> error;
    {
        QMutexLocker lock(&d->mutex);
        d->badgeCounts.append(count);
        error = d->badgeError;
        if (!error)
            d->badge = count;
    }
    if (done)
        done(error);
}

void RecordingNoticeSink::requestAuthorization(AuthorizationCompletion done) {
    bool granted = false;
    std::optional<QString> error;
    {
        QMutexLocker lock(&d->mutex);
        ++d->authorizationRequests;
        granted = d->granted;
        error = d->authorizationError;
    }
    if (done)
        done(granted, error);
}

QList<Notice> RecordingNoticeSink::notices() const {
    QMutexLocker lock(&d->mutex);
    return d->notices;
}

std::optional<Notice> RecordingNoticeSink::lastNotice() const {
    QMutexLocker lock(&d->mutex);
    if (d->notices.isEmpty())
        return std::nullopt;
    return d->notices.last();
}

QList<qint64> RecordingNoticeSink::badgeCounts() const {
    QMutexLocker lock(&d->mutex);
    return d->badgeCounts;
}

qint64 RecordingNoticeSink::badge() const {
    QMutexLocker lock(&d->mutex);
    return d->badge;
}

int RecordingNoticeSink::authorizationRequests() const {
    QMutexLocker lock(&d->mutex);
    return d->authorizationRequests;
}

// Clears the records only; the current badge, the configured errors and the authorization answer
// stay.
void RecordingNoticeSink::clear() {
    QMutexLocker lock(&d->mutex);
    d->notices.clear();
    d->badgeCounts.clear();
    d->authorizationRequests = 0;
}

void RecordingNoticeSink::setDeliveryError(std::optional<QString> error) {
    QMutexLocker lock(&d->mutex);
    d->deliveryError = std::move(error);
}

void RecordingNoticeSink::setBadgeError(std::optional<QString> error) {
    QMutexLocker lock(&d->mutex);
    d->badgeError = std::move(error);
}

void RecordingNoticeSink::setAuthorization(bool granted, std::optional<QString> error) {
    QMutexLocker lock(&d->mutex);
    d->granted = granted;
    d->authorizationError = std::move(error);
}

}  // namespace quillmoor

#include "moc_NoticeSink.cpp"
