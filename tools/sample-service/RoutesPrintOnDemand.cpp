#include "SampleService.h"

namespace quillmoor::sample {

void registerPrintOnDemandRoutes(SampleService& service) {
    Q_UNUSED(service);
}

}  // namespace quillmoor::sample
