#pragma once
// The timeline of the shipping steps on the order detail sheet: a node per step (coloured once reached,
// easing with a spring) with its label, and bars between them.

#include "records/PrintondemandOrderStatus.h"

#include <QColor>
#include <QList>
#include <QWidget>

namespace quillmoor::ui {
class AnimatedValue;
}

namespace quillmoor::printondemand {

class AnimatedTimeline final : public QWidget {
    Q_OBJECT
public:
    AnimatedTimeline(PrintondemandOrderStatus currentStatus, QList<PrintondemandOrderStatus> steps,
                     QWidget* parent = nullptr);

    void setCurrentStatus(PrintondemandOrderStatus status);
    PrintondemandOrderStatus currentStatus() const { return m_current; }
    // Step i is reached when i ≤ the current step's position.
    bool isReached(int step) const;
    // The colour a node or bar shows now (for tests; the spring settles on it).
    QColor nodeColor(int step) const;
    QColor barColor(int step) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int currentIndex() const;
    double labelWidth(int step) const;

    PrintondemandOrderStatus m_current;
    QList<PrintondemandOrderStatus> m_steps;
    QList<ui::AnimatedValue*> m_reached;  // 0 grey … 1 coloured, per node
};

}  // namespace quillmoor::printondemand
