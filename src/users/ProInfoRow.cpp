/*
 * Gives the user detail rows one look and leaves icon, label and value to InfoRow.
 */
#include "users/ProInfoRow.h"

#include "ui/Palette.h"

namespace quillmoor::users {

namespace {

ui::InfoRowLook proRowLook() {
    ui::InfoRowLook look;
    // 10 px above and below; a 72 px label column at 13-point medium; the value at 13 points on up
    // to two lines, with stretch 100.
    look.margins = QMargins(0, 10, 0, 10);
    look.labelFont = ui::typeface(13, QFont::Medium);
    look.labelWidth = 72;
    look.valueFont = ui::typeface(13);
    look.valueLines = 2;
    look.valueStretch = 100;
    return look;
}

}  // namespace

ProInfoRow::ProInfoRow(const QString& icon, const QString& label, const QString& value, QColor color, QWidget* parent)
    : ui::InfoRow(icon, color, label, value, proRowLook(), parent) {}

}  // namespace quillmoor::users

#include "moc_ProInfoRow.cpp"
