// The user list reply: decodes or throws JsonError, nothing else.
#include "FuzzSupport.h"
#include "records/Json.h"
#include "records/UsersResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)quillmoor::decodeJson(quillmoor::fuzz::bytes(data, size), [](const quillmoor::JsonValue& root) {
            return quillmoor::UsersResponse::decode(root);
        });
    } catch (const quillmoor::JsonError&) {
    }
    return 0;
}
