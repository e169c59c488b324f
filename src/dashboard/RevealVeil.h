#pragma once
// A delayed fade-in of a whole element without a graphics effect: a veil in the colour of what lies
// behind the element covers it and fades away (under a spring, after `delay`), starting when the
// element is first shown, then deletes itself. Graphics effects do not nest (an element inside a
// card that is itself entering would lose its painting), so elements that hold entering cards fade
// in this way. The veil follows the element's geometry and lets every pointer event through.
// Nothing is veiled while animations are off.

#include "ui/Spring.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace quillmoor::ui::charts {
class ChartTimeline;
}

namespace quillmoor::dashboard {

class RevealVeil final : public QWidget {
    Q_OBJECT
public:
    // Veils `element` (which must have a parent) in `color`; returns nullptr while animations are off.
    static RevealVeil* attach(QWidget* element, double delay, ui::Spring spring, QColor color);

    // The element's visibility through the veil right now (0 … 1).
    double progress() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RevealVeil(QWidget* element, double delay, ui::Spring spring, QColor color);
    void follow();
    void start();

    QPointer<QWidget> m_element;
    double m_delay;
    ui::Spring m_spring;
    QColor m_color;
    ui::charts::ChartTimeline* m_timeline;
};

}  // namespace quillmoor::dashboard
