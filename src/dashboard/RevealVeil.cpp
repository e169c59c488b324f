#include "dashboard/RevealVeil.h"

#include "ui/Animations.h"
#include "ui/charts/ChartTimeline.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace quillmoor::dashboard {

RevealVeil* RevealVeil::attach(QWidget* element, double delay, ui::Spring spring, QColor color) {
    if (!element || !element->parentWidget() || !ui::Animations::enabled())
        return nullptr;
    return new RevealVeil(element, delay, spring, std::move(color));
}

RevealVeil::RevealVeil(QWidget* element, double delay, ui::Spring spring, QColor color)
    : QWidget(element->parentWidget()),
      m_element(element),
      m_delay(delay),
      m_spring(spring),
      m_color(std::move(color)),
      m_timeline(new ui::charts::ChartTimeline(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_timeline, &ui::charts::ChartTimeline::changed, this, [this] {
        update();
        if (m_timeline->isStarted() && !m_timeline->isRunning())
            deleteLater();
    });
    element->installEventFilter(this);
    follow();
    if (element->isVisible())
        start();
}

double RevealVeil::progress() const { return std::clamp(m_timeline->spring(m_delay, m_spring), 0.0, 1.0); }

void RevealVeil::start() {
    if (!m_timeline->isStarted())
        m_timeline->start(m_delay + ui::charts::ChartTimeline::springLength(m_spring));
}

void RevealVeil::follow() {
    if (!m_element)
        return;
    setGeometry(m_element->geometry());
    setVisible(m_element->isVisible());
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
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RevealVeil::paintEvent(QPaintEvent*) {
    const double veil = 1.0 - progress();
    if (veil <= 0.0)
        return;
    QPainter p(this);
    QColor c = m_color;
    c.setAlphaF(float(m_color.alphaF() * veil));
    p.fillRect(rect(), c);
}

}  // namespace quillmoor::dashboard
