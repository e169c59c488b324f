/*
 * Builds the catalogue-call errors. Each factory fills only the fields its kind uses and leaves
 * the rest empty or zero.
 */
#include "records/ItemAPIError.h"

namespace quillmoor {

namespace {
// Prefix of a decoding error's description. One shared instance is handed to every error built
// here.
const ServiceCallErrorTexts kItemTexts{"Decode failed: "};
}  // namespace

ItemAPIError::ItemAPIError(Kind kind, qint64 statusCode, QString message, QString underlying, int underlyingCode)
    : ServiceCallError(kItemTexts, kind, statusCode, std::move(message), std::move(underlying), underlyingCode) {}

ItemAPIError ItemAPIError::serverError(qint64 statusCode, const QString& message) {
    // A server error carries only the status code and the server's message, with no underlying
    // description.
    return ItemAPIError(Kind::serverError, statusCode, message, QString(), 0);
}

ItemAPIError ItemAPIError::decodingError(const QString& underlyingDescription) {
    return ItemAPIError(Kind::decodingError, 0, QString(), underlyingDescription, 0);
}

ItemAPIError ItemAPIError::networkError(const QString& underlyingDescription, int underlyingCode) {
    return ItemAPIError(Kind::networkError, 0, QString(), underlyingDescription, underlyingCode);
}

ItemAPIError ItemAPIError::invalidURL() {
    return ItemAPIError(Kind::invalidURL, 0, QString(), QString(), 0);
}

}  // namespace quillmoor
