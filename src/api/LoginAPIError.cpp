/*
 * Renders a sign-in failure as text in two forms: description for the user and caseText for the
 * log. Both switch over the kind, and unknown breaks out to a shared fallback line.
 */
#include "api/LoginAPIError.h"

namespace quillmoor {

QString LoginAPIError::description() const {
    switch (m_kind) {
    case Kind::serverError: return m_payload;
    case Kind::invalidURL: return QStringLiteral("Invalid login URL");
    case Kind::noData: return QStringLiteral("No data received from server");
    case Kind::decodingError: return QStringLiteral("Failed to decode server response");
    case Kind::unknown: break;
    }
    return QStringLiteral("Something went wrong. Please try again.");
}

QString LoginAPIError::caseText(QString (*redact)(const QString&)) const {
    switch (m_kind) {
    case Kind::serverError:
        // With no redact function the payload is quoted unchanged, for example serverError("Login
        // failed").
        return QStringLiteral("serverError(\"") + (redact ? redact(m_payload) : m_payload) + QStringLiteral("\")");
    case Kind::invalidURL: return QStringLiteral("invalidURL");
    case Kind::noData: return QStringLiteral("noData");
    case Kind::decodingError: return QStringLiteral("decodingError");
    case Kind::unknown: break;
    }
    return QStringLiteral("unknown");
}

}  // namespace quillmoor
