/*
 * Paints eight spokes whose lead advances with the shared frame clock. It subscribes only between
 * show and hide, through an owned object that is deleted on hide.
 */
#include "ui/Spinner.h"

#include "ui/FrameClock.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace quillmoor::ui {

Spinner::Spinner(QWidget* parent, int diameter, QColor color)
    : QWidget(parent), m_diameter(diameter), m_color(std::move(color)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A second show without a hide keeps the existing subscription.
    if (m_ticks)
        return;
    // Ticks only while shown: a hidden spinner (a button's, until it loads) keeps no clock running.
    m_ticks = new QObject(this);
    FrameClock::shared().subscribe(m_ticks, [this](double seconds) {
        if (!isVisible())
            return;
        // The fraction of the current second, so the spokes make one turn per second.
        m_phase = std::fmod(seconds, 1.0);
        update();
    });
}

void Spinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    delete m_ticks;
    m_ticks = nullptr;
}

void Spinner::setColor(const QColor& color) {
    m_color = color;
    update();
}

void Spinner::setDiameter(int diameter) {
    m_diameter = diameter;
    updateGeometry();
    update();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = std::min(width(), height());
    const double outer = d / 2.0, inner = outer * 0.45, lineWidth = std::max(1.5, d * 0.11);
    p.translate(width() / 2.0, height() / 2.0);
    constexpr int spokes = 8;
    // Spoke age counts back from the lead. At phase 0.3 the lead is spoke 2 at full alpha, spoke 1
    // is at about 0.89, and spoke 3 (age 7) is at 0.25.
    const int lead = int(std::floor(m_phase * spokes)) % spokes;
    for (int i = 0; i < spokes; ++i) {
        const int age = (lead - i + spokes) % spokes;
        QColor c = m_color;
        c.setAlphaF(float(m_color.alphaF() * (1.0 - 0.75 * age / double(spokes - 1))));
        p.setPen(QPen(c, lineWidth, Qt::SolidLine, Qt::RoundCap));
        const double angle = 2.0 * std::numbers::pi * i / spokes - std::numbers::pi / 2.0;
        p.drawLine(QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                   QPointF(std::cos(angle) * (outer - lineWidth / 2), std::sin(angle) * (outer - lineWidth / 2)));
    }
}

}  // namespace quillmoor::ui

#include "moc_Spinner.cpp"
