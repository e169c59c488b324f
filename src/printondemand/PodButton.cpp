/*
 * Adapts ui::PaintedButton to a Style. lookFor turns the Style into the kit's Look. The
 * constructor and setStyle install that Look; the icon and label setters change only its symbol
 * and text. sizeHint measures with the same font, glyph size and padding.
 */
#include "printondemand/PodButton.h"

#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"

#include <QFontMetrics>

#include <algorithm>

namespace quillmoor::printondemand {

PodButton::PodButton(const QString& icon, const QString& text, const Style& style, QWidget* parent)
    : ui::PaintedButton({}, parent), m_style(style) {
    setLook(lookFor(icon, text));
    // A shadow is set only when the style has one.
    if (style.shadow)
        setShadow(*style.shadow, style.shadowRadius, QPointF(0, style.shadowY));
}

PodButton::Look PodButton::lookFor(const QString& icon, const QString& text) const {
    Look look;
    look.symbol = icon;
    look.symbolSize = m_style.iconSize;
    look.text = text;
    look.font = ui::Fonts::font(m_style.textSize, m_style.textWeight);
    look.foreground = m_style.foreground;
    look.fill = m_style.fillFrom;
    if (m_style.fillTo.isValid())
        look.fillEnd = m_style.fillTo;
    look.stroke = m_style.stroke;
    look.radius = m_style.cornerRadius;
    look.spacing = 8;
    look.padding = QMargins(m_style.horizontalPadding, m_style.verticalPadding, m_style.horizontalPadding,
                            m_style.verticalPadding);
    look.fullWidth = true;
    look.pressedForeground = 1.0;
    look.disabledForeground = 0.6;
    look.spinnerSize = 16;
    look.wholePixelText = true;
    look.gradientInset = 0.5;
    return look;
}

void PodButton::setStyle(const Style& style) {
    const bool hadShadow = m_style.shadow.has_value();
    m_style = style;
    // Rebuilds the Look while keeping the current symbol and text.
    setLook(lookFor(look().symbol, look().text));
    if (style.shadow)
        setShadow(*style.shadow, style.shadowRadius, QPointF(0, style.shadowY));
    else if (hadShadow)
        setShadow(Qt::transparent, 0, QPointF());
}

void PodButton::setIcon(const QString& icon) { setSymbolAndText(icon, look().text); }

void PodButton::setLabel(const QString& text) { setSymbolAndText(look().symbol, text); }

void PodButton::setBusy(bool busy) { ui::PaintedButton::setBusy(busy); }

QSize PodButton::sizeHint() const {
    const QFontMetrics fm(look().font);
    const int glyph = ui::Symbols::glyphPixelSize(m_style.iconSize);
    // The icon slot (glyph plus the 8-point gap) is also kept while busy, because the spinner
    // takes the symbol's place.
    const int icon = look().symbol.isEmpty() && !isBusy() ? 0 : glyph + 8;
    return {icon + fm.horizontalAdvance(look().text) + 2 * m_style.horizontalPadding,
            std::max(fm.height(), glyph) + 2 * m_style.verticalPadding};
}

// Can shrink to half its natural width, but never below its natural height.
QSize PodButton::minimumSizeHint() const { return {sizeHint().width() / 2, sizeHint().height()}; }

}  // namespace quillmoor::printondemand

#include "moc_PodButton.cpp"
