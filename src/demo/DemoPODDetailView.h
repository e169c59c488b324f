#pragma once
// The read-only detail of a demo print order, in a sheet: the four-step status timeline, the order
// details (buyer, product, price and shipping in pounds, notes, estimated delivery) and the courier
// with the tracking number ("Not set" while empty).

#include "demo/DemoDetailSheet.h"
#include "viewmodels/DemoData.h"
#include "viewmodels/DemoLogic.h"

namespace quillmoor::demo {

// The timeline row: a marker and a label per step, joined by connectors.
class DemoStatusTimeline final : public QWidget {
    Q_OBJECT
public:
    explicit DemoStatusTimeline(const QString& status, QWidget* parent = nullptr);
    const QList<DemoTimelineStep>& steps() const { return m_steps; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<DemoTimelineStep> m_steps;
};

class DemoPODDetailView final : public DemoDetailSheet {
    Q_OBJECT
public:
    DemoPODDetailView(const DemoPODOrder& order, QWidget* parent);
    const DemoPODOrder& order() const { return m_order; }
    DemoStatusTimeline* timeline() const { return m_timeline; }

private:
    DemoPODOrder m_order;
    DemoStatusTimeline* m_timeline;
};

}  // namespace quillmoor::demo
