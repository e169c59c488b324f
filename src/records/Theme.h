#pragma once
// The twelve named colours of the application's dark theme. Each is computed once, on first use,
// and never changes.

#include "records/Color.h"

namespace quillmoor {

class Theme {
public:
    Theme() = delete;

    static const Color& purple();         // #C084FC
    static const Color& pink();           // #F472B6
    static const Color& amber();          // #FBBF24
    static const Color& background();     // #18181B
    static const Color& surface();        // #27272A
    static const Color& hairline();       // white at opacity 0.07
    static const Color& textPrimary();    // white
    static const Color& textSecondary();  // #A1A1AA
    static const Color& textTertiary();   // #71717A
    static const Color& red();            // #F87171
    static const Color& green();          // #34D399
    static const Color& warningAmber();   // #FBBF24, a separate constant from amber()
};

}  // namespace quillmoor
