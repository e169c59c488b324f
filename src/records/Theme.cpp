/*
 * Each accessor keeps its colour in a function-local static. The colour is made on the first call
 * and returned by reference, so callers may hold on to that reference. C++ initialises such a
 * static only once, even when several threads call at the same time.
 */
#include "records/Theme.h"

namespace quillmoor {

const Color& Theme::purple() {
    static const Color c = Color::fromHex(u"#C084FC");
    return c;
}

const Color& Theme::pink() {
    static const Color c = Color::fromHex(u"#F472B6");
    return c;
}

const Color& Theme::amber() {
    static const Color c = Color::fromHex(u"#FBBF24");
    return c;
}

const Color& Theme::background() {
    static const Color c = Color::fromHex(u"#18181B");
    return c;
}

const Color& Theme::surface() {
    static const Color c = Color::fromHex(u"#27272A");
    return c;
}

const Color& Theme::hairline() {
    static const Color c{1.0, 1.0, 1.0, 0.07};
    return c;
}

const Color& Theme::textPrimary() {
    static const Color c{1.0, 1.0, 1.0, 1.0};
    return c;
}

const Color& Theme::textSecondary() {
    static const Color c = Color::fromHex(u"#A1A1AA");
    return c;
}

const Color& Theme::textTertiary() {
    static const Color c = Color::fromHex(u"#71717A");
    return c;
}

const Color& Theme::red() {
    static const Color c = Color::fromHex(u"#F87171");
    return c;
}

const Color& Theme::green() {
    static const Color c = Color::fromHex(u"#34D399");
    return c;
}

const Color& Theme::warningAmber() {
    // A separate static holds this colour, so its address differs from amber()'s even though the
    // values are equal.
    static const Color c = Color::fromHex(u"#FBBF24");
    return c;
}

}  // namespace quillmoor
