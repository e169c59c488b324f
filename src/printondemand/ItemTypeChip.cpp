/*
 * Draws and drives one item-type chip. Two AnimatedValues, selection and hover, repaint the chip
 * on every change, and paintEvent blends the resting and the chosen colours by the selection
 * amount and scales the face by the hover amount. setSelected either springs the selection or
 * jumps it, and entering or leaving eases the hover over 0.15 s. Clicks count only inside the
 * face, not in the kRoom margin kept for the growth.
 */
#include "printondemand/ItemTypeChip.h"

#include "printondemand/PodStyle.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::printondemand {

ItemTypeChip::ItemTypeChip(PrintondemandItemType type, const QColor& accentColor, double symbolSize, QWidget* parent)
    : QAbstractButton(parent), m_type(type), m_accent(accentColor), m_symbolSize(symbolSize),
      m_selection(new ui::AnimatedValue(0.0, this)), m_hover(new ui::AnimatedValue(0.0, this)),
      m_focusRing(new ui::FocusRing(this)) {
    // The type's raw value is both the painted label and the accessible name.
    setText(rawValue(type));
    setAccessibleName(text());
    setAttribute(Qt::WA_Hover);
    // Tab focus only: a click chooses the chip without taking the focus.
    setFocusPolicy(Qt::TabFocus);
    ui::setPointingHandCursor(this);
    // The face fills the grid cell: the room beyond it is only for the growth under the pointer.
    ui::setFaceMargins(this, QMargins(kRoom, kRoom, kRoom, kRoom));
    connect(m_selection, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_hover, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void ItemTypeChip::setSelected(bool selected, bool animated) {
    // The same state again returns early, so a running spring is not restarted.
    if (m_selected == selected)
        return;
    m_selected = selected;
    if (animated)
        m_selection->springTo(selected ? 1.0 : 0.0, {0.3, 0.7});
    else
        m_selection->setValue(selected ? 1.0 : 0.0);
}

// Both amounts are clamped, so an animated value outside 0…1 cannot over-mix the colours or the
// scale.
double ItemTypeChip::selectionAmount() const { return std::clamp(m_selection->value(), 0.0, 1.0); }
double ItemTypeChip::hoverAmount() const { return std::clamp(m_hover->value(), 0.0, 1.0); }

// The face is the widget less kRoom + 1 on every side: a widget 96 wide gives a face 88 wide.
QRectF ItemTypeChip::faceRect() const { return QRectF(rect()).adjusted(kRoom + 1, kRoom + 1, -kRoom - 1, -kRoom - 1); }

// Only an unchosen chip grows under the pointer.
double ItemTypeChip::faceScale() const { return 1.0 + 0.03 * hoverAmount() * (1.0 - selectionAmount()); }

QSize ItemTypeChip::sizeHint() const {
    const int symbol = ui::Symbols::glyphPixelSize(m_symbolSize);
    const QFontMetrics fm(ui::Fonts::font(10));
    // Padding 10, symbol, gap 5, label, padding 10: a 20-pixel symbol over a 13-pixel line asks
    // for 58 in height.
    return {90, 10 + symbol + 5 + fm.height() + 10};
}

void ItemTypeChip::enterEvent(QEnterEvent* event) {
    m_hover->animateTo(1.0, 0.15);
    QAbstractButton::enterEvent(event);
}

void ItemTypeChip::leaveEvent(QEvent* event) {
    m_hover->animateTo(0.0, 0.15);
    QAbstractButton::leaveEvent(event);
}

// Presses in the room kept for growth miss the chip.
bool ItemTypeChip::hitButton(const QPoint& pos) const { return faceRect().contains(pos); }

void ItemTypeChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r = faceRect();
    const double s = selectionAmount();
    // The whole chip grows about its centre, outline included.
    const double grow = faceScale();
    // The painter moves to the centre, scales, then moves back, so the face grows about its
    // centre. At full hover an unchosen chip draws at 1.03, and a chosen one stays at 1.0.
    if (grow != 1.0) {
        const QPointF c = r.center();
        p.translate(c);
        p.scale(grow, grow);
        p.translate(-c);
    }
    const QPainterPath path = ui::roundedRectPath(r, 10);
    // The fill goes from half-opaque background to 12 % accent, and the outline from hairline to
    // 45 % accent, widening from 1 to 1.5 as s rises.
    p.fillPath(path, ui::mixColor(ui::withOpacity(themeColor(Theme::background()), 0.5), ui::withOpacity(m_accent, 0.12), s));
    p.setPen(QPen(ui::mixColor(themeColor(Theme::hairline()), ui::withOpacity(m_accent, 0.45), s), 1.0 + 0.5 * s));
    p.drawPath(path);
    const QColor fg = ui::mixColor(themeColor(Theme::textTertiary()), m_accent, s);
    const int symbol = ui::Symbols::glyphPixelSize(m_symbolSize);
    // The label turns demibold once the selection is halfway.
    QFont font = ui::Fonts::font(10, s >= 0.5 ? QFont::DemiBold : QFont::Normal);
    QFontMetrics fm(font);
    const double contentHeight = symbol + 5 + fm.height();
    // The symbol and the label are centred together as one block.
    const double top = r.center().y() - contentHeight / 2;
    ui::Symbols::paint(p, QRectF(r.left(), top, r.width(), symbol), quillmoor::icon(m_type), fg, m_symbolSize);
    // One line, shrunk to 80 % before it is cut short.
    const double room = r.width() - 8;
    if (fm.horizontalAdvance(text()) > room) {
        // An advance of 90 in a room of 80 gives floor(8.89) = 8 pixels. The 0.8 and 8 floors stop
        // further shrinking, and elidedText cuts what is still too wide.
        const int shrunk = std::max(8, int(std::floor(10 * std::max(0.8, room / fm.horizontalAdvance(text())))));
        font.setPixelSize(shrunk);
        fm = QFontMetrics(font);
    }
    p.setFont(font);
    p.setPen(fg);
    p.drawText(QRectF(r.left() + 4, top + symbol + 5, room, fm.height()), Qt::AlignCenter,
               fm.elidedText(text(), Qt::ElideRight, int(room)));
    // Painted last, under the same transform, so the ring grows with the face.
    m_focusRing->paint(p, r, 10);
}

}  // namespace quillmoor::printondemand

#include "moc_ItemTypeChip.cpp"
