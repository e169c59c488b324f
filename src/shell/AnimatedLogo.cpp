#include "shell/AnimatedLogo.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/Colors.h"
#include "ui/FrameClock.h"
#include "ui/Resources.h"

#include <QConicalGradient>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cmath>

namespace quillmoor {

namespace {

constexpr int kLogoSide = 140;
constexpr double kReferenceEpoch = 978307200.0;  // 2001-01-01T00:00:00Z in Unix seconds

double secondsSinceReference() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kReferenceEpoch; }

// A ring or disc of `side` with an angular gradient of `colors`, blurred by `radius`, on a square
// canvas with room for the blur.
QPixmap gradientCircle(int side, const QList<QColor>& colors, bool ring, double lineWidth, double radius, qreal dpr) {
    const double margin = ui::blurMargin(radius);
    const int full = int(std::ceil(side + 2 * margin));
    QImage img(QSize(full, full) * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(full / 2.0, full / 2.0);
        // Clockwise from the top, colours evenly spaced round the full turn.
        QConicalGradient g(c, 90.0);
        for (int i = 0; i < colors.size(); ++i)
            g.setColorAt(1.0 - double(i) / (colors.size() - 1), colors.at(i));
        g.setColorAt(0.0, colors.first());
        const QRectF box(c.x() - side / 2.0, c.y() - side / 2.0, side, side);
        if (ring) {
            p.setPen(QPen(QBrush(g), lineWidth));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(box);
        }
    }
    QImage blurred = img;
    blurred.setDevicePixelRatio(1.0);
    ui::blurImage(blurred, radius * dpr);
    QPixmap pm = QPixmap::fromImage(blurred);
    pm.setDevicePixelRatio(dpr);
    return pm;
}

}  // namespace

