#pragma once
// Where local notices (desktop notifications) and the application badge go.
//
// NoticeSink is the interface the notice manager talks to. Two implementations:
//  - DBusNoticeSink: desktop notices through org.freedesktop.Notifications and the badge through the
//    com.canonical.Unity.LauncherEntry "Update" signal, on the session bus (or a given connection).
//    A repeated notice identifier replaces its earlier notice; every notice has normal urgency (so
//    the server lets it expire) and failures carry the critical sound in their "sound-name" hint;
//    bodies are escaped when the server announces "body-markup". With no session
//    bus or no notification service it logs that once and drops notices silently: it never blocks
//    and never fails the caller.
//  - RecordingNoticeSink: keeps everything in memory for tests, with switchable failures.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QDBusConnection;
class QDBusMessage;

namespace quillmoor {

enum class NoticeSound {
    Default,   // the platform's default notification sound
    Critical,  // the default critical sound (failures)
};

// One local notice, delivered at once.
struct Notice {
    QString identifier;           // a later notice with the same identifier replaces this one
    QString title;
    QString body;
    NoticeSound sound = NoticeSound::Default;
    bool success = true;          // user information "success"
    QString uploadId;             // user information "upload_id" (equals the identifier)
    std::optional<qint64> badge;  // the badge number the notice carries, if any

    friend bool operator==(const Notice&, const Notice&) = default;
};

// Runs once when the sink is done: with the error's description when it failed. It may run later
// and on the sink's own thread.
using NoticeCompletion = std::function<void(const std::optional<QString>& error)>;
using AuthorizationCompletion = std::function<void(bool granted, const std::optional<QString>& error)>;

class NoticeSink {
public:
    virtual ~NoticeSink() = default;

    // Delivers `notice` at once; a notice carrying a badge also sets the application's badge.
    virtual void deliver(const Notice& notice, NoticeCompletion done) = 0;
    // Sets the application's badge count; 0 hides it.
    virtual void setBadgeCount(qint64 count, NoticeCompletion done) = 0;
    // Asks whether notices can be shown (alert, sound and badge).
    virtual void requestAuthorization(AuthorizationCompletion done) = 0;

    // The process-wide sink: a DBusNoticeSink on the session bus unless setShared() replaced it.
    static NoticeSink& shared();
    // Replaces the process-wide sink for later shared() calls (not owned; nullptr restores the
    // D-Bus sink). Objects that already took the shared sink keep theirs.
    static void setShared(NoticeSink* sink);
};

class RecordingNoticeSink final : public NoticeSink {
public:
    RecordingNoticeSink();
    ~RecordingNoticeSink() override;

    void deliver(const Notice& notice, NoticeCompletion done) override;
    void setBadgeCount(qint64 count, NoticeCompletion done) override;
    void requestAuthorization(AuthorizationCompletion done) override;

    // What was delivered (also when a failure was reported), in order.
    QList<Notice> notices() const;
    std::optional<Notice> lastNotice() const;
    // Every setBadgeCount value, in order.
    QList<qint64> badgeCounts() const;
    // The badge now shown: the last setBadgeCount value or the badge of the last notice carrying one.
    qint64 badge() const;
    int authorizationRequests() const;
    void clear();

    // Failures to report from now on (nullopt: succeed).
    void setDeliveryError(std::optional<QString> error);
    void setBadgeError(std::optional<QString> error);
    void setAuthorization(bool granted, std::optional<QString> error = std::nullopt);

private:
    struct State;
    std::unique_ptr<State> d;
};

// A session bus is configured when its address is given or the per-user socket exists.
bool sessionBusConfigured();
// Without a configured session bus, gives the D-Bus library an address that fails at once, so that
// nothing in the process (ours or the toolkit's, e.g. its accessibility bridge) launches a bus of its
// own that would outlive the program. Call before the application object is made.
void preventSessionBusAutolaunch();

class DBusNoticeSink final : public QObject, public NoticeSink {
    Q_OBJECT
public:
    static constexpr const char* applicationName = "Quillmoor Admin";
    static constexpr const char* desktopEntry = "quillmoor-admin";  // quillmoor-admin.desktop

    // On the session bus when one is configured; otherwise notices are off (logged once).
    explicit DBusNoticeSink(QObject* parent = nullptr);
    // On `connection`, e.g. a private bus in tests.
    explicit DBusNoticeSink(const QDBusConnection& connection, QObject* parent = nullptr);
    ~DBusNoticeSink() override;

    void deliver(const Notice& notice, NoticeCompletion done) override;
    void setBadgeCount(qint64 count, NoticeCompletion done) override;
    void requestAuthorization(AuthorizationCompletion done) override;

    // False once the sink found no bus or no notification service.
    bool isAvailable() const;

private Q_SLOTS:
    void onNotificationClosed(uint id, uint reason);

private:
    struct Private;
    void pump();
    void markUnavailable(const QString& reason);
    bool publishBadge(qint64 count);
    std::unique_ptr<Private> d;
};

}  // namespace quillmoor
