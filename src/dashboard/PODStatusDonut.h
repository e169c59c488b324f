#pragma once
// How print-on-demand orders divide over the fulfilment statuses: a ring of one sector per status
// with the total in its hole, and below it one legend row per status (name and count).
// Data: setBuckets(QList<PODStatusBucket>) — the engine's list unchanged (fixed status order, each
// with its colour). An empty list shows the "No orders yet" placeholder. The sectors open, the total
// counts up and the legend rows slide in once, the first time the donut is shown.

#include "viewmodels/PODAnalyticsEngine.h"

#include <QList>
#include <QWidget>

namespace quillmoor::ui::charts {
class ChartTimeline;
}

namespace quillmoor::dashboard {

class PODStatusDonut final : public QWidget {
    Q_OBJECT
public:
    explicit PODStatusDonut(QWidget* parent = nullptr);

    void setBuckets(const QList<PODStatusBucket>& buckets);
    const QList<PODStatusBucket>& buckets() const { return m_buckets; }

    bool donutAppeared() const { return m_started; }
    // The number shown in the hole right now (counts up during the entrance).
    qint64 displayedTotal() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {160, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QList<PODStatusBucket> m_buckets;
    ui::charts::ChartTimeline* m_timeline;
    bool m_started = false;
};

}  // namespace quillmoor::dashboard
