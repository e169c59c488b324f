/*
 * Paints a symbol at the leading edge with a caption over a value to its right, all in the theme's
 * secondary text colour. sizeHint and paintEvent work out the same symbol size and line heights,
 * so the painted content fits the hinted size. Setting the label or value refreshes the accessible
 * name ("label: value"), asks the layout for a new size and repaints; setting an equal string does
 * nothing.
 */
#include "ui/MetaChip.h"

#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace quillmoor::ui {

namespace {

constexpr double kSymbolSize = 13;  // the default symbol size beside body text

QFont labelFont() { return Fonts::font(TextStyle::Caption2); }
QFont valueFont() { return Fonts::font(TextStyle::Caption); }

}  // namespace

MetaChip::MetaChip(QString icon, QString label, QString value, QWidget* parent)
    : QWidget(parent), m_icon(std::move(icon)), m_label(std::move(label)), m_value(std::move(value)) {
    // The chip is fixed at its sizeHint in both directions, so a longer value widens it only
    // through updateGeometry.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_label + QLatin1String(": ") + m_value);
}

void MetaChip::setValue(const QString& value) {
    if (value == m_value) return;
    m_value = value;
    setAccessibleName(m_label + QLatin1String(": ") + m_value);
    // updateGeometry comes before update because the new text can change sizeHint, and the layout
    // must resize the chip to fit it.
    updateGeometry();
    update();
}

void MetaChip::setLabel(const QString& label) {
    if (label == m_label) return;
    m_label = label;
    setAccessibleName(m_label + QLatin1String(": ") + m_value);
    updateGeometry();
    update();
}

QSize MetaChip::sizeHint() const {
    const QFontMetrics lm(labelFont());
    const QFontMetrics vm(valueFont());
    const int symbol = Symbols::glyphPixelSize(kSymbolSize);
    const int textWidth = std::max(lm.horizontalAdvance(m_label), vm.horizontalAdvance(m_value));
    const int textHeight = lm.height() + kLineSpacing + vm.height();
    // The height is the taller of the symbol and the two lines with their 2-pixel gap.
    return {symbol + kSpacing + textWidth + 1, std::max(symbol, textHeight)};
}

void MetaChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor color = toQColor(Theme::textSecondary());
    const QFontMetrics lm(labelFont());
    const QFontMetrics vm(valueFont());
    const int symbol = Symbols::glyphPixelSize(kSymbolSize);
    const QRectF symbolRect(0, (height() - symbol) / 2.0, symbol, symbol);
    Symbols::paint(p, symbolRect, m_icon, color, kSymbolSize);

    const int textHeight = lm.height() + kLineSpacing + vm.height();
    const double x = symbol + kSpacing;
    // The two lines are centred together as one block, so caption and value stay a pair beside the
    // symbol even when the chip is taller than its hint.
    const double top = (height() - textHeight) / 2.0;
    p.setPen(color);
    p.setFont(labelFont());
    p.drawText(QRectF(x, top, width() - x, lm.height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    p.setFont(valueFont());
    p.drawText(QRectF(x, top + lm.height() + kLineSpacing, width() - x, vm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, m_value);
}

}  // namespace quillmoor::ui

#include "moc_MetaChip.cpp"
