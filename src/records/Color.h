#pragma once
// A plain sRGB colour value: red, green, blue and opacity, each from 0 to 1. The records and the
// analytics engines hold it; the screens convert it into their own colour type.

#include <QStringView>

namespace quillmoor {

struct Color {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double opacity = 1.0;

    // Reads a hexadecimal colour text; never fails.
    //  1. Every character that is not a Unicode letter, mark or digit is trimmed from both ends
    //     ("#", blanks, line breaks); characters inside the text stay.
    //  2. An unsigned 64-bit hexadecimal number is read from the start (an optional "0x"/"0X" prefix
    //     is accepted); reading stops at the first non-hex character; no digit at all reads as 0.
    //  3. The number of characters of the trimmed text (user-perceived characters), not the number
    //     of digits read, selects the form: 3 = RGB (each digit × 17), 6 = RRGGBB, 8 = AARRGGBB
    //     (alpha first). Any other count gives opaque black.
    static Color fromHex(QStringView text);

    // Components given as 8-bit values (0–255), opacity as 0–1.
    static constexpr Color fromRgb8(int red, int green, int blue, double opacity = 1.0) {
        return Color{red / 255.0, green / 255.0, blue / 255.0, opacity};
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace quillmoor
