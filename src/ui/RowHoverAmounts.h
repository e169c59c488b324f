#pragma once
// The hover amounts of the rows of a painted list: the hovered row eases towards 1, the row it left
// back to 0, each with its own AnimatedValue created on first hover. The list asks for a row's amount
// while painting and is told which row to repaint on every step.

#include <QHash>
#include <QObject>

#include <functional>

class QWidget;

namespace quillmoor::ui {

class AnimatedValue;

class RowHoverAmounts {
public:
    // `animate` moves one row's value to its target; `repaintRow` repaints that row.
    RowHoverAmounts(QObject* owner, std::function<void(AnimatedValue&, double target)> animate,
                    std::function<void(int row)> repaintRow);
    ~RowHoverAmounts();
    RowHoverAmounts(const RowHoverAmounts&) = delete;
    RowHoverAmounts& operator=(const RowHoverAmounts&) = delete;

    int hoveredRow() const { return m_hoveredRow; }
    double amount(int row) const;
    // Moves the hover to `row` (-1: none). False when it was there already.
    bool setHoveredRow(int row);
    // The same, and `cursorHost` (the list's viewport) shows the pointing hand while a row is hovered.
    bool setHoveredRow(int row, QWidget* cursorHost);
    // Forgets every row at once (the rows were replaced).
    void clear();

private:
    void animate(int row, double target);

    QObject* m_owner;
    std::function<void(AnimatedValue&, double)> m_animate;
    std::function<void(int)> m_repaintRow;
    QHash<int, AnimatedValue*> m_values;
    int m_hoveredRow = -1;
};

}  // namespace quillmoor::ui