AnimatedLogoWithGradient::AnimatedLogoWithGradient(bool success, QWidget* parent)
    : QWidget(parent),
      m_success(success),
      m_entrance(new ui::AnimatedValue(0.0, this)),
      m_ripple(new ui::AnimatedValue(0.0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFixedSize(sizeHint());
    connect(m_entrance, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_ripple, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    ui::FrameClock::shared().subscribe(this, [this](double seconds) {
        // The breathing and the turning ring move about a point per frame at this rate.
        if (!isVisible() || seconds - m_lastFrame < 0.19)
            return;
        m_lastFrame = seconds;
        if (m_clockStart < 0)
            m_clockStart = seconds;
        const double t = seconds - m_clockStart;
        m_ringAngle = std::fmod(t / 30.0, 1.0) * 360.0;
        m_glowAngle = std::fmod(t / 40.0, 1.0) * 360.0;
        update();
    });
}

void AnimatedLogoWithGradient::setSuccess(bool success) {
    if (m_success == success)
        return;
    m_success = success;
    update();
}

double AnimatedLogoWithGradient::pulseScale(double seconds) { return 1.0 + 0.03 * std::sin(1.4 * seconds); }

double AnimatedLogoWithGradient::currentPulse() const {
    // With animations off the pulse rests at its middle, so pictures are repeatable.
    return ui::Animations::enabled() ? pulseScale(secondsSinceReference()) : 1.0;
}

double AnimatedLogoWithGradient::logoScale() const {
    double target;
    if (m_success)
        target = 1.1;
    else if (m_hovering)
        target = 1.08;
    else
        target = currentPulse();
    const double p = m_entrance->value();
    return 0.75 + (target - 0.75) * p;
}

double AnimatedLogoWithGradient::logoOpacity() const { return std::clamp(m_entrance->value(), 0.0, 1.0); }

double AnimatedLogoWithGradient::logoOffsetY() const { return 18.0 * (1.0 - m_entrance->value()); }

void AnimatedLogoWithGradient::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    m_entrance->springTo(1.0, ui::Spring{0.7, 0.75});
    if (m_success) {
        m_pulse = !m_pulse;
        m_ripple->animateTo(1.0, 0.6, ui::easeOut());
    }
}

void AnimatedLogoWithGradient::setHovering(bool hovering) {
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    update();
}

void AnimatedLogoWithGradient::mouseMoveEvent(QMouseEvent* event) {
    const QPointF d = event->position() - QRectF(rect()).center();
    setHovering(std::hypot(d.x(), d.y()) <= kBox / 2.0);
    QWidget::mouseMoveEvent(event);
}

void AnimatedLogoWithGradient::leaveEvent(QEvent* event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

const QPixmap& AnimatedLogoWithGradient::logoPixmap(qreal dpr) {
    if (m_logo.isNull() || m_logo.devicePixelRatio() != dpr) {
        QImage img(QSize(kLogoSide, kLogoSide) * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addEllipse(QRectF(0, 0, kLogoSide, kLogoSide));
        p.setClipPath(clip);
        ui::initResources();
        QSvgRenderer svg(QStringLiteral(":/quillmoor-logo"));
        if (svg.isValid()) {
            svg.setAspectRatioMode(Qt::KeepAspectRatio);
            svg.render(&p, QRectF(0, 0, kLogoSide, kLogoSide));
        } else {
            p.fillRect(QRectF(0, 0, kLogoSide, kLogoSide), QColor(0x2A, 0x1F, 0x3D));
        }
        p.end();
        m_logo = QPixmap::fromImage(img);
    }
    return m_logo;
}

void AnimatedLogoWithGradient::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal dpr = devicePixelRatioF();
    const QPointF c = QRectF(rect()).center();

    if (m_ring.isNull() || m_ring.devicePixelRatio() != dpr) {
        m_ring = gradientCircle(kBox, {ui::white(0.05), ui::withOpacity(ui::SystemColor::gray(), 0.12), ui::white(0.05),
                                       ui::withOpacity(ui::SystemColor::gray(), 0.08)},
                                true, 8, 18, dpr);
        m_glow = gradientCircle(kBox, {ui::white(0.03), ui::withOpacity(ui::SystemColor::gray(), 0.06), ui::white(0.03)},
                                false, 0, 25, dpr);
    }
    auto drawRotated = [&](const QPixmap& pm, double angle) {
        const QSizeF s = pm.deviceIndependentSize();
        p.save();
        // Heavily blurred already: turned without filtering, at a fraction of the cost.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.translate(c);
        p.rotate(angle);
        p.drawPixmap(QPointF(-s.width() / 2, -s.height() / 2), pm);
        p.restore();
    };
    drawRotated(m_ring, m_ringAngle);
    drawRotated(m_glow, m_glowAngle);

    // The ripple: grows from 0 to 180 while fading out, once, when shown with success.
    if (m_pulse && m_success) {
        const double r = m_ripple->value();
        const double side = 180.0 * r;
        if (side > 0.0 && r < 1.0) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withOpacity(ui::SystemColor::green(), 0.25 * (1.0 - r)));
            p.drawEllipse(c, side / 2, side / 2);
        }
    }

    // The logo with its halo.
    const double scale = logoScale();
    p.save();
    p.setOpacity(logoOpacity());
    p.translate(c.x(), c.y() + logoOffsetY());
    p.scale(scale, scale);
    const QRectF logoRect(-kLogoSide / 2.0, -kLogoSide / 2.0, kLogoSide, kLogoSide);
    const ui::ShadowSpec halo = m_hovering ? ui::ShadowSpec{ui::white(0.35), 32, {}} : ui::ShadowSpec{ui::white(0.25), 22, {}};
    ui::paintShadow(p, logoRect, 0, halo, ui::Silhouette::Ellipse);
    p.drawPixmap(logoRect.topLeft(), logoPixmap(dpr));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ui::white(0.15), 1.0));
    p.drawEllipse(logoRect.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

}  // namespace quillmoor
