#include "printondemand/ItemTypeChip.h"

#include "printondemand/PodStyle.h"
#include "records/Theme.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::printondemand {

ItemTypeChip::ItemTypeChip(PrintondemandItemType type, const QColor& accentColor, double symbolSize, QWidget* parent)
    : QAbstractButton(parent), m_type(type), m_accent(accentColor), m_symbolSize(symbolSize) {
    setText(rawValue(type));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    ui::setPointingHandCursor(this);
}

void ItemTypeChip::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize ItemTypeChip::sizeHint() const {
    const int symbol = ui::Symbols::glyphPixelSize(m_symbolSize);
    const QFontMetrics fm(ui::Fonts::font(10));
    return {90, 10 + symbol + 5 + fm.height() + 10};
}

void ItemTypeChip::enterEvent(QEnterEvent* event) {
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ItemTypeChip::leaveEvent(QEvent* event) {
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ItemTypeChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_hovering && !m_selected) {
        // A slight growth under the pointer, inside the chip's own rectangle.
        r = r.adjusted(-0.0, -0.0, 0, 0);
        const double grow = 1.03;
        const QPointF c = r.center();
        p.translate(c);
        p.scale(grow, grow);
        p.translate(-c);
        r = r.adjusted(1.5, 1.5, -1.5, -1.5);
    }
    const QPainterPath path = ui::roundedRectPath(r, 10);
    p.fillPath(path, m_selected ? ui::withOpacity(m_accent, 0.12) : ui::withOpacity(themeColor(Theme::background()), 0.5));
    p.setPen(m_selected ? QPen(ui::withOpacity(m_accent, 0.45), 1.5) : QPen(themeColor(Theme::hairline()), 1));
    p.drawPath(path);
    const QColor fg = m_selected ? m_accent : themeColor(Theme::textTertiary());
    const int symbol = ui::Symbols::glyphPixelSize(m_symbolSize);
    QFont font = ui::Fonts::font(10, m_selected ? QFont::DemiBold : QFont::Normal);
    QFontMetrics fm(font);
    const double contentHeight = symbol + 5 + fm.height();
    const double top = r.center().y() - contentHeight / 2;
    ui::Symbols::paint(p, QRectF(r.left(), top, r.width(), symbol), quillmoor::icon(m_type), fg, m_symbolSize);
    // One line, shrunk to 80 % before it is cut short.
    const double room = r.width() - 8;
    if (fm.horizontalAdvance(text()) > room) {
        const int shrunk = std::max(8, int(std::floor(10 * std::max(0.8, room / fm.horizontalAdvance(text())))));
        font.setPixelSize(shrunk);
        fm = QFontMetrics(font);
    }
    p.setFont(font);
    p.setPen(fg);
    p.drawText(QRectF(r.left() + 4, top + symbol + 5, room, fm.height()), Qt::AlignCenter,
               fm.elidedText(text(), Qt::ElideRight, int(room)));
}

}  // namespace quillmoor::printondemand
