/*
 * Holds three widgets of the users sidebar: the admin tool tile, the list filter chip and the
 * letter strip. Each keeps an AnimatedValue between 0 and 1, repaints on every tick and blends its
 * colours by that value: hover for the tile, selection for the chip, highlight fade and press
 * amount for the strip. The tile also scales up slightly and swaps its drop shadow on hover. It
 * wraps its label to at most two lines and reports a height for each width, so a grid can size it,
 * and it runs the same wrapping again when it paints.
 */
#include "users/SidebarChips.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/Cursor.h"
#include "ui/DropShadow.h"
#include "ui/Spring.h"
#include "ui/Symbols.h"
#include "users/UserStyle.h"
#include "viewmodels/UserListLogic.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::users {

namespace {

// Linear blend: t = 0 gives a, 1 gives b, 0.5 the midpoint.
double mix(double a, double b, double t) { return a + (b - a) * t; }
// Blends every channel, alpha included, in floating point.
QColor mixColor(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(mix(a.redF(), b.redF(), t)), float(mix(a.greenF(), b.greenF(), t)),
                            float(mix(a.blueF(), b.blueF(), t)), float(mix(a.alphaF(), b.alphaF(), t)));
}

const ui::Spring kTileSpring{0.2, 0.7};
// Tile geometry in px: padding inside the tile, the icon square and the gap before the label;
// labelLines and paintEvent derive the text width from the same constants.
constexpr double kTilePadding = 10.0;
constexpr double kTileIcon = 32.0;
constexpr double kTileSpacing = 8.0;

QFont tileFont() { return typeface(12, QFont::DemiBold); }

// Lays `text` out in lines of `width`, at most `maxLines`.
QStringList wrapLines(const QString& text, const QFont& f, double width, int maxLines) {
    QStringList lines;
    QTextLayout layout(text, f);
    QTextOption option;
    // Wraps at word boundaries, and breaks inside a word only when the word does not fit.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Stops after maxLines or when the text runs out.
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // At least 1 px, so a zero or negative width still yields lines.
        line.setLineWidth(std::max(1.0, width));
        // Trimmed, so the space at a break does not shift the line.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    // Offset just past the last laid-out line; whatever lies beyond it did not fit.
    const int consumed = [&] {
        int end = 0;
        for (int i = 0; i < layout.lineCount(); ++i)
            end = layout.lineAt(i).textStart() + layout.lineAt(i).textLength();
        return end;
    }();
    layout.endLayout();
    // Leftover text is appended to the last line and elided to the width; e.g. a label needing
    // three lines at maxLines 2 shows two, the second ending in an ellipsis.
    if (consumed < text.size() && !lines.isEmpty())
        lines.last() = QFontMetricsF(f).elidedText(lines.last() + text.mid(consumed), Qt::ElideRight, width);
    return lines;
}

ui::ShadowSpec tileShadow(const QColor& color, bool hovered) {
    // Hovered: a wider shadow tinted with the tile's colour at 10%, 3 px down; otherwise a faint
    // black one, 1 px down.
    if (hovered)
        return {ui::withOpacity(color, 0.1), 8.0, QPointF(0, 3)};
    return {ui::black(0.08), 3.0, QPointF(0, 1)};
}

}  // namespace

// ToolGridChip ------------------------------------------------------------------------------------

