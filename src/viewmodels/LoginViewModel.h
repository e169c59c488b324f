#pragma once
// State of the sign-in form: the fields, the field errors, the result message, the busy flag and
// the password visibility. Validates and signs in through SessionManager; the root view switches
// screens when the session signs in. Main thread only; every property notifies on every
// assignment, also when unchanged.

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillmoor {

class SessionManager;

class LoginViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(std::optional<QString> loginMessage READ loginMessage NOTIFY loginMessageChanged)
    Q_PROPERTY(std::optional<QString> emailError READ emailError NOTIFY emailErrorChanged)
    Q_PROPERTY(std::optional<QString> passwordError READ passwordError NOTIFY passwordErrorChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isPasswordVisible READ isPasswordVisible WRITE setIsPasswordVisible NOTIFY isPasswordVisibleChanged)

public:
    // Signs in through SessionManager::shared() unless given another session.
    explicit LoginViewModel(QObject* parent = nullptr);
    explicit LoginViewModel(SessionManager& session, QObject* parent = nullptr);
    ~LoginViewModel() override;

    const QString& email() const { return m_email; }
    void setEmail(const QString& value);
    const QString& password() const { return m_password; }
    void setPassword(const QString& value);
    const std::optional<QString>& loginMessage() const { return m_loginMessage; }
    const std::optional<QString>& emailError() const { return m_emailError; }
    const std::optional<QString>& passwordError() const { return m_passwordError; }
    bool isLoading() const { return m_isLoading; }
    bool isPasswordVisible() const { return m_isPasswordVisible; }
    void setIsPasswordVisible(bool value);

    // Every field back to its initial value (the sign-in screen calls it each time it shows).
    void reset();
    // Clears the errors and the message, then reports the first failing rule: "Email is required",
    // "Enter a valid email" (no "@"), "Password cannot be empty". Nothing is trimmed.
    bool validate();
    // Validates, signs in, and sets "✅ Login successful!" or "❌ Invalid email or password".
    // false at once, changing nothing, while a sign-in runs. Never throws.
    QCoro::Task<bool> login();

Q_SIGNALS:
    void emailChanged();
    void passwordChanged();
    void loginMessageChanged();
    void emailErrorChanged();
    void passwordErrorChanged();
    void isLoadingChanged();
    void isPasswordVisibleChanged();

private:
    void setLoginMessage(std::optional<QString> value);
    void setEmailError(std::optional<QString> value);
    void setPasswordError(std::optional<QString> value);
    void setIsLoading(bool value);

    QString m_email;
    QString m_password;
    std::optional<QString> m_loginMessage;
    std::optional<QString> m_emailError;
    std::optional<QString> m_passwordError;
    bool m_isLoading = false;
    bool m_isPasswordVisible = false;
    SessionManager* const m_session;
};

}  // namespace quillmoor
