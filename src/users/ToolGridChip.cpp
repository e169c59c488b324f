/*
 * Implements one admin-tool tile. Entering and leaving the tile spring m_hover between 0 and 1.
 * Painting scales the face about its centre by that amount, blends its fill toward the tool's
 * colour, then draws the outline, icon tile and label through paintOverFace. Once the tile has a
 * parent, a DropShadow is attached to it; on each hover step it gets the same scale and face
 * opacity, and it is cast by paintOverFace. The tile's height follows its width, because the label
 * wraps to at most two lines.
 */
#include "users/ToolGridChip.h"

#include "ui/AnimatedValue.h"
#include "ui/Cursor.h"
#include "ui/DropShadow.h"
#include "ui/FocusRing.h"
#include "ui/Spring.h"
#include "ui/Symbols.h"
#include "ui/WrappedText.h"
#include "users/UserStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::users {

namespace {

const ui::Spring kTileSpring{0.2, 0.7};
// heightForWidth, labelLines and paintOverFace all use these values, so measurement and painting
// stay in step.
constexpr double kTilePadding = 10.0;
constexpr double kTileIcon = 32.0;
constexpr double kTileSpacing = 8.0;

QFont tileFont() { return typeface(12, QFont::DemiBold); }

// setHovered swaps between these two specs at once when the hover state flips.
ui::ShadowSpec tileShadow(const QColor& color, bool hovered) {
    if (hovered)
        return {ui::withOpacity(color, 0.1), 8.0, QPointF(0, 3)};
    return {ui::black(0.08), 3.0, QPointF(0, 1)};
}

}  // namespace

ToolGridChip::ToolGridChip(QString icon, QString label, QColor color, QWidget* parent)
    : QAbstractButton(parent),
      m_icon(std::move(icon)),
      m_label(std::move(label)),
      m_color(std::move(color)),
      m_hover(new ui::AnimatedValue(0.0, this)),
      m_focusRing(new ui::FocusRing(this)) {
    setText(m_label);
    setAccessibleName(m_label);
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ui::setPointingHandCursor(this);
    connect(m_hover, &ui::AnimatedValue::valueChanged, this, [this] {
        update();
        // The shadow grows with the tile it is cast by, and fades with its face.
        if (m_shadow) {
            m_shadow->setScale(hoverScale());
            m_shadow->setFaceOpacity(faceColor().alphaF());
        }
    });
    // A tile built with its parent (the sidebar's grid builds them so) is sent no ParentChange: its
    // shadow comes now.
    attachShadow();
}

void ToolGridChip::attachShadow() {
    // The old shadow is deleted before a new one is made, so reparenting does not leave a shadow
    // behind. Without a parent m_shadow stays null, and every use checks it.
    delete m_shadow;
    m_shadow = parentWidget() ? ui::DropShadow::attach(this, tileShadow(m_color, m_hovered), 16.0) : nullptr;
    if (m_shadow) {
        // Cast by the painted tile, inside the room the tile keeps around it.
        m_shadow->setInset(kMargin);
        m_shadow->setScale(hoverScale());
        // The tinted face of a hovered tile is nearly clear: its outline, icon tile and label cast the
        // glow, as they do where a view's shadow is cast by what it paints.
        m_shadow->setCast([this](QPainter& p) { paintOverFace(p, 1.0); });
        m_shadow->setFaceOpacity(faceColor().alphaF());
    }
}

// 1.0 at rest and 1.02 fully hovered. A 150-wide tile has a face of 146, which grows by about 2.9,
// or 1.46 on each side, inside kMargin. Unlike hoverAmount, this value is not clamped.
double ToolGridChip::hoverScale() const { return 1.0 + 0.02 * m_hover->value(); }

double ToolGridChip::hoverAmount() const { return std::clamp(m_hover->value(), 0.0, 1.0); }

QRectF ToolGridChip::faceRect() const { return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin); }

QColor ToolGridChip::faceColor() const { return mixColor(surface(), ui::withOpacity(m_color, 0.07), hoverAmount()); }

// Mirrors the text width in paintOverFace. For width 150: 150 − 4 − 20 − 32 − 8 = 86.
int ToolGridChip::labelLines(int width) const {
    const double textWidthAvailable = width - 2 * kMargin - 2 * kTilePadding - kTileIcon - kTileSpacing;
    return int(ui::wrapLines(m_label, tileFont(), textWidthAvailable, 2).size());
}

int ToolGridChip::heightForWidth(int width) const {
    const double lineHeight = QFontMetricsF(tileFont()).height();
    // An empty label still counts as one line. With a line height of 15 and two lines, content is
    // max(32, 30) = 32.
    const double content = std::max(kTileIcon, lineHeight * std::max(1, labelLines(width)));
    // Continuing that example: 32 + 20 = 52, which is above the floor of 48, and adding both
    // margins gives 56.
    return int(std::ceil(std::max(48.0, content + 2 * kTilePadding))) + 2 * kMargin;
}

QSize ToolGridChip::sizeHint() const { return {150, heightForWidth(150)}; }
// The 48-point floor of the face plus the margins on both sides.
QSize ToolGridChip::minimumSizeHint() const { return {80, 48 + 2 * kMargin}; }

void ToolGridChip::setHovered(bool hovered) {
    // Repeated enter or leave events return here, so the spring is not restarted.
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
    QAbstractButton::changeEvent(event);
    // The shadow belongs to the parent, so a new parent needs a new shadow.
    if (event->type() == QEvent::ParentChange)
        attachShadow();
}

void ToolGridChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = faceRect();
    const double scale = hoverScale();
    // Scaling about the face's centre makes the tile grow evenly into its margin.
    p.translate(tile.center());
    p.scale(scale, scale);
    p.translate(-tile.center());
    fillRounded(p, tile, 16.0, faceColor());
    // The face follows the hover amount, while the shadow's cast always uses the full hovered look
    // (1.0).
    paintOverFace(p, hoverAmount());
    // Painted while the painter is still scaled, so the ring grows with the tile.
    m_focusRing->paint(p, tile, 16.0);
}

void ToolGridChip::paintOverFace(QPainter& p, double h) const {
    const QRectF tile = faceRect();
    // Outline only, blended from the hairline colour toward the tool's colour.
    fillRounded(p, tile, 16.0, Qt::transparent, mixColor(hairline(), ui::withOpacity(m_color, 0.4), h));
    const QRectF icon(tile.left() + kTilePadding, tile.center().y() - kTileIcon / 2, kTileIcon, kTileIcon);
    fillRounded(p, icon, 10.0, ui::withOpacity(m_color, 0.15));
    ui::Symbols::paint(p, icon, m_icon, m_color, 14);
    const double textLeft = icon.right() + kTileSpacing;
    const double textWidthAvailable = tile.right() - kTilePadding - textLeft;
    const QFont f = tileFont();
    const QStringList lines = ui::wrapLines(m_label, f, textWidthAvailable, 2);
    const double lineHeight = QFontMetricsF(f).height();
    // Centres the block of one or two lines: two lines of 15 start 15 above the centre.
    double y = tile.center().y() - lineHeight * lines.size() / 2.0;
    const QColor color = mixColor(textSecondary(), textPrimary(), h);
    for (const QString& line : lines) {
        paintLine(p, QRectF(textLeft, y, textWidthAvailable, lineHeight), line, f, color);
        y += lineHeight;
    }
}

}  // namespace quillmoor::users

#include "moc_ToolGridChip.cpp"
