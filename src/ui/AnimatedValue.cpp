/*
 * Holds a double and emits valueChanged only when it actually changes. Only one animation drives
 * the value at a time: a new one replaces the old, and setValue cancels it. m_target always holds
 * the latest end value, and finished is emitted even when the change is applied at once.
 */
#include "ui/AnimatedValue.h"

#include "ui/Animations.h"

#include <QVariantAnimation>

namespace quillmoor::ui {

AnimatedValue::AnimatedValue(double initial, QObject* parent) : QObject(parent), m_value(initial), m_target(initial) {}

bool AnimatedValue::isRunning() const { return m_animation && m_animation->state() == QAbstractAnimation::Running; }

void AnimatedValue::assign(double value) {
    // Assigning an equal value emits nothing.
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT valueChanged(value);
}

void AnimatedValue::setValue(double value) {
    if (m_animation) {
        m_animation->stop();
        // deleteLater is used because this call may arrive from inside the animation's own signal.
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    m_target = value;
    assign(value);
}

void AnimatedValue::animateTo(double target, double seconds) { animateTo(target, seconds, easeInOut()); }

void AnimatedValue::animateTo(double target, double seconds, const QEasingCurve& curve) {
    const int ms = Animations::durationMs(seconds);
    // A duration of zero or less jumps straight to the target. It still emits finished, so code
    // waiting for the end goes on.
    if (ms <= 0) {
        setValue(target);
        Q_EMIT finished();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(ms);
    animation->setEasingCurve(curve);
    run(animation, target);
}

void AnimatedValue::springTo(double target, Spring spring) {
    if (!Animations::enabled()) {
        setValue(target);
        Q_EMIT finished();
        return;
    }
    run(new SpringAnimation(spring, this), target);
}

void AnimatedValue::run(QVariantAnimation* animation, double target) {
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
    }
    m_animation = animation;
    m_target = target;
    // Starting from the current value makes a retarget continue smoothly: if the value is at 0.4
    // and the new target is 1, the animation runs from 0.4 to 1.
    animation->setStartValue(m_value);
    animation->setEndValue(target);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { assign(v.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, [this, animation] {
        // Only the current animation clears m_animation and snaps the value to the exact target.
        // An older animation, already replaced, just deletes itself.
        if (m_animation == animation) {
            m_animation = nullptr;
            assign(m_target);
        }
        animation->deleteLater();
        Q_EMIT finished();
    });
    animation->start();
}

}  // namespace quillmoor::ui

#include "moc_AnimatedValue.cpp"
