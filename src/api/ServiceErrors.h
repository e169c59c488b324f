#pragma once
// Texts of any error a service call may end with, for the view models' messages and log lines:
// PrintondemandAPIError, ItemAPIError, BackgroundSessionError, TransportError, and as a last resort
// any std::exception (its what()).

#include <QString>

#include <exception>

namespace quillmoor::errors {

// The user-facing description, e.g. "Server error 404: Order not found" or "Invalid URL.".
QString description(std::exception_ptr error);
// The case and its payload for the console, e.g. serverError(404, "Order not found").
QString debugDescription(std::exception_ptr error);

}  // namespace quillmoor::errors
