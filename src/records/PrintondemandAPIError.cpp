#include "records/PrintondemandAPIError.h"

namespace quillmoor {

PrintondemandAPIError::PrintondemandAPIError(Kind kind, qint64 statusCode, QString message, QString underlying,
                                             int underlyingCode)
    : m_kind(kind),
      m_statusCode(statusCode),
      m_message(std::move(message)),
      m_underlying(std::move(underlying)),
      m_underlyingCode(underlyingCode) {
    m_what = description().toStdString();
}

PrintondemandAPIError PrintondemandAPIError::serverError(qint64 statusCode, const QString& message) {
    return PrintondemandAPIError(Kind::serverError, statusCode, message, QString(), 0);
}

PrintondemandAPIError PrintondemandAPIError::decodingError(const QString& underlyingDescription) {
    return PrintondemandAPIError(Kind::decodingError, 0, QString(), underlyingDescription, 0);
}

PrintondemandAPIError PrintondemandAPIError::networkError(const QString& underlyingDescription, int underlyingCode) {
    return PrintondemandAPIError(Kind::networkError, 0, QString(), underlyingDescription, underlyingCode);
}

PrintondemandAPIError PrintondemandAPIError::invalidURL() {
    return PrintondemandAPIError(Kind::invalidURL, 0, QString(), QString(), 0);
}

QString PrintondemandAPIError::description() const {
    switch (m_kind) {
    case Kind::serverError:
        return QStringLiteral("Server error ") + QString::number(m_statusCode) + QStringLiteral(": ") + m_message;
    case Kind::decodingError: return QStringLiteral("Failed to decode response: ") + m_underlying;
    case Kind::networkError: return m_underlying;
    case Kind::invalidURL: return QStringLiteral("Invalid URL.");
    }
    return QString();
}

QString PrintondemandAPIError::debugDescription() const {
    switch (m_kind) {
    case Kind::serverError:
        return QStringLiteral("serverError(") + QString::number(m_statusCode) + QStringLiteral(", \"") + m_message +
               QStringLiteral("\")");
    case Kind::decodingError: return QStringLiteral("decodingError(\"") + m_underlying + QStringLiteral("\")");
    case Kind::networkError: return QStringLiteral("networkError(\"") + m_underlying + QStringLiteral("\")");
    case Kind::invalidURL: return QStringLiteral("invalidURL");
    }
    return QString();
}

}  // namespace quillmoor
