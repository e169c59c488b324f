#include "dashboard/AdaptiveHStack.h"

#include <QBoxLayout>
#include <QResizeEvent>

#include <cmath>

namespace quillmoor::dashboard {

AdaptiveHStack::AdaptiveHStack(double spacing, QWidget* parent) : QWidget(parent) {
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(int(std::lround(spacing)));
}

void AdaptiveHStack::addWidget(QWidget* widget) { m_layout->addWidget(widget, 1, Qt::AlignTop); }

void AdaptiveHStack::setStackBelow(int width) {
    m_stackBelow = width;
    arrange(this->width());
}

void AdaptiveHStack::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void AdaptiveHStack::arrange(int width) {
    const bool stacked = stacksAt(width, m_stackBelow);
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

}  // namespace quillmoor::dashboard
