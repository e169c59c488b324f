/*
 * The shared error body: it keeps the kind and its payload and builds both texts from them. what()
 * has to return a pointer that stays valid, so the constructor renders description() once into
 * m_what.
 */
#include "records/ServiceCallError.h"

#include "records/WireText.h"

namespace quillmoor {

// Only the address of `texts` is stored, so the caller must keep it alive for as long as the error
// exists.
ServiceCallError::ServiceCallError(const ServiceCallErrorTexts& texts, Kind kind, qint64 statusCode, QString message,
                                   QString underlying, int underlyingCode)
    : m_texts(&texts),
      m_kind(kind),
      m_statusCode(statusCode),
      m_message(std::move(message)),
      m_underlying(std::move(underlying)),
      m_underlyingCode(underlyingCode) {
    // This runs after every member is set, because description() reads them.
    m_what = description().toStdString();
}

QString ServiceCallError::description() const {
    switch (m_kind) {
    case Kind::serverError:
        return QStringLiteral("Server error ") + QString::number(m_statusCode) + QStringLiteral(": ") +
               wire::isolated(m_message);
    case Kind::decodingError: return QLatin1String(m_texts->decodingPrefix) + m_underlying;
    case Kind::networkError: return m_underlying;
    case Kind::invalidURL: return QStringLiteral("Invalid URL.");
    }
    return QString();
}

QString ServiceCallError::debugDescription() const {
    switch (m_kind) {
    case Kind::serverError:
        // For example, this gives serverError(404, "Not found").
        return QStringLiteral("serverError(") + QString::number(m_statusCode) + QStringLiteral(", \"") + m_message +
               QStringLiteral("\")");
    case Kind::decodingError: return QStringLiteral("decodingError(\"") + m_underlying + QStringLiteral("\")");
    case Kind::networkError: return QStringLiteral("networkError(\"") + m_underlying + QStringLiteral("\")");
    case Kind::invalidURL: return QStringLiteral("invalidURL");
    }
    return QString();
}

}  // namespace quillmoor
