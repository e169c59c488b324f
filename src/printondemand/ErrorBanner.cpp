/*
 * Configures ui::MessageBanner as the red error banner: an exclamation symbol, a selectable
 * message and an inset outline.
 */
#include "printondemand/ErrorBanner.h"

#include "ui/Palette.h"

namespace quillmoor::printondemand {

namespace {

ui::MessageBannerLook errorLook(bool pointingHand) {
    ui::MessageBannerLook look;
    look.accent = ui::red();
    look.symbol = QStringLiteral("exclamationmark.circle.fill");
    look.selectable = true;
    look.insetOutline = true;
    // The caller's flag reaches only the close button's cursor; every other part of the look is
    // fixed.
    look.closePointingHand = pointingHand;
    return look;
}

}  // namespace

ErrorBanner::ErrorBanner(bool pointingHand, QWidget* parent) : ui::MessageBanner(errorLook(pointingHand), parent) {}

}  // namespace quillmoor::printondemand

#include "moc_ErrorBanner.cpp"
