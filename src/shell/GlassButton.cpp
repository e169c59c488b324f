/*
 * Paints the sign-in screen's primary button in three cached layers (a translucent white fill, a
 * gradient sheen blended with Overlay, and a hairline edge with a second inner line while
 * focused), then the focus ring and, unless loading, a centred title followed by an arrow symbol.
 * Enter and leave events go through setHovering, which animates the arrow's offset, and each
 * animation step repaints the button. setLoading hands the middle of the button to a centred
 * spinner child and, when loading ends, re-reads whether the pointer is over the button.
 * paintShadow supplies a faint white glow for whatever paints ShadowSource shadows.
 */
#include "shell/GlassButton.h"

#include "ui/AnimatedValue.h"
#include "ui/Colors.h"
#include "ui/FocusRing.h"
#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/PaintCache.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace quillmoor {

namespace {
// Fixed height, and also the minimum width, so the smallest button is a 56 × 56 square.
constexpr int kHeight = 56;
constexpr double kRadius = 20;
constexpr double kArrowShift = 6;
constexpr int kSpacing = 10;
constexpr double kTextSize = 18;
}  // namespace

GlassButton::GlassButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent), m_arrow(new ui::AnimatedValue(0.0, this)), m_spinner(new ui::Spinner(this, 22, Qt::white)),
      m_focusRing(new ui::FocusRing(this)) {
    setText(title);
    setAccessibleName(title);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_spinner->hide();
    connect(m_arrow, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize GlassButton::sizeHint() const {
    const QFontMetrics fm(ui::Fonts::font(int(kTextSize), QFont::DemiBold));
    // Title width, the gap, the arrow glyph and 48 points of padding; for example a 50-point title
    // and a 20-point glyph give 50 + 10 + 20 + 48 = 128 wide.
    return {fm.horizontalAdvance(text()) + kSpacing + ui::Symbols::glyphPixelSize(kTextSize) + 48, kHeight};
}

QSize GlassButton::minimumSizeHint() const { return {kHeight, kHeight}; }

double GlassButton::arrowShift() const { return m_arrow->value(); }

void GlassButton::setLoading(bool loading) {
    // Repeating the same state is ignored, so inertness and hover are not re-applied.
    if (m_loading == loading)
        return;
    m_loading = loading;
    // While signing in the button takes no press but keeps the focus a keyboard press gave it.
    ui::setInert(this, loading);
    m_spinner->setVisible(loading);
    // The hover flag may be stale by now, so it is set from where the pointer is at this moment.
    if (!loading)
        setHovering(underMouse());
    update();
}

void GlassButton::setHovering(bool hovering) {
    // Skipping an unchanged state keeps a running arrow animation from restarting on repeated
    // enter events.
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    m_arrow->animateTo(hovering ? kArrowShift : 0.0, 0.25);
}

void GlassButton::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void GlassButton::leaveEvent(QEvent* event) {
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void GlassButton::resizeEvent(QResizeEvent* event) {
    const QSize s = m_spinner->sizeHint();
    // The spinner keeps its own size hint and is re-centred on every resize, because the button's
    // width follows its layout.
    m_spinner->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    QAbstractButton::resizeEvent(event);
}

void GlassButton::paintShadow(QPainter& painter, const QRectF& rect) const {
    ui::paintShadow(painter, rect, kRadius, {ui::white(0.08), 14, {0, 0}});
}

void GlassButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF r = rect();
    const bool focus = hasFocus();
    // The thin material, then a leading-to-trailing sheen blended over it and what lies beneath, then
    // the edge: each kept as a layer, since the backdrop beneath repaints the button on every frame.
    m_material.paint(p, *this, {}, [r](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(ui::roundedRectPath(r, kRadius));
        painter.fillRect(r, ui::white(0.07));
    });
    // Overlay applies only to the sheen layer; the mode is set back to SourceOver before the edge
    // is drawn.
    p.setCompositionMode(QPainter::CompositionMode_Overlay);
    m_sheen.paint(p, *this, {}, [r](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(ui::roundedRectPath(r, kRadius));
        QLinearGradient sheen(r.topLeft(), r.topRight());
        sheen.setColorAt(0.0, ui::withOpacity(ui::SystemColor::gray(), 0.25));
        sheen.setColorAt(1.0, ui::white(0.1));
        painter.fillRect(r, sheen);
    });
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The edge cache is keyed on focus, so the focused and unfocused edges are each rendered again
    // when focus changes.
    m_edge.paint(p, *this, {double(focus)}, [r, focus](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ui::white(0.1), 1.0));
        painter.setBrush(Qt::NoBrush);
        // Insetting by half a point puts the 1-point stroke on whole pixels, and the radius
        // shrinks by the same amount so the curves stay concentric.
        painter.drawPath(ui::roundedRectPath(r.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5));
        if (focus) {
            painter.setPen(QPen(ui::white(0.35), 1.0));
            painter.drawPath(ui::roundedRectPath(r.adjusted(1.5, 1.5, -1.5, -1.5), kRadius - 1.5));
        }
    });
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    m_focusRing->paint(p, r, kRadius);
    // While loading, only the spinner child shows over the glass: title and arrow are never drawn.
    if (m_loading)
        return;

    const QFont font = ui::Fonts::font(int(kTextSize), QFont::DemiBold);
    const QFontMetrics fm(font);
    const int glyph = ui::Symbols::glyphPixelSize(kTextSize);
    const double textWidth = fm.horizontalAdvance(text());
    const double total = textWidth + kSpacing + glyph;
    // Title and arrow are centred as one group; for example a 400-wide button with a 128-wide
    // group starts the text at 136.
    const double left = (r.width() - total) / 2.0;
    p.setFont(font);
    p.setPen(Qt::white);
    // The extra point of width keeps rounding from clipping the title's last glyph.
    p.drawText(QRectF(left, 0, textWidth + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    // Only the arrow takes the animated offset (0 to 6), so the title stays still while the arrow
    // slides right.
    const QRectF arrow(left + textWidth + kSpacing + m_arrow->value(), (r.height() - glyph) / 2.0, glyph, glyph);
    ui::Symbols::paint(p, arrow, u"arrow.right.circle.fill", Qt::white, kTextSize);
}

}  // namespace quillmoor

#include "moc_GlassButton.cpp"
