/*
 * Draws one line of text that first drops its pixel size in proportion to the missing width, never
 * below `minimumScale` of the full size, and then elides whatever still does not fit. shownSize()
 * picks the size from the current width, and paintEvent applies it before eliding to that width.
 */
#include "demo/ShrinkText.h"

#include "ui/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::demo {

using ui::textWidth;

ShrinkText::ShrinkText(const QString& text, QFont font, QColor color, double minimumScale, QWidget* parent)
    : QWidget(parent), m_text(text), m_font(std::move(font)), m_color(std::move(color)), m_minimumScale(minimumScale) {
    // The width is Ignored so a layout may hand out any width, which is what triggers the shrink.
    // The height is fixed to one line of the unshrunk font.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(QFontMetricsF(m_font).height())));
}

double ShrinkText::shownSize() const {
    const double full = m_font.pixelSize();
    const double needed = textWidth(m_font, m_text);
    if (needed <= width() || needed <= 0.0)
        return full;
    // For example, a full size of 20, a text needing 200 and a width of 150 give 15. At a width of
    // 100 with a scale of 0.7, max(14, 10) gives 14, and elision cuts the rest.
    return std::max(full * m_minimumScale, full * width() / needed);
}

QSize ShrinkText::sizeHint() const {
    return {int(std::ceil(textWidth(m_font, m_text))) + 1, int(std::ceil(QFontMetricsF(m_font).height()))};
}

// The small minimum width lets layouts squeeze the text into its shrink-then-elide range.
QSize ShrinkText::minimumSizeHint() const { return {10, sizeHint().height()}; }

void ShrinkText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = m_font;
    f.setPixelSize(std::max(1, int(std::floor(shownSize()))));
    p.setFont(f);
    p.setPen(m_color);
    const QString shown = QFontMetricsF(f).elidedText(m_text, Qt::ElideRight, width());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shown);
}

}  // namespace quillmoor::demo

#include "moc_ShrinkText.cpp"
