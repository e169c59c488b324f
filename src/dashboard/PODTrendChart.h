#pragma once
// Print-on-demand orders per month as bars (projected months faded) with a dashed line through the
// actual months, a legend at the top right and dashed grid lines.
// Data: setData(QList<PODMonthlyTrend>) — the engine's list unchanged (actual months oldest first,
// then the projected ones). An empty list shows the "No data yet" placeholder. The bars and the line
// grow from zero once, the first time the chart is shown.

#include "viewmodels/PODAnalyticsEngine.h"

#include "dashboard/RisingChart.h"

#include <QList>

namespace quillmoor::dashboard {

class PODTrendChart final : public RisingChart {
    Q_OBJECT
public:
    explicit PODTrendChart(QWidget* parent = nullptr);

    void setData(const QList<PODMonthlyTrend>& data);
    const QList<PODMonthlyTrend>& data() const { return m_data; }

    // The rise plays once per chart (true once it has started).
    bool chartAppeared() const { return appeared(); }

    QSize sizeHint() const override { return {360, 220}; }
    QSize minimumSizeHint() const override { return {160, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    double riseLength() const override;

private:
    QList<PODMonthlyTrend> m_data;
};

}  // namespace quillmoor::dashboard
