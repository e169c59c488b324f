/*
 * A horizontal scroll band fixed at its content's hinted height. Wheel events go to
 * scrollSideways: the band accepts them when that call returns true and otherwise ignores them, so
 * Qt passes them on to the parent widget.
 */
#include "demo/DemoHorizontalBand.h"

#include "demo/DemoStyle.h"
#include "records/Theme.h"
#include "ui/SidewaysWheel.h"

#include <QPainter>
#include <QWheelEvent>

namespace quillmoor::demo {

DemoHorizontalBand::DemoHorizontalBand(QWidget* content, bool onSurface, QWidget* parent)
    : QScrollArea(parent), m_onSurface(onSurface) {
    prepareScrollArea(this, content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height is taken once, at construction; a later change to the content's size hint does
    // not resize the band.
    setFixedHeight(content->sizeHint().height());
}

void DemoHorizontalBand::wheelEvent(QWheelEvent* event) {
    if (ui::scrollSideways(this, event))
        event->accept();
    else
        event->ignore();
}

void DemoHorizontalBand::paintEvent(QPaintEvent* event) {
    // The surface colour is filled into the viewport before the base class paints, so it lies
    // under the content.
    if (m_onSurface) {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), qcolor(Theme::surface()));
    }
    QScrollArea::paintEvent(event);
}

}  // namespace quillmoor::demo

#include "moc_DemoHorizontalBand.cpp"
