#include "dashboard/BackgroundView.h"

#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Colors.h"
#include "ui/FrameClock.h"

#include <QPainter>
#include <QPaintEvent>
#include <QRadialGradient>

#include <cmath>

namespace quillmoor::dashboard {

namespace {
void glow(QPainter& p, const QRectF& r, QPointF unitCentre, const QColor& color, double opacity, double radius) {
    const QPointF c(r.left() + unitCentre.x() * r.width(), r.top() + unitCentre.y() * r.height());
    QRadialGradient g(c, radius);
    g.setColorAt(0.0, ui::withOpacity(color, opacity));
    g.setColorAt(1.0, ui::withOpacity(color, 0.0));
    p.fillRect(QRectF(c - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)).intersected(r), g);
}
}  // namespace

BackgroundView::BackgroundView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void BackgroundView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_drifting || !ui::Animations::enabled())
        return;
    m_drifting = true;
    m_since = ui::FrameClock::shared().now();
    ui::FrameClock::shared().subscribe(this, [this](double now) {
        if (!isVisible())
            return;
        const double eased = ui::easeInOutValue(ui::autoreverse(now - m_since, kLegSeconds));
        const double stepped = std::round(eased * kStepsPerLeg) / kStepsPerLeg;
        if (stepped != m_phase) {
            m_phase = stepped;
            update();
        }
    });
}

void BackgroundView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setClipRegion(event->region());
    const QRectF r(rect());
    p.fillRect(r, ui::toQColor(Theme::background()));
    glow(p, r, greenCentre(m_phase), ui::toQColor(Theme::green()), 0.06, 300);
    glow(p, r, purpleCentre(m_phase), ui::toQColor(Theme::purple()), 0.05, 250);
    glow(p, r, lilacCentre(m_phase), ui::toQColor(Color::fromHex(u"#A78BFA")), 0.04, 280);
}

}  // namespace quillmoor::dashboard
