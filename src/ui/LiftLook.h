#pragma once
// The look of a card that lifts under the pointer: its corner radius and ring, its shadow at rest and
// while hovered, the hover growth and how long the lift takes to ease.

#include "ui/Blur.h"
#include "ui/Palette.h"

#include <QColor>

#include <cmath>

namespace quillmoor::ui {

struct LiftLook {
    double radius = 24.0;
    QColor border = hairline();
    QColor shadowColor = QColor(0, 0, 0);
    double restOpacity = 0.14;
    double hoverOpacity = 0.28;
    double restRadius = 8.0;
    double hoverRadius = 16.0;
    double restY = 3.0;
    double hoverY = 6.0;
    double hoverScale = 1.003;
    double hoverSeconds = 0.18;
    // Transparent room kept around the painted card so that its hover growth is never clipped.
    int room = 0;
};

// A look whose hovered state is its rest state.
inline bool isStill(const LiftLook& look) {
    return look.hoverScale == 1.0 && look.hoverOpacity == look.restOpacity && look.hoverRadius == look.restRadius &&
           look.hoverY == look.restY;
}

// A look that stays at rest under the pointer: the shadow given, no growth, no room.
inline LiftLook stillLook(double radius, double opacity, double blur, double drop) {
    LiftLook look;
    look.radius = radius;
    look.restOpacity = look.hoverOpacity = opacity;
    look.restRadius = look.hoverRadius = blur;
    look.restY = look.hoverY = drop;
    look.hoverScale = 1.0;
    return look;
}

// The shadow of a card with `look` at hover amount 0 (rest) … 1 (lifted). The blur radius moves in
// whole points so that the cached blurred silhouettes stay few while it eases.
inline ShadowSpec liftShadow(const LiftLook& look, double hover) {
    const double h = hover < 0.0 ? 0.0 : hover > 1.0 ? 1.0 : hover;
    auto mix = [h](double rest, double lifted) { return rest + (lifted - rest) * h; };
    return {withOpacity(look.shadowColor, mix(look.restOpacity, look.hoverOpacity)),
            std::round(mix(look.restRadius, look.hoverRadius)), QPointF(0, mix(look.restY, look.hoverY))};
}

}  // namespace quillmoor::ui
