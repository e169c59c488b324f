/*
 * Sets up the shared section card with the demo's look (lift, margins, wrapping title, tile radius
 * 7) and a purple accent.
 */
#include "demo/DemoDetailCard.h"

#include "ui/Palette.h"

namespace quillmoor::demo {

namespace {

ui::SectionCardLook demoCardLook(bool hasTitle) {
    ui::SectionCardLook look;
    look.lift = ui::stillLook(16, 0.14, 8, 3);
    look.headerMargins = QMargins(14, 14, 14, 10);
    look.tileRadius = 7;
    look.titleWraps = true;
    // The body gets a 14 margin on the sides and bottom only when there is a title, so an untitled
    // card shows its content edge to edge.
    const int margin = hasTitle ? 14 : 0;
    look.bodyMargins = QMargins(margin, 0, margin, margin);
    return look;
}

}  // namespace

DemoDetailCard::DemoDetailCard(const QString& title, const QString& icon, QWidget* content, QWidget* parent)
    : ui::SectionCard(title, icon, ui::purple(), demoCardLook(!title.isEmpty()), content, parent) {
    setAccessibleName(title);
}

}  // namespace quillmoor::demo

#include "moc_DemoDetailCard.cpp"
