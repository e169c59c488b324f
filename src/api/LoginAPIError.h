#pragma once
// Why a sign-in exchange failed. Only the console log sees these: the sign-in form shows one fixed
// text for every refusal.

#include <QString>

namespace quillmoor {

class LoginAPIError {
public:
    enum class Kind { serverError, invalidURL, noData, decodingError, unknown };

    static LoginAPIError serverError(QString text) { return LoginAPIError(Kind::serverError, std::move(text)); }
    static LoginAPIError invalidURL() { return LoginAPIError(Kind::invalidURL); }
    static LoginAPIError noData() { return LoginAPIError(Kind::noData); }
    static LoginAPIError decodingError() { return LoginAPIError(Kind::decodingError); }
    static LoginAPIError unknown() { return LoginAPIError(Kind::unknown); }

    Kind kind() const { return m_kind; }
    // The text of `serverError` (the server's body, or "Login failed"); empty for the other cases.
    const QString& payload() const { return m_payload; }

    // The fixed user-facing text; for `serverError` the payload itself.
    QString description() const;
    // The case as a developer reads it: `serverError("…")`, `invalidURL`, … The payload goes through
    // `redact` first when given, so a token in a server body never reaches the log.
    QString caseText(QString (*redact)(const QString&) = nullptr) const;

    friend bool operator==(const LoginAPIError&, const LoginAPIError&) = default;

private:
    explicit LoginAPIError(Kind kind, QString payload = {}) : m_kind(kind), m_payload(std::move(payload)) {}
    Kind m_kind;
    QString m_payload;
};

}  // namespace quillmoor
