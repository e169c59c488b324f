#pragma once
// Posts the program's local notices and keeps the failure badge.
//
//  - postNotification(title, body, success, identifier): "✅ "/"❌ " before the title, the default or
//    the critical sound, user information "success" and "upload_id"; a failure raises the counter
//    stored under "quillmoor_upload_failure_badge" by one and the notice carries the new count as
//    its badge.
//  - notifyUploadStarted/Succeeded/Failed: the upload notices, identifiers suffixed "-start",
//    "-success", "-failure".
//  - clearBadge(): counter and badge back to 0.
//  - requestAuthorization(): the shell's permission step; the answer is logged by
//    logNotificationPermission. On Linux there is no permission dialog: a reachable notification
//    service counts as granted.
// Every delivery failure is logged ("⚠️ [Notifications] Delivery error: …") and otherwise ignored.
// Callable from any thread.

#include "platform/NoticeSink.h"

#include <QMutex>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace quillmoor {

class SettingsStore;

class UploadNotificationManager {
public:
    // The settings key of the failure counter.
    static constexpr const char* badgeKey = "quillmoor_upload_failure_badge";

    // Presentation options of a notice shown while the program is in front.
    enum PresentationOption { Badge = 1, Sound = 2, Banner = 16 };

    explicit UploadNotificationManager(SettingsStore& settings, NoticeSink& sink);
    // The shared settings store and the shared sink.
    UploadNotificationManager();
    UploadNotificationManager(const UploadNotificationManager&) = delete;
    UploadNotificationManager& operator=(const UploadNotificationManager&) = delete;

    // The process-wide instance (created once, thread-safe) on the shared settings and sink.
    static UploadNotificationManager& shared();

    void postNotification(const QString& title, const QString& body, bool success, const QString& identifier);

    void notifyUploadStarted(const QString& message, const QString& uploadId);
    void notifyUploadSucceeded(const QString& message, const QString& uploadId);
    // The body is the message, " — " and the error's description.
    void notifyUploadFailed(const QString& message, const QString& errorDescription, const QString& uploadId);
    // The same with the error's what() (UTF-8), which is its description for the project's errors.
    void notifyUploadFailed(const QString& message, const std::exception& error, const QString& uploadId);

    // Counter to 0 and the badge hidden ("⚠️ [Notifications] Badge clear error: …" when that fails).
    void clearBadge();

    // Adds a notice its caller built itself (status calls, pollers), with the delivery-error log.
    void addNotice(const Notice& notice);

    // The shell's permission step: asks the sink and logs the answer.
    void requestAuthorization();
    // "ℹ️ [Notifications] Permission granted: true|false", or with an error
    // "⚠️ [Notifications] Permission error: <description>".
    static void logNotificationPermission(bool granted, const std::optional<QString>& error);

    // Every notice shows while the program is in front: banner, sound and badge (19).
    static int willPresentOptions() { return Banner | Sound | Badge; }
    // A click on a notice triggers nothing: the completion runs at once.
    static void didReceive(const std::function<void()>& completionHandler);

    // The stored failure counter (absent reads as 0).
    qint64 failureCount() const;
    NoticeSink& sink() const { return *m_sink; }

private:
    SettingsStore* m_settings;
    NoticeSink* m_sink;
    QMutex m_counterLock;  // read, raise and write the counter as one step
};

}  // namespace quillmoor
