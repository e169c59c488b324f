// Push: device-token registration and withdrawal against the sample service, the platform
// registrar's answers, and the routing of push payloads to in-process notifications.

#include "SampleServiceFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/PushRegistrar.h"
#include "platform/SettingsStore.h"
#include "polling/PushNotificationService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace tst_push {

using namespace quillmoor;

}  // namespace tst_push
// Registers sample::Fault with the meta-type system so it can be a QTest data column in
// uploadOutcomes_data and be read back with QFETCH.
Q_DECLARE_METATYPE(quillmoor::sample::Fault)
namespace tst_push {

namespace {

// Settings key under which the service keeps the hex token; tests read it, check that it is gone,
// or seed it directly.
const QString kTokenKey = QString::fromLatin1(PushNotificationService::tokenKey);
// Upload and withdrawal both use this path, so a fault set on it affects both the POST and the
// DELETE.
const QString kPath = QStringLiteral("/api/admin/device-token");

// One NotificationCenter::posted emission, kept so routing tests can compare the name and user
// info.
struct Posted {
    QString name;
    QVariantMap userInfo;
};

// Log sink callback; context is the QStringList that Harness hands to log::setSink, so each log
// line is appended there.
void collectLine(const QString& text, void* context) {
    static_cast<QStringList*>(context)->append(text);
}

}  // namespace

class PushTest : public QObject {
    Q_OBJECT

    struct Harness {
        // Sample service that records requests, holds device tokens and can inject faults per
        // path.
        test::SampleServiceFixture fx;
        MemorySettingsStore settings;
        NotificationCenter center;
        // Default registrar; tests answer it by hand with a token or an error.
        ManualPushRegistrar manualRegistrar;
        // Registrar that always refuses, used to check behaviour where push is unavailable.
        UnavailablePushRegistrar linuxRegistrar;
        QList<Posted> posted;
        QStringList lines;

        // The connection and the sink are set up before any service exists, so the first post and
        // the first log line are both captured.
        Harness() {
            QObject::connect(&center, &NotificationCenter::posted,
                             [this](const QString& name, const QVariantMap& info) { posted.append({name, info}); });
            log::setSink(&collectLine, &lines);
        }
        // Clears the sink before lines is destroyed, so later log calls do not write into a freed
        // list.
        ~Harness() { log::setSink(nullptr, nullptr); }

        // Builds a service on this harness's config, settings and center; a null registrar falls
        // back to manualRegistrar, and the last service is always null.
        std::unique_ptr<PushNotificationService> make(PushRegistrar* registrar = nullptr) {
            return std::make_unique<PushNotificationService>(
                PushServices{fx.config(), &settings, &center, registrar ? registrar : &manualRegistrar, nullptr});
        }
        // Keeps only lines tagged "[APNs]", so log output from the fixture or elsewhere does not
        // shift the counts the tests compare.
        QStringList apnsLines() const {
            QStringList result;
            for (const QString& line : lines)
                if (line.contains(QStringLiteral("[APNs]")))
                    result.append(line);
            return result;
        }
    };
    // Recreated in init and reset in cleanup, so each test starts with an empty fixture, settings
    // store and log.
    std::unique_ptr<Harness> h;

private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }
    void init() { h = std::make_unique<Harness>(); }
    void cleanup() { h.reset(); }

