#include "SampleService.h"

namespace quillmoor::sample {

void registerOrderStatusRoutes(SampleService& service) {
    Q_UNUSED(service);
}

}  // namespace quillmoor::sample
