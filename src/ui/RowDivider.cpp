#include "ui/RowDivider.h"

#include "ui/Palette.h"

#include <QPainter>

namespace quillmoor::ui {

RowDivider::RowDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RowDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), hairline());
    p.fillRect(rect(), white(0.06));
}

}  // namespace quillmoor::ui
