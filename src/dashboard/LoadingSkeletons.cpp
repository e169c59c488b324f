/*
 * Paints the placeholders declared in LoadingSkeletons.h. The two swept kinds draw grey blocks
 * through the shared helpers, then a faint white gradient band whose position comes from
 * sweepOffset. ChartSkeleton draws fixed-height bars whose opacity comes from barOpacity. Each
 * widget starts its AmbientStart clock in showEvent, and its paint code reads the elapsed seconds
 * from that clock.
 */
#include "dashboard/LoadingSkeletons.h"

#include "dashboard/DashboardMotion.h"
#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/FrameClock.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace quillmoor::dashboard {

namespace {

QColor grey(double opacity) { return ui::withOpacity(ui::SystemColor::gray(), opacity); }

void block(QPainter& p, const QRectF& r, double radius, double opacity) {
    p.fillPath(ui::roundedRectPath(r, radius), grey(opacity));
}

// The two text bars both placeholders share: the first bar's width and opacity and the second
// bar's width vary; heights (12 and 10) and the second bar's opacity (0.1) are fixed.
void textBars(QPainter& p, QPointF topLeft, double spacing, double firstWidth, double firstOpacity, double secondWidth) {
    block(p, QRectF(topLeft, QSizeF(firstWidth, 12)), 4, firstOpacity);
    block(p, QRectF(topLeft + QPointF(0, 12 + spacing), QSizeF(secondWidth, 10)), 4, 0.1);
}

}  // namespace

// The negated comparisons also return −1 for NaN inputs. Otherwise the fraction of the current
// period is mapped by mix onto −1 … 1: with seconds 0.9, delay 0.3 and period 1.2, t is 0.6 and
// the fraction is 0.5.
double sweepOffset(double seconds, double delay, double period) {
    const double t = seconds - delay;
    if (!(t > 0.0) || !(period > 0.0))
        return -1.0;
    return mix(-1.0, 1.0, std::fmod(t, period) / period);
}

SweptSkeleton::SweptSkeleton(double delay, double period, QWidget* parent)
    : QWidget(parent), m_delay(delay), m_period(period) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SweptSkeleton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_sweep.begin(this, m_delay);
}

void SweptSkeleton::paintSweep(QPainter& p, const QRectF& r) const {
    // The delay passed here is 0 because m_delay was already handed to m_sweep.begin. The offset
    // is scaled to pixels, so at −1 the band sits one full width to the left, outside the rect.
    const double dx = sweepOffset(m_sweep.seconds(), 0.0, m_period) * r.width();
    QLinearGradient g(QPointF(dx, 0), QPointF(dx + r.width(), 0));
    g.setColorAt(0.0, ui::white(0.0));
    g.setColorAt(0.5, ui::white(0.05));
    g.setColorAt(1.0, ui::white(0.0));
    // Intersecting with r keeps the shifted band from painting past the widget's edges.
    p.fillRect(r.translated(dx, 0).intersected(r), g);
}

void PODKPICardSkeleton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QPainterPath shape = ui::roundedRectPath(r, 24);
    p.fillPath(shape, ui::toQColor(Theme::surface()));
    block(p, QRectF(16, 16, 28, 22), 4, 0.15);
    block(p, QRectF(16, 48, 70, 28), 6, 0.15);
    textBars(p, QPointF(16, 86), 4, 90, 0.12, 110);
    // The clip is set only after the blocks are drawn, so only the band is cut to the 24-radius
    // card shape and its square corners never show.
    p.setClipPath(shape);
    paintSweep(p, r);
}

void OrderRowSkeleton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const double mid = r.height() / 2.0;
    block(p, QRectF(16, mid - 18, 36, 36), 10, 0.12);
    // The offset 13.5 is half of 12 + 5 + 10, the two bars plus their spacing, which centres the
    // pair on mid. The pair starts right of the 36-point square.
    textBars(p, QPointF(16 + 36 + 16, mid - 13.5), 5, 100, 0.14, 70);
    block(p, QRectF(r.width() - 16 - 60, mid - 10, 60, 20), 10, 0.12);
    paintSweep(p, r);
}

ChartSkeleton::ChartSkeleton(QColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

double ChartSkeleton::barOpacity(int index, double seconds) {
    // Each bar starts 0.07 s after its left neighbour, so bar 11 waits 0.77 s. Until its start a
    // bar holds 0.1.
    const double t = seconds - index * 0.07;
    if (!(t > 0.0))
        return 0.1;
    // Ease in-out legs of 0.9 s, reversing: 0.1 → 0.15 → 0.1 …
    return mix(0.1, 0.15, ui::easeInOutValue(ui::autoreverse(t, 0.9)));
}

void ChartSkeleton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_breathing.begin(this);
}

void ChartSkeleton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(8, 0, -8, -8);
    const int n = int(kBarHeights.size());
    const double spacing = 6;
    // For a width of 320, the area is 304 wide, and (304 − 66) / 12 gives about 19.8 per bar. The
    // floor of 1 keeps very narrow widgets drawable.
    const double barWidth = std::max(1.0, (area.width() - spacing * (n - 1)) / n);
    const double seconds = m_breathing.seconds();
    for (int i = 0; i < n; ++i) {
        // Heights are clamped so tall bars never rise above the area's top.
        const double h = std::min(kBarHeights[size_t(i)], area.height());
        const QRectF bar(area.left() + i * (barWidth + spacing), area.bottom() - h, barWidth, h);
        p.fillPath(ui::roundedRectPath(bar, 4), ui::withOpacity(m_color, barOpacity(i, seconds)));
    }
}

}  // namespace quillmoor::dashboard

#include "moc_LoadingSkeletons.cpp"
