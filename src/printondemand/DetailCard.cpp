/*
 * Builds the print-on-demand section card by handing ui::SectionCard the sheet's card look with
 * its outline drawn inset.
 */
#include "printondemand/DetailCard.h"

namespace quillmoor::printondemand {

ui::SectionCardLook DetailCard::podCardLook() {
    ui::SectionCardLook look = ui::SectionCardLook::sheet();
    look.insetOutline = true;
    return look;
}

DetailCard::DetailCard(const QString& title, const QString& icon, const QColor& color, QWidget* content, QWidget* parent)
    : ui::SectionCard(title, icon, color, podCardLook(), content, parent) {}

}  // namespace quillmoor::printondemand

#include "moc_DetailCard.cpp"
