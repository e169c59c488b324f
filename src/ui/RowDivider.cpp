/*
 * Gives the hairline the tint white(0.06), the value tint() returns.
 */
#include "ui/RowDivider.h"

#include "ui/Colors.h"

namespace quillmoor::ui {

RowDivider::RowDivider(QWidget* parent) : Hairline(parent) { setTint(tint()); }

QColor RowDivider::tint() { return white(0.06); }

}  // namespace quillmoor::ui

#include "moc_RowDivider.cpp"
