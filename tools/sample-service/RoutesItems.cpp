#include "SampleService.h"

namespace quillmoor::sample {

void registerItemRoutes(SampleService& service) {
    Q_UNUSED(service);
}

}  // namespace quillmoor::sample
