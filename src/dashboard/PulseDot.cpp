#include "dashboard/PulseDot.h"

#include "dashboard/DashboardMotion.h"
#include "ui/Animations.h"

#include <QPainter>

#include <cmath>

namespace quillmoor::dashboard {

PulseDot::PulseDot(QColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

QSize PulseDot::sizeHint() const {
    const int side = int(kSize) + 2 * kOverhang;
    return {side, side};
}

void PulseDot::setColor(const QColor& color) {
    m_color = color;
    update();
}

double PulseDot::haloScale(double seconds) {
    if (seconds < 0.0)
        return 1.0;
    const double p = ui::easeOut().valueForProgress(std::fmod(seconds, kPeriod) / kPeriod);
    return mix(1.0, kGrowth, p);
}

double PulseDot::haloOpacity(double seconds) {
    if (seconds < 0.0)
        return 1.0;
    const double p = ui::easeOut().valueForProgress(std::fmod(seconds, kPeriod) / kPeriod);
    return 1.0 - p;
}

void PulseDot::paint(QPainter& painter, QPointF centre, const QColor& color, double pulseSeconds) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double halo = kSize * haloScale(pulseSeconds) / 2.0;
    QColor haloColor = color;
    haloColor.setAlphaF(float(color.alphaF() * 0.3 * haloOpacity(pulseSeconds)));
    painter.setBrush(haloColor);
    painter.drawEllipse(centre, halo, halo);
    painter.setBrush(color);
    painter.drawEllipse(centre, kCore / 2.0, kCore / 2.0);
    painter.restore();
}

void PulseDot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_pulse.begin(this);
}

void PulseDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(rect()).center(), m_color, m_pulse.seconds());
}

}  // namespace quillmoor::dashboard
