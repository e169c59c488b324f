// The print-on-demand single-order reply: decodes or throws the service's decodingError.
#include "FuzzSupport.h"
#include "api/PrintondemandAPIService.h"
#include "records/PrintondemandAPIError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)quillmoor::PrintondemandAPIService::decodeSingle(quillmoor::fuzz::bytes(data, size));
    } catch (const quillmoor::PrintondemandAPIError& e) {
        // Only this error type is caught, so any other exception escapes and stops the run; a
        // caught error must also be of the decoding kind, and its description is reported when it
        // is not.
        quillmoor::fuzz::require(e.kind() == quillmoor::PrintondemandAPIError::Kind::decodingError,
                                 "a reply that does not decode is a decodingError", e.description());
    }
    return 0;
}
