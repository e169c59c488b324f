/*
 * Paints the dashboard's top header: a greeting taken from the injected clock, the title and a
 * green "Live" capsule with a pulsing dot. One ChartTimeline starts on the first show and drives
 * the entrance. look() turns its elapsed time into the fade-and-slide progress and the title's
 * scale. paintEvent draws everything but the dot through a PaintCache keyed on those two values
 * and the greeting's hash, then paints the dot over it. The dot's pulse runs on the shared frame
 * clock through AmbientStart, which repaints only pulseArea().
 */
#include "dashboard/DashboardHeader.h"

#include "dashboard/DashboardLogic.h"
#include "dashboard/DashboardMotion.h"
#include "dashboard/PulseDot.h"
#include "platform/Clock.h"
#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/FrameClock.h"
#include "ui/charts/ChartTimeline.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::dashboard {

namespace {
// Left and right margin for the text and the badge: the page's own inset, so the header lines up
// with the page's elements.
constexpr double kInset = kPageInset;
QFont greetingFont() { return ui::Fonts::font(13, QFont::Medium); }
QFont headerTitleFont() { return ui::Fonts::font(26, QFont::Bold, ui::FontDesign::Rounded); }
QFont liveFont() { return ui::Fonts::font(12, QFont::DemiBold); }
}  // namespace

// A null clock falls back to the system clock, so m_clock is never null. m_clock is declared
// before m_greeting, so it is set before the greeting below reads it.
DashboardHeader::DashboardHeader(std::shared_ptr<const Clock> clock, bool isLoading, QWidget* parent)
    : QWidget(parent),
      m_clock(clock ? std::move(clock) : Clock::system()),
      m_loading(isLoading),
      m_greeting(greetingText(*m_clock)),
      m_timeline(new ui::charts::ChartTimeline(this)) {
    // The header paints no background of its own; what lies behind it shows through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Height stays at sizeHint's two text lines; width takes whatever the page gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Each timeline tick repaints the whole header, and the cache key changes with it, so the
    // layer is drawn again during the entrance.
    connect(m_timeline, &ui::charts::ChartTimeline::changed, this, qOverload<>(&QWidget::update));
}

// Apart from the constructor, this is the only place the greeting is recomputed. A changed
// greeting changes the cache key, so the next paint draws the layer again.
void DashboardHeader::setLoading(bool isLoading) {
    m_loading = isLoading;
    m_greeting = greetingText(*m_clock);
    update();
}

QString DashboardHeader::greetingLine() const { return m_greeting + QStringLiteral(" \U0001F43E"); }

// True as soon as the entrance has started, even while it is still running.
bool DashboardHeader::appeared() const { return m_timeline->isStarted(); }

QSize DashboardHeader::sizeHint() const {
    // Greeting line, a 4-point gap, then the title line: the same stacking paintLayer uses for the
    // title's top.
    const double h = QFontMetricsF(greetingFont()).height() + 4 + QFontMetricsF(headerTitleFont()).height();
    return {600, int(std::ceil(h))};
}

QSize DashboardHeader::minimumSizeHint() const { return {240, sizeHint().height()}; }

void DashboardHeader::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_timeline->isStarted())
        return;
    // Runs until the later spring settles: the title's spring starts at 0.15 s, after the fade's
    // at 0.05 s.
    m_timeline->start(0.15 + ui::charts::ChartTimeline::springLength(dashboardSpring()));
    // The pulse starts without delay. With animations off, begin() does nothing and seconds()
    // stays at -1, so the dot keeps its resting look.
    m_pulse.begin(this, 0.0, [this] { return pulseArea(); });
}

DashboardHeader::Look DashboardHeader::look() const {
    // Example: when the title spring reads 0.5, the title is drawn at 0.97 of its size.
    return Look{m_timeline->spring(0.05, dashboardSpring()), mix(0.94, 1.0, m_timeline->spring(0.15, dashboardSpring()))};
}

// The live badge at the right, slid 30 points right before the entrance (in the header's coordinates
// before its own 10-point slide).
QRectF DashboardHeader::badgeRect(double appeared) const {
    // Measured once: the pulse asks for it on every ambient tick.
    static const QSizeF badge = [] {
        // Width is 12 of padding, the dot, a 6-point gap, the word and 12 more of padding. Height
        // is the taller of dot and text plus 14, split above and below.
        const QFontMetricsF lm(liveFont());
        return QSizeF(12 + PulseDot::kSize + 6 + lm.horizontalAdvance(QStringLiteral("Live")) + 12,
                      std::max(PulseDot::kSize, lm.height()) + 14);
    }();
    // At appeared 0 the badge sits 30 points right of its resting place; at 0.5 it is 15 points
    // right. A spring overshoot past 1 moves it slightly left.
    return QRectF(width() - kInset - badge.width() + 30.0 * (1.0 - appeared), (height() - badge.height()) / 2.0,
                  badge.width(), badge.height());
}

