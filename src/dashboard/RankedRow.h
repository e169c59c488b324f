#pragma once
// What the rows of the dashboard's rankings (top customers, artists) share: their rank and the
// revenue that fills the bar, one entrance clock started when the row is first shown, and the reveal
// of the card that lists them (the row fades in rising `offsetY` points after `delay`, under the
// dashboard spring), painted together with the row's own slide so that no graphics effect nests
// inside the entering card.

#include "ui/Spring.h"

#include <QWidget>

class QPainter;

namespace quillmoor::ui::charts {
class ChartTimeline;
}

namespace quillmoor::dashboard {

class RankedRow : public QWidget {
    Q_OBJECT
public:
    int rank() const { return m_rank; }
    double maxRevenue() const { return m_maxRevenue; }
    bool appeared() const;
    void setReveal(double delay, double offsetY);

protected:
    // `entranceEnd`: seconds after the first showing at which the row's own motion has settled.
    RankedRow(int rank, double maxRevenue, double entranceEnd, QWidget* parent);
    void showEvent(QShowEvent* event) override;

    // Prepares `painter` for the row's look now: its own slide (`spring` after `delay`, from
    // `fromX` points to the side) and the reveal. False while nothing is visible yet.
    bool beginPaint(QPainter& painter, ui::Spring spring, double delay, double fromX) const;
    const ui::charts::ChartTimeline& timeline() const { return *m_timeline; }

    double m_maxRevenue;

private:
    int m_rank;
    double m_entranceEnd;
    double m_revealDelay = 0.0;
    double m_revealOffset = 0.0;
    bool m_revealed = false;
    ui::charts::ChartTimeline* m_timeline;
};

}  // namespace quillmoor::dashboard
