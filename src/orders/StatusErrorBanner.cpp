/*
 * Sets up a ui::MessageBanner with a fixed red error look; the banner class does the layout and
 * painting.
 */
#include "orders/StatusErrorBanner.h"

#include "ui/Palette.h"

namespace quillmoor::orders {

namespace {

// A red accent with a 12-point warning triangle, 8 margins, radius 16, and an 18-square close
// button holding a 10-point symbol with an accessible name.
ui::MessageBannerLook statusErrorLook() {
    ui::MessageBannerLook look;
    look.accent = ui::red();
    look.symbol = QStringLiteral("exclamationmark.triangle.fill");
    look.symbolSize = 12;
    look.textColor = ui::textSecondary();
    look.margins = QMargins(8, 8, 8, 8);
    look.radius = 16;
    look.closeSize = 10;
    look.closeColor = ui::textTertiary();
    look.closeFrame = QSize(18, 18);
    look.closeName = QStringLiteral("Dismiss error");
    return look;
}

}  // namespace

StatusErrorBanner::StatusErrorBanner(QWidget* parent) : ui::MessageBanner(statusErrorLook(), parent) {}

}  // namespace quillmoor::orders

#include "moc_StatusErrorBanner.cpp"
