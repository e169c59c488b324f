/*
 * Paints a button from a Look: a rounded fill (flat, gradient or pressed), an optional outline,
 * then a leading symbol or, while busy, room for a Spinner child, then one line of text, and last
 * the focus ring around that content. contentWidth and contentLeft drive sizeHint, the painting
 * and the spinner's position alike. Each setter that changes the content therefore calls
 * updateGeometry, placeSpinner and update. The drop shadow is attached only once the button has a
 * parent, and it is rebuilt when the parent changes.
 */
#include "ui/PaintedButton.h"

#include "ui/Card.h"
#include "ui/Cursor.h"
#include "ui/DropShadow.h"
#include "ui/FocusRing.h"
#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "ui/TextButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

PaintedButton::PaintedButton(Look look, QWidget* parent)
    : QAbstractButton(parent), m_look(std::move(look)), m_focusRing(new FocusRing(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Tab focus only: a click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    setPointingHandCursor(this);
    // A full-width button stretches across its row, any other keeps its hint width; the height is
    // always the hint's.
    setSizePolicy(m_look.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_look.text);
}

PaintedButton::Look PaintedButton::tinted(const QColor& accent, const QString& symbol, double symbolSize,
                                          const QString& text, double fontSize, double spacing, double fill, double stroke) {
    Look look;
    look.symbol = symbol;
    look.symbolSize = symbolSize;
    look.text = text;
    look.font = typeface(fontSize, QFont::DemiBold);
    look.foreground = accent;
    look.fill = withOpacity(accent, fill);
    look.stroke = withOpacity(accent, stroke);
    look.spacing = spacing;
    look.padding = QMargins(16, 10, 16, 10);
    look.fullWidth = true;
    return look;
}

PaintedButton::Look PaintedButton::plainText(const QString& text, const QFont& font, const QColor& color) {
    Look look;
    look.text = text;
    look.font = font;
    look.foreground = color;
    // plainText has no fill; its padding is ringRoom, the same room TextButton leaves around its
    // text.
    look.padding = ringRoom();
    look.radius = 4;
    return look;
}

QMargins PaintedButton::ringRoom() {
    return {TextButton::kRoomX, TextButton::kRoomY, TextButton::kRoomX, TextButton::kRoomY};
}

void PaintedButton::setLook(const Look& look) {
    m_look = look;
    setSizePolicy(m_look.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_look.text);
    if (m_spinner)
        m_spinner->setColor(m_look.foreground);
    updateGeometry();
    placeSpinner();
    update();
}

void PaintedButton::setSymbolAndText(const QString& symbol, const QString& text) {
    // Equal values return at once, with no relayout or repaint.
    if (symbol == m_look.symbol && text == m_look.text)
        return;
    m_look.symbol = symbol;
    m_look.text = text;
    setAccessibleName(text);
    updateGeometry();
    placeSpinner();
    update();
}

void PaintedButton::setBusy(bool busy, const QString& busyText) {
    if (busy == m_busy && busyText == m_busyText)
        return;
    m_busy = busy;
    m_busyText = busyText;
    // Busy, the button takes no press but keeps the focus (see KeyboardFocus.h).
    setInert(this, busy);
    // The spinner is made on the first busy state and after that only shown or hidden; it lets the
    // mouse through to the button.
    if (busy && !m_spinner) {
        m_spinner = new Spinner(this, m_look.spinnerSize, m_look.foreground);
        m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_spinner)
        m_spinner->setVisible(busy);
    updateGeometry();
    placeSpinner();
    update();
}

// While busy, busyText replaces the label only when it is non-empty.
QString PaintedButton::shownText() const { return m_busy && !m_busyText.isEmpty() ? m_busyText : m_look.text; }

void PaintedButton::setShadow(const QColor& color, double radius, QPointF offset) {
    // The spec is kept so that attachShadow can rebuild the shadow after a parent change; before
    // the button has a parent, nothing is attached.
    m_shadowSpec = ShadowSpec{color, radius, offset};
    if (m_shadow)
        m_shadow->setSpec(*m_shadowSpec);
    else
        attachShadow();
}

void PaintedButton::attachShadow() {
    // Any existing shadow is deleted first, so there is at most one, and none is made without a
    // spec and a parent.
    delete m_shadow;
    m_shadow = nullptr;
    if (m_shadowSpec && parentWidget())
        m_shadow = DropShadow::attach(this, *m_shadowSpec, m_look.radius);
}

// While busy, the spinner's size takes the symbol's place, even when the look has no symbol.
double PaintedButton::leadWidth() const {
    if (m_busy)
        return m_look.spinnerSize;
    return m_look.symbol.isEmpty() ? 0.0 : Symbols::glyphPixelSize(m_look.symbolSize);
}

// The spacing counts only when there is both a lead and text: with a 13-pixel lead, spacing 8 and
// text 60 wide, the width is 60 + 13 + 8 = 81.
double PaintedButton::contentWidth() const {
    const QString text = shownText();
    double w = 0.0;
    if (!text.isEmpty())
        w = m_look.wholePixelText ? QFontMetrics(m_look.font).horizontalAdvance(text)
                                  : QFontMetricsF(m_look.font).horizontalAdvance(text);
    const double lead = leadWidth();
    if (lead > 0.0)
        w += lead + (text.isEmpty() ? 0.0 : m_look.spacing);
    return w;
}

double PaintedButton::contentLeft() const {
    // Centred content starts at half the spare width: a width of 200 with content 81 gives 59.5.
    // Any other alignment starts at the left padding.
    if (m_look.alignment & Qt::AlignHCenter)
        return (width() - contentWidth()) / 2.0;
    return m_look.padding.left();
}

QSize PaintedButton::sizeHint() const {
    const double textHeight = QFontMetricsF(m_look.font).height();
    // The height uses the symbol and not leadWidth, so going busy never changes it; the width
    // still follows contentWidth, which counts the spinner and busy text.
    const double lead = m_look.symbol.isEmpty() ? 0.0 : Symbols::glyphPixelSize(m_look.symbolSize);
    const double h = std::max(textHeight, lead) + m_look.padding.top() + m_look.padding.bottom();
    const double w = contentWidth() + m_look.padding.left() + m_look.padding.right();
    return {int(std::ceil(w)), int(std::ceil(h))};
}

QSize PaintedButton::minimumSizeHint() const {
    const QSize hint = sizeHint();
    // A full-width button may shrink to minimumWidth when its hint is wider; any other button's
    // minimum is its hint.
    return m_look.fullWidth ? QSize(std::min(hint.width(), m_look.minimumWidth), hint.height()) : hint;
}

void PaintedButton::placeSpinner() {
    if (!m_spinner || !m_busy)
        return;
    const int side = m_look.spinnerSize;
    // The spinner sits at the content's left edge, centred vertically. contentLeft depends on the
    // width and the text, so this runs after every resize and every change of content.
    m_spinner->setGeometry(int(std::lround(contentLeft())), (height() - side) / 2, side, side);
}

void PaintedButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeSpinner();
}

