#pragma once
// Errors of the catalogue service calls. description() is the user-facing text the view
// models show:
//   serverError(code, message)  "Server error <code>: <message>"
//   decodingError(underlying)   "Decode failed: <underlying description>"
//   networkError(underlying)    the transport error's own description, unchanged
//   invalidURL                  "Invalid URL."

#include "records/ServiceCallError.h"

namespace quillmoor {

class ItemAPIError : public ServiceCallError {
public:
    static ItemAPIError serverError(qint64 statusCode, const QString& message);
    static ItemAPIError decodingError(const QString& underlyingDescription);
    // `underlyingCode` is free for the caller to keep the transport's own error code.
    static ItemAPIError networkError(const QString& underlyingDescription, int underlyingCode = 0);
    static ItemAPIError invalidURL();

private:
    ItemAPIError(Kind kind, qint64 statusCode, QString message, QString underlying, int underlyingCode);
};

}  // namespace quillmoor
