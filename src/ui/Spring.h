#pragma once
// Spring motion described the design's way: a response (seconds, the period of the undamped spring)
// and a damping fraction (1 = critically damped, below 1 overshoots). `value(t)` is the progress of a
// unit step after t seconds; it starts at 0 and settles at 1.

#include <QVariantAnimation>

namespace quillmoor::ui {

struct Spring {
    double response = 0.55;
    double dampingFraction = 0.825;

    // Progress of a unit step after `seconds`.
    double value(double seconds) const;
    // Seconds until the motion stays within 0.001 of its target.
    double settlingTime() const;
};

// A QVariantAnimation whose progress follows a spring; its duration is the spring's settling time
// (0 while animations are off). Works on doubles, QPointF, QSizeF and QRectF like the base class.
class SpringAnimation : public QVariantAnimation {
    Q_OBJECT
public:
    explicit SpringAnimation(Spring spring = {}, QObject* parent = nullptr);

    void setSpring(Spring spring);
    Spring spring() const { return m_spring; }

protected:
    QVariant interpolated(const QVariant& from, const QVariant& to, qreal progress) const override;

private:
    Spring m_spring;
};

}  // namespace quillmoor::ui
