#pragma once
// The demo mode's own helpers: palette colours and type faces, plain-text labels, the sheets' round
// close button, scroll areas without scroll bars, a column of rows with hairlines, margins.

#include "records/Color.h"

#include <QColor>
#include <QFont>
#include <QList>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QWidget;

namespace quillmoor::demo {

QColor qcolor(const Color& color, double opacity = 1.0);
QFont demoFont(double size, QFont::Weight weight = QFont::Normal);
QFont demoRoundedFont(double size, QFont::Weight weight);
QFont demoMonoFont(double size, QFont::Weight weight);
// A plain-text label in one font and colour.
QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

// The circular close button of the detail sheets: "xmark" (11) on the surface in a 28 × 28 circle
// with a hairline ring.
QAbstractButton* demoCloseButton(QWidget* parent);

// A vertical scroll area without scroll bars over a transparent background; a page, it scrolls
// sideways where its sheet is narrower than its content can be (ui::scrollSidewaysWhereNarrow).
QScrollArea* makeScrollArea(QWidget* content, QWidget* parent);
// Makes `scroll` show `content` without scroll bars over a transparent background.
void prepareScrollArea(QScrollArea* scroll, QWidget* content);
// A column of rows with a hairline between neighbours (none after the last).
QWidget* rowsWithDividers(const QList<QWidget*>& rows);
// Wraps `inner` with margins (left, top, right, bottom).
QWidget* padded(QWidget* inner, int left, int top, int right, int bottom, QWidget* parent = nullptr);

}  // namespace quillmoor::demo
