#include "SampleService.h"

namespace quillmoor::sample {

void registerDeviceTokenRoutes(SampleService& service) {
    Q_UNUSED(service);
}

}  // namespace quillmoor::sample
