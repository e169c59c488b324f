#pragma once
// The print-on-demand screens' own helpers: palette colours as QColor, a widget in margins, the frame
// of a sheet (toolbar with the round close button over a scroll area), the screens' dates, and the
// style of their text fields.

#include "records/Color.h"
#include "records/PrintondemandOrderStatus.h"
#include "ui/Labels.h"

#include <QColor>
#include <QDateTime>
#include <QString>

class QDialog;
class QLineEdit;
class QScrollArea;
class QWidget;

namespace quillmoor::ui {
class SymbolLabel;
class TextButton;
}  // namespace quillmoor::ui

namespace quillmoor::printondemand {

// A palette colour as QColor.
QColor themeColor(const Color& color);
// The colour a print-on-demand status is shown in.
QColor statusColor(PrintondemandOrderStatus status);
// A plain-text label in a font and colour.
using ui::makeLabel;
// `inner` in a host widget with these margins.
QWidget* padded(QWidget* inner, QWidget* parent, int left, int top, int right, int bottom);

// The frame of a sheet: a toolbar with the round close button (it rejects the sheet) over a scroll
// area without scroll indicators, which the caller fills.
QScrollArea* buildSheetFrame(QDialog* sheet, int insetH, int closeSide, double closeSymbolSize);

// Dates of the screens in the user's locale and time zone: "Mar 5, 2025" and "Mar 5, 2025, 3:45 PM".
QString abbreviatedDate(const QDateTime& instant);
QString abbreviatedDateTime(const QDateTime& instant);

// A field row of a symbol (20 points wide) and a control, 16 apart, inset 16 left and right and 10 top
// and bottom, with an optional trailing widget.
QWidget* makeFieldRow(ui::SymbolLabel* symbol, QWidget* control, QWidget* parent, QWidget* trailing = nullptr);

// A plain text button ("Edit", "Cancel", "Clear filters"): semibold text in `color`, measured in whole
// pixels, with the pointing hand unless `pointingHand` is false.
ui::TextButton* podTextButton(const QString& text, const QColor& color, int pixelSize, QWidget* parent,
                              bool pointingHand = true);

// Styles a line edit the way the sheets' fields look (13 points, primary text, purple caret and
// selection, no frame).
void styleField(QLineEdit* field, const QString& placeholder);

}  // namespace quillmoor::printondemand
