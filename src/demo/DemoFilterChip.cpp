/*
 * A capsule toggle chip whose look blends from unselected to selected through an animated value
 * between 0 and 1. setSelected only starts the animation, and each valueChanged from it repaints
 * the chip. paintEvent mixes fill, outline and foreground at the current value. sizeHint and
 * paintEvent share the same 10-point glyph, outer insets of 10 and a gap of 5.
 */
#include "demo/DemoFilterChip.h"

#include "demo/DemoStyle.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::demo {

namespace {

// Blends each channel, alpha included, linearly from a at t = 0 to b at t = 1. At t = 0.5 each
// channel lies halfway between the two.
QColor mixColor(const QColor& a, const QColor& b, double t) {
    auto mix = [t](float x, float y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

}  // namespace

using ui::fillRounded;
using ui::textWidth;

DemoFilterChip::DemoFilterChip(const QString& title, const QString& icon, QColor color, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_color(std::move(color)), m_selection(new ui::AnimatedValue(0.0, this)),
      m_focusRing(new ui::FocusRing(this)) {
    setText(title);
    setAccessibleName(title);
    // With tab focus only, a mouse click does not move the keyboard focus to the chip.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
    connect(m_selection, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void DemoFilterChip::setSelected(bool selected) {
    // Setting the state it already has returns early, so an animation in progress is not
    // restarted.
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_selection->animateTo(selected ? 1.0 : 0.0, 0.15);
}

QSize DemoFilterChip::sizeHint() const {
    const QFont f = demoFont(11, QFont::DemiBold);
    const double glyph = ui::Symbols::glyphPixelSize(10);
    // Width is inset 10 + glyph + gap 5 + text + inset 10. Height is the taller of glyph and text
    // plus 7 above and 7 below.
    const double w = 10 + glyph + 5 + textWidth(f, text()) + 10;
    const double h = std::max(glyph, QFontMetricsF(f).height()) + 14;
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void DemoFilterChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Clamping keeps the mix from going beyond either end look.
    const double t = std::clamp(m_selection->value(), 0.0, 1.0);
    const QColor fill = mixColor(qcolor(Theme::surface()), ui::withOpacity(m_color, 0.15), t);
    const QColor outline = mixColor(qcolor(Theme::hairline()), ui::withOpacity(m_color, 0.5), t);
    const QColor fg = mixColor(qcolor(Theme::textTertiary()), m_color, t);
    // A tint over the surface: paint the surface first so the capsule stays opaque.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    fillRounded(p, r, r.height() / 2, qcolor(Theme::surface()));
    fillRounded(p, r, r.height() / 2, fill, outline);
    const double glyph = ui::Symbols::glyphPixelSize(10);
    ui::Symbols::paint(p, QRectF(10, 0, glyph, height()), m_icon, fg, 10);
    p.setFont(demoFont(11, QFont::DemiBold));
    p.setPen(fg);
    p.drawText(QRectF(10 + glyph + 5, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               text());
    // The focus ring is drawn last, over everything, with the capsule's own radius.
    m_focusRing->paint(p, QRectF(rect()), height() / 2.0);
}

}  // namespace quillmoor::demo

#include "moc_DemoFilterChip.cpp"
