#include "shell/SignInBackdrop.h"

#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/Colors.h"
#include "ui/FrameClock.h"

#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace quillmoor {

namespace {

constexpr double kCanvasScale = 0.25;

QPointF lerp(QPointF a, QPointF b, double t) { return a + (b - a) * t; }

double uniform(QRandomGenerator& random, double low, double high) { return low + random.generateDouble() * (high - low); }

QPixmap blurredCapsule(double width, double height, const QColor& edge, const QColor& middle, double radius) {
    // Rendered at a small scale: the blur removes all detail finer than this.
    const double scale = 0.125;
    const double margin = ui::blurMargin(radius);
    const QSize px(std::max(1, int(std::ceil((width + 2 * margin) * scale))),
                   std::max(1, int(std::ceil((height + 2 * margin) * scale))));
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        const QRectF capsule(margin, margin, width, height);
        QLinearGradient g(capsule.topLeft(), capsule.bottomLeft());
        g.setColorAt(0.0, edge);
        g.setColorAt(0.5, middle);
        g.setColorAt(1.0, edge);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(capsule, width / 2, width / 2);
    }
    ui::blurImage(img, radius * scale);
    QPixmap pm = QPixmap::fromImage(img);
    pm.setDevicePixelRatio(scale);
    return pm;
}

void drawCentred(QPainter& p, const QPixmap& pm, QPointF centre, double angle = 0.0) {
    const QSizeF s = pm.deviceIndependentSize();
    p.save();
    p.translate(centre);
    if (angle != 0.0)
        p.rotate(angle);
    p.drawPixmap(QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height()), pm, QRectF(pm.rect()));
    p.restore();
}

}  // namespace

// --- PremiumDarkBackground ---

QPointF PremiumDarkBackground::glowAOffset(bool appeared, double t) {
    if (!appeared)
        return {150, 120};
    return lerp({150, 120}, {-150, -120}, ui::easeInOutValue(ui::autoreverse(t, 12.0)));
}

QPointF PremiumDarkBackground::glowBOffset(bool appeared, double t) {
    if (!appeared)
        return {-130, -120};
    return lerp({-130, -120}, {120, 140}, ui::easeInOutValue(ui::autoreverse(t, 14.0)));
}

void PremiumDarkBackground::paint(QPainter& p, const QSizeF& size, bool appeared, double t) const {
    const QRectF r(QPointF(0, 0), size);
    QLinearGradient base(r.topLeft(), r.bottomRight());
    base.setColorAt(0.0, QColor::fromRgbF(0.02f, 0.02f, 0.03f));
    base.setColorAt(0.5, QColor::fromRgbF(0.05f, 0.05f, 0.08f));
    base.setColorAt(1.0, QColor::fromRgbF(0.01f, 0.01f, 0.02f));
    p.fillRect(r, base);
    const QPointF c = r.center();
    drawCentred(p, ui::blurredSilhouette({300, 300}, 0, ui::Silhouette::Ellipse, ui::white(0.02), 80, kCanvasScale),
                c + glowAOffset(appeared, t));
    drawCentred(p, ui::blurredSilhouette({250, 250}, 0, ui::Silhouette::Ellipse, ui::white(0.015), 60, kCanvasScale),
                c + glowBOffset(appeared, t));
}

// --- NeonFogStreaks ---

void NeonFogStreaks::rebuild(const QSizeF& size, QRandomGenerator& random) {
    m_height = size.height();
    const double height = size.height() * 1.2;
    QList<Streak> streaks;
    for (int i = 0; i < 6; ++i) {
        Streak first;
        first.cyan = true;
        first.width = uniform(random, 100, 250);
        first.angle = uniform(random, -35, 35);
        first.offsetY = uniform(random, -50, 50);
        first.legSeconds = uniform(random, 35, 50);
        first.fromX = -400 + i * 150;
        first.toX = i < m_streaks.size() / 2 ? m_streaks.at(2 * i).toX : first.fromX;
        first.image = blurredCapsule(first.width, height, ui::white(0.02), ui::withOpacity(ui::SystemColor::cyan(), 0.08), 60);
        Streak second;
        second.cyan = false;
        second.width = uniform(random, 100, 200);
        second.angle = uniform(random, -40, 40);
        second.offsetY = uniform(random, -80, 80);
        second.legSeconds = uniform(random, 30, 45);
        second.fromX = 400 - i * 180;
        second.toX = i < m_streaks.size() / 2 ? m_streaks.at(2 * i + 1).toX : second.fromX;
        second.image = blurredCapsule(second.width, height, ui::white(0.015), ui::withOpacity(ui::SystemColor::blue(), 0.05), 50);
        streaks.append(first);
        streaks.append(second);
    }
    m_streaks = streaks;
}

