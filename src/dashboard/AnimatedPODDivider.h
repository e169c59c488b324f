#pragma once
// The divider between the order cards and the print-on-demand section: a "PRINT ON DEMAND" badge
// with a box symbol between two hairlines. Entrance, 0.5 s after it is first shown (dashboard
// spring): the badge pops from 70 % while fading in and its symbol turns upright from −20°, and the
// hairlines grow outwards from the badge.

#include <QWidget>

namespace quillmoor::ui::charts {
class ChartTimeline;
}

namespace quillmoor::dashboard {

class AnimatedPODDivider final : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedPODDivider(QWidget* parent = nullptr);
    bool appeared() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ui::charts::ChartTimeline* m_timeline;
};

}  // namespace quillmoor::dashboard
