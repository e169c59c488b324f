/*
 * The demo's setup of the shared InfoRow. It uses vertical margins of 10 and spacing of 12. The
 * 12-point label sits in a wrapping column 100 wide. The 13-point medium value shows at most two
 * lines, and its large stretch lets it take the remaining width.
 */
#include "demo/DemoInfoRow.h"

#include "ui/Palette.h"
#include "ui/WrappedText.h"

namespace quillmoor::demo {

namespace {

ui::InfoRowLook demoRowLook() {
    ui::InfoRowLook look;
    look.margins = QMargins(0, 10, 0, 10);
    look.spacing = 12;
    look.labelFont = ui::typeface(12);
    look.labelWidth = 100;
    look.labelWraps = true;
    look.valueFont = ui::typeface(13, QFont::Medium);
    look.valueLines = 2;
    look.valueStretch = 100;
    return look;
}

}  // namespace

DemoInfoRow::DemoInfoRow(const QString& icon, const QString& label, const QString& value, QColor color, QWidget* parent)
    : ui::InfoRow(icon, color, label, value, demoRowLook(), parent) {
    setAccessibleName(label);
    // The object name "value" lets the value widget be looked up by name.
    valueWidget()->setObjectName(QStringLiteral("value"));
}

}  // namespace quillmoor::demo

#include "moc_DemoInfoRow.cpp"
