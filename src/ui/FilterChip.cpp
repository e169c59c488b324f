/*
 * A capsule button with an optional symbol and a title. Its fill, outline and text blend from
 * neutral theme colours to its own colour as it becomes selected, and its background lightens
 * while hovered. Two AnimatedValues carry selection and hover between 0 and 1, and each change
 * repaints. paintEvent mixes the colours by those values. A click only runs the stored action;
 * selection changes only through setSelected.
 */
#include "ui/FilterChip.h"

#include "ui/Palette.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

namespace {

// The font size also sets the symbol's glyph size, so the symbol and the title scale together.
constexpr double kFontSize = 11.0;
constexpr double kSpacing = 6.0;
constexpr double kPadX = 14.0;
constexpr double kPadY = 7.0;

// Used both for measuring and for painting, so the size hint matches the drawn text.
QFont chipFont() { return Fonts::font(int(kFontSize), QFont::DemiBold); }

}  // namespace

FilterChip::FilterChip(QString title, std::optional<QString> icon, QColor color, bool isSelected,
                       std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent),
      m_title(std::move(title)),
      m_icon(std::move(icon)),
      m_color(std::move(color)),
      m_selected(isSelected),
      m_action(std::move(action)),
      m_selection(new AnimatedValue(isSelected ? 1.0 : 0.0, this)),
      m_hover(new AnimatedValue(0.0, this)),
      m_focusRing(new FocusRing(this)) {
    setText(m_title);
    setAccessibleName(m_title);
    // Not checkable: a click never flips m_selected, and the owner must call setSelected.
    setCheckable(false);
    // Focus comes from the keyboard only; a click does not take focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setPointingHandCursor(this);
    connect(m_selection, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_hover, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    // A chip built without an action still clicks, but does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void FilterChip::setTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    setText(title);
    setAccessibleName(title);
    updateGeometry();
    update();
}

void FilterChip::setSelected(bool selected) {
    // Skipping an unchanged state keeps a running animation from being restarted.
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_selection->animateTo(selected ? 1.0 : 0.0, 0.18);
}

void FilterChip::setHovering(bool hovering) {
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_hover->animateTo(hovering ? 1.0 : 0.0, 0.15);
}

void FilterChip::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void FilterChip::leaveEvent(QEvent* event) {
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

// The whole rect counts, margins included, so a press just outside the capsule still clicks.
bool FilterChip::hitButton(const QPoint& pos) const { return rect().contains(pos); }

// Width is the title plus the glyph and spacing when there is a symbol; height is the taller of
// text and glyph. For example, a 40 px title with a 12 px glyph gives 58 wide.
QSizeF FilterChip::contentSize() const {
    const QFont f = chipFont();
    const QFontMetricsF metrics(f);
    double width = metrics.horizontalAdvance(m_title);
    double height = metrics.height();
    if (m_icon) {
        const double glyph = Symbols::glyphPixelSize(kFontSize);
        width += glyph + kSpacing;
        height = std::max(height, glyph);
    }
    return {width, height};
}

QSize FilterChip::sizeHint() const {
    const QSizeF content = contentSize();
    // Padding goes inside the capsule and margins outside it. For example, content 58×14 gives 86
    // + 2·kMarginX by 28 + 2·kMarginY, with the padded sizes rounded up.
    return {int(std::ceil(content.width() + 2 * kPadX)) + 2 * kMarginX,
            int(std::ceil(content.height() + 2 * kPadY)) + 2 * kMarginY};
}

void FilterChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Clamped, so the colour mixes and the scale stay between their two ends.
    const double s = std::clamp(m_selection->value(), 0.0, 1.0);
    const double h = std::clamp(m_hover->value(), 0.0, 1.0);
    const QRectF capsule = QRectF(rect()).adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);

    // A selected chip grows by up to 2% about its capsule's centre.
    const double scale = 1.0 + 0.02 * s;
    p.translate(capsule.center());
    p.scale(scale, scale);
    p.translate(-capsule.center());

    // Hover moves the idle fill from the background toward the surface. Selection then moves it
    // toward the chip colour at 18%.
    const QColor idle = mixColor(toQColor(Theme::background()), toQColor(Theme::surface()), h);
    const QColor fill = mixColor(idle, withOpacity(m_color, 0.18), s);
    const QColor stroke = mixColor(toQColor(Theme::hairline()), withOpacity(m_color, 0.5), s);
    const QColor foreground = mixColor(toQColor(Theme::textTertiary()), m_color, s);

    const double radius = capsule.height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(roundedRectPath(capsule, radius));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(stroke, 1.0));
    // Inset by half a pixel so the 1 px stroke lies inside the capsule. The radius shrinks to
    // match.
    p.drawPath(roundedRectPath(capsule.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));

    const QSizeF content = contentSize();
    // The symbol and title are centred together as one block.
    double x = capsule.center().x() - content.width() / 2.0;
    if (m_icon) {
        const double glyph = Symbols::glyphPixelSize(kFontSize);
        Symbols::paint(p, QRectF(x, capsule.top(), glyph, capsule.height()), *m_icon, foreground, kFontSize);
        x += glyph + kSpacing;
    }
    p.setFont(chipFont());
    p.setPen(foreground);
    p.drawText(QRectF(x, capsule.top(), capsule.right() - x, capsule.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
    // Painted last and under the same scale, so the ring follows the capsule.
    m_focusRing->paint(p, capsule, radius);
}

}  // namespace quillmoor::ui

#include "moc_FilterChip.cpp"
