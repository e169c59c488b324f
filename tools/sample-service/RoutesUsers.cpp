#include "SampleService.h"

namespace quillmoor::sample {

void registerUserRoutes(SampleService& service) {
    Q_UNUSED(service);
}

}  // namespace quillmoor::sample
