// The date rule: every text parseRfc3339 reads is written by isoUtcString as a text it reads again,
// to the same instant at whole seconds.
#include "FuzzSupport.h"
#include "records/WireText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillmoor;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const std::optional<QDateTime> date = wire::parseRfc3339(text);
    if (!date)
        return 0;
    fuzz::require(date->isValid(), "a read date is valid", text);
    const QString written = wire::isoUtcString(*date);
    fuzz::require(!written.isEmpty(), "a read date can be written", text);
    const std::optional<QDateTime> back = wire::parseRfc3339(written);
    fuzz::require(back.has_value(), "a written date reads back", text + u" -> " + written);
    const qint64 wholeSeconds = date->toMSecsSinceEpoch() - date->time().msec();
    fuzz::require(back->toMSecsSinceEpoch() == wholeSeconds, "the same instant at whole seconds",
                  text + u" -> " + written);
    return 0;
}
