// The order list reply: decodes or throws JsonError, nothing else.
#include "FuzzSupport.h"
#include "api/OrderAPI.h"
#include "records/ApiOrder.h"
#include "records/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const quillmoor::OrderListResponse reply =
            quillmoor::orderDecoder().decode<quillmoor::OrderListResponse>(quillmoor::fuzz::bytes(data, size));
        (void)reply;
    } catch (const quillmoor::JsonError&) {
    }
    return 0;
}
