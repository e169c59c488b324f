// Desktop notices over org.freedesktop.Notifications and the badge over the LauncherEntry signal.
#include "platform/NoticeSink.h"

#include "platform/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QVariantMap>

namespace quillmoor {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kLauncherPath = QStringLiteral("/com/quillmoor/admin/LauncherEntry");
const QString kLauncherInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
constexpr int kCallTimeoutMs = 10000;
constexpr uchar kNormalUrgency = 1;  // 0 low, 1 normal, 2 critical

// An address of no known kind: the D-Bus library refuses it at once, without launching anything.
constexpr const char* kNoBusAddress = "disabled:";

// Errors that mean "there is no notification service here" rather than "this notice failed".
bool meansNoService(const QDBusError& error) {
    // Errors listed here turn the whole sink off through markUnavailable; any other error fails
    // only the call it came from.
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    default:
        return false;
    }
}

QString describe(const QDBusError& error) {
    // Falls back to the D-Bus error name when the error carries no message.
    return error.message().isEmpty() ? error.name() : error.message();
}

}  // namespace

// A bus counts as configured when the address variable holds anything but the refused address, or,
// with it unset, when a socket named bus exists in XDG_RUNTIME_DIR.
bool sessionBusConfigured() {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == kNoBusAddress)
        return false;
    if (!address.isEmpty())
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

// Sets the refused address only when no bus is configured, so a later session-bus connection fails
// at once instead of starting a bus; from then on sessionBusConfigured() returns false.
void preventSessionBusAutolaunch() {
    if (sessionBusConfigured())
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBusAddress);
}

struct DBusNoticeSink::Private {
    enum class State { Unknown, Available, Unavailable };
    struct Pending {
        Notice notice;
        NoticeCompletion done;
    };

    std::optional<QDBusConnection> connection;  // absent: no bus at all
    // Unknown until the server answers; Unavailable stops new notices in deliver(), but a later
    // successful GetCapabilities answer in requestAuthorization() sets Available again.
    State state = State::Unknown;
    bool loggedUnavailable = false;
    std::optional<bool> bodyMarkup;  // known after the capabilities answer
    QList<Pending> queue;            // notices go out one at a time, in order
    // Set while one call to the server is in flight; pump() starts nothing else until that call's
    // answer clears it.
    bool busy = false;
    QHash<QString, uint> ids;        // notice identifier -> the server's id
};

// The session bus is touched only when one is configured, so constructing a sink never makes D-Bus
// start a bus; NotificationClosed is followed to forget the server ids of closed notices.
DBusNoticeSink::DBusNoticeSink(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {
    if (sessionBusConfigured()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected())
            d->connection = bus;
    }
    if (d->connection)
        d->connection->connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                               SLOT(onNotificationClosed(uint, uint)));
}

// A connection that is not connected leaves the sink with no bus: notices complete without an
// error and badge updates report success without sending.
DBusNoticeSink::DBusNoticeSink(const QDBusConnection& connection, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>()) {
    if (connection.isConnected()) {
        d->connection = connection;
        d->connection->connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                               SLOT(onNotificationClosed(uint, uint)));
    }
}

DBusNoticeSink::~DBusNoticeSink() = default;

// Unknown counts as available, so a sink reports available before the server has ever answered.
bool DBusNoticeSink::isAvailable() const { return d->connection && d->state != Private::State::Unavailable; }

void DBusNoticeSink::markUnavailable(const QString& reason) {
    d->state = Private::State::Unavailable;
    if (!d->loggedUnavailable) {
        d->loggedUnavailable = true;
        log::line(QStringLiteral("⚠️ [Notifications] No notification service, notices are off: ") + reason);
    }
    // Whatever waits is dropped without a word: the callers keep working.
    const auto dropped = std::exchange(d->queue, {});
    // The queue is emptied before the completions run, so a completion that reaches the sink meets
    // no stale entries.
    for (const auto& pending : dropped)
        if (pending.done)
            pending.done(std::nullopt);
}

bool DBusNoticeSink::publishBadge(qint64 count) {
    // With no bus there is nothing to update, and the call counts as sent.
    if (!d->connection)
        return true;
    QDBusMessage signal = QDBusMessage::createSignal(kLauncherPath, kLauncherInterface, QStringLiteral("Update"));
    // count-visible is false for a count of zero or below, which hides the badge while still
    // sending the count.
    const QVariantMap properties{{QStringLiteral("count"), QVariant::fromValue<qint64>(count)},
                                 {QStringLiteral("count-visible"), count > 0}};
    signal << QStringLiteral("application://%1.desktop").arg(QLatin1String(desktopEntry)) << properties;
    return d->connection->send(signal);
}

void DBusNoticeSink::deliver(const Notice& notice, NoticeCompletion done) {
    // Runs on the sink's thread (queued when called from another thread), so the queue and state
    // change only there; the badge goes out whenever a bus exists, even when notices are off.
    QMetaObject::invokeMethod(this, [this, notice, done = std::move(done)] {
        if (!d->connection)
            markUnavailable(QStringLiteral("no session bus"));
        if (notice.badge && d->connection)
            publishBadge(*notice.badge);
        if (d->state == Private::State::Unavailable) {
            if (done)
                done(std::nullopt);
            return;
        }
        d->queue.append(Private::Pending{notice, done});
        pump();
    });
}

