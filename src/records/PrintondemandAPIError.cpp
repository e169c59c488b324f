/*
 * Builds the print-on-demand service's call errors on top of ServiceCallError, and supplies only
 * this service's decoding prefix. Each static factory fills the fields its kind uses and sets the
 * rest to 0 or an empty text. Because the constructor is private, these factories are the only way
 * to make one.
 */
#include "records/PrintondemandAPIError.h"

namespace quillmoor {

namespace {
// The base class keeps the address of this object, not a copy, so it must live as long as every
// error does; a namespace-scope constant does.
const ServiceCallErrorTexts kPrintondemandTexts{"Failed to decode response: "};
}  // namespace

PrintondemandAPIError::PrintondemandAPIError(Kind kind, qint64 statusCode, QString message, QString underlying, int underlyingCode)
    : ServiceCallError(kPrintondemandTexts, kind, statusCode, std::move(message), std::move(underlying), underlyingCode) {}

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

}  // namespace quillmoor
