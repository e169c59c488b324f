/*
 * Two self-deleting overlays that animate over a widget's place in its parent. RevealVeil watches
 * its element through an event filter and keeps its own geometry on top of it. On each timeline
 * tick it fades its fill and moves the element from its layout place by the shrinking offset, and
 * it deletes itself once the timeline has run. FadingPicture grabs a pixmap of the leaving widget
 * when it is built and fades it out, starting its timeline on the first paint; isSeen decides
 * whether such a picture is made at all.
 */
#include "dashboard/RevealVeil.h"

#include "ui/Animations.h"
#include "ui/FrameClock.h"
#include "ui/charts/ChartTimeline.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::dashboard {

RevealVeil* RevealVeil::attach(QWidget* element, double delay, ui::Spring spring, QColor color, double offsetY) {
    // The veil becomes the element's sibling, so it needs a parent; none is made while animations
    // are off.
    if (!element || !element->parentWidget() || !ui::Animations::enabled())
        return nullptr;
    return new RevealVeil(element, delay, spring, std::move(color), offsetY);
}

RevealVeil::RevealVeil(QWidget* element, double delay, ui::Spring spring, QColor color, double offsetY)
    : QWidget(element->parentWidget()),
      m_element(element),
      m_delay(delay),
      m_spring(spring),
      m_color(std::move(color)),
      m_offsetY(offsetY),
      m_place(element->pos()),
      m_timeline(new ui::charts::ChartTimeline(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    // Each tick repositions the element and repaints; the first tick after the timeline has
    // finished deletes the veil, leaving the element at its layout place.
    connect(m_timeline, &ui::charts::ChartTimeline::changed, this, [this] {
        placeElement();
        update();
        if (m_timeline->isStarted() && !m_timeline->isRunning())
            deleteLater();
    });
    // Installed before the first follow, so later show, move, resize and hide events keep the veil
    // matched to the element.
    element->installEventFilter(this);
    placeElement();
    follow();
    // An element already visible starts now; otherwise its Show event starts the veil.
    if (element->isVisible())
        start();
}

double RevealVeil::progress() const { return std::clamp(m_timeline->spring(m_delay, m_spring), 0.0, 1.0); }

double RevealVeil::shift() const {
    // Once the timeline has finished, the element sits exactly in place whatever the spring's last
    // value was.
    if (m_timeline->isStarted() && !m_timeline->isRunning())
        return 0.0;
    // With offsetY 20 and the spring at 0.25, the element sits 15 points below its place.
    return m_offsetY * (1.0 - m_timeline->spring(m_delay, m_spring));
}

void RevealVeil::start() {
    if (!m_timeline->isStarted())
        m_timeline->start(m_delay + ui::charts::ChartTimeline::springLength(m_spring));
}

void RevealVeil::placeElement() {
    // Without an offset the veil never moves the element.
    if (!m_element || m_offsetY == 0.0)
        return;
    // Rounded to whole pixels; an unchanged target skips the move and the Move event it would
    // raise.
    const QPoint target = m_place + QPoint(0, int(std::lround(shift())));
    if (m_element->pos() == target)
        return;
    // The flag marks the Move event this raises as the veil's own, so eventFilter does not take
    // the shifted position as the new layout place.
    m_moving = true;
    m_element->move(target);
    m_moving = false;
}

void RevealVeil::follow() {
    if (!m_element)
        return;
    setGeometry(m_element->geometry());
    setVisible(m_element->isVisible());
    // Raised above its siblings so that it covers the element; ZOrderChange events raise it again.
    raise();
}

bool RevealVeil::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_element) {
        switch (event->type()) {
        case QEvent::Show:
            follow();
            start();
            break;
        case QEvent::Move:
            // A move of the layout's (not the veil's own) is the element's new place.
            if (!m_moving) {
                m_place = m_element->pos();
                placeElement();
            }
            follow();
            break;
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default: break;
        }
    }
    // Events always pass on to the element; the veil only observes them.
    return QWidget::eventFilter(watched, event);
}

void RevealVeil::paintEvent(QPaintEvent*) {
    // The veil's strength is the complement of the clamped progress, so it stays within 0 to 1 and
    // disappears at the end.
    const double veil = 1.0 - progress();
    if (veil <= 0.0)
        return;
    QPainter p(this);
    QColor c = m_color;
    c.setAlphaF(float(m_color.alphaF() * veil));
    p.fillRect(rect(), c);
}

bool isSeen(const QWidget* widget) {
    // Both tests are needed: a widget can be on screen and still be clipped entirely by a scroll
    // area.
    return widget && ui::isOnScreen(widget) && !widget->visibleRegion().isEmpty();
}

FadingPicture* FadingPicture::cover(QWidget* leaving, ui::Spring spring) {
    // What is not seen now leaves at once: a picture of it would start fading only when first
    // painted, maybe long after, over whatever took its place.
    if (!leaving || !leaving->parentWidget() || !isSeen(leaving) || !ui::Animations::enabled())
        return nullptr;
    return new FadingPicture(leaving, spring);
}

// The grab happens here, before the caller replaces the widget, so the picture holds what was last
// seen.
FadingPicture::FadingPicture(QWidget* leaving, ui::Spring spring)
    : QWidget(leaving->parentWidget()), m_picture(leaving->grab()), m_spring(spring),
      m_timeline(new ui::charts::ChartTimeline(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(leaving->geometry());
    // Deletes itself on the first tick after the fade has ended.
    connect(m_timeline, &ui::charts::ChartTimeline::changed, this, [this] {
        update();
        if (m_timeline->isStarted() && !m_timeline->isRunning())
            deleteLater();
    });
    raise();
    show();
}

// Zero delay: the fade begins as soon as the timeline starts.
double FadingPicture::opacity() const { return std::clamp(1.0 - m_timeline->spring(0.0, m_spring), 0.0, 1.0); }

void FadingPicture::paintEvent(QPaintEvent*) {
    // The fade starts with its first frame (building what replaces the picture may hold the event
    // loop for a moment first).
    if (!m_timeline->isStarted())
        m_timeline->start(ui::charts::ChartTimeline::springLength(m_spring));
    const double shown = opacity();
    if (shown <= 0.0)
        return;
    QPainter p(this);
    p.setOpacity(shown);
    p.drawPixmap(0, 0, m_picture);
}

}  // namespace quillmoor::dashboard

#include "moc_RevealVeil.cpp"
