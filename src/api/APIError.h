#pragma once
// Failures of the user list call, with their fixed user-facing texts. A request that got no HTTP
// answer at all fails with TransportError instead (the network layer's own error, passed on).

#include <QString>

#include <exception>
#include <string>

namespace quillmoor {

class APIError : public std::exception {
public:
    enum class Kind { serverError, invalidURL, decodingError, timeout };

    static APIError serverError(qint64 status) { return APIError(Kind::serverError, status); }
    static APIError invalidURL() { return APIError(Kind::invalidURL); }
    static APIError decodingError() { return APIError(Kind::decodingError); }
    // Part of the set, but no call produces it: a time-out arrives as a TransportError.
    static APIError timeout() { return APIError(Kind::timeout); }

    Kind kind() const { return m_kind; }
    qint64 status() const { return m_status; }  // serverError only

    // "Server error (401)", "Invalid URL", "Failed to decode response", "Request timed out".
    QString description() const;
    // The case as a developer reads it: "serverError(401)", "decodingError", …
    QString caseText() const;
    const char* what() const noexcept override { return m_utf8.c_str(); }

    friend bool operator==(const APIError& a, const APIError& b) {
        return a.m_kind == b.m_kind && a.m_status == b.m_status;
    }

private:
    explicit APIError(Kind kind, qint64 status = 0);
    Kind m_kind;
    qint64 m_status;
    std::string m_utf8;
};

}  // namespace quillmoor
