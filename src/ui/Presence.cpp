#include "ui/Presence.h"

#include "ui/AnimatedValue.h"
#include "ui/Reveal.h"

#include <QWidget>

#include <algorithm>

namespace quillmoor::ui {

Presence::Presence(QWidget* widget, PresenceLook look)
    : QObject(widget), m_widget(widget), m_look(std::move(look)), m_shown(!widget->isHidden()),
      m_amount(new AnimatedValue(m_shown ? 1.0 : 0.0, this)) {
    connect(m_amount, &AnimatedValue::valueChanged, this, &Presence::apply);
    connect(m_amount, &AnimatedValue::finished, this, [this] { apply(m_amount->value()); });
}

bool Presence::isRunning() const { return m_amount->isRunning(); }

void Presence::setShown(bool shown) {
    if (shown == m_shown || !m_widget)
        return;
    m_shown = shown;
    if (shown)
        m_widget->show();
    m_amount->animateTo(shown ? 1.0 : 0.0, m_look.seconds, m_look.curve);
    // Applied now, not at the first animation step: a widget coming in must not show a frame in full.
    apply(m_amount->value());
}

void Presence::apply(double value) {
    if (!m_widget)
        return;
    const double p = std::clamp(value, 0.0, 1.0);
    auto* effect = qobject_cast<RevealEffect*>(m_widget->graphicsEffect());
    const bool atRest = !m_amount->isRunning() && (p >= 1.0 || p <= 0.0);
    if (atRest) {
        // No effect is left on the widget once it has arrived or left.
        if (effect)
            m_widget->setGraphicsEffect(nullptr);
        if (!m_shown)
            m_widget->hide();
        return;
    }
    if (!effect) {
        effect = new RevealEffect(m_widget);
        m_widget->setGraphicsEffect(effect);
    }
    const double offset = m_look.fromTop ? -double(m_widget->height()) * (1.0 - p) : 0.0;
    effect->setState(p, offset, m_look.fromScale + (1.0 - m_look.fromScale) * p);
}

}  // namespace quillmoor::ui

#include "moc_Presence.cpp"
