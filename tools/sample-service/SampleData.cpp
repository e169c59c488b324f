#include "SampleService.h"

namespace quillmoor::sample {

void fillSampleData(Data& data, const QDateTime& now, const QString& siteRoot) {
    Q_UNUSED(data);
    Q_UNUSED(now);
    Q_UNUSED(siteRoot);
}

}  // namespace quillmoor::sample
