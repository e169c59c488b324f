// Local notices and the failure badge: marks, sounds, user information and the stored counter with
// a recording sink; the D-Bus sink against a fake notification service on a private bus; and the
// notices code carrying on silently where there is no notification service or no bus at all.
#include "TestMain.h"
#include "TestSupport.h"
#include "api/UploadNotificationManager.h"
#include "platform/Log.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <stdexcept>

namespace tst_notices {

using namespace quillmoor;

namespace {

// Collects the log lines written while it lives.
class LogLines {
public:
    // Hands collect and this object to the log as its sink, so every line logged while the
    // collector lives lands in m_lines; the destructor takes the sink away again before the
    // object's storage goes.
    LogLines() { log::setSink(&LogLines::collect, this); }
    ~LogLines() { log::setSink(nullptr, nullptr); }
    // Returns a copy taken under the lock, so a caller iterates a snapshot that stays whole even
    // if collect appends from another thread meanwhile.
    QStringList lines() const {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    // Counts lines by prefix on a snapshot. For example, with kNoService as the prefix, the line
    // kNoService + "no session bus" counts as one, whatever reason follows the colon.
    int count(const QString& start) const {
        int n = 0;
        for (const QString& l : lines())
            n += l.startsWith(start) ? 1 : 0;
        return n;
    }

private:
    // A static function that receives the pointer given at setSink as self and casts it back; the
    // lock pairs with the one in lines().
    static void collect(const QString& text, void* self) {
        auto* me = static_cast<LogLines*>(self);
        QMutexLocker lock(&me->m_mutex);
        me->m_lines.append(text);
    }
    // Mutable so that the const lines() and count() can lock it.
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// Only the prefix of the warning: the reason follows it, as noSessionBusAtAll shows with "no
// session bus", so tests counting by this prefix match any reason.
const QString kNoService = QStringLiteral("⚠️ [Notifications] No notification service, notices are off: ");

// A dbus-daemon of the test's own, stopped when the test ends. Its configuration names no service
// directories, so nothing installed on the machine (a real notification server) is ever activated.
class PrivateBus {
public:
    // Returns false at the first setup step that fails: an invalid temporary directory, an
    // unwritable config, a daemon not started within 5 s, or no address line within 5 s. Callers
    // skip the test then. The config listens in a socket directory inside the temporary directory
    // and allows any destination, eavesdropping and name ownership, so the fake server may own the
    // notifications name.
    bool start() {
        if (!m_dir.isValid())
            return false;
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir=" +
                     m_dir.path().toUtf8() +
                     "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        // --nofork keeps the daemon as this QProcess's own child, so terminate and kill in the
        // destructor reach it; --print-address makes it write its bus address as a line on
        // standard output.
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                      QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        if (!m_daemon.waitForStarted(5000))
            return false;
        // Polls in 100 ms steps until a whole line is readable; if the deadline passes first, the
        // address read below stays empty and start returns false.
        QDeadlineTimer deadline(5000);
        while (!m_daemon.canReadLine() && !deadline.hasExpired())
            m_daemon.waitForReadyRead(100);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !m_address.isEmpty();
    }
    // Drops each named connection before the daemon stops, then asks it to end, kills it if it has
    // not ended within 3 s, and waits again so the process is gone before the temporary directory
    // holding its socket is removed with m_dir.
    ~PrivateBus() {
        for (const QString& name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
    // Records the name so the destructor can disconnect it. Qt keeps named connections in a
    // registry, which is what lets the test fetch the sink's connection again by the name
    // "notice-sink".
    QDBusConnection connect(const QString& name) {
        m_names.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

}  // namespace

// A stand-in for the desktop's notification server.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One Notify call as the server saw it, plus the id it answered with; icon, actions and
    // timeout are not kept.
    struct Call {
        QString app;
        uint replacesId = 0;
        QString summary;
        QString body;
        QVariantMap hints;
        uint id = 0;
    };
    QList<Call> calls;
    // Starts with body-markup, so a sink reading these capabilities escapes bodies; the D-Bus test
    // drops it later to check a plain body.
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("sound")};

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    // Answers with replacesId when it is nonzero, otherwise with a fresh id counting up from
    // m_nextId. For example, the first call gets 41, and a call replacing 41 is answered with 41
    // again.
    uint Notify(const QString& app, uint replacesId, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout) {
        Q_UNUSED(icon);
        Q_UNUSED(actions);
        Q_UNUSED(timeout);
        const uint id = replacesId ? replacesId : m_nextId++;
        calls.append(Call{app, replacesId, summary, body, hints, id});
        return id;
    }
    // Only emits the signal, exported over the bus, so the sink's connection learns of the
    // closing; calls is left as it is.
    void CloseNotification(uint id) { Q_EMIT NotificationClosed(id, 3); }

Q_SIGNALS:
    void NotificationClosed(uint id, uint reason);

private:
    uint m_nextId = 41;
};

// Receives the LauncherEntry badge updates.
class BadgeListener : public QObject {
    Q_OBJECT
public:
    // Parallel lists: entry i of uris and of updates come from the same Update signal.
    QList<QVariantMap> updates;
    QStringList uris;
public Q_SLOTS:
    // The arguments match the LauncherEntry Update signal (a URI and a property map), so the SLOT
    // string in the D-Bus test can connect it.
    void update(const QString& uri, const QVariantMap& properties) {
        uris.append(uri);
        updates.append(properties);
    }
};

// Counts the NotificationClosed signals a connection receives.
class ClosedListener : public QObject {
    Q_OBJECT
public:
    // Only counts signals; the id and reason are ignored.
    int count = 0;
public Q_SLOTS:
    void closed(uint, uint) { ++count; }
};

// Notice logic is checked against RecordingNoticeSink; the wire format against DBusNoticeSink on a
// PrivateBus, skipped where dbus-daemon cannot start.
class TestNotices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    // With the counter seeded at 4, a failure raises it to 5 and sends badge 5; a success leaves
    // it at 4 and sends no badge, read as -1. The mark ✅ or ❌ comes from the success flag alone,
    // whatever the title says.
    void postNotification_data() {
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("sound");
        QTest::addColumn<qint64>("badge");  // -1: none
        QTest::addColumn<qint64>("counter");
        // The counter starts at 4.
        QTest::newRow("failure") << false << "❌ Order update failed" << int(NoticeSound::Critical) << qint64(5) << qint64(5);
        QTest::newRow("success") << true << "✅ Order update failed" << int(NoticeSound::Default) << qint64(-1) << qint64(4);
    }

    void postNotification() {
        QFETCH(bool, success);
        QFETCH(QString, title);
        QFETCH(int, sound);
        QFETCH(qint64, badge);
        QFETCH(qint64, counter);
        MemorySettingsStore settings;
        // Seeded through the constant, but read back at the end by its literal key, so the test
        // also pins the key's spelling.
        settings.setValue(QString::fromLatin1(UploadNotificationManager::badgeKey), qint64(4));
        RecordingNoticeSink sink;
        UploadNotificationManager manager(settings, sink);

        manager.postNotification(QStringLiteral("Order update failed"), QStringLiteral("A1 → Cancelled"), success,
                                 QStringLiteral("order-fail-x"));
        QCOMPARE(sink.notices().size(), 1);
        const Notice n = sink.notices().first();
        QCOMPARE(n.identifier, QStringLiteral("order-fail-x"));
        QCOMPARE(n.title, title);
        QCOMPARE(n.body, QStringLiteral("A1 → Cancelled"));
        QCOMPARE(int(n.sound), sound);
        QCOMPARE(n.success, success);
        QCOMPARE(n.uploadId, QStringLiteral("order-fail-x"));
        // value_or(-1) turns an absent badge into the column's -1.
        QCOMPARE(n.badge.value_or(-1), badge);
        QCOMPARE(manager.failureCount(), counter);
        QCOMPARE(settings.value(QStringLiteral("quillmoor_upload_failure_badge")).toLongLong(), counter);
    }

    // Traced: three failures give counter and badge 1, 2, 3; a success keeps 3; clearBadge stores
    // 0 and sends one badge count of 0; the next failure starts again at 1.
    void eachFailureRaisesCounterAndBadgeAndClearResetsBoth() {
        MemorySettingsStore settings;
        RecordingNoticeSink sink;
        UploadNotificationManager manager(settings, sink);
        QCOMPARE(manager.failureCount(), 0);  // absent reads as 0

        for (int i = 1; i <= 3; ++i) {
            manager.postNotification(QStringLiteral("Failed"), QString(), false, QStringLiteral("f"));
            QCOMPARE(manager.failureCount(), qint64(i));
            QCOMPARE(sink.lastNotice()->badge, std::optional<qint64>(i));
            QCOMPARE(sink.badge(), qint64(i));
        }
        manager.postNotification(QStringLiteral("Fine"), QString(), true, QStringLiteral("s"));
        QCOMPARE(manager.failureCount(), 3);

        manager.clearBadge();
        QCOMPARE(manager.failureCount(), 0);
        QCOMPARE(settings.value(QString::fromLatin1(UploadNotificationManager::badgeKey)).toLongLong(), 0);
        // A single entry, 0: clearing is the only badge count recorded on its own here, while the
        // failures' counts above travel with their notices.
        QCOMPARE(sink.badgeCounts(), QList<qint64>{0});
        QCOMPARE(sink.badge(), 0);

        manager.postNotification(QStringLiteral("Failed"), QString(), false, QStringLiteral("f"));
        QCOMPARE(sink.lastNotice()->badge, std::optional<qint64>(1));
    }

    // Each identifier is the upload id with -start, -success or -failure appended. A failure's
    // body joins file name and reason with " — ", the reason taken from a string or from an
    // exception's message, and only failures carry a badge, 1 then 2.
    void uploadNotices() {
        MemorySettingsStore settings;
        RecordingNoticeSink sink;
        UploadNotificationManager manager(settings, sink);

        manager.notifyUploadStarted(QStringLiteral("Uploading cover.png"), QStringLiteral("items-a-1"));
        manager.notifyUploadSucceeded(QStringLiteral("cover.png uploaded"), QStringLiteral("items-a-1"));
        QCOMPARE(manager.failureCount(), 0);
        manager.notifyUploadFailed(QStringLiteral("cover.png"), QStringLiteral("timed out"), QStringLiteral("items-a-1"));
        manager.notifyUploadFailed(QStringLiteral("mug.png"), std::runtime_error("Server returned HTTP 500"),
                                   QStringLiteral("pod-b-2"));
        QCOMPARE(manager.failureCount(), 2);

        const QList<Notice> n = sink.notices();
        QCOMPARE(n.size(), 4);
        QCOMPARE(n[0], (Notice{QStringLiteral("items-a-1-start"), QStringLiteral("✅ Upload started"),
                               QStringLiteral("Uploading cover.png"), NoticeSound::Default, true,
                               QStringLiteral("items-a-1-start"), std::nullopt}));
        QCOMPARE(n[1], (Notice{QStringLiteral("items-a-1-success"), QStringLiteral("✅ Upload complete"),
                               QStringLiteral("cover.png uploaded"), NoticeSound::Default, true,
                               QStringLiteral("items-a-1-success"), std::nullopt}));
        QCOMPARE(n[2], (Notice{QStringLiteral("items-a-1-failure"), QStringLiteral("❌ Upload failed"),
                               QStringLiteral("cover.png — timed out"), NoticeSound::Critical, false,
                               QStringLiteral("items-a-1-failure"), qint64(1)}));
        QCOMPARE(n[3].body, QStringLiteral("mug.png — Server returned HTTP 500"));
        QCOMPARE(n[3].identifier, QStringLiteral("pod-b-2-failure"));
        QCOMPARE(n[3].badge, std::optional<qint64>(2));
    }

    // Delivery errors are logged once per delivery attempt (the failure and the upload start give
    // two identical lines) and the badge error once on clear; none of them changes the counter.
    void failuresAreLoggedOnly() {
        MemorySettingsStore settings;
        RecordingNoticeSink sink;
        UploadNotificationManager manager(settings, sink);
        LogLines log;
        sink.setDeliveryError(QStringLiteral("The notification server went away"));
        sink.setBadgeError(QStringLiteral("No launcher"));

        manager.postNotification(QStringLiteral("Failed"), QString(), false, QStringLiteral("f"));
        QCOMPARE(manager.failureCount(), 1);  // raised before the delivery failed
        manager.notifyUploadStarted(QStringLiteral("x"), QStringLiteral("u"));
        manager.clearBadge();
        QCOMPARE(manager.failureCount(), 0);  // 0 regardless
        QCOMPARE(log.lines(), (QStringList{
                                  QStringLiteral("⚠️ [Notifications] Delivery error: The notification server went away"),
                                  QStringLiteral("⚠️ [Notifications] Delivery error: The notification server went away"),
                                  QStringLiteral("⚠️ [Notifications] Badge clear error: No launcher"),
                              }));
    }

    // The first request uses the sink's default and logs true; the second logs false; the third is
    // granted but carries an error, which is logged as a permission error instead of a granted
    // line. All three requests reach the sink.
    void permissionIsLogged() {
        MemorySettingsStore settings;
        RecordingNoticeSink sink;
        UploadNotificationManager manager(settings, sink);
        LogLines log;
        manager.requestAuthorization();
        sink.setAuthorization(false);
        manager.requestAuthorization();
        sink.setAuthorization(true, QStringLiteral("Notifications are not allowed"));
        manager.requestAuthorization();
        QCOMPARE(sink.authorizationRequests(), 3);
        QCOMPARE(log.lines(), (QStringList{
                                  QStringLiteral("ℹ️ [Notifications] Permission granted: true"),
                                  QStringLiteral("ℹ️ [Notifications] Permission granted: false"),
                                  QStringLiteral("⚠️ [Notifications] Permission error: Notifications are not allowed"),
                              }));
        // Shown while in front with banner, sound and badge; a click does nothing but complete.
        QCOMPARE(UploadNotificationManager::willPresentOptions(), 19);
        bool completed = false;
        // The completion must have run before didReceive returns.
        UploadNotificationManager::didReceive([&] { completed = true; });
        QVERIFY(completed);
    }

    // Four threads of 100 failures each: 400 posts. The count must reach 400 and every notice
    // carry a different badge, so no two failures may read the same count between raising it and
    // sending it.
    void concurrentFailuresLoseNoCount() {
        MemorySettingsStore settings;
        RecordingNoticeSink sink;
        UploadNotificationManager manager(settings, sink);
        QList<QThread*> threads;
        for (int t = 0; t < 4; ++t)
            threads.append(QThread::create([&manager] {
                for (int i = 0; i < 100; ++i)
                    manager.postNotification(QStringLiteral("Failed"), QString(), false, QStringLiteral("f"));
            }));
        for (QThread* t : threads)
            t->start();
        for (QThread* t : threads) {
            t->wait();
            delete t;
        }
        QCOMPARE(manager.failureCount(), 400);
        QSet<qint64> badges;
        for (const Notice& n : sink.notices())
            badges.insert(n.badge.value_or(0));
        QCOMPARE(badges.size(), 400);  // every failure got its own count
    }

    void dbusSinkOnAPrivateBus() {
        PrivateBus bus;
        if (!bus.start())
            QSKIP("dbus-daemon could not be started");
        // The fake server gets a connection of its own, apart from the sink's, so every call and
        // signal really crosses the private bus.
        QDBusConnection server = bus.connect(QStringLiteral("fake-notification-server"));
        QVERIFY(server.isConnected());
        FakeNotifications fake;
        // Exporting slots and signals makes GetCapabilities, Notify and CloseNotification callable
        // over the bus and NotificationClosed visible to other connections.
        QVERIFY(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
        BadgeListener badge;
        // Empty service and path match Update from any sender at any path: the badge arrives as a
        // broadcast signal, not as a call to the server.
        QVERIFY(server.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                               QStringLiteral("Update"), &badge, SLOT(update(QString, QVariantMap))));

        // Named, so the sink's connection can be fetched again by this name when the closing is
        // watched.
        DBusNoticeSink sink(bus.connect(QStringLiteral("notice-sink")));
        MemorySettingsStore settings;
        UploadNotificationManager manager(settings, sink);
        LogLines log;

        manager.requestAuthorization();
        // QTRY because the answer comes back over the bus; with a notification service owning its
        // name, permission comes back true here, unlike on the bus without one.
        QTRY_COMPARE(log.lines(), QStringList{QStringLiteral("ℹ️ [Notifications] Permission granted: true")});
        QVERIFY(sink.isAvailable());

        // A failure: normal urgency (a critical notice would stay on screen until closed), the critical
        // sound, escaped body (the server reads markup), the badge raised.
        manager.postNotification(QStringLiteral("Order update failed"), QStringLiteral("<b>A1</b> & co"), false,
                                 QStringLiteral("order-fail-x"));
        QTRY_COMPARE(fake.calls.size(), 1);
        const FakeNotifications::Call first = fake.calls[0];
        QCOMPARE(first.app, QStringLiteral("Quillmoor Admin"));
        QCOMPARE(first.replacesId, 0u);
        QCOMPARE(first.summary, QStringLiteral("❌ Order update failed"));
        QCOMPARE(first.body, QStringLiteral("&lt;b&gt;A1&lt;/b&gt; &amp; co"));
        // The type is checked as well as the value: the urgency hint must travel as a D-Bus byte,
        // not as an integer.
        QCOMPARE(first.hints.value(QStringLiteral("urgency")).metaType(), QMetaType::fromType<uchar>());  // a D-Bus byte
        QCOMPARE(first.hints.value(QStringLiteral("urgency")).toInt(), 1);
        QCOMPARE(first.hints.value(QStringLiteral("sound-name")).toString(), QStringLiteral("dialog-warning"));
        QCOMPARE(first.hints.value(QStringLiteral("x-quillmoor-success")).toBool(), false);
        QCOMPARE(first.hints.value(QStringLiteral("x-quillmoor-upload-id")).toString(), QStringLiteral("order-fail-x"));
        QCOMPARE(first.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("quillmoor-admin"));
        // One badge update with count 1, since the settings started empty.
        QTRY_COMPARE(badge.updates.size(), 1);
        QCOMPARE(badge.uris.first(), QStringLiteral("application://quillmoor-admin.desktop"));
        QCOMPARE(badge.updates[0].value(QStringLiteral("count")).toLongLong(), 1);
        QCOMPARE(badge.updates[0].value(QStringLiteral("count-visible")).toBool(), true);

        // The same identifier replaces its notice; a success is sent with normal urgency.
        manager.postNotification(QStringLiteral("Order update failed"), QStringLiteral("again"), false,
                                 QStringLiteral("order-fail-x"));
        manager.postNotification(QStringLiteral("Order updated"), QStringLiteral("A1 → Ongoing"), true,
                                 QStringLiteral("order-ok"));
        QTRY_COMPARE(fake.calls.size(), 3);
        // The repeat of order-fail-x names the first notice's id as the one it replaces; the fake
        // answers with that same id.
        QCOMPARE(fake.calls[1].replacesId, first.id);
        QCOMPARE(fake.calls[2].replacesId, 0u);
        QCOMPARE(fake.calls[2].summary, QStringLiteral("✅ Order updated"));
        QCOMPARE(fake.calls[2].hints.value(QStringLiteral("urgency")).toInt(), 1);

        // A closed notice is not replaced any more. The sink hears of the closing on its own connection:
        // once a listener there has it too, one more turn delivers it to the sink.
        ClosedListener closed;
        QVERIFY(QDBusConnection(QStringLiteral("notice-sink"))
                    .connect(QString(), QString(), QStringLiteral("org.freedesktop.Notifications"),
                             QStringLiteral("NotificationClosed"), &closed, SLOT(closed(uint, uint))));
        // Emitted in the fake's process; it reaches the sink's connection only through the bus.
        fake.CloseNotification(first.id);
        QTRY_COMPARE_WITH_TIMEOUT(closed.count, 1, 10000);
        QCoreApplication::processEvents();
        manager.postNotification(QStringLiteral("Order update failed"), QString(), false, QStringLiteral("order-fail-x"));
        QTRY_COMPARE(fake.calls.size(), 4);
        // 0 shows the sink dropped the id of the closed notice, so the same identifier now opens a
        // new one.
        QCOMPARE(fake.calls[3].replacesId, 0u);

        manager.clearBadge();
        // Four updates: badges 1, 2 and 3 from the three failures (the success sends none), then 0
        // from the clear.
        QTRY_COMPARE(badge.updates.size(), 4);
        QCOMPARE(badge.updates.last().value(QStringLiteral("count")).toLongLong(), 0);
        QCOMPARE(badge.updates.last().value(QStringLiteral("count-visible")).toBool(), false);
        QCOMPARE(manager.failureCount(), 0);
        // No warning was logged anywhere along the way.
        QCOMPARE(log.count(QStringLiteral("⚠️")), 0);

        // A server without markup gets the body as it is.
        fake.capabilities = QStringList{QStringLiteral("body")};
        // A second sink, made after the capabilities lost body-markup, on a connection of its own.
        DBusNoticeSink plain(bus.connect(QStringLiteral("notice-sink-plain")));
        // Delivered straight to the sink, without the manager, so no counter or badge is involved.
        plain.deliver(Notice{QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("<b>A1</b> & co"),
                             NoticeSound::Default, true, QStringLiteral("p"), std::nullopt},
                      {});
        QTRY_COMPARE(fake.calls.size(), 5);
        QCOMPARE(fake.calls[4].body, QStringLiteral("<b>A1</b> & co"));
    }

    // A bus with no one owning the notifications name: the absence is logged once, permission
    // comes back false, nothing counts as a delivery error, and the counter still clears to 0.
    void busWithoutNotificationService() {
        PrivateBus bus;
        if (!bus.start())
            QSKIP("dbus-daemon could not be started");
        DBusNoticeSink sink(bus.connect(QStringLiteral("lonely-sink")));
        MemorySettingsStore settings;
        UploadNotificationManager manager(settings, sink);
        LogLines log;

        manager.postNotification(QStringLiteral("Failed"), QStringLiteral("one"), false, QStringLiteral("f"));
        // QTRY because the missing service is learnt from the bus's answer, which comes later.
        QTRY_COMPARE(log.count(kNoService), 1);
        manager.postNotification(QStringLiteral("Failed"), QStringLiteral("two"), false, QStringLiteral("f"));
        manager.notifyUploadStarted(QStringLiteral("x"), QStringLiteral("u"));
        manager.requestAuthorization();
        QTRY_COMPARE(log.count(QStringLiteral("ℹ️ [Notifications] Permission granted: false")), 1);
        manager.clearBadge();
        // The bus answered the posts above before the later permission request (one connection's
        // replies come in order).
        QCoreApplication::processEvents();
        QVERIFY(!sink.isAvailable());
        QCOMPARE(manager.failureCount(), 0);
        QCOMPARE(log.count(kNoService), 1);  // said once
        QCOMPARE(log.count(QStringLiteral("⚠️ [Notifications] Delivery error")), 0);
    }

    void noSessionBusAtAll() {
        // Saved as read: isNull tells an unset variable from one set to an empty value, so
        // restoring can tell them apart.
        const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("XDG_RUNTIME_DIR");
        // The guard runs on every exit, also when a QVERIFY fails and returns early.
        // XDG_RUNTIME_DIR needs no unsetting when it was absent, as it is already unset; the bus
        // address does, since the end of the test sets it.
        const auto restore = qScopeGuard([&] {
            if (!address.isNull())
                qputenv("DBUS_SESSION_BUS_ADDRESS", address);
            else
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            if (!runtime.isNull())
                qputenv("XDG_RUNTIME_DIR", runtime);
        });

        // What the program does first: with no bus configured, the D-Bus library gets an address
        // that fails at once instead of launching a bus (which would outlive the program).
        QVERIFY(!sessionBusConfigured());
        // Afterwards the address is set, to something other than an autolaunch address, yet
        // sessionBusConfigured still reports no bus, so the check tells this refusing address
        // apart from a configured one.
        preventSessionBusAutolaunch();
        const QByteArray refused = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        QVERIFY(!refused.isEmpty() && !refused.startsWith("autolaunch:"));
        QVERIFY(!sessionBusConfigured());
        QVERIFY(!QDBusConnection::sessionBus().isConnected());

        LogLines log;
        // Built with no connection passed in; the log below expects a single no-service line
        // giving "no session bus" as its reason.
        DBusNoticeSink sink;
        MemorySettingsStore settings;
        UploadNotificationManager manager(settings, sink);
        manager.requestAuthorization();
        for (int i = 0; i < 3; ++i)
            manager.postNotification(QStringLiteral("Failed"), QStringLiteral("body"), false, QStringLiteral("f"));
        manager.notifyUploadSucceeded(QStringLiteral("done"), QStringLiteral("u"));
        // Three failures counted although nothing can be shown.
        QCOMPARE(manager.failureCount(), 3);  // the counter works without anyone to show it
        manager.clearBadge();
        QCOMPARE(manager.failureCount(), 0);
        QCoreApplication::processEvents();
        // Nothing connected to (or waited for) a bus on the way.
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
        QVERIFY(!sink.isAvailable());
        QCOMPARE(log.lines(), (QStringList{kNoService + QStringLiteral("no session bus"),
                                           QStringLiteral("ℹ️ [Notifications] Permission granted: false")}));

        // A bus that is configured is left as it is.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/0/bus");
        preventSessionBusAutolaunch();
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/run/user/0/bus"));
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestNotices)
}  // namespace tst_notices

#include "tst_notices.moc"