    // registerDeviceToken stores the lowercase hex form and logs at once, but sends the POST
    // later; bytes 0A FF 00 become "0aff00" and the log shows only "0af…".
    void tokenIsStoredBeforeItIsPosted() {
        auto push = h->make();
        push->registerDeviceToken(QByteArray("\x0A\xFF\x00", 3));

        // Stored and logged at once; the request is only under way.
        QCOMPARE(h->settings.value(kTokenKey), QVariant(QStringLiteral("0aff00")));
        QCOMPARE(h->apnsLines(), QStringList{QStringLiteral("📲 [APNs] Device token (macos): 0af…")});
        // No request yet: this shows the upload waits for the event loop.
        QVERIFY(h->fx->requests().isEmpty());

        // QTRY_COMPARE runs the event loop until the server's answer produces the second log line.
        QTRY_COMPARE(h->apnsLines().size(), 2);
        QCOMPARE(h->apnsLines().last(), QStringLiteral("✅ [APNs] Token registered with server (macos)"));
        const QList<sample::Request> requests = h->fx->requests();
        QCOMPARE(requests.size(), 1);
        const sample::Request& r = requests.first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, kPath);
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("X-Proxy-Key"), h->fx->options().proxyKey.toUtf8());
        QCOMPARE(r.jsonBody(), (QJsonObject{{QStringLiteral("token"), QStringLiteral("0aff00")},
                                            {QStringLiteral("platform"), QStringLiteral("macos")}}));
        // The fixture's own data must hold exactly the uploaded token, not just have received a
        // request.
        QStringList tokens;
        h->fx->withData([&](sample::Data& d) { tokens = d.deviceTokens; });
        QCOMPARE(tokens, QStringList{QStringLiteral("0aff00")});

        // A later token replaces the stored one; 32 bytes give 64 characters.
        push->registerDeviceToken(QByteArray(32, '\x5c'));
        QCOMPARE(h->settings.value(kTokenKey).toString(), QStringLiteral("5c").repeated(32));
        // The log shows a short prefix only, never the token.
        QVERIFY(h->apnsLines().contains(QStringLiteral("📲 [APNs] Device token (macos): 5c5c5c5c…")));
        // No line may contain ten characters of the token; the prefix shown is only eight.
        for (const QString& line : h->apnsLines())
            QVERIFY(!line.contains(QStringLiteral("5c").repeated(5)));
    }

    // Both 204 and 201 are logged as warnings with the status, so these statuses do not count as
    // success. A dropped connection yields "failed: " followed by an error text, which is why rows
    // are matched by prefix.
    void uploadOutcomes_data() {
        QTest::addColumn<sample::Fault>("fault");
        QTest::addColumn<QString>("line");
        sample::Fault noContent;
        noContent.status = 204;
        QTest::newRow("204") << noContent << QStringLiteral("⚠️ [APNs] Server returned 204");
        sample::Fault created;
        created.status = 201;
        QTest::newRow("201") << created << QStringLiteral("⚠️ [APNs] Server returned 201");
        sample::Fault dropped;
        dropped.dropConnection = true;
        QTest::newRow("dropped") << dropped << QStringLiteral("⚠️ [APNs] Token upload failed: ");
    }
    // The fault is set before the service is made so that the first upload already meets it.
    void uploadOutcomes() {
        QFETCH(sample::Fault, fault);
        QFETCH(QString, line);
        h->fx->setFault(kPath, fault);
        auto push = h->make();
        push->registerDeviceToken(QByteArray("\x01\x02", 2));
        QTRY_COMPARE(h->apnsLines().size(), 2);
        QVERIFY2(h->apnsLines().last().startsWith(line), qPrintable(h->apnsLines().last()));
        // The token stays stored whatever the service answered.
        QCOMPARE(h->settings.value(kTokenKey), QVariant(QStringLiteral("0102")));
    }

    // After a successful upload the request log is cleared, so only the withdrawal's request is
    // counted.
    void withdrawRemovesTheStoredTokenFirst() {
        auto push = h->make();
        push->registerDeviceToken(QByteArray("\x0A\xFF\x00", 3));
        QTRY_COMPARE(h->apnsLines().size(), 2);
        h->fx->clearRequests();

        push->unregisterDeviceToken();
        // Settings are cleared synchronously inside unregisterDeviceToken, before any network
        // answer.
        QVERIFY(!h->settings.contains(kTokenKey));  // gone before the service has answered
        QTRY_COMPARE(h->apnsLines().size(), 3);
        QCOMPARE(h->apnsLines().last(), QStringLiteral("✅ [APNs] Token removed from server"));
        const QList<sample::Request> requests = h->fx->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("DELETE"));
        QCOMPARE(requests.first().path, kPath);
        QCOMPARE(requests.first().header("X-Proxy-Key"), h->fx->options().proxyKey.toUtf8());
        // The DELETE body carries only the token, without the platform field sent on upload.
        QCOMPARE(requests.first().jsonBody(), (QJsonObject{{QStringLiteral("token"), QStringLiteral("0aff00")}}));
        QStringList tokens;
        h->fx->withData([&](sample::Data& d) { tokens = d.deviceTokens; });
        QVERIFY(tokens.isEmpty());

        // Nothing stored any more: nothing is sent and nothing is logged.
        push->unregisterDeviceToken();
        QCoreApplication::processEvents();
        QCOMPARE(h->fx->requests().size(), 1);
        QCOMPARE(h->apnsLines().size(), 3);
    }

    // Without a drop the fixture answers 404, because the seeded token was never uploaded to it.
    void withdrawOutcomes_data() {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("line");
        QTest::newRow("unknown to the service") << false << QStringLiteral("⚠️ [APNs] Token removal returned 404");
        QTest::newRow("dropped") << true << QStringLiteral("⚠️ [APNs] Token removal failed: ");
    }
    void withdrawOutcomes() {
        QFETCH(bool, drop);
        QFETCH(QString, line);
        if (drop) {
            sample::Fault fault;
            fault.dropConnection = true;
            h->fx->setFault(kPath, fault);
        }
        // Seeding settings directly gives a stored token without any upload, so the only request
        // is the DELETE.
        h->settings.setValue(kTokenKey, QStringLiteral("feed"));
        auto push = h->make();
        push->unregisterDeviceToken();
        QVERIFY(!h->settings.contains(kTokenKey));
        QTRY_COMPARE(h->apnsLines().size(), 1);
        QVERIFY2(h->apnsLines().first().startsWith(line), qPrintable(h->apnsLines().first()));
    }

    // The refusal is delivered asynchronously and is logged only; no token is stored, nothing is
    // sent and no notification is posted.
    void linuxHasNoPushService() {
        auto push = h->make(&h->linuxRegistrar);
        push->registerForRemoteNotifications();
        QVERIFY(h->apnsLines().isEmpty());  // the answer comes later
        QTRY_COMPARE(h->apnsLines().size(), 1);
        QCOMPARE(h->apnsLines().first(),
                 QStringLiteral("⚠️ [APNs] Registration failed: Push notifications are not available on this platform."));
        // Extra event-loop turn so any late side effect would show before the negative checks.
        QCoreApplication::processEvents();
        QVERIFY(!h->settings.contains(kTokenKey));
        QVERIFY(h->fx->requests().isEmpty());
        QVERIFY(h->posted.isEmpty());
    }

    // registerForRemoteNotifications defers asking the registrar to the next event-loop turn.
    void registrarAnswersReachTheService() {
        auto push = h->make();
        push->registerForRemoteNotifications();
        QCOMPARE(h->manualRegistrar.requests(), 0);  // asked on the next turn of the event loop
        QTRY_COMPARE(h->manualRegistrar.requests(), 1);

        // A token answer is stored synchronously, then uploaded as in
        // tokenIsStoredBeforeItIsPosted.
        h->manualRegistrar.answerWithToken(QByteArray("\xAB", 1));
        QCOMPARE(h->settings.value(kTokenKey), QVariant(QStringLiteral("ab")));
        QVERIFY(h->fx->waitForRequests(1));

        // An error answer is logged with the registrar's message after "Registration failed: ".
        h->manualRegistrar.answerWithError(QStringLiteral("no entitlement"));
        QTRY_VERIFY(h->apnsLines().contains(QStringLiteral("⚠️ [APNs] Registration failed: no entitlement")));
    }

    // Event names match case-sensitively; a non-string orderID or a missing ID becomes "unknown";
    // new_user posts empty user info even when orderID is present. A missing or non-string event
    // logs the payload as compact JSON and posts nothing.
    void routing_data() {
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<QString>("notification");  // empty: none
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<QString>("line");
        const QString received = QStringLiteral("📲 [APNs] Received event: ");
        // Builds a QVariantMap from an initializer list so rows can be written inline.
        const auto map = [](std::initializer_list<std::pair<QString, QVariant>> entries) {
            QVariantMap m;
            for (const auto& [k, v] : entries)
                m.insert(k, v);
            return m;
        };
        const QString unknown = QStringLiteral("unknown");

        QTest::newRow("new order") << map({{"event", "new_order"}, {"orderID", "A1"}}) << "apns.newOrder"
                                   << map({{"orderID", "A1"}}) << received + "new_order";
        QTest::newRow("order status without order") << map({{"event", "order_status"}}) << "apns.orderStatusChanged"
                                                    << map({{"orderID", unknown}}) << received + "order_status";
        QTest::newRow("item status, number order") << map({{"event", "item_status"}, {"orderID", 42}, {"itemID", "A1-ITM-2"}})
                                                   << "apns.itemStatusChanged"
                                                   << map({{"orderID", unknown}, {"itemID", "A1-ITM-2"}})
                                                   << received + "item_status";
        QTest::newRow("item status, nothing") << map({{"event", "item_status"}}) << "apns.itemStatusChanged"
                                              << map({{"orderID", unknown}, {"itemID", unknown}}) << received + "item_status";
        QTest::newRow("new user") << map({{"event", "new_user"}, {"orderID", "A1"}}) << "apns.newUser" << QVariantMap()
                                  << received + "new_user";
        QTest::newRow("capitals") << map({{"event", "NEW_ORDER"}}) << QString() << QVariantMap()
                                  << QStringLiteral("⚠️ [APNs] Unknown event: NEW_ORDER");
        QTest::newRow("unknown") << map({{"event", "order_deleted"}}) << QString() << QVariantMap()
                                 << QStringLiteral("⚠️ [APNs] Unknown event: order_deleted");
        QTest::newRow("missing event") << map({{"orderID", "A1"}}) << QString() << QVariantMap()
                                       << QStringLiteral("⚠️ [APNs] No event key in payload: {\"orderID\":\"A1\"}");
        QTest::newRow("event not text") << map({{"event", 7}}) << QString() << QVariantMap()
                                        << QStringLiteral("⚠️ [APNs] No event key in payload: {\"event\":7}");
    }
    // handleRemoteNotification logs and posts synchronously, with no QTRY needed, and never
    // contacts the service.
    void routing() {
        QFETCH(QVariantMap, payload);
        QFETCH(QString, notification);
        QFETCH(QVariantMap, userInfo);
        QFETCH(QString, line);
        auto push = h->make();
        push->handleRemoteNotification(payload);

        // Only the last line is compared, so earlier APNs lines do not matter.
        QCOMPARE(h->apnsLines().last(), line);
        if (notification.isEmpty()) {
            QVERIFY(h->posted.isEmpty());
        } else {
            QCOMPARE(h->posted.size(), 1);
            QCOMPARE(h->posted.first().name, notification);
            QCOMPARE(h->posted.first().userInfo, userInfo);
        }
        QVERIFY(h->fx->requests().isEmpty());
    }
};

// Runs PushTest without a GUI application.
QUILLMOOR_GUILESS_TEST_MAIN(PushTest)
}  // namespace tst_push

#include "tst_push.moc"
