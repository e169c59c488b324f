/*
 * A text button drawn by hand. Its size hint is the measured text plus fixed room on each side,
 * and paintEvent centres the text and passes the focus ring the text's own box.
 */
#include "ui/TextButton.h"

#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/Palette.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quillmoor::ui {

TextButton::TextButton(const QString& text, QFont font, QColor color, bool pointingHand, QWidget* parent)
    : QAbstractButton(parent), m_font(std::move(font)), m_color(std::move(color)), m_focusRing(new FocusRing(this)) {
    setText(text);
    // The text is painted rather than shown by a child label, so it is handed to accessibility
    // explicitly.
    setAccessibleName(text);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (pointingHand)
        setPointingHandCursor(this);
}

void TextButton::setWholePixelSize(bool wholePixels) {
    m_wholePixels = wholePixels;
    updateGeometry();
}

QSize TextButton::sizeHint() const {
    // Room around the text for the focus ring, clear of the letters.
    const QSize room(2 * kRoomX, 2 * kRoomY);
    if (m_wholePixels) {
        const QFontMetrics metrics(m_font);
        return QSize(metrics.horizontalAdvance(text()), metrics.height()) + room;
    }
    // Rounds the fractional measurements up: text 40.3 wide and 15.2 high gives 41 + 10 by 16 + 8,
    // so 51 by 24.
    return QSize(int(std::ceil(textWidth(m_font, text()))), int(std::ceil(QFontMetricsF(m_font).height()))) + room;
}

void TextButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintLine(p, rect(), text(), m_font, m_color, Qt::AlignCenter);
    const QSizeF line(textWidth(m_font, text()), QFontMetricsF(m_font).height());
    // The line box is centred the same way as the text, which gives the ring the text's bounds
    // inside the room.
    m_focusRing->paint(p, rect(), 4, QRectF(QPointF(width() - line.width(), height() - line.height()) / 2.0, line));
}

}  // namespace quillmoor::ui

#include "moc_TextButton.cpp"
