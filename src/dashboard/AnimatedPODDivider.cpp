/*
 * Paints the divider from a single timeline: the first show starts it for the 0.5 s delay plus the
 * dashboard spring's length, every timeline change repaints, and paintEvent reads one progress
 * value that sets the hairlines' length and the badge's opacity, scale and symbol rotation. The
 * size hints and the badge geometry measure the same label font, so the minimum width follows the
 * label's advance.
 */
#include "dashboard/AnimatedPODDivider.h"

#include "dashboard/DashboardMotion.h"
#include "records/Theme.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/charts/ChartTimeline.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace quillmoor::dashboard {

namespace {
// The letter spacing is part of the font, so every QFontMetricsF(labelFont()) measurement includes
// it, matching what paintEvent draws.
QFont labelFont() {
    QFont f = ui::Fonts::font(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return f;
}
const QString& label() {
    static const QString text = QStringLiteral("PRINT ON DEMAND");
    return text;
}
}  // namespace

AnimatedPODDivider::AnimatedPODDivider(QWidget* parent) : QWidget(parent), m_timeline(new ui::charts::ChartTimeline(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Fixed vertically at the sizeHint height; horizontally it takes whatever width the layout
    // offers.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_timeline, &ui::charts::ChartTimeline::changed, this, qOverload<>(&QWidget::update));
}

// True once the first show has started the entrance, even while it is still running.
bool AnimatedPODDivider::appeared() const { return m_timeline->isStarted(); }

// Height is one label line plus 10 points, rounded up: a 14.5-point line gives ceil(24.5) = 25.
QSize AnimatedPODDivider::sizeHint() const { return {400, int(std::ceil(QFontMetricsF(labelFont()).height() + 10))}; }

QSize AnimatedPODDivider::minimumSizeHint() const {
    // The label's advance plus 60 points for the badge's padding, symbol and gaps.
    return {int(QFontMetricsF(labelFont()).horizontalAdvance(label())) + 60, sizeHint().height()};
}

void AnimatedPODDivider::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Started once only, so later hide and show cycles do not replay the entrance.
    if (!m_timeline->isStarted())
        m_timeline->start(0.5 + ui::charts::ChartTimeline::springLength(dashboardSpring()));
}

void AnimatedPODDivider::paintEvent(QPaintEvent*) {
    // One progress value for the whole entrance; at or below 0 the delay has not yet passed.
    const double a = m_timeline->spring(0.5, dashboardSpring());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor lilac = ui::toQColor(Color::fromHex(u"#A78BFA"));
    const QFontMetricsF fm(labelFont());
    const double symbol = ui::Symbols::glyphPixelSize(11);
    // Badge width: 10 padding, symbol, 6 gap, label, 10 padding; its height is the taller of
    // symbol and text plus 10.
    const QSizeF badge(10 + symbol + 6 + fm.horizontalAdvance(label()) + 10, std::max(symbol, fm.height()) + 10);
    const QRectF badgeRect((width() - badge.width()) / 2.0, (height() - badge.height()) / 2.0, badge.width(), badge.height());
    const double mid = height() / 2.0;

    // Hairlines, growing outwards from the badge (12 apart from it).
    const QColor hairline = ui::toQColor(Theme::hairline());
    // Both hairlines get this length: the room from the left edge to 12 points before the badge,
    // times a (negative a counts as 0). A 400-wide view with a 140-wide badge puts the badge at
    // 130, so each line reaches 118 points at a = 1.
    const double leftLength = std::max(0.0, badgeRect.left() - 12) * std::max(0.0, a);
    if (leftLength > 0.0) {
        const QRectF line(badgeRect.left() - 12 - leftLength, mid - 0.5, leftLength, 1);
        QLinearGradient g(line.topLeft(), line.topRight());
        g.setColorAt(0.0, ui::withOpacity(hairline, 0.0));
        g.setColorAt(1.0, hairline);
        p.fillRect(line, g);
        // Mirrored on the right, 12 points after the badge; the centred badge leaves the same room
        // on both sides, so the left length fits here too.
        const QRectF right(badgeRect.right() + 12, mid - 0.5, leftLength, 1);
        QLinearGradient h(right.topLeft(), right.topRight());
        h.setColorAt(0.0, hairline);
        h.setColorAt(1.0, ui::withOpacity(hairline, 0.0));
        p.fillRect(right, h);
    }
    // Before its start the badge is not drawn at all; the hairlines are already zero-length then.
    if (a <= 0.0)
        return;

    // Badge: scaled from 70 %, fading in, its symbol turning upright.
    p.save();
    // Clamped because a may leave [0, 1] while the spring settles.
    p.setOpacity(std::clamp(a, 0.0, 1.0));
    const double scale = mix(0.7, 1.0, a);
    p.translate(badgeRect.center());
    p.scale(scale, scale);
    // Translate, scale, translate back: the badge scales about its own centre rather than the
    // widget's origin.
    p.translate(-badgeRect.center());
    const QPainterPath capsule = ui::roundedRectPath(badgeRect, badge.height() / 2);
    p.fillPath(capsule, ui::withOpacity(lilac, 0.08));
    p.setPen(QPen(ui::withOpacity(lilac, 0.2), 1));
    p.drawPath(ui::roundedRectPath(badgeRect.adjusted(0.5, 0.5, -0.5, -0.5), (badge.height() - 1) / 2));
    const QRectF icon(badgeRect.left() + 10, badgeRect.center().y() - symbol / 2, symbol, symbol);
    p.save();
    p.translate(icon.center());
    // −20° at a = 0, upright at a = 1.
    p.rotate(-20.0 * (1.0 - a));
    p.translate(-icon.center());
    ui::Symbols::paint(p, icon, u"shippingbox.fill", lilac, 11);
    p.restore();
    p.setFont(labelFont());
    p.setPen(ui::toQColor(Theme::textTertiary()));
    // The text box gets 2 points of slack over the measured advance.
    p.drawText(QRectF(icon.right() + 6, badgeRect.top(), fm.horizontalAdvance(label()) + 2, badgeRect.height()),
               Qt::AlignLeft | Qt::AlignVCenter, label());
    p.restore();
}

}  // namespace quillmoor::dashboard

#include "moc_AnimatedPODDivider.cpp"
