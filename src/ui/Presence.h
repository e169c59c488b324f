#pragma once
// A widget that comes and goes with a transition instead of at once: it fades, and optionally
// moves in from above by its own height and/or grows from a smaller scale about its centre. Showing
// makes it visible (it takes its place in the layout at once) and runs the transition in; hiding runs
// the transition out and hides the widget when that ends. The look is a RevealEffect that exists only
// while a transition runs: at rest the widget carries no effect. While animations are off every
// change lands at once.

#include "ui/Animations.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>

class QWidget;

namespace quillmoor::ui {

class AnimatedValue;

struct PresenceLook {
    bool fromTop = false;    // moves in from above by its own height
    double fromScale = 1.0;  // scale while absent
    double seconds = 0.2;
    QEasingCurve curve = easeInOut();
};

class Presence : public QObject {
    Q_OBJECT
public:
    // Owned by `widget`; starts from the widget's current visibility.
    Presence(QWidget* widget, PresenceLook look);

    void setShown(bool shown);
    // The state asked for last (the widget may still be on its way out).
    bool isShown() const { return m_shown; }
    bool isRunning() const;
    QWidget* widget() const { return m_widget; }

private:
    void apply(double value);

    QPointer<QWidget> m_widget;
    PresenceLook m_look;
    bool m_shown;
    AnimatedValue* m_amount;
};

}  // namespace quillmoor::ui
