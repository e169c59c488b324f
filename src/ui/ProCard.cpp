#include "ui/ProCard.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/DropShadow.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/RowDivider.h"
#include "ui/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

namespace {

// The card's shadow at hover amount 0 … 1: from (black 0.2, radius 12, y 5) to (black 0.35, radius 24, y 10).
// The radius moves in whole points so that the blurred silhouettes stay few.
ShadowSpec cardShadow(double hover) {
    const double h = std::clamp(hover, 0.0, 1.0);
    return {black(0.2 + 0.15 * h), std::round(12.0 + 12.0 * h), QPointF(0, 5.0 + 5.0 * h)};
}

// Room around the painted card for its hover growth (1.005 about the centre adds a little over a point
// per side at the screen's widest cards).
constexpr int kHoverRoom = 2;

}  // namespace

ProCard::ProCard(const QString& title, const QString& icon, QWidget* content, QWidget* parent)
    : QWidget(parent), m_title(title), m_content(content), m_hover(new AnimatedValue(0.0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    connect(m_hover, &AnimatedValue::valueChanged, this, [this](double value) {
        if (m_shadow)
            m_shadow->setSpec(cardShadow(value));
        update();
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kHoverRoom, kHoverRoom, kHoverRoom, kHoverRoom);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(8);
    auto* tile = new SymbolLabel(icon, 12, purple(), header);
    tile->setFixedSize(28, 28);
    tile->setObjectName(QStringLiteral("cardIconTile"));
    row->addWidget(tile);
    QFont titleFont = typeface(13, QFont::Bold);
    titleFont.setCapitalization(QFont::AllUppercase);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    row->addWidget(makeLabel(title, titleFont, textSecondary(), header));
    row->addStretch(1);
    column->addWidget(header);
    auto* divider = new RowDivider(this);
    column->addWidget(divider);
    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 0, 16, 16);
    bodyLayout->setSpacing(0);
    content->setParent(body);
    bodyLayout->addWidget(content);
    column->addWidget(body);
}

void ProCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        delete m_shadow;
        m_shadow = nullptr;
        if (parentWidget())
            m_shadow = DropShadow::attach(this, cardShadow(m_hover->value()), 24.0);
    }
    QWidget::changeEvent(event);
}

void ProCard::setHovering(bool hovering) {
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_hover->animateTo(hovering ? 1.0 : 0.0, 0.2, easeInOut());
}

void ProCard::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QWidget::enterEvent(event);
}

void ProCard::leaveEvent(QEvent* event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

void ProCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Hovering lifts the card: it grows by half a percent about its centre (its content stays put).
    const QRectF card = QRectF(rect()).adjusted(kHoverRoom, kHoverRoom, -kHoverRoom, -kHoverRoom);
    const double scale = 1.0 + 0.005 * std::clamp(m_hover->value(), 0.0, 1.0);
    const QSizeF grown = card.size() * scale;
    fillRounded(p, QRectF(card.center() - QPointF(grown.width(), grown.height()) / 2, grown), 24.0, surface(),
                hairline());
    // The icon tile behind the header symbol.
    if (auto* tile = findChild<QWidget*>(QStringLiteral("cardIconTile"))) {
        const QRectF r(tile->mapTo(this, QPoint(0, 0)), QSizeF(tile->size()));
        fillRounded(p, r, 10.0, purple(0.12));
    }
}

}  // namespace quillmoor::ui
