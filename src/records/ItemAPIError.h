#pragma once
// Errors of the catalogue service calls. description() is the user-facing text the view
// models show:
//   serverError(code, message)  "Server error <code>: <message>"
//   decodingError(underlying)   "Decode failed: <underlying description>"
//   networkError(underlying)    the transport error's own description, unchanged
//   invalidURL                  "Invalid URL."

#include <QString>

#include <exception>
#include <string>

namespace quillmoor {

class ItemAPIError : public std::exception {
public:
    enum class Kind { serverError, decodingError, networkError, invalidURL };

    static ItemAPIError serverError(qint64 statusCode, const QString& message);
    static ItemAPIError decodingError(const QString& underlyingDescription);
    // `underlyingCode` is free for the caller to keep the transport's own error code.
    static ItemAPIError networkError(const QString& underlyingDescription, int underlyingCode = 0);
    static ItemAPIError invalidURL();

    Kind kind() const { return m_kind; }
    qint64 statusCode() const { return m_statusCode; }                       // serverError
    const QString& message() const { return m_message; }                     // serverError
    const QString& underlyingDescription() const { return m_underlying; }    // decoding/network
    int underlyingCode() const { return m_underlyingCode; }                  // networkError

    QString description() const;
    // The case and its payload, for log lines, e.g. serverError(404, "Not found").
    QString debugDescription() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    ItemAPIError(Kind kind, qint64 statusCode, QString message, QString underlying, int underlyingCode);

    Kind m_kind;
    qint64 m_statusCode = 0;
    QString m_message;
    QString m_underlying;
    int m_underlyingCode = 0;
    std::string m_what;
};

}  // namespace quillmoor