QPointF DashboardHeader::pulseCentre(double appeared) const {
    const QRectF badge = badgeRect(appeared);
    // The dot is painted outside the translated layer, so its centre takes the header's 10-point
    // slide here itself.
    return QPointF(badge.left() + 12 + PulseDot::kSize / 2, badge.center().y() - 10.0 * (1.0 - appeared));
}

QRect DashboardHeader::pulseArea() const {
    // Half the dot at its largest growth, plus one point for antialiasing.
    const double reach = PulseDot::kSize * PulseDot::kGrowth / 2.0 + 1.0;
    return QRectF(pulseCentre(look().appeared) - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).toAlignedRect();
}

// Everything but the pulsing dot (in place of the dot, only the badge's capsule lies there).
void DashboardHeader::paintLayer(QPainter& p, const Look& l) {
    p.setRenderHint(QPainter::Antialiasing);
    // Clamped because the spring can overshoot past 1.
    p.setOpacity(std::clamp(l.appeared, 0.0, 1.0));
    // At appeared 0 everything is drawn 10 points higher; it settles at 0.
    p.translate(0, -10.0 * (1.0 - l.appeared));

    const QColor green = ui::toQColor(Theme::green());
    const QFontMetricsF lm(liveFont());
    const QString live = QStringLiteral("Live");
    const QRectF badgeRect = this->badgeRect(l.appeared);
    const QPainterPath capsule = ui::roundedRectPath(badgeRect, badgeRect.height() / 2);
    p.fillPath(capsule, ui::withOpacity(green, 0.12));
    p.setPen(QPen(ui::withOpacity(green, 0.25), 1));
    // The border's rect is inset by half a pixel, so the 1-point stroke lies inside the capsule.
    p.drawPath(ui::roundedRectPath(badgeRect.adjusted(0.5, 0.5, -0.5, -0.5), (badgeRect.height() - 1) / 2));
    p.setFont(liveFont());
    p.setPen(green);
    // The text starts after the padding, dot and gap counted in the badge's width; the extra point
    // keeps rounding from eliding the word.
    p.drawText(QRectF(badgeRect.left() + 12 + PulseDot::kSize + 6, badgeRect.top(), lm.horizontalAdvance(live) + 1, badgeRect.height()),
               Qt::AlignLeft | Qt::AlignVCenter, live);

    // Greeting and title.
    const QFontMetricsF gm(greetingFont()), tm(headerTitleFont());
    // Greeting and title stop 8 points short of the badge; on a very narrow header this is 0 and
    // both elide away.
    const double width = std::max(0.0, badgeRect.left() - 8 - kInset);
    p.setFont(greetingFont());
    p.setPen(ui::toQColor(Theme::textSecondary()));
    p.drawText(QRectF(kInset, 0, width, gm.height()), Qt::AlignLeft | Qt::AlignVCenter, gm.elidedText(greetingLine(), Qt::ElideRight, width));
    const QRectF title(kInset, gm.height() + 4, width, tm.height());
    // Scaling about the title's left edge at mid-height keeps it left-aligned while it grows.
    p.translate(title.left(), title.center().y());
    p.scale(l.titleScale, l.titleScale);
    p.translate(-title.left(), -title.center().y());
    p.setFont(headerTitleFont());
    p.setPen(Qt::white);
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, tm.elidedText(QStringLiteral("Sales Dashboard"), Qt::ElideRight, width));
}

void DashboardHeader::paintEvent(QPaintEvent*) {
    const Look l = look();
    // Before the entrance starts nothing is drawn, not even the dot.
    if (l.appeared <= 0.0)
        return;
    QPainter p(this);
    // The greeting is part of the key: a new one (the loading flag changed) draws the layer again.
    m_layer.paint(p, *this, {l.appeared, l.titleScale, double(qHash(m_greeting))},
                  [this, &l](QPainter& layer) { paintLayer(layer, l); });
    // The dot gets the same fade but sits outside the cache, since it changes on every ambient
    // tick.
    p.setOpacity(std::clamp(l.appeared, 0.0, 1.0));
    PulseDot::paint(p, pulseCentre(l.appeared), ui::toQColor(Theme::green()), m_pulse.seconds());
}

}  // namespace quillmoor::dashboard

#include "moc_DashboardHeader.cpp"
