/*
 * Builds the user detail screen's card look by starting from the sheet look and overriding its
 * lift, title size, body margins and divider tint. The constructor hands that look and the
 * purple() colour to SectionCard.
 */
#include "ui/ProCard.h"

#include "ui/Palette.h"
#include "ui/RowDivider.h"

namespace quillmoor::ui {

SectionCardLook ProCard::proLook() {
    SectionCardLook look = SectionCardLook::sheet();
    look.lift.restOpacity = 0.2;
    look.lift.hoverOpacity = 0.35;
    look.lift.restRadius = 12;
    look.lift.hoverRadius = 24;
    look.lift.restY = 5;
    look.lift.hoverY = 10;
    look.lift.hoverScale = 1.005;
    look.lift.hoverSeconds = 0.2;
    look.titleSize = 13;
    look.bodyMargins = QMargins(16, 0, 16, 16);
    look.dividerTint = RowDivider::tint();
    return look;
}

// The look is built afresh for each card. proLook() is public and static, so other code can take
// the same values.
ProCard::ProCard(const QString& title, const QString& icon, QWidget* content, QWidget* parent)
    : SectionCard(title, icon, purple(), proLook(), content, parent) {}

}  // namespace quillmoor::ui

#include "moc_ProCard.cpp"
