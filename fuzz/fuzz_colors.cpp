// The hex colour rule: never fails, always gives components within 0…1, and reads back every
// "#RRGGBB" and "#AARRGGBB" text exactly.
#include "FuzzSupport.h"
#include "records/Color.h"

#include <cmath>

namespace {
// Finite and within 0 to 1 inclusive; a NaN fails isfinite as well as the comparisons.
bool unit(double v) { return std::isfinite(v) && v >= 0.0 && v <= 1.0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillmoor;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const Color color = Color::fromHex(text);
    fuzz::require(unit(color.red) && unit(color.green) && unit(color.blue) && unit(color.opacity),
                  "components within 0…1", text);
    // Four bytes are needed: three colour bytes for both texts, and the fourth as the alpha of the
    // "#AARRGGBB" form.
    if (size >= 4) {
        // Each byte is padded to two lowercase hex digits, so bytes 0x0A, 0xFF, 0x00 give
        // "#0aff00".
        const QString rgb = QStringLiteral("#%1%2%3")
                                .arg(uint(data[0]), 2, 16, QLatin1Char('0'))
                                .arg(uint(data[1]), 2, 16, QLatin1Char('0'))
                                .arg(uint(data[2]), 2, 16, QLatin1Char('0'));
        fuzz::require(Color::fromHex(rgb) == Color::fromRgb8(data[0], data[1], data[2]), "#RRGGBB reads back", rgb);
        // The alpha byte goes before the six colour digits, and its opacity is expected as byte /
        // 255, so 0x80 gives about 0.502.
        const QString argb = QStringLiteral("#%1").arg(uint(data[3]), 2, 16, QLatin1Char('0')) + rgb.mid(1);
        fuzz::require(Color::fromHex(argb) == Color::fromRgb8(data[0], data[1], data[2], data[3] / 255.0),
                      "#AARRGGBB reads back", argb);
    }
    return 0;
}
