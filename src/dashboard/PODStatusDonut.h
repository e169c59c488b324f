#pragma once
// How print-on-demand orders divide over the fulfilment statuses: a ring of one sector per status
// with the total in its hole, and below it one legend row per status (name and count).
// Data: setBuckets(QList<PODStatusBucket>) — the engine's list unchanged (fixed status order, each
// with its colour). An empty list shows the "No orders yet" placeholder. The sectors open, the total
// counts up and the legend rows slide in once, the first time the donut is shown.

#include "viewmodels/PODAnalyticsEngine.h"

#include "dashboard/RisingChart.h"

#include <QList>
#include <QPainterPath>

namespace quillmoor::dashboard {

class PODStatusDonut final : public RisingChart {
    Q_OBJECT
public:
    explicit PODStatusDonut(QWidget* parent = nullptr);

    void setBuckets(const QList<PODStatusBucket>& buckets);
    const QList<PODStatusBucket>& buckets() const { return m_buckets; }

    // The entrance plays once per donut (true once it has started).
    bool donutAppeared() const { return appeared(); }
    // The number shown in the hole right now (counts up during the entrance).
    qint64 displayedTotal() const;
    // How far legend row `index` has slid in (0 hidden … 1 in place; row i starts 0.25 + 0.07 × i s
    // after the donut is shown).
    double legendRowProgress(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {160, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    double riseLength() const override;

private:
    QList<PODStatusBucket> m_buckets;
    // The sectors' outlines (rounded corners are costly to build), kept while their geometry holds.
    struct SectorCache {
        QSizeF size;
        double progress = -1.0;
        QList<qint64> counts;
        QList<QPainterPath> paths;
    };
    mutable SectorCache m_sectors;
};

}  // namespace quillmoor::dashboard
