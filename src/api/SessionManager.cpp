#include "api/SessionManager.h"

#include "api/ServiceConfig.h"
#include "platform/KnownSecrets.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QPointer>

#include <coroutine>
#include <memory>

namespace quillmoor {

namespace {

// Bridges the completion callback of the sign-in exchange to a coroutine: the callback stores the
// result and resumes the waiting coroutine from the event loop (never from inside the callback).
struct LoginBridge {
    std::optional<LoginResult> result;
    std::coroutine_handle<> waiter;
};

struct LoginBridgeAwaiter {
    std::shared_ptr<LoginBridge> bridge;
    bool await_ready() const noexcept { return bridge->result.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept { bridge->waiter = handle; }
    LoginResult await_resume() { return std::move(*bridge->result); }
};

}  // namespace

SessionManager::SessionManager(const ServiceConfig& config, QNetworkAccessManager* manager, QObject* parent)
    : QObject(parent), m_loginService(config.siteRootText() + QStringLiteral("/api/login"), config, manager) {}

SessionManager::~SessionManager() = default;

SessionManager& SessionManager::shared() {
    static SessionManager* instance = new SessionManager(ServiceConfig::shared());
    return *instance;
}

void SessionManager::setIsLoggedIn(bool value) {
    if (m_isLoggedIn == value)
        return;
    m_isLoggedIn = value;
    Q_EMIT isLoggedInChanged(value);
}

void SessionManager::setToken(std::optional<QString> value) {
    if (value)
        platform::rememberSecret(*value);
    m_token = std::move(value);
    Q_EMIT tokenChanged();
}

bool SessionManager::messageMeansSuccess(const std::optional<QString>& message) {
    if (!message)
        return false;
    // Words are maximal runs of letters, read by code point (a letter outside the basic plane is one
    // letter, not two halves that are none).
    const QList<uint> codePoints = message->toUcs4();
    const qsizetype n = codePoints.size();
    qsizetype i = 0;
    while (i < n) {
        if (!QChar::isLetter(char32_t(codePoints[i]))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && QChar::isLetter(char32_t(codePoints[end])))
            ++end;
        const QString word = QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData() + i), end - i);
        if (word.toLower().startsWith(QLatin1String("success")))
            return true;
        i = end;
    }
    return false;
}

QCoro::Task<bool> SessionManager::login(QString username, QString password) {
    platform::rememberSecret(password);
    QPointer<SessionManager> self(this);
    auto bridge = std::make_shared<LoginBridge>();
    m_loginService.login(username, password, [bridge](LoginResult result) {
        bridge->result = std::move(result);
        if (!bridge->waiter)
            return;  // delivered before the caller waited: it reads the result at once
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [bridge] { std::exchange(bridge->waiter, {}).resume(); },
            Qt::QueuedConnection);
    });
    // A named awaiter: g++ 12 destroys a temporary awaiter of a co_await expression twice, which
    // released the bridge once too often.
    LoginBridgeAwaiter awaiter{bridge};
    const LoginResult result = co_await awaiter;

    if (const auto* error = std::get_if<LoginAPIError>(&result)) {
        log::line(QStringLiteral("❌ Login failed: ") + error->caseText(&LoginAPIService::redactSecrets));
        co_return false;
    }
    const LoginResponse& response = std::get<LoginResponse>(result);
    const bool accepted = messageMeansSuccess(response.message);
    if (accepted && self) {
        self->setToken(response.token);
        self->setIsLoggedIn(true);
    }
    co_return accepted;
}

}  // namespace quillmoor

#include "moc_SessionManager.cpp"
