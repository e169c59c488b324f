#include "SampleService.h"

namespace quillmoor::sample {

void registerOrderRoutes(SampleService& service) {
    Q_UNUSED(service);
}

}  // namespace quillmoor::sample