void PaintedButton::changeEvent(QEvent* event) {
    // A disabled button dims its foreground, so a change of the enabled state needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
    // A shadow can be attached only through a parent, so a reparented button gets a new one.
    if (event->type() == QEvent::ParentChange)
        attachShadow();
}

void PaintedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    // Insetting half a pixel puts the 1-pixel outline on whole device pixels inside the widget.
    const QPainterPath shape = roundedRectPath(r.adjusted(0.5, 0.5, -0.5, -0.5), m_look.radius);
    const bool down = isDown();
    // The pressed fill wins while the button is down; otherwise a horizontal gradient from fill to
    // fillEnd is used, else a flat fill unless fill is fully transparent.
    if (down && m_look.pressedFill) {
        p.fillPath(shape, *m_look.pressedFill);
    } else if (m_look.fillEnd) {
        const double inset = m_look.gradientInset;
        QLinearGradient gradient(QPointF(r.left() + inset, r.top() + inset), QPointF(r.right() - inset, r.top() + inset));
        gradient.setColorAt(0, m_look.fill);
        gradient.setColorAt(1, *m_look.fillEnd);
        p.fillPath(shape, gradient);
    } else if (m_look.fill.alpha() > 0) {
        p.fillPath(shape, m_look.fill);
    }
    if (m_look.stroke.alpha() > 0) {
        p.setPen(QPen(m_look.stroke, 1.0));
        p.drawPath(shape);
    }
    // The pressed overlay is drawn over the outline as well.
    if (down && m_look.pressedOverlay.alpha() > 0)
        p.fillPath(shape, m_look.pressedOverlay);
    // Only the symbol and text are dimmed; the opacity is reset to 1 after them, so the focus ring
    // is never dimmed.
    if (!looksEnabled(this))
        p.setOpacity(m_look.disabledForeground);
    const QString text = shownText();
    double x = contentLeft();
    const QColor fg = down ? withOpacity(m_look.foreground, m_look.pressedForeground) : m_look.foreground;
    if (m_busy) {
        // The busy state only skips the spinner's width here, because the Spinner child paints
        // itself in that space.
        x += m_look.spinnerSize + (text.isEmpty() ? 0.0 : m_look.spacing);
    } else if (!m_look.symbol.isEmpty()) {
        const double side = Symbols::glyphPixelSize(m_look.symbolSize);
        Symbols::paint(p, QRectF(x, 0, side, height()), m_look.symbol, fg, m_look.symbolSize);
        x += side + (text.isEmpty() ? 0.0 : m_look.spacing);
    }
    if (!text.isEmpty()) {
        p.setFont(m_look.font);
        p.setPen(fg);
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    p.setOpacity(1.0);
    // What the ring must leave clear: the symbol and the text.
    const double textHeight = text.isEmpty() ? 0.0 : QFontMetricsF(m_look.font).height();
    const double contentHeight = std::max(textHeight, leadWidth());
    // The ring gets both the button's rect and the content's rect, which is centred on the taller
    // of the text and the lead.
    m_focusRing->paint(p, r, m_look.radius,
                       QRectF(contentLeft(), (height() - contentHeight) / 2.0, contentWidth(), contentHeight));
}

}  // namespace quillmoor::ui

#include "moc_PaintedButton.cpp"
