#include "demo/DemoHorizontalBand.h"

#include "demo/DemoStyle.h"
#include "records/Theme.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace quillmoor::demo {

DemoHorizontalBand::DemoHorizontalBand(QWidget* content, bool onSurface, QWidget* parent)
    : QScrollArea(parent), m_onSurface(onSurface) {
    prepareScrollArea(this, content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(content->sizeHint().height());
}

void DemoHorizontalBand::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step / 2);
    event->accept();
}

void DemoHorizontalBand::paintEvent(QPaintEvent* event) {
    if (m_onSurface) {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), qcolor(Theme::surface()));
    }
    QScrollArea::paintEvent(event);
}

}  // namespace quillmoor::demo
