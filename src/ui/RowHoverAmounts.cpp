/*
 * Keeps one AnimatedValue per row ever hovered, created on first need and parented to the owner.
 * Moving the hover sends the old row toward 0 and the new toward 1 through the caller's animate
 * function, and each step of a value asks the caller to repaint that row.
 */
#include "ui/RowHoverAmounts.h"

#include "ui/AnimatedValue.h"

#include <QWidget>

namespace quillmoor::ui {

RowHoverAmounts::RowHoverAmounts(QObject* owner, std::function<void(AnimatedValue&, double)> animate,
                                 std::function<void(int)> repaintRow)
    : m_owner(owner), m_animate(std::move(animate)), m_repaintRow(std::move(repaintRow)) {}

RowHoverAmounts::~RowHoverAmounts() { qDeleteAll(m_values); }

double RowHoverAmounts::amount(int row) const {
    if (const auto* value = m_values.value(row))
        return value->value();
    return 0.0;
}

// animate ignores -1, so moving from or to no row drives a single value.
bool RowHoverAmounts::setHoveredRow(int row) {
    if (row == m_hoveredRow)
        return false;
    animate(m_hoveredRow, 0.0);
    m_hoveredRow = row;
    animate(row, 1.0);
    return true;
}

bool RowHoverAmounts::setHoveredRow(int row, QWidget* cursorHost) {
    if (!setHoveredRow(row))
        return false;
    if (cursorHost) {
        if (row >= 0)
            cursorHost->setCursor(Qt::PointingHandCursor);
        else
            cursorHost->unsetCursor();
    }
    return true;
}

void RowHoverAmounts::clear() {
    qDeleteAll(m_values);
    m_values.clear();
    m_hoveredRow = -1;
}

void RowHoverAmounts::animate(int row, double target) {
    if (row < 0)
        return;
    // operator[] inserts a null entry for a new row, filled right below.
    AnimatedValue*& value = m_values[row];
    if (!value) {
        value = new AnimatedValue(0.0, m_owner);
        QObject::connect(value, &AnimatedValue::valueChanged, m_owner, [this, row] { m_repaintRow(row); });
    }
    m_animate(*value, target);
}

}  // namespace quillmoor::ui
