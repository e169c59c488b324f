/*
 * Gives each APIError kind a user-facing text and a developer-facing case text, and fills in the
 * status only for serverError.
 */
#include "api/APIError.h"

namespace quillmoor {

// description() can run here because m_kind and m_status are declared before m_utf8, so both are
// already set when it reads them.
APIError::APIError(Kind kind, qint64 status) : m_kind(kind), m_status(status), m_utf8(description().toStdString()) {}

QString APIError::description() const {
    switch (m_kind) {
    case Kind::serverError: return QStringLiteral("Server error (%1)").arg(m_status);
    case Kind::invalidURL: return QStringLiteral("Invalid URL");
    case Kind::decodingError: return QStringLiteral("Failed to decode response");
    case Kind::timeout: break;
    }
    return QStringLiteral("Request timed out");
}

QString APIError::caseText() const {
    switch (m_kind) {
    case Kind::serverError: return QStringLiteral("serverError(%1)").arg(m_status);
    case Kind::invalidURL: return QStringLiteral("invalidURL");
    case Kind::decodingError: return QStringLiteral("decodingError");
    case Kind::timeout: break;
    }
    return QStringLiteral("timeout");
}

}  // namespace quillmoor
