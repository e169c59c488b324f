/*
 * Builds the row on a left-to-right box layout with zero margins; each added widget gets stretch
 * 1, so the width is shared equally, and top alignment.
 */
#include "dashboard/AdaptiveHStack.h"

#include <QBoxLayout>

#include <cmath>

namespace quillmoor::dashboard {

AdaptiveHStack::AdaptiveHStack(double spacing, QWidget* parent) : QWidget(parent) {
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(int(std::lround(spacing)));
}

void AdaptiveHStack::addWidget(QWidget* widget) { m_layout->addWidget(widget, 1, Qt::AlignTop); }

}  // namespace quillmoor::dashboard

#include "moc_AdaptiveHStack.cpp"
