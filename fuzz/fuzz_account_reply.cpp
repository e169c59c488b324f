// The block/restrict reply: the lenient record reads any JSON object and throws JsonError for
// anything else; the reply mapping never throws.
#include "FuzzSupport.h"
#include "api/AccountCall.h"
#include "records/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body = quillmoor::fuzz::bytes(data, size);
    try {
        (void)quillmoor::AccountCallReply::decode(body);
    } catch (const quillmoor::JsonError&) {
    }
    const auto mapped = quillmoor::accountcall::mapReply(200, body, false);
    quillmoor::fuzz::require(std::holds_alternative<quillmoor::AccountCallReply>(mapped),
                             "a 2xx reply always maps to a record");
    return 0;
}
