/*
 * Builds Notice values and hands them to the NoticeSink, keeping the failure counter in the
 * SettingsStore. Only postNotification touches the counter, and every notifyUploadFailed overload
 * goes through it. The started and succeeded notices are built directly with no badge and go
 * straight to addNotice. clearBadge resets the stored counter under the same mutex and then asks
 * the sink to hide the badge. Results of delivery, badge clearing and permission come back through
 * callbacks that only log.
 */
#include "api/UploadNotificationManager.h"

#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace quillmoor {

namespace {

// This is the delivery callback shared by every notice; a nullopt error means the notice was
// delivered, and nothing is logged.
void logDeliveryError(const std::optional<QString>& error) {
    if (error)
        log::line(QStringLiteral("⚠️ [Notifications] Delivery error: ") + *error);
}

}  // namespace

UploadNotificationManager::UploadNotificationManager(SettingsStore& settings, NoticeSink& sink)
    : m_settings(&settings), m_sink(&sink) {}

UploadNotificationManager::UploadNotificationManager()
    : UploadNotificationManager(SettingsStore::shared(), NoticeSink::shared()) {}

UploadNotificationManager& UploadNotificationManager::shared() {
    static UploadNotificationManager manager;  // one-time initialisation is thread-safe
    return manager;
}

qint64 UploadNotificationManager::failureCount() const {
    // toLongLong yields 0 for a value that does not convert, so a corrupt entry also reads as 0.
    return m_settings->value(QString::fromLatin1(badgeKey), 0).toLongLong();
}

void UploadNotificationManager::postNotification(const QString& title, const QString& body, bool success,
                                                 const QString& identifier) {
    Notice notice;
    notice.identifier = identifier;
    notice.title = (success ? QStringLiteral("✅ ") : QStringLiteral("❌ ")) + title;
    notice.body = body;
    notice.sound = success ? NoticeSound::Default : NoticeSound::Critical;
    notice.success = success;
    notice.uploadId = identifier;
    if (!success) {
        // Read, raise and write as one step, so concurrent failures never lose a count.
        QMutexLocker lock(&m_counterLock);
        // Example: with 2 stored, the third failure writes 3, and the notice carries badge 3.
        const qint64 count = failureCount() + 1;
        m_settings->setValue(QString::fromLatin1(badgeKey), count);
        notice.badge = count;
    }
    // Delivery happens after the locker's scope has closed, so the sink is never called with the
    // counter lock held.
    addNotice(notice);
}

void UploadNotificationManager::notifyUploadStarted(const QString& message, const QString& uploadId) {
    // The same string serves as both identifier and upload id, so upload "abc" gives "abc-start"
    // in both fields.
    const QString identifier = uploadId + QStringLiteral("-start");
    // The fields follow Notice's order: identifier, title, body, sound, success, uploadId, badge.
    // std::nullopt means no badge count.
    addNotice(Notice{identifier, QStringLiteral("✅ Upload started"), message, NoticeSound::Default, true, identifier,
                     std::nullopt});
}

void UploadNotificationManager::notifyUploadSucceeded(const QString& message, const QString& uploadId) {
    const QString identifier = uploadId + QStringLiteral("-success");
    addNotice(Notice{identifier, QStringLiteral("✅ Upload complete"), message, NoticeSound::Default, true, identifier,
                     std::nullopt});
}

void UploadNotificationManager::notifyUploadFailed(const QString& message, const QString& errorDescription,
                                                   const QString& uploadId) {
    // Going through postNotification raises the counter, and the title becomes "❌ Upload failed".
    postNotification(QStringLiteral("Upload failed"), message + QStringLiteral(" — ") + errorDescription, false,
                     uploadId + QStringLiteral("-failure"));
}

void UploadNotificationManager::notifyUploadFailed(const QString& message, const std::exception& error,
                                                   const QString& uploadId) {
    // The char* from what() is decoded as UTF-8 before being passed on.
    notifyUploadFailed(message, QString::fromUtf8(error.what()), uploadId);
}

void UploadNotificationManager::clearBadge() {
    {
        // This uses the same lock as postNotification, so a reset cannot land between another
        // failure's read and write.
        QMutexLocker lock(&m_counterLock);
        m_settings->setValue(QString::fromLatin1(badgeKey), qint64(0));
    }
    // The sink is asked only after the lock is released; its result arrives through the callback.
    m_sink->setBadgeCount(0, [](const std::optional<QString>& error) {
        if (error)
            log::line(QStringLiteral("⚠️ [Notifications] Badge clear error: ") + *error);
    });
}

void UploadNotificationManager::addNotice(const Notice& notice) { m_sink->deliver(notice, logDeliveryError); }

void UploadNotificationManager::requestAuthorization() { m_sink->requestAuthorization(logNotificationPermission); }

void UploadNotificationManager::logNotificationPermission(bool granted, const std::optional<QString>& error) {
    if (error)
        log::line(QStringLiteral("⚠️ [Notifications] Permission error: ") + *error);
    else
        log::line(QStringLiteral("ℹ️ [Notifications] Permission granted: ") +
                  (granted ? QStringLiteral("true") : QStringLiteral("false")));
}

// The handler runs synchronously on the calling thread, and an empty handler is ignored.
void UploadNotificationManager::didReceive(const std::function<void()>& completionHandler) {
    if (completionHandler)
        completionHandler();
}

}  // namespace quillmoor
