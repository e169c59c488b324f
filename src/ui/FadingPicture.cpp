/*
 * A widget that paints a fixed pixmap at its top-left corner at an adjustable opacity and lets
 * mouse events through.
 */
#include "ui/FadingPicture.h"

#include <QPainter>

namespace quillmoor::ui {

FadingPicture::FadingPicture(QPixmap pixmap, QWidget* parent) : QWidget(parent), m_pixmap(std::move(pixmap)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void FadingPicture::setOpacity(double opacity) {
    // QPainter clamps opacity to 0..1 when it paints.
    m_opacity = opacity;
    update();
}

void FadingPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(m_opacity);
    p.drawPixmap(0, 0, m_pixmap);
}

}  // namespace quillmoor::ui

#include "moc_FadingPicture.cpp"
