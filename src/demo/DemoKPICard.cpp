/*
 * Builds a KPI card: a top row with the emoji and the trend badge, then the figure and the
 * caption, painted as a tinted rounded card with a coloured drop shadow. The shadow needs a
 * parent, so attachShadow runs at construction and again on every ParentChange, replacing any
 * shadow from before. The delay is only stored and returned here.
 */
#include "demo/DemoKPICard.h"

#include "demo/DemoBadge.h"
#include "demo/DemoStyle.h"
#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/DropShadow.h"
#include "ui/Palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace quillmoor::demo {

DemoKPICard::DemoKPICard(const QString& emoji, const QString& title, const QString& value, const QString& trend,
                         bool trendUp, QColor color, double delay, QWidget* parent)
    : QWidget(parent), m_title(title), m_value(value), m_color(std::move(color)), m_delay(delay) {
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->addWidget(makeLabel(emoji, demoFont(22), Qt::white, this));
    top->addStretch(1);
    BadgeStyle badge;
    // trendUp picks both the arrow symbol and the badge colour, green for up and red for down.
    badge.symbol = trendUp ? QStringLiteral("arrow.up.right") : QStringLiteral("arrow.down.right");
    badge.symbolSize = 9;
    badge.textSize = 10;
    badge.weight = QFont::Bold;
    badge.spacing = 3;
    m_badge = new DemoBadge(trend, qcolor(trendUp ? Theme::green() : Theme::red()), badge, this);
    top->addWidget(m_badge);
    column->addLayout(top);
    auto* figure = makeLabel(value, demoRoundedFont(26, QFont::Bold), Qt::white, this);
    figure->setObjectName(QStringLiteral("value"));
    column->addWidget(figure);
    column->addWidget(makeLabel(title, demoFont(12), qcolor(Theme::textTertiary()), this));
    // A card built with its parent is sent no ParentChange: its shadow comes now.
    attachShadow();
}

void DemoKPICard::attachShadow() {
    // The old shadow is deleted first, so reparenting never stacks two shadows. Deleting null does
    // nothing, and without a parent m_shadow stays null.
    delete m_shadow;
    m_shadow = parentWidget() ? ui::DropShadow::attach(this, {ui::withOpacity(m_color, 0.10), 8.0, QPointF(0, 3)}, 16.0)
                              : nullptr;
}

void DemoKPICard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        attachShadow();
    // Every change event, ParentChange included, still reaches the base class.
    QWidget::changeEvent(event);
}

void DemoKPICard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The page's background under the tint, so the coloured shadow does not show through the card.
    ui::fillRounded(p, r, 16.0, qcolor(Theme::background()));
    // The tint runs diagonally from 12 % of the card's colour at the top left to 4 % at the bottom
    // right, inside a 22 % outline.
    QLinearGradient tint(r.topLeft(), r.bottomRight());
    tint.setColorAt(0.0, ui::withOpacity(m_color, 0.12));
    tint.setColorAt(1.0, ui::withOpacity(m_color, 0.04));
    p.setPen(QPen(ui::withOpacity(m_color, 0.22), 1.0));
    p.setBrush(tint);
    p.drawRoundedRect(r, 16.0, 16.0);
}

}  // namespace quillmoor::demo

#include "moc_DemoKPICard.cpp"
