#include "printondemand/GrowingNotes.h"

#include "printondemand/PodStyle.h"
#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QCoreApplication>
#include <QFontMetricsF>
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

GrowingNotes::Measure GrowingNotes::measure() const {
    // Laid out as the text edit lays out its blocks: at the viewport's width less the margins, each
    // line as high as its font and leading make it.
    const double margin = document()->documentMargin();
    const double width = std::max(1.0, viewport()->width() - 2 * margin);
    Measure m;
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
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            m.height += line.height();
            ++blockLines;
        }
        layout.endLayout();
        if (blockLines == 0)
            m.height += QFontMetricsF(font()).lineSpacing();
        m.lines += std::max(1, blockLines);
    }
    m.lines = std::max(1, m.lines);
    return m;
}

int GrowingNotes::textLines() const { return measure().lines; }

int GrowingNotes::shownLines() const { return std::clamp(textLines(), m_minLines, m_maxLines); }

int GrowingNotes::lineHeight() const { return int(std::ceil(QFontMetricsF(font()).lineSpacing())); }

void GrowingNotes::fitHeight() {
    // Each line takes the font's line spacing (whole points, so none comes up short). The text edit
    // counts a line as seen only when it ends at least a point above the bottom margin: that point is
    // part of the height, so up to the most lines every one shows and no scroll bar appears.
    const int margins = int(std::ceil(2 * document()->documentMargin())) + 1 + contentsMargins().top() +
                        contentsMargins().bottom();
    const Measure m = measure();
    int lines = std::clamp(m.lines, m_minLines, m_maxLines);
    // Up to the most lines, the text's own height counts too (a line of taller glyphs is taller).
    int text = lines * lineHeight();
    if (m.lines <= m_maxLines)
        text = std::max(text, int(std::ceil(m.height)));
    const int height = text + margins;
    if (height == this->height() && minimumHeight() == height)
        return;
    setFixedHeight(height);
    // Every layout above must take the new height. One that has not run since its widget was laid
    // out while hidden passes no request on, and the card around the field would keep its old height
    // and cut the last lines off: ask each of them to lay out again.
    for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->updateGeometry();
        if (w->layout())
            QCoreApplication::postEvent(w, new QEvent(QEvent::LayoutRequest));
    }
}

void GrowingNotes::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // A new width wraps the text anew.
    fitHeight();
}

}  // namespace quillmoor::printondemand

#include "moc_GrowingNotes.cpp"
