#pragma once
// Errors of the print-on-demand service calls. description() is the user-facing text the view
// models show:
//   serverError(code, message)  "Server error <code>: <message>"
//   decodingError(underlying)   "Failed to decode response: <underlying description>"
//   networkError(underlying)    the transport error's own description, unchanged
//   invalidURL                  "Invalid URL."

#include "records/ServiceCallError.h"

namespace quillmoor {

class PrintondemandAPIError : public ServiceCallError {
public:
    static PrintondemandAPIError serverError(qint64 statusCode, const QString& message);
    static PrintondemandAPIError decodingError(const QString& underlyingDescription);
    // `underlyingCode` is free for the caller to keep the transport's own error code.
    static PrintondemandAPIError networkError(const QString& underlyingDescription, int underlyingCode = 0);
    static PrintondemandAPIError invalidURL();

private:
    PrintondemandAPIError(Kind kind, qint64 statusCode, QString message, QString underlying, int underlyingCode);
};

}  // namespace quillmoor
