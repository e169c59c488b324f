/*
 * Builds the detail line as a ui::InfoRow in the sheet's row look, changed only so the value gets
 * stretch 3 and can be selected.
 */
#include "printondemand/DetailRow.h"

namespace quillmoor::printondemand {

namespace {

ui::InfoRowLook detailRowLook() {
    ui::InfoRowLook look = ui::InfoRowLook::sheet();
    look.valueStretch = 3;
    look.valueSelectable = true;
    return look;
}

}  // namespace

DetailRow::DetailRow(const QString& icon, const QColor& color, const QString& label, const QString& value, QWidget* parent)
    : ui::InfoRow(icon, color, label, value, detailRowLook(), parent) {}

}  // namespace quillmoor::printondemand

#include "moc_DetailRow.cpp"
