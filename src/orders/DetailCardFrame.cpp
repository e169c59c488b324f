/*
 * Serves as the base of the detail screen's painted cards. Subclasses give heightFor and
 * paintContent, and syncHeight fixes the card to that height on every resize. With status easing
 * on, each paint renders the card into a pixmap and compares statusKey with the key of the last
 * paint. A change starts a 0.2 s fade from the saved previous pixmap, and the fade's finished
 * signal drops that pixmap to end it.
 */
#include "orders/DetailCardFrame.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Card.h"

#include <QPainter>

#include <algorithm>

namespace quillmoor::orders {

namespace {

// Every detail card gets the same tiny hover growth and no extra room, whatever look the subclass
// passes.
ui::LiftLook liftLook(CardFrameLook look, double hoverSeconds) {
    look.hoverScale = 1.003;
    look.hoverSeconds = hoverSeconds;
    look.room = 0;
    return look;
}

}  // namespace

DetailCardFrame::DetailCardFrame(CardFrameLook look, double hoverSeconds, QWidget* parent)
    : ui::LiftedCard(liftLook(std::move(look), hoverSeconds), parent), m_statusFade(new ui::AnimatedValue(1.0, this)) {
    connect(m_statusFade, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_statusFade, &ui::AnimatedValue::finished, this, [this] {
        // Dropping the old picture makes statusEase return 1, so later paints draw only the
        // current look.
        m_fadeFrom = QPixmap();
        update();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Reports 1 whenever no previous picture is held, even if the animated value sits below 1.
double DetailCardFrame::statusEase() const { return m_fadeFrom.isNull() ? 1.0 : std::clamp(m_statusFade->value(), 0.0, 1.0); }

void DetailCardFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncHeight();
}

int DetailCardFrame::heightFor(int) const { return 0; }
void DetailCardFrame::paintContent(QPainter&) {}

void DetailCardFrame::syncHeight() {
    // 640 stands in for the width before the first layout. A height of 0 leaves sizing to the
    // layout. Comparing with maximumHeight (which setFixedHeight sets) skips a needless relayout
    // when nothing changed.
    const int h = heightFor(width() > 0 ? width() : 640);
    if (h > 0 && h != maximumHeight())
        setFixedHeight(h);
}

void DetailCardFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Hovered cards grow by 0.3 % about their centre; the ring stays on the widget's edge so it is
    // never cut off.
    const double scale = cardScale();
    if (scale != 1.0) {
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        p.scale(scale, scale);
        p.translate(-c);
    }
    if (!m_easesStatus) {
        fillRounded(p, rect(), look().radius, surface());
        p.save();
        p.setClipPath(ui::roundedRectPath(rect(), look().radius));
        paintContent(p);
        p.restore();
        // The transform is reset before the border, so the ring is drawn unscaled on the widget's
        // edge.
        p.resetTransform();
        fillRounded(p, rect(), look().radius, Qt::transparent, look().border);
        return;
    }
    // The card is drawn into a picture so that the previous look is at hand when the statuses change.
    const qreal ratio = devicePixelRatioF();
    QPixmap current((QSizeF(size()) * ratio).toSize());
    current.setDevicePixelRatio(ratio);
    current.fill(Qt::transparent);
    {
        QPainter q(&current);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::TextAntialiasing);
        fillRounded(q, rect(), look().radius, surface());
        q.setClipPath(ui::roundedRectPath(rect(), look().radius));
        paintContent(q);
    }
    const QList<int> key = statusKey();
    // A fade needs a previous paint (forgetShownStatus clears it), a changed key, an unchanged
    // pixel size (the old picture would otherwise be misaligned) and animations on.
    if (m_hasPainted && key != m_paintedKey && m_lastPicture.size() == current.size() && ui::Animations::enabled()) {
        m_fadeFrom = m_lastPicture;
        m_borderFrom = m_paintedBorder;
        m_statusFade->setValue(0.0);
        m_statusFade->animateTo(1.0, 0.2);
    }
    m_hasPainted = true;
    m_paintedKey = key;
    m_lastPicture = current;
    m_paintedBorder = look().border;
    const double t = statusEase();
    const bool fading = t < 1.0;
    if (fading)
        p.drawPixmap(QPointF(0, 0), m_fadeFrom);
    // The old picture is drawn at full strength and the new one is laid over it at opacity t, so
    // at t = 0.5 both show equally.
    p.setOpacity(fading ? t : 1.0);
    p.drawPixmap(QPointF(0, 0), current);
    p.setOpacity(1.0);
    p.resetTransform();
    // The ring colour eases too, from the border painted before the change to the current one.
    fillRounded(p, rect(), look().radius, Qt::transparent, fading ? mixColor(m_borderFrom, look().border, t) : look().border);
}

}  // namespace quillmoor::orders

#include "moc_DetailCardFrame.cpp"
