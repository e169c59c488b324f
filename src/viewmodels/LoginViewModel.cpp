/*
 * Backs the sign-in form. The setters store and notify without comparing, validate checks the
 * fields in a fixed order, and login sends the credentials through the SessionManager given at
 * construction. login refuses to start while isLoading is set. After the await it checks through a
 * QPointer that the object still exists before writing any result.
 */
#include "viewmodels/LoginViewModel.h"

#include "api/SessionManager.h"

#include <QPointer>

namespace quillmoor {

LoginViewModel::LoginViewModel(QObject* parent) : LoginViewModel(SessionManager::shared(), parent) {}

LoginViewModel::LoginViewModel(SessionManager& session, QObject* parent) : QObject(parent), m_session(&session) {}

LoginViewModel::~LoginViewModel() = default;

void LoginViewModel::setEmail(const QString& value) {
    m_email = value;
    Q_EMIT emailChanged();
}

void LoginViewModel::setPassword(const QString& value) {
    m_password = value;
    Q_EMIT passwordChanged();
}

void LoginViewModel::setIsPasswordVisible(bool value) {
    m_isPasswordVisible = value;
    Q_EMIT isPasswordVisibleChanged();
}

void LoginViewModel::setLoginMessage(std::optional<QString> value) {
    m_loginMessage = std::move(value);
    Q_EMIT loginMessageChanged();
}

void LoginViewModel::setEmailError(std::optional<QString> value) {
    m_emailError = std::move(value);
    Q_EMIT emailErrorChanged();
}

void LoginViewModel::setPasswordError(std::optional<QString> value) {
    m_passwordError = std::move(value);
    Q_EMIT passwordErrorChanged();
}

void LoginViewModel::setIsLoading(bool value) {
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

// Every setter emits, so reset notifies each property even when it already holds its initial
// value.
void LoginViewModel::reset() {
    setEmail(QString());
    setPassword(QString());
    setLoginMessage(std::nullopt);
    setEmailError(std::nullopt);
    setPasswordError(std::nullopt);
    setIsLoading(false);
    setIsPasswordVisible(false);
}

bool LoginViewModel::validate() {
    setEmailError(std::nullopt);
    setPasswordError(std::nullopt);
    setLoginMessage(std::nullopt);
    // The checks stop at the first failure, so at most one of emailError and passwordError is set.
    if (m_email.isEmpty()) {
        setEmailError(QStringLiteral("Email is required"));
        return false;
    }
    if (!m_email.contains(u'@')) {
        setEmailError(QStringLiteral("Enter a valid email"));
        return false;
    }
    if (m_password.isEmpty()) {
        setPasswordError(QStringLiteral("Password cannot be empty"));
        return false;
    }
    return true;
}

QCoro::Task<bool> LoginViewModel::login() {
    if (m_isLoading)
        co_return false;
    if (!validate())
        co_return false;
    setIsLoading(true);
    // validate already cleared the message, so this emits loginMessageChanged a second time with
    // the same value.
    setLoginMessage(std::nullopt);

    QPointer<LoginViewModel> self(this);
    const bool accepted = co_await m_session->login(m_email, m_password);
    // If the view model was destroyed during the await, the result is still returned but no member
    // is touched.
    if (!self)
        co_return accepted;
    self->setLoginMessage(accepted ? QStringLiteral("✅ Login successful!") : QStringLiteral("❌ Invalid email or password"));
    self->setIsLoading(false);
    co_return accepted;
}

}  // namespace quillmoor

#include "moc_LoginViewModel.cpp"