// One server call at a time: the first pass asks for capabilities, and each answer's callback
// calls pump() again, so queued notices then go out one Notify at a time.
void DBusNoticeSink::pump() {
    if (d->busy || d->queue.isEmpty())
        return;
    if (d->state == Private::State::Unavailable) {
        markUnavailable(QString());
        return;
    }
    d->busy = true;
    if (!d->bodyMarkup) {
        // Ask once what the server understands: bodies are escaped only where markup is read.
        const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
        auto* watcher = new QDBusPendingCallWatcher(d->connection->asyncCall(call, kCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            d->busy = false;
            const QDBusPendingReply<QStringList> reply = *w;
            // Other errors, a timeout for one, leave the state unchanged and set bodyMarkup to
            // false, so notices still go out, unescaped.
            if (reply.isError() && meansNoService(reply.error())) {
                markUnavailable(describe(reply.error()));
                return;
            }
            d->bodyMarkup = !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
            if (!reply.isError())
                d->state = Private::State::Available;
            pump();
        });
        return;
    }

    const Private::Pending pending = d->queue.takeFirst();
    const Notice& notice = pending.notice;
    QVariantMap hints;
    // Every notice goes out with normal urgency, failures included: servers keep critical notices on
    // screen until they are closed, and a failure is marked by its sound, its title and the badge.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(kNormalUrgency));
    hints.insert(QStringLiteral("sound-name"), notice.sound == NoticeSound::Critical ? QStringLiteral("dialog-warning")
                                                                                      : QStringLiteral("message-new-instant"));
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(desktopEntry));
    hints.insert(QStringLiteral("x-quillmoor-success"), notice.success);
    hints.insert(QStringLiteral("x-quillmoor-upload-id"), notice.uploadId);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Notify's arguments in freedesktop order: application name, the server id of the last notice
    // with this identifier (0 asks for a new one), empty icon, title, body, no actions, hints, and
    // -1 for the server's default expiry; where markup is read, a body "a < b" is sent as "a &lt;
    // b" so it shows as written.
    call << QString::fromLatin1(applicationName) << d->ids.value(notice.identifier, 0u) << QString() << notice.title
         << (*d->bodyMarkup ? notice.body.toHtmlEscaped() : notice.body) << QStringList() << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(d->connection->asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, pending](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        d->busy = false;
        const QDBusPendingReply<uint> reply = *w;
        std::optional<QString> error;
        if (!reply.isError()) {
            d->state = Private::State::Available;
            // The server's id is kept under the notice's identifier, so the next notice with that
            // identifier replaces this one on screen.
            d->ids.insert(pending.notice.identifier, reply.value());
        } else if (meansNoService(reply.error())) {
            // A missing service completes this notice without an error, like the notices it drops.
            markUnavailable(describe(reply.error()));
        } else {
            error = describe(reply.error());
        }
        if (pending.done)
            pending.done(error);
        // After markUnavailable the queue is empty, so this pump() returns at once.
        pump();
    });
}

// Reports success when the signal was queued or there is no bus, and an error text when sending
// failed.
void DBusNoticeSink::setBadgeCount(qint64 count, NoticeCompletion done) {
    QMetaObject::invokeMethod(this, [this, count, done = std::move(done)] {
        const bool sent = publishBadge(count);
        if (done)
            done(sent ? std::nullopt : std::optional<QString>(QStringLiteral("The badge update could not be sent.")));
    });
}

// Grants when GetCapabilities answers; that answer also settles bodyMarkup and restarts the queue.
void DBusNoticeSink::requestAuthorization(AuthorizationCompletion done) {
    QMetaObject::invokeMethod(this, [this, done = std::move(done)] {
        if (!d->connection) {
            markUnavailable(QStringLiteral("no session bus"));
            if (done)
                done(false, std::nullopt);
            return;
        }
        // There is no permission dialog here: a notification service that answers counts as granted.
        const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
        auto* watcher = new QDBusPendingCallWatcher(d->connection->asyncCall(call, kCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, done](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QStringList> reply = *w;
            if (!reply.isError()) {
                d->state = Private::State::Available;
                d->bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
                if (done)
                    done(true, std::nullopt);
                pump();
                return;
            }
            // A missing service refuses without an error text and turns notices off.
            if (meansNoService(reply.error())) {
                markUnavailable(describe(reply.error()));
                if (done)
                    done(false, std::nullopt);
                return;
            }
            // Other errors refuse with their text and leave the state unchanged.
            if (done)
                done(false, describe(reply.error()));
        });
    });
}

// Forgets every identifier mapped to the closed id, so the next notice with that identifier opens
// a new one; the close reason is ignored.
void DBusNoticeSink::onNotificationClosed(uint id, uint reason) {
    Q_UNUSED(reason);
    for (auto it = d->ids.begin(); it != d->ids.end();) {
        if (it.value() == id)
            it = d->ids.erase(it);
        else
            ++it;
    }
}

}  // namespace quillmoor
