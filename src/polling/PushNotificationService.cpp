/*
 * Connects the process to push: uploads the device token the PushRegistrar delivers, withdraws a
 * stored one, and turns incoming payloads into NotificationCenter posts. The registrar's
 * tokenReceived and registrationFailed signals drive registerDeviceToken and
 * handleRegistrationError. The token is kept in the SettingsStore under tokenKey, so
 * unregisterDeviceToken can find it later. uploadToken and removeToken are coroutines that send
 * JSON to the device-token address with Http::send and only log the outcome.
 */
#include "polling/PushNotificationService.h"

#include "api/Http.h"
#include "api/TransportError.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/PushRegistrar.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace quillmoor {

namespace {

// The device-token address, when it is one the program may call.
std::optional<QUrl> deviceTokenURL(const QString& baseURL) {
    // Yields nothing when the joined address is not fetchable; both token requests then stop and
    // log "Invalid URL".
    return fetchableUrl(baseURL + QStringLiteral("/admin/device-token"));
}

QByteArray jsonBody(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The payload's value under `key` when it is text, else "unknown".
QString textOrUnknown(const QVariantMap& payload, const QString& key) {
    const QVariant value = payload.value(key);
    // A number or a missing value both give "unknown", so the posted userInfo always holds text.
    return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("unknown");
}

}  // namespace

// Each null member of services falls back to the shared instance; the base address is read from
// the config once, here.
PushNotificationService::PushNotificationService(PushServices services, QObject* parent)
    : QObject(parent),
      m_config(std::move(services.config)),
      m_baseURL(m_config.apiBaseText()),
      m_settings(services.settings ? services.settings : &SettingsStore::shared()),
      m_center(services.center ? services.center : &NotificationCenter::shared()),
      m_registrar(services.registrar ? services.registrar : &PushRegistrar::shared()),
      m_network(services.network ? services.network : &Http::manager()) {
    // The platform's answers to registerForRemoteNotifications().
    connect(m_registrar, &PushRegistrar::tokenReceived, this, &PushNotificationService::registerDeviceToken);
    connect(m_registrar, &PushRegistrar::registrationFailed, this, &PushNotificationService::handleRegistrationError);
}

PushNotificationService::~PushNotificationService() = default;

PushNotificationService& PushNotificationService::shared() {
    // Created once, never deleted, and moved to the application's thread when first asked for from
    // another thread.
    static PushNotificationService* service = [] {
        auto* s = new PushNotificationService();
        if (auto* app = QCoreApplication::instance(); app && s->thread() != app->thread())
            s->moveToThread(app->thread());
        return s;
    }();
    return *service;
}

QString PushNotificationService::tokenText(const QByteArray& token) {
    // Example: the bytes 0x12 0x34 give "1234"; an empty token gives the empty text.
    return QString::fromLatin1(token.toHex());
}

QString PushNotificationService::tokenPrefix(const QString& text) {
    // Never more than half of it, so even a short token is not printed whole.
    const qsizetype shown = std::min<qsizetype>(8, text.size() / 2);
    // Examples: a 64-character token shows 8 characters and "…"; "0aff00" shows "0af…"; a
    // one-character or empty text shows only "…".
    return text.left(shown) + QChar(0x2026);
}

void PushNotificationService::registerForRemoteNotifications() {
    // Deferred with a zero-length timer, so the request starts after the caller returns and the
    // registrar's answer cannot arrive during this call.
    QTimer::singleShot(0, this, [this] { m_registrar->registerForRemoteNotifications(); });
}

void PushNotificationService::registerDeviceToken(const QByteArray& token) {
    const QString text = tokenText(token);
    log::line(QStringLiteral("📲 [APNs] Device token (") + QLatin1String(platformName) + QStringLiteral("): ") +
              tokenPrefix(text));
    // Stored before the upload starts, so unregisterDeviceToken can withdraw the token even if the
    // upload fails.
    m_settings->setValue(QString::fromLatin1(tokenKey), text);
    uploadToken(text);
}

void PushNotificationService::handleRegistrationError(const QString& description) {
    log::line(QStringLiteral("⚠️ [APNs] Registration failed: ") + description);
}

void PushNotificationService::unregisterDeviceToken() {
    const QString key = QString::fromLatin1(tokenKey);
    const QVariant stored = m_settings->value(key);
    // A missing or non-text value sends no request.
    if (stored.typeId() != QMetaType::QString)
        return;
    // Removed locally before the DELETE, so a failed removal is only logged and the token is not
    // kept for another try.
    m_settings->remove(key);
    removeToken(stored.toString());
}

QCoro::Task<> PushNotificationService::uploadToken(QString token) {
    const std::optional<QUrl> url = deviceTokenURL(m_baseURL);
    if (!url) {
        log::line(QStringLiteral("⚠️ [APNs] Token upload failed: Invalid URL"));
        co_return;
    }
    const QNetworkRequest request =
        Http::request(*url, Http::Header::ContentTypeJson | Http::Header::ProxyKey, m_config);
    const QByteArray body =
        jsonBody({{QStringLiteral("token"), token}, {QStringLiteral("platform"), QString::fromLatin1(platformName)}});

    // Awaited as a named task (g++ 12 may destroy a temporary awaitable twice). Only locals are
    // used after the wait: the service may be gone.
    QCoro::Task<Http::Result> sending = Http::send(*m_network, "POST", request, body, this);
    const Http::Result result = co_await sending;
    // A cancelled send, such as one aborted because this service was destroyed, returns silently
    // without touching members.
    if (result.cancelled)
        co_return;
    if (const std::optional<TransportError> failure = TransportError::from(result)) {
        log::line(QStringLiteral("⚠️ [APNs] Token upload failed: ") + failure->description());
    } else if (result.status == 200) {
        log::line(QStringLiteral("✅ [APNs] Token registered with server (") + QLatin1String(platformName) + u')');
    } else {
        log::line(QStringLiteral("⚠️ [APNs] Server returned ") + QString::number(result.status));
    }
}

QCoro::Task<> PushNotificationService::removeToken(QString token) {
    const std::optional<QUrl> url = deviceTokenURL(m_baseURL);
    if (!url) {
        log::line(QStringLiteral("⚠️ [APNs] Token removal failed: Invalid URL"));
        co_return;
    }
    const QNetworkRequest request =
        Http::request(*url, Http::Header::ContentTypeJson | Http::Header::ProxyKey, m_config);
    const QByteArray body = jsonBody({{QStringLiteral("token"), token}});

    QCoro::Task<Http::Result> sending = Http::send(*m_network, "DELETE", request, body, this);
    const Http::Result result = co_await sending;
    if (result.cancelled)
        co_return;
    // Same split as the upload: a transport failure, exactly 200, or any other status logged with
    // its number.
    if (const std::optional<TransportError> failure = TransportError::from(result)) {
        log::line(QStringLiteral("⚠️ [APNs] Token removal failed: ") + failure->description());
    } else if (result.status == 200) {
        log::line(QStringLiteral("✅ [APNs] Token removed from server"));
    } else {
        log::line(QStringLiteral("⚠️ [APNs] Token removal returned ") + QString::number(result.status));
    }
}

void PushNotificationService::handleRemoteNotification(const QVariantMap& payload) {
    const QVariant eventValue = payload.value(QStringLiteral("event"));
    // A missing or non-text event is logged with the whole payload as compact JSON, and nothing is
    // posted.
    if (eventValue.typeId() != QMetaType::QString) {
        const QString text =
            QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(payload)).toJson(QJsonDocument::Compact));
        log::line(QStringLiteral("⚠️ [APNs] No event key in payload: ") + text);
        return;
    }
    const QString event = eventValue.toString();
    log::line(QStringLiteral("📲 [APNs] Received event: ") + event);

    const QString orderKey = QStringLiteral("orderID");
    // Each known event posts its notification once, with the orderID and itemID values passed
    // through textOrUnknown; new_user carries no userInfo.
    if (event == u"new_order") {
        m_center->post(QString::fromLatin1(newOrderNotification), {{orderKey, textOrUnknown(payload, orderKey)}});
    } else if (event == u"order_status") {
        m_center->post(QString::fromLatin1(orderStatusChangedNotification),
                       {{orderKey, textOrUnknown(payload, orderKey)}});
    } else if (event == u"item_status") {
        const QString itemKey = QStringLiteral("itemID");
        m_center->post(QString::fromLatin1(itemStatusChangedNotification),
                       {{orderKey, textOrUnknown(payload, orderKey)}, {itemKey, textOrUnknown(payload, itemKey)}});
    } else if (event == u"new_user") {
        m_center->post(QString::fromLatin1(newUserNotification));
    } else {
        log::line(QStringLiteral("⚠️ [APNs] Unknown event: ") + event);
    }
}

}  // namespace quillmoor

#include "moc_PushNotificationService.cpp"
