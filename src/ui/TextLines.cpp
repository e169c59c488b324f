/*
 * Wraps text with Qt's text layout up to a line cap, then folds any text left over into the last
 * line and elides it.
 */
#include "ui/TextLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>

namespace quillmoor::ui {

QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines) {
    QStringList lines;
    if (text.isEmpty())
        return {QString()};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int end = 0;
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A width of at least 1 keeps the layout working when given a zero or negative width.
        line.setLineWidth(std::max(1.0, width));
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // With maxLines 2 and text that needs three lines, the second line plus the rest is elided to
    // the width. A maxLines of 0 or less yields an empty list.
    if (end < text.size() && !lines.isEmpty())
        lines.last() = QFontMetricsF(font).elidedText(lines.last() + text.mid(end), Qt::ElideRight, width);
    return lines;
}

}  // namespace quillmoor::ui
