#include "dashboard/LoadingOverlay.h"

#include "dashboard/DashboardMotion.h"
#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/FrameClock.h"
#include "ui/charts/ChartTimeline.h"

#include <QConicalGradient>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace quillmoor::dashboard {

namespace {
constexpr double kSpinner = 52, kPad = 32, kTextSpacing = 20;
QFont textFont() { return ui::Fonts::font(13, QFont::Medium); }
QFont pawFont() { return ui::Fonts::font(20); }
}  // namespace

LoadingOverlay::LoadingOverlay(QWidget* parent)
    : QWidget(parent), m_timeline(new ui::charts::ChartTimeline(this)), m_fadeOut(new ui::charts::ChartTimeline(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_timeline, &ui::charts::ChartTimeline::changed, this, qOverload<>(&QWidget::update));
    connect(m_fadeOut, &ui::charts::ChartTimeline::changed, this, [this] {
        update();
        if (m_fadeOut->isStarted() && !m_fadeOut->isRunning())
            deleteLater();
    });
    m_materialTimer.setInterval(200);
    connect(&m_materialTimer, &QTimer::timeout, this, &LoadingOverlay::takeMaterial);
    m_spin.setInterval(16);
    m_spin.setTimerType(Qt::PreciseTimer);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        if (isVisible())
            update(spinnerRect().adjusted(-4, -4, 4, 4).toAlignedRect());
    });
}

double LoadingOverlay::rotationAt(double seconds) {
    if (!(seconds > 0.0))
        return 0.0;
    return 360.0 * std::fmod(seconds, kTurnSeconds) / kTurnSeconds;
}

void LoadingOverlay::dismiss() {
    if (m_dismissing)
        return;
    m_dismissing = true;
    // The loaded page shows through the material once more as the overlay fades out.
    takeMaterial();
    m_materialTimer.stop();
    m_fadeOut->start(kFadeSeconds);
}

void LoadingOverlay::takeMaterial() {
    if (!isVisible())
        return;
    m_material = ui::blurredBackdrop(*this, kMaterialBlur);
    update();
}

void LoadingOverlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_timeline->isStarted())
        return;
    m_timeline->start(std::max(kFadeSeconds, ui::charts::ChartTimeline::springLength(dashboardSpring())));
    // The page under the overlay is laid out by the time the event loop turns.
    QTimer::singleShot(0, this, &LoadingOverlay::takeMaterial);
    if (ui::Animations::enabled()) {
        m_spinSince = ui::FrameClock::shared().now();
        m_spin.start();
        m_materialTimer.start();
    }
}

void LoadingOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }

void LoadingOverlay::wheelEvent(QWheelEvent* event) { event->accept(); }

QRectF LoadingOverlay::cardRect() const {
    const QFontMetricsF fm(textFont());
    const double w = std::max(kSpinner, fm.horizontalAdvance(text())) + 2 * kPad;
    const double h = kSpinner + kTextSpacing + fm.height() + 2 * kPad;
    return QRectF((width() - w) / 2.0, (height() - h) / 2.0, w, h);
}

QRectF LoadingOverlay::spinnerRect() const {
    const QRectF card = cardRect();
    return QRectF(card.center().x() - kSpinner / 2, card.top() + kPad, kSpinner, kSpinner);
}

void LoadingOverlay::paintEvent(QPaintEvent*) {
    const double fadeIn = m_timeline->easeInOut(0.0, kFadeSeconds);
    const double fadeOut = m_fadeOut->isStarted() ? m_fadeOut->easeInOut(0.0, kFadeSeconds) : 0.0;
    const double fade = fadeIn * (1.0 - fadeOut);
    if (fade <= 0.0)
        return;
    const double entrance = m_timeline->spring(0.0, dashboardSpring());
    const double scale = mix(0.7, 1.0, entrance);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(fade);

    // The material (the page under the overlay, blurred) and the dimming layer over it.
    if (!m_material.isNull())
        p.drawImage(QPointF(0, 0), m_material);
    else
        p.fillRect(rect(), ui::black(0.25));
    p.fillRect(rect(), ui::withOpacity(ui::toQColor(Theme::background()), 0.7));

    // The card, grown from 70 % and fading in.
    const QRectF card = cardRect();
    p.save();
    p.setOpacity(fade * std::clamp(entrance, 0.0, 1.0));
    p.translate(card.center());
    p.scale(scale, scale);
    p.translate(-card.center());
    ui::paintShadow(p, card, 24, ui::ShadowSpec{ui::black(0.4), 30, QPointF()});
    p.fillPath(ui::roundedRectPath(card, 24), ui::toQColor(Theme::surface()));

    const QRectF spinner = spinnerRect();
    const QRectF ring = spinner.adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(ui::toQColor(Theme::hairline()), 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    // The arc: 72 % of the circle from angle 0 (three o'clock) clockwise, green to purple, turning.
    const double rotation = m_spinSince >= 0.0 ? rotationAt(ui::FrameClock::shared().now() - m_spinSince) : 0.0;
    p.save();
    p.translate(spinner.center());
    p.rotate(rotation);
    // Qt's conical gradient runs counter-clockwise from its start angle while the arc runs clockwise
    // from 0°: the arc's start (green) lies near the gradient's end and its end (purple, 259.2°
    // clockwise = 100.8° counter-clockwise) near its start. The gradient starts 8° before the arc so
    // the round cap at the arc's start stays green.
    constexpr double kStart = 8.0;
    QConicalGradient clockwise(QPointF(0, 0), kStart);
    clockwise.setColorAt(0.0, ui::toQColor(Theme::purple()));
    clockwise.setColorAt((360.0 * 0.28 - kStart) / 360.0, ui::toQColor(Theme::purple()));
    clockwise.setColorAt((360.0 - kStart) / 360.0, ui::toQColor(Theme::green()));
    clockwise.setColorAt(1.0, ui::toQColor(Theme::green()));
    p.setPen(QPen(QBrush(clockwise), 3, Qt::SolidLine, Qt::RoundCap));
    const QRectF local(-ring.width() / 2, -ring.height() / 2, ring.width(), ring.height());
    p.drawArc(local, 0, -int(std::lround(0.72 * 360 * 16)));
    p.restore();

    // The paw, scaled by the card's scale once more.
    p.save();
    p.translate(spinner.center());
    p.scale(scale, scale);
    p.translate(-spinner.center());
    p.setFont(pawFont());
    p.setPen(Qt::white);
    p.drawText(spinner, Qt::AlignCenter, QStringLiteral("\U0001F43E"));
    p.restore();

    const QFontMetricsF fm(textFont());
    p.setFont(textFont());
    p.setPen(ui::toQColor(Theme::textSecondary()));
    p.drawText(QRectF(card.left(), spinner.bottom() + kTextSpacing, card.width(), fm.height()), Qt::AlignCenter, text());
    p.restore();
}

}  // namespace quillmoor::dashboard

#include "moc_LoadingOverlay.cpp"
