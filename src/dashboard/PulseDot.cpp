/*
 * Paints a pulsing dot, either as a widget or through the static paint into any painter. The
 * halo's size and opacity come from haloScale and haloOpacity, both eased over one kPeriod cycle
 * and repeated by fmod. paint caches AmbientFrames for each colour; their draw callback turns
 * frame progress back into seconds. The widget starts its AmbientStart clock in showEvent and
 * paints with the clock's seconds on every frame.
 */
#include "dashboard/PulseDot.h"

#include "dashboard/DashboardMotion.h"
#include "ui/Animations.h"

#include <QPainter>

#include <cmath>
#include <map>
#include <memory>

namespace quillmoor::dashboard {

PulseDot::PulseDot(QColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

QSize PulseDot::sizeHint() const {
    // 14 plus 6 on each side gives 26, enough room for the fully grown 25.2-point halo.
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
    // Position within the current cycle before easing: 2.1 s is 0.7 s into a 1.4 s period, so the
    // progress is 0.5.
    const double p = ui::easeOut().valueForProgress(std::fmod(seconds, kPeriod) / kPeriod);
    return mix(1.0, kGrowth, p);
}

double PulseDot::haloOpacity(double seconds) {
    if (seconds < 0.0)
        return 1.0;
    const double p = ui::easeOut().valueForProgress(std::fmod(seconds, kPeriod) / kPeriod);
    // Opacity falls as the scale grows and reaches 0 at the end of each cycle, just before the
    // halo restarts small.
    return 1.0 - p;
}

void PulseDot::paint(QPainter& painter, QPointF centre, const QColor& color, double pulseSeconds) {
    // One set of pictures per colour (the dashboard uses a handful).
    static std::map<QRgb, std::unique_ptr<AmbientFrames>> frames;
    std::unique_ptr<AmbientFrames>& set = frames[color.rgba()];
    if (!set) {
        // The first argument is 12.6 points, the radius of the largest halo the callback draws.
        set = std::make_unique<AmbientFrames>(kSize * kGrowth / 2.0, [color](QPainter& p, double progress) {
            // Negative progress is the resting frame; any other progress is turned back into
            // seconds so that haloScale and haloOpacity apply.
            const double seconds = progress < 0.0 ? -1.0 : progress * kPeriod;
            const double halo = kSize * haloScale(seconds) / 2.0;
            QColor haloColor = color;
            // The halo's alpha is the colour's own alpha times 0.3 times the fading opacity.
            haloColor.setAlphaF(float(color.alphaF() * 0.3 * haloOpacity(seconds)));
            p.setPen(Qt::NoPen);
            p.setBrush(haloColor);
            p.drawEllipse(QPointF(0, 0), halo, halo);
            p.setBrush(color);
            p.drawEllipse(QPointF(0, 0), kCore / 2.0, kCore / 2.0);
        });
    }
    // Seconds become a fraction of one period for the frame set; a negative value passes as -1 for
    // the resting halo.
    set->paint(painter, centre, pulseSeconds < 0.0 ? -1.0 : std::fmod(pulseSeconds, kPeriod) / kPeriod);
}

void PulseDot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_pulse.begin(this);
}

void PulseDot::setBackdrop(const QColor& color) {
    m_backdrop = color;
    // An invalid backdrop makes the widget translucent; a fully opaque backdrop lets Qt skip
    // painting what lies beneath it.
    setAttribute(Qt::WA_TranslucentBackground, !color.isValid());
    setAttribute(Qt::WA_OpaquePaintEvent, color.isValid() && color.alpha() == 255);
    update();
}

void PulseDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_backdrop.isValid())
        p.fillRect(rect(), m_backdrop);
    paint(p, QRectF(rect()).center(), m_color, m_pulse.seconds());
}

}  // namespace quillmoor::dashboard

#include "moc_PulseDot.cpp"