void NeonFogStreaks::appear(double width) {
    for (int i = 0; i < m_streaks.size(); ++i) {
        Streak& s = m_streaks[i];
        const int index = i / 2;
        s.toX = s.cyan ? (width + 300) + index * 150 : (-300 - width) - index * 180;
    }
}

double NeonFogStreaks::offsetX(int index, bool appeared, double t) const {
    const Streak& s = m_streaks.at(index);
    if (!appeared)
        return s.fromX;
    return s.fromX + (s.toX - s.fromX) * ui::autoreverse(t, s.legSeconds);
}

void NeonFogStreaks::paint(QPainter& p, const QSizeF& size, bool appeared, double t) const {
    const QPointF c(size.width() / 2, size.height() / 2);
    for (int i = 0; i < m_streaks.size(); ++i) {
        const Streak& s = m_streaks.at(i);
        drawCentred(p, s.image, c + QPointF(offsetX(i, appeared, t), s.offsetY), s.angle);
    }
}

// --- FogLayer ---

void FogLayer::appear(double width) {
    m_target1 = width + 200;
    m_target2 = -200 - width;
}

double FogLayer::offset1(bool appeared, double t) const {
    return appeared ? -300 + (m_target1 + 300) * ui::autoreverse(t, 60.0) : -300;
}

double FogLayer::offset2(bool appeared, double t) const {
    return appeared ? 300 + (m_target2 - 300) * ui::autoreverse(t, 55.0) : 300;
}

void FogLayer::paint(QPainter& p, const QSizeF& size, bool appeared, double t) const {
    const QPointF c(size.width() / 2, size.height() / 2);
    const double w = size.width();
    drawCentred(p, ui::blurredSilhouette({w * 0.8, w * 0.8}, 0, ui::Silhouette::Ellipse, ui::white(0.02), 50, kCanvasScale),
                c + QPointF(offset1(appeared, t), -50));
    drawCentred(p, ui::blurredSilhouette({w * 0.6, w * 0.6}, 0, ui::Silhouette::Ellipse, ui::white(0.015), 40, kCanvasScale),
                c + QPointF(offset2(appeared, t), 100));
}

// --- SignInBackdrop ---

SignInBackdrop::SignInBackdrop(QWidget* parent)
    : QWidget(parent),
      m_random(ui::Animations::enabled() ? QRandomGenerator::global()->generate() : 20240101u) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ui::FrameClock::shared().subscribe(this, [this](double seconds) {
        // The layers drift a few points a second behind heavy blur: five frames a second are
        // indistinguishable from more, and each frame repaints the whole window.
        if (!m_appeared || !isVisible() || seconds - m_lastFrame < 0.19)
            return;
        m_lastFrame = seconds;
        m_t = seconds - m_appearedAt;
        compose();
        update();
    });
}

void SignInBackdrop::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_streaks.streaks().isEmpty())
        m_streaks.rebuild(size(), m_random);
    if (!m_appeared && ui::Animations::enabled()) {
        m_appeared = true;
        m_appearedAt = ui::FrameClock::shared().now();
        m_streaks.appear(width());
        m_fog.appear(width());
    }
    compose();
}

void SignInBackdrop::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_streaks.rebuild(size(), m_random);
    compose();
}

void SignInBackdrop::compose() {
    if (width() <= 0 || height() <= 0)
        return;
    const QSize px(std::max(1, int(std::ceil(width() * kCanvasScale))), std::max(1, int(std::ceil(height() * kCanvasScale))));
    if (m_canvas.size() != px)
        m_canvas = QImage(px, QImage::Format_RGB32);
    QPainter p(&m_canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kCanvasScale, kCanvasScale);
    const QSizeF s = size();
    m_background.paint(p, s, m_appeared, m_t);
    m_streaks.paint(p, s, m_appeared, m_t);
    m_fog.paint(p, s, m_appeared, m_t);
}

void SignInBackdrop::paintEvent(QPaintEvent*) {
    if (m_canvas.isNull())
        compose();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), m_canvas);
}

}  // namespace quillmoor
