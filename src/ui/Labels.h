#pragma once
// Plain-text labels in a given font and colour, as every screen builds them.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

namespace quillmoor::ui {

// A label showing `text` as plain text (never rich text) in `font` and `color`, isolated
// (wire::isolated, which also bounds what is laid out to wire::kShownBlock). A text set on the label
// later that may come from the service goes through wire::isolated too.
QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);
// Recolours a label made by makeLabel().
void setLabelColor(QLabel* label, const QColor& color);

}  // namespace quillmoor::ui
