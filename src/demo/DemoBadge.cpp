/*
 * Draws a capsule badge and works out its natural size. sizeHint and paintEvent walk the same
 * sequence: inset, then an optional dot or symbol, then the spacing, then the text, so the hint
 * matches what is painted. A dot takes precedence over a symbol when both are set.
 */
#include "demo/DemoBadge.h"

#include "demo/DemoStyle.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::demo {

using ui::fillRounded;
using ui::textWidth;

DemoBadge::DemoBadge(const QString& text, QColor color, BadgeStyle style, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(std::move(color)), m_style(std::move(style)) {
    // The fixed size policy makes layouts keep the badge at its hint, which minimumSizeHint also
    // returns.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize DemoBadge::sizeHint() const {
    const QFont f = demoFont(m_style.textSize, m_style.weight);
    double lead = 0.0, leadHeight = 0.0;
    if (m_style.dot > 0) {
        lead = leadHeight = m_style.dot;
    } else if (!m_style.symbol.isEmpty()) {
        lead = leadHeight = ui::Symbols::glyphPixelSize(m_style.symbolSize);
    }
    // The spacing is added only when there is a lead. With the default style and no dot or symbol,
    // the width is 7 + 7 + the text width; a symbol adds its glyph width + 3.
    const double w = m_style.hInset * 2 + lead + (lead > 0 ? m_style.spacing : 0) + textWidth(f, m_text);
    const double h = std::max(leadHeight, QFontMetricsF(f).height()) + m_style.vInset * 2;
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void DemoBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline's one-pixel stroke inside the widget. A radius of
    // half the height gives fully round ends.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    fillRounded(p, r, r.height() / 2, ui::withOpacity(m_color, m_style.fillOpacity),
                m_style.outlineOpacity > 0 ? ui::withOpacity(m_color, m_style.outlineOpacity) : QColor(Qt::transparent));
    double x = m_style.hInset;
    if (m_style.dot > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(x, (height() - m_style.dot) / 2.0, m_style.dot, m_style.dot));
        x += m_style.dot + m_style.spacing;
    } else if (!m_style.symbol.isEmpty()) {
        const double glyph = ui::Symbols::glyphPixelSize(m_style.symbolSize);
        ui::Symbols::paint(p, QRectF(x, 0, glyph, height()), m_style.symbol, m_color, m_style.symbolSize);
        x += glyph + m_style.spacing;
    }
    p.setFont(demoFont(m_style.textSize, m_style.weight));
    p.setPen(m_color);
    // The text gets whatever is left from x to the right edge and stays on one line.
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

}  // namespace quillmoor::demo

#include "moc_DemoBadge.cpp"
