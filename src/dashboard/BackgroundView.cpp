#include "dashboard/BackgroundView.h"

#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Colors.h"
#include "ui/FrameClock.h"

#include <QPainter>
#include <QPaintEvent>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace quillmoor::dashboard {

namespace {

struct Glow {
    QColor color;
    double opacity;
    double radius;
};

// Made once: the drift asks for them on every ambient tick.
const Glow& greenGlow() {
    static const Glow g{ui::toQColor(Theme::green()), 0.06, 300};
    return g;
}
const Glow& purpleGlow() {
    static const Glow g{ui::toQColor(Theme::purple()), 0.05, 250};
    return g;
}
const Glow& lilacGlow() {
    static const Glow g{ui::toQColor(Color::fromHex(u"#A78BFA")), 0.04, 280};
    return g;
}

void glow(QPainter& p, const QRectF& r, QPointF unitCentre, const Glow& g) {
    const QPointF c(r.left() + unitCentre.x() * r.width(), r.top() + unitCentre.y() * r.height());
    QRadialGradient gradient(c, g.radius);
    gradient.setColorAt(0.0, ui::withOpacity(g.color, g.opacity));
    gradient.setColorAt(1.0, ui::withOpacity(g.color, 0.0));
    p.fillRect(QRectF(c - QPointF(g.radius, g.radius), QSizeF(2 * g.radius, 2 * g.radius)).intersected(r), gradient);
}

// How many colour levels a glow changes per point it moves: its colour's largest channel distance
// from the background, times its opacity, spread over its radius (the gradient falls linearly).
double levelsPerPoint(const Glow& g) {
    const QColor bg = ui::toQColor(Theme::background());
    const int distance = std::max({std::abs(g.color.red() - bg.red()), std::abs(g.color.green() - bg.green()),
                                   std::abs(g.color.blue() - bg.blue())});
    return distance * g.opacity / g.radius;
}

}  // namespace

BackgroundView::BackgroundView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

double BackgroundView::driftLevels(double from, double to, QSizeF size) {
    static const double green = levelsPerPoint(greenGlow()), purple = levelsPerPoint(purpleGlow()), lilac = levelsPerPoint(lilacGlow());
    const double d = std::abs(to - from);
    // Green and purple move across by 4 % of the width, lilac down by 3 % of the height.
    return std::max({green * 0.04 * size.width() * d, purple * 0.04 * size.width() * d, lilac * 0.03 * size.height() * d});
}

void BackgroundView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_drifting || !ui::Animations::enabled())
        return;
    m_drifting = true;
    m_since = ui::FrameClock::shared().now();
    ui::FrameClock::shared().subscribe(this, [this](double now) {
        if (!ui::isOnScreen(this))
            return;
        const double exact = ui::easeInOutValue(ui::autoreverse(now - m_since, kLegSeconds));
        // Drawn anew once the exact drift is a whole colour level away from the picture shown.
        if (driftLevels(m_phase, exact, size()) >= 1.0) {
            m_phase = exact;
            update();
        }
    });
}

void BackgroundView::paintEvent(QPaintEvent*) {
    // The glows are drawn once per drift step into a layer; the small repaints of the ambient motion
    // above the backdrop (pulses) copy their rectangles of it.
    QPainter p(this);
    m_layer.paint(p, *this, {m_phase}, [this](QPainter& layer) {
        const QRectF r(rect());
        layer.fillRect(r, ui::toQColor(Theme::background()));
        glow(layer, r, greenCentre(m_phase), greenGlow());
        glow(layer, r, purpleCentre(m_phase), purpleGlow());
        glow(layer, r, lilacCentre(m_phase), lilacGlow());
    });
}

}  // namespace quillmoor::dashboard

#include "moc_BackgroundView.cpp"