ToolGridChip::ToolGridChip(QString icon, QString label, QColor color, QWidget* parent)
    : QAbstractButton(parent),
      m_icon(std::move(icon)),
      m_label(std::move(label)),
      m_color(std::move(color)),
      m_hover(new ui::AnimatedValue(0.0, this)) {
    setText(m_label);
    setAccessibleName(m_label);
    // No keyboard focus; the label is also the button text and the accessible name.
    setFocusPolicy(Qt::NoFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Expands across its grid cell, and height-for-width lets the height follow the label's line
    // count at that width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ui::setPointingHandCursor(this);
    connect(m_hover, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

int ToolGridChip::labelLines(int width) const {
    // Same sum paintEvent uses: the width minus both margins, both tile paddings, the icon and the
    // gap.
    const double textWidthAvailable = width - 2 * kMargin - 2 * kTilePadding - kTileIcon - kTileSpacing;
    return int(wrapLines(m_label, tileFont(), textWidthAvailable, 2).size());
}

int ToolGridChip::heightForWidth(int width) const {
    const double lineHeight = QFontMetricsF(tileFont()).height();
    // Content is the taller of the icon and the label lines (at least one line); the tile is at
    // least 48 px before the margins are added.
    const double content = std::max(kTileIcon, lineHeight * std::max(1, labelLines(width)));
    return int(std::ceil(std::max(48.0, content + 2 * kTilePadding))) + 2 * kMargin;
}

// 150 px wide, at the height that width needs.
QSize ToolGridChip::sizeHint() const { return {150, heightForWidth(150)}; }
// Never narrower than 80 px nor shorter than a 48 px tile plus margins.
QSize ToolGridChip::minimumSizeHint() const { return {80, 48 + 2 * kMargin}; }

void ToolGridChip::setHovered(bool hovered) {
    // Only a change starts the spring, so repeated enter events do not restart it; the shadow
    // switches at once while scale and colours spring.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_hover->springTo(hovered ? 1.0 : 0.0, kTileSpring);
    if (m_shadow)
        m_shadow->setSpec(tileShadow(m_color, hovered));
}

void ToolGridChip::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void ToolGridChip::leaveEvent(QEvent* event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void ToolGridChip::changeEvent(QEvent* event) {
    // The shadow is tied to the parent: it is deleted before Qt handles a parent change, then
    // attached again afterwards only if there is a new parent, with the current hover state.
    if (event->type() == QEvent::ParentChange) {
        delete m_shadow;
        m_shadow = nullptr;
    }
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::ParentChange && parentWidget())
        m_shadow = ui::DropShadow::attach(this, tileShadow(m_color, m_hovered), 16.0);
}

void ToolGridChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Clamped for the colour blends only; the scale uses the value as it comes.
    const double h = m_hover->value();
    const QRectF tile = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const double scale = 1.0 + 0.02 * h;
    // Scales about the tile's centre (move the centre to the origin, scale, move back); at h = 1
    // the tile grows by 2%.
    p.translate(tile.center());
    p.scale(scale, scale);
    p.translate(-tile.center());
    fillRounded(p, tile, 16.0, mixColor(surface(), ui::withOpacity(m_color, 0.07), std::clamp(h, 0.0, 1.0)),
                mixColor(hairline(), ui::withOpacity(m_color, 0.4), std::clamp(h, 0.0, 1.0)));
    // Icon square centred vertically, one padding in from the tile's left edge.
    const QRectF icon(tile.left() + kTilePadding, tile.center().y() - kTileIcon / 2, kTileIcon, kTileIcon);
    fillRounded(p, icon, 10.0, ui::withOpacity(m_color, 0.15));
    ui::Symbols::paint(p, icon, m_icon, m_color, 14);
    const double textLeft = icon.right() + kTileSpacing;
    const double textWidthAvailable = tile.right() - kTilePadding - textLeft;
    const QFont f = tileFont();
    const QStringList lines = wrapLines(m_label, f, textWidthAvailable, 2);
    const double lineHeight = QFontMetricsF(f).height();
    // Lines are centred as a block; e.g. two 16 px lines start 16 px above the tile's centre.
    double y = tile.center().y() - lineHeight * lines.size() / 2.0;
    const QColor color = mixColor(textSecondary(), textPrimary(), std::clamp(h, 0.0, 1.0));
    for (const QString& line : lines) {
        paintLine(p, QRectF(textLeft, y, textWidthAvailable, lineHeight), line, f, color);
        y += lineHeight;
    }
}

// UserListFilterChip ------------------------------------------------------------------------------

UserListFilterChip::UserListFilterChip(QString label, QColor color, QWidget* parent)
    : QAbstractButton(parent), m_color(std::move(color)), m_selection(new ui::AnimatedValue(0.0, this)) {
    setText(label);
    setAccessibleName(label);
    // No keyboard focus and a fixed size; the label is also the accessible name.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
    connect(m_selection, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void UserListFilterChip::setLabel(const QString& label) {
    // Equal text returns early; a new label changes the width, hence updateGeometry.
    if (label == text())
        return;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

void UserListFilterChip::setSelected(bool selected) {
    // Only a change starts the 0.15 s fade.
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_selection->animateTo(selected ? 1.0 : 0.0, 0.15);
}

QSize UserListFilterChip::sizeHint() const {
    const QFont f = typeface(12, QFont::DemiBold);
    // 12 px padding each side and 6 px above and below the line height.
    return {int(std::ceil(textWidth(f, text()) + 24.0)), int(std::ceil(QFontMetricsF(f).height() + 12.0))};
}

void UserListFilterChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = std::clamp(m_selection->value(), 0.0, 1.0);
    const QRectF r = rect();
    // At s = 0 surface, hairline and tertiary text; at 1 a 15% tint, a 45% outline and the chip's
    // own colour.
    fillRounded(p, r, capsuleRadius(r), mixColor(surface(), ui::withOpacity(m_color, 0.15), s),
                mixColor(hairline(), ui::withOpacity(m_color, 0.45), s));
    paintLine(p, r, text(), typeface(12, QFont::DemiBold), mixColor(textTertiary(), m_color, s), Qt::AlignCenter);
}

// AlphaScrubber -----------------------------------------------------------------------------------

AlphaScrubber::AlphaScrubber(QWidget* parent)
    : QWidget(parent), m_highlightFade(new ui::AnimatedValue(1.0, this)), m_dragAmount(new ui::AnimatedValue(0.0, this)) {
    // The highlight fade starts at 1, so nothing is drawn fading out before the first highlight.
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_dragAmount, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_highlightFade, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void AlphaScrubber::setLetters(const QStringList& letters) {
    // An unchanged list returns early and keeps size and paint.
    if (letters == m_letters)
        return;
    m_letters = letters;
    updateGeometry();
    // Applies the new height at once rather than after a layout pass.
    resize(sizeHint());
    update();
}

void AlphaScrubber::setHighlighted(const std::optional<QString>& letter) {
    if (letter == m_highlighted)
        return;
    // The previous letter is kept for the fade-out; the fade restarts at 0 and reaches 1 in 0.12
    // s.
    m_previousHighlighted = m_highlighted;
    m_highlighted = letter;
    m_highlightFade->setValue(0.0);
    m_highlightFade->animateTo(1.0, 0.12);
    update();
}

void AlphaScrubber::setAvailableHeight(int height) {
    if (height == m_availableHeight)
        return;
    // A new height changes pitch(), so the hint and the letter positions follow.
    m_availableHeight = height;
    updateGeometry();
    update();
}

double AlphaScrubber::pitch() const {
    return UserListLogic::scrubberPitch(int(m_letters.size()), double(m_availableHeight));
}

QSize AlphaScrubber::sizeHint() const {
    const double height = UserListLogic::scrubberHeight(int(m_letters.size()), pitch());
    // One cell plus 2 px each side, since letters are drawn from x = 2.
    return {int(UserListLogic::kScrubberCell + 4), int(std::ceil(height))};
}

void AlphaScrubber::setDragging(bool dragging) {
    // Repeated calls with the same state leave the 0.18 s capsule fade running.
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    m_dragAmount->animateTo(dragging ? 1.0 : 0.0, 0.18);
}

void AlphaScrubber::track(double y) {
    setDragging(true);
    // Any pointer position counts as dragging; a signal goes out only when scrubberPick returns a
    // letter.
    if (const auto letter = UserListLogic::scrubberPick(y, m_letters, m_highlighted, pitch()))
        Q_EMIT letterSelected(*letter);
}

void AlphaScrubber::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        track(event->position().y());
    event->accept();
}

void AlphaScrubber::mouseMoveEvent(QMouseEvent* event) {
    // The held buttons, since button() is NoButton during a move.
    if (event->buttons() & Qt::LeftButton)
        track(event->position().y());
    event->accept();
}

void AlphaScrubber::mouseReleaseEvent(QMouseEvent* event) {
    // Any release ends the drag.
    setDragging(false);
    event->accept();
}

void AlphaScrubber::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = std::clamp(m_dragAmount->value(), 0.0, 1.0);
    // The capsule shows only while the press amount is above 0; the half-pixel inset keeps its
    // outline inside the widget.
    if (d > 0.0) {
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        fillRounded(p, r, capsuleRadius(r), surface(0.95 * d), hairline(d));
    }
    const QFont f = roundedFont(10, QFont::Bold);
    const double step = pitch();
    const double cellHeight = UserListLogic::scrubberCellHeight(step);
    // Every letter is drawn in its own cell, however close the pitch, and the highlight ellipse
    // fills that whole cell.
    for (qsizetype k = 0; k < m_letters.size(); ++k) {
        const QRectF cell(2.0, UserListLogic::kScrubberPadding + k * step, UserListLogic::kScrubberCell, cellHeight);
        const double fade = std::clamp(m_highlightFade->value(), 0.0, 1.0);
        // The current letter follows the fade, the previous one 1 − fade, the rest stay unlit;
        // e.g. at fade 0.25 the new letter is a quarter lit and the old one three quarters.
        const double lit = m_highlighted && *m_highlighted == m_letters[k]                   ? fade
                           : m_previousHighlighted && *m_previousHighlighted == m_letters[k] ? 1.0 - fade
                                                                                               : 0.0;
        if (lit > 0.0) {
            p.setPen(Qt::NoPen);
            p.setBrush(purple(0.18 * lit));
            p.drawEllipse(cell);
        }
        p.setFont(f);
        p.setPen(mixColor(textTertiary(), purple(), lit));
        p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, m_letters[k]);
    }
}

}  // namespace quillmoor::users
