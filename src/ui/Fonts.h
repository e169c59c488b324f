#pragma once
// Fonts by pixel size (1 design point = 1 pixel). The default face is the UI sans serif; the rounded
// design uses a rounded face where the design asks for it. Text styles map to fixed pixel sizes.

#include <QFont>
#include <QString>

namespace quillmoor::ui {

enum class FontDesign { Default, Rounded, Monospaced };

enum class TextStyle { LargeTitle, Title, Title2, Title3, Headline, Body, Callout, Subheadline, Footnote, Caption, Caption2 };

namespace Fonts {

// Registers the application fonts (the symbol font when fontconfig does not already know it) and
// picks the faces. Safe to call more than once; the first QFont request calls it as well.
void load();

QFont font(int pixelSize, QFont::Weight weight = QFont::Normal, FontDesign design = FontDesign::Default);
QFont font(TextStyle style);
QFont font(TextStyle style, QFont::Weight weight);
int pixelSize(TextStyle style);

QString sansFamily();
QString roundedFamily();
QString monospacedFamily();

}  // namespace Fonts

}  // namespace quillmoor::ui
