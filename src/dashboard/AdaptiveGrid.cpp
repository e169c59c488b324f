#include "dashboard/AdaptiveGrid.h"

#include "dashboard/DashboardLogic.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace quillmoor::dashboard {

AdaptiveGrid::AdaptiveGrid(double minimum, double maximum, double spacing, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_spacing(spacing) {
    // The height follows the width alone: a fixed vertical policy would cap the grid at its size
    // hint's height (the widest grid, one row) and cut off the rows a narrower grid wraps into.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AdaptiveGrid::addWidget(QWidget* widget) {
    widget->setParent(this);
    m_cells.append(widget);
    widget->show();
    updateGeometry();
    place();
}

void AdaptiveGrid::clear() {
    for (const auto& cell : std::as_const(m_cells))
        delete cell.data();
    m_cells.clear();
    updateGeometry();
}

QList<QWidget*> AdaptiveGrid::cells() const {
    QList<QWidget*> out;
    for (const auto& cell : m_cells)
        if (cell)
            out.append(cell);
    return out;
}

int AdaptiveGrid::columnsAt(int width) const { return adaptiveColumns(width, m_minimum, m_spacing); }

int AdaptiveGrid::columns() const { return columnsAt(width() - m_bleed.left() - m_bleed.right()); }

int AdaptiveGrid::rowHeight() const {
    int h = 0;
    for (QWidget* cell : cells())
        h = std::max(h, cell->sizeHint().height());
    return h;
}

int AdaptiveGrid::heightForWidth(int width) const {
    const int n = int(cells().size());
    if (n == 0)
        return 0;
    const int columns = columnsAt(width - m_bleed.left() - m_bleed.right());
    const int rows = (n + columns - 1) / columns;
    return rows * rowHeight() + int(std::lround((rows - 1) * m_spacing)) + m_bleed.top() + m_bleed.bottom();
}

void AdaptiveGrid::setBleed(const QMargins& bleed) {
    m_bleed = QMargins(std::max(0, bleed.left()), std::max(0, bleed.top()), std::max(0, bleed.right()), std::max(0, bleed.bottom()));
    updateGeometry();
    place();
}

// Every cell in one row at its widest.
QSize AdaptiveGrid::sizeHint() const {
    const int n = std::max(1, int(cells().size()));
    const int w = int(std::lround(n * m_maximum + (n - 1) * m_spacing)) + m_bleed.left() + m_bleed.right();
    return {w, heightForWidth(w)};
}

// The least height the grid takes at any width (all columns used): the height it really takes follows
// the width (heightForWidth). A one-column height here would become the minimum of every layout
// that holds the grid, and a scroll area would scroll on past the end of the page.
QSize AdaptiveGrid::minimumSizeHint() const {
    return {int(m_minimum) + m_bleed.left() + m_bleed.right(), heightForWidth(QWIDGETSIZE_MAX)};
}

void AdaptiveGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

bool AdaptiveGrid::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void AdaptiveGrid::place() {
    const QList<QWidget*> all = cells();
    if (all.isEmpty())
        return;
    const int inner = width() - m_bleed.left() - m_bleed.right();
    const int columns = columnsAt(inner);
    const double available = (inner - (columns - 1) * m_spacing) / columns;
    const double column = std::clamp(available, 1.0, m_maximum);
    const double used = columns * column + (columns - 1) * m_spacing;
    const double left = m_bleed.left() + std::max(0.0, (inner - used) / 2.0);
    const int h = rowHeight();
    for (int i = 0; i < all.size(); ++i) {
        const int row = i / columns, col = i % columns;
        const double x = left + col * (column + m_spacing);
        const double y = m_bleed.top() + row * (h + m_spacing);
        all[i]->setGeometry(QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(x + column)) - int(std::lround(x)), h));
    }
}

}  // namespace quillmoor::dashboard

#include "moc_AdaptiveGrid.cpp"
