#include "api/OrderAPI.h"

#include "records/WireText.h"

namespace quillmoor {

// ---- OrderAPIError ----

OrderAPIError::OrderAPIError(Kind kind, int statusCode, QString underlying, int underlyingCode)
    : m_kind(kind), m_statusCode(statusCode), m_underlying(std::move(underlying)), m_underlyingCode(underlyingCode) {
    m_what = description().toStdString();
}

OrderAPIError OrderAPIError::serverError(int statusCode) { return OrderAPIError(Kind::serverError, statusCode, {}, 0); }

OrderAPIError OrderAPIError::networkError(const QString& underlyingDescription, int underlyingCode) {
    return OrderAPIError(Kind::networkError, 0, underlyingDescription, underlyingCode);
}

OrderAPIError OrderAPIError::decodingError(const QString& underlyingDescription) {
    return OrderAPIError(Kind::decodingError, 0, underlyingDescription, 0);
}

OrderAPIError OrderAPIError::invalidURL() { return OrderAPIError(Kind::invalidURL, 0, {}, 0); }

QString OrderAPIError::description() const {
    switch (m_kind) {
    case Kind::serverError:
        return QStringLiteral("Server returned an error (HTTP ") + QString::number(m_statusCode) + QStringLiteral(").");
    case Kind::networkError: return m_underlying;
    case Kind::decodingError: return QStringLiteral("Could not parse server response: ") + m_underlying;
    case Kind::invalidURL: return QStringLiteral("Invalid request URL.");
    }
    return QString();
}

QString OrderAPIError::debugDescription() const {
    switch (m_kind) {
    case Kind::serverError: return QStringLiteral("serverError(") + QString::number(m_statusCode) + u')';
    case Kind::networkError: return QStringLiteral("networkError(\"") + m_underlying + QStringLiteral("\")");
    case Kind::decodingError: return QStringLiteral("decodingError(\"") + m_underlying + QStringLiteral("\")");
    case Kind::invalidURL: return QStringLiteral("invalidURL");
    }
    return QString();
}

// ---- orderDecoder ----

QDateTime OrderDecoder::date(const JsonValue& value) const {
    const QString text = value.toString();  // any other JSON type throws
    if (auto date = wire::parseRfc3339(text))
        return *date;
    throw JsonError(QStringLiteral("Cannot parse date: ") + text);
}

std::optional<QDateTime> OrderDecoder::optionalDate(const JsonObject& object, std::string_view key) const {
    const std::optional<JsonValue> value = object.optional(key);
    if (!value)
        return std::nullopt;
    try {
        return date(*value);
    } catch (const JsonError& e) {
        throw JsonError(QString::fromUtf8(key.data(), qsizetype(key.size())) + QStringLiteral(": ") + e.message());
    }
}

const OrderDecoder& orderDecoder() {
    static const OrderDecoder decoder;  // one-time initialisation is thread-safe
    return decoder;
}

}  // namespace quillmoor
