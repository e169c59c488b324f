// The number rules.
//  - Every text parseNumber reads is a finite number, and the shortest decimal text of it reads back
//    as the same number.
//  - Every finite double (the first eight bytes, as they are) survives shortestDecimal → parseNumber.
//  - fixed() never fails and reads back within half a unit of its last digit.
#include "FuzzSupport.h"
#include "records/WireText.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillmoor;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    if (const std::optional<double> value = wire::parseNumber(text)) {
        fuzz::require(std::isfinite(*value), "only finite numbers are read", text);
        const QString shortest = wire::shortestDecimal(*value);
        const std::optional<double> back = wire::parseNumber(shortest);
        fuzz::require(back && *back == *value, "shortestDecimal reads back", text + u" -> " + shortest);
    }
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value)) {
            const QString shortest = wire::shortestDecimal(value);
            const std::optional<double> back = wire::parseNumber(shortest);
            fuzz::require(back && *back == value, "shortestDecimal reads back", shortest);
            if (std::fabs(value) < 1e15) {
                const QString money = wire::fixed(value, 2);
                const std::optional<double> cents = wire::parseNumber(money);
                fuzz::require(cents && std::fabs(*cents - value) <= 0.005 + std::fabs(value) * 1e-15,
                              "fixed(2) is within half a cent", money);
            }
        }
    }
    return 0;
}
