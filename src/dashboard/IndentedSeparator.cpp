/*
 * Paints a 1-pixel hairline in the theme's hairline colour, inset by m_indent at the left and
 * m_trailing at the right, in a widget of fixed height 1.
 */
#include "dashboard/IndentedSeparator.h"

#include "records/Theme.h"
#include "ui/Colors.h"

#include <QPainter>

#include <algorithm>

namespace quillmoor::dashboard {

IndentedSeparator::IndentedSeparator(int indent, QWidget* parent) : IndentedSeparator(indent, 0, parent) {}

IndentedSeparator::IndentedSeparator(int indent, int trailing, QWidget* parent)
    : QWidget(parent), m_indent(indent), m_trailing(trailing) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(1);
}

void IndentedSeparator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The width is clamped at 0. For example, a widget 30 wide with indent 20 and trailing 16
    // draws nothing.
    p.fillRect(QRect(m_indent, 0, std::max(0, width() - m_indent - m_trailing), 1), ui::toQColor(Theme::hairline()));
}

}  // namespace quillmoor::dashboard

#include "moc_IndentedSeparator.cpp"
