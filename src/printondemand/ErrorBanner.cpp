#include "printondemand/ErrorBanner.h"

#include "ui/Palette.h"

namespace quillmoor::printondemand {

namespace {

ui::MessageBannerLook errorLook() {
    ui::MessageBannerLook look;
    look.accent = ui::red();
    look.symbol = QStringLiteral("exclamationmark.circle.fill");
    look.selectable = true;
    look.insetOutline = true;
    return look;
}

}  // namespace

ErrorBanner::ErrorBanner(QWidget* parent) : ui::MessageBanner(errorLook(), parent) {}

}  // namespace quillmoor::printondemand
