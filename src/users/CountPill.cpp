/*
 * Paints the user count as a purple capsule with a people symbol and animates each change. One
 * AnimatedValue running from 0 to 1 drives both the pill's width, interpolated between the widths
 * of the old and new numbers, and a cross-fade from the old number to the new one. Every tick
 * updates geometry as well as repainting, so the layout follows the width.
 */
#include "users/CountPill.h"

#include "ui/AnimatedValue.h"
#include "ui/Symbols.h"
#include "users/UserStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace quillmoor::users {

namespace {

// std::to_string gives plain digits with no grouping, e.g. 1234 stays "1234".
QString countString(int count) { return QString::fromLatin1(std::to_string(count)); }

}  // namespace

CountPill::CountPill(QWidget* parent) : QWidget(parent), m_change(new ui::AnimatedValue(1.0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_change, &ui::AnimatedValue::valueChanged, this, [this] {
        updateGeometry();
        update();
    });
}

QString CountPill::text() const { return countString(m_count); }

void CountPill::setCount(int count) {
    if (count == m_count)
        return;
    m_previousCount = m_count;
    m_count = count;
    // The pill eases to its new width while the numbers cross-fade.
    m_change->setValue(0.0);
    m_change->animateTo(1.0, 0.2);
    updateGeometry();
    update();
}

double CountPill::widthFor(int count) const {
    const double glyph = ui::Symbols::glyphPixelSize(11);
    // Left padding 10, the symbol, a 5 px gap, the number, right padding 10; paintEvent places
    // symbol and number at the same offsets.
    return 10 + glyph + 5 + textWidth(roundedFont(14, QFont::Bold), countString(count)) + 10;
}

QSize CountPill::sizeHint() const {
    const QFont number = roundedFont(14, QFont::Bold);
    const double glyph = ui::Symbols::glyphPixelSize(11);
    const double p = std::clamp(m_change->value(), 0.0, 1.0);
    // Example: from 9 to 10 at p = 0.5 the width is halfway between the one-digit and the
    // two-digit pill.
    const double w = widthFor(m_previousCount) + (widthFor(m_count) - widthFor(m_previousCount)) * p;
    // Fits the taller of symbol and number, plus 6 px above and below.
    const double h = std::max(glyph, QFontMetricsF(number).height()) + 12;
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void CountPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    fillRounded(p, r, capsuleRadius(r), purple(0.12), purple(0.3));
    const double glyph = ui::Symbols::glyphPixelSize(11);
    ui::Symbols::paint(p, QRectF(10, 0, glyph, r.height()), u"person.2.fill", purple(), 11);
    const QRectF numberRect(10 + glyph + 5, 0, r.width(), r.height());
    const double change = std::clamp(m_change->value(), 0.0, 1.0);
    // The old number is drawn only while a change runs; at rest just the current number shows, at
    // full opacity.
    if (change < 1.0) {
        p.setOpacity(1.0 - change);
        paintLine(p, numberRect, countString(m_previousCount), roundedFont(14, QFont::Bold), textPrimary());
    }
    p.setOpacity(change);
    paintLine(p, numberRect, text(), roundedFont(14, QFont::Bold), textPrimary());
}

}  // namespace quillmoor::users

#include "moc_CountPill.cpp"
