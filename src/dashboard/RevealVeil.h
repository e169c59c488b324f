#pragma once
// A delayed fade-in of a whole element without a graphics effect: a veil in the colour of what lies
// behind the element covers it and fades away (under a spring, after `delay`), starting when the
// element is first shown, then deletes itself. Graphics effects do not nest (an element inside a
// card that is itself entering would lose its painting), so elements that hold entering cards fade
// in this way. With an `offsetY` the element also rises into place with the same spring: it sits that
// many points below where its layout puts it and moves up as the veil clears. The veil follows the
// element's geometry and lets every pointer event through. Nothing is veiled or moved while
// animations are off.

#include "ui/Spring.h"

#include <QColor>
#include <QPixmap>
#include <QPoint>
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
    static RevealVeil* attach(QWidget* element, double delay, ui::Spring spring, QColor color, double offsetY = 0.0);

    QWidget* element() const { return m_element; }
    // The element's visibility through the veil right now (0 … 1).
    double progress() const;
    // How far below its place the element sits right now.
    double shift() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RevealVeil(QWidget* element, double delay, ui::Spring spring, QColor color, double offsetY);
    void follow();
    void start();
    void placeElement();

    QPointer<QWidget> m_element;
    double m_delay;
    ui::Spring m_spring;
    QColor m_color;
    double m_offsetY;
    QPoint m_place;         // where the element's layout put it
    bool m_moving = false;  // the element is being moved by the veil
    ui::charts::ChartTimeline* m_timeline;
};

// Whether any of `widget` can be seen now: on screen (ui::isOnScreen) and not scrolled or clipped
// wholly out of view.
bool isSeen(const QWidget* widget);

// The leaving half of a cross-fade: a picture of `leaving`, taken when it is made, lies over the
// place where `leaving` stood and fades away under `spring` from its first frame, then deletes itself. The caller removes
// or replaces `leaving` right after (and may veil what comes in). Nothing is made while animations
// are off or while nothing of `leaving` is seen (isSeen): what no one sees leaves at once.
class FadingPicture final : public QWidget {
    Q_OBJECT
public:
    static FadingPicture* cover(QWidget* leaving, ui::Spring spring);

    double opacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FadingPicture(QWidget* leaving, ui::Spring spring);

    QPixmap m_picture;
    ui::Spring m_spring;
    ui::charts::ChartTimeline* m_timeline;
};

}  // namespace quillmoor::dashboard
