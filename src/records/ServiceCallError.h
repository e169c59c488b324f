#pragma once
// The shared body of the catalogue and print-on-demand call errors. Each service has its own
// error type (ItemAPIError, PrintondemandAPIError) deriving from this one; they differ only in
// their fixed texts, held in a ServiceCallErrorTexts. description() is the user-facing text:
//   serverError(code, message)  "Server error <code>: <message>"
//   decodingError(underlying)   "<decoding prefix><underlying description>"
//   networkError(underlying)    the transport error's own description, unchanged
//   invalidURL                  "Invalid URL."

#include <QString>

#include <exception>
#include <string>

namespace quillmoor {

// The texts that set one service's errors apart.
struct ServiceCallErrorTexts {
    const char* decodingPrefix;  // ASCII, e.g. "Decode failed: "
};

class ServiceCallError : public std::exception {
public:
    enum class Kind { serverError, decodingError, networkError, invalidURL };

    Kind kind() const { return m_kind; }
    qint64 statusCode() const { return m_statusCode; }                       // serverError
    const QString& message() const { return m_message; }                     // serverError
    const QString& underlyingDescription() const { return m_underlying; }    // decoding/network
    int underlyingCode() const { return m_underlyingCode; }                  // networkError

    QString description() const;
    // The case and its payload, for log lines, e.g. serverError(404, "Not found").
    QString debugDescription() const;
    const char* what() const noexcept override { return m_what.c_str(); }

protected:
    ServiceCallError(const ServiceCallErrorTexts& texts, Kind kind, qint64 statusCode, QString message,
                     QString underlying, int underlyingCode);

private:
    const ServiceCallErrorTexts* m_texts;
    Kind m_kind;
    qint64 m_statusCode = 0;
    QString m_message;
    QString m_underlying;
    int m_underlyingCode = 0;
    std::string m_what;
};

}  // namespace quillmoor
