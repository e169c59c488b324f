#pragma once
// One animated number owned by a painted widget (a hover amount, a focus amount, a knob position).
// `animateTo` eases towards a target and emits valueChanged on every step; while animations are off
// the value jumps at once.

#include "ui/Spring.h"

#include <QEasingCurve>
#include <QObject>

class QVariantAnimation;

namespace quillmoor::ui {

class AnimatedValue : public QObject {
    Q_OBJECT
public:
    explicit AnimatedValue(double initial = 0.0, QObject* parent = nullptr);

    double value() const { return m_value; }
    double target() const { return m_target; }
    bool isRunning() const;

    // Jumps to `value` at once (stops a running animation).
    void setValue(double value);
    void animateTo(double target, double seconds, const QEasingCurve& curve);
    void animateTo(double target, double seconds);  // ease in-out
    void springTo(double target, Spring spring);

Q_SIGNALS:
    void valueChanged(double value);
    void finished();

private:
    void run(QVariantAnimation* animation, double target);
    void assign(double value);

    double m_value;
    double m_target;
    QVariantAnimation* m_animation = nullptr;
};

}  // namespace quillmoor::ui
