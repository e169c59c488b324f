#include "printondemand/GrowingNotes.h"

#include "printondemand/PodStyle.h"
#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QFontMetrics>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::printondemand {

GrowingNotes::GrowingNotes(const QString& placeholder, int minLines, int maxLines, QWidget* parent)
    : QPlainTextEdit(parent), m_minLines(minLines), m_maxLines(maxLines) {
    setPlaceholderText(placeholder);
    setFrameShape(QFrame::NoFrame);
    setFont(ui::Fonts::font(13));
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, themeColor(Theme::textPrimary()));
    pal.setColor(QPalette::PlaceholderText, themeColor(Theme::textTertiary()));
    pal.setColor(QPalette::Highlight, ui::withOpacity(themeColor(Theme::purple()), 0.45));
    setPalette(pal);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingNotes::fitHeight);
    fitHeight();
}

int GrowingNotes::textLines() const {
    const double margin = document()->documentMargin();
    const double width = std::max(1.0, viewport()->width() - 2 * margin);
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int blockLines = 0;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            ++blockLines;
        }
        layout.endLayout();
        lines += std::max(1, blockLines);
    }
    return std::max(1, lines);
}

int GrowingNotes::shownLines() const { return std::clamp(textLines(), m_minLines, m_maxLines); }

void GrowingNotes::fitHeight() {
    const int line = QFontMetrics(font()).lineSpacing();
    const int margins = int(std::ceil(2 * document()->documentMargin())) + contentsMargins().top() +
                        contentsMargins().bottom();
    const int height = shownLines() * line + margins;
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void GrowingNotes::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // A new width wraps the text anew.
    fitHeight();
}

}  // namespace quillmoor::printondemand
