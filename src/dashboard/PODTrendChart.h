#pragma once
// Print-on-demand orders per month as bars (projected months faded) with a dashed line through the
// actual months, a legend at the top right and dashed grid lines.
// Data: setData(QList<PODMonthlyTrend>) — the engine's list unchanged (actual months oldest first,
// then the projected ones). An empty list shows the "No data yet" placeholder. The bars and the line
// grow from zero once, the first time the chart is shown.

#include "viewmodels/PODAnalyticsEngine.h"

#include <QList>
#include <QWidget>

namespace quillmoor::ui::charts {
class ChartTimeline;
}

namespace quillmoor::dashboard {

class PODTrendChart final : public QWidget {
    Q_OBJECT
public:
    explicit PODTrendChart(QWidget* parent = nullptr);

    void setData(const QList<PODMonthlyTrend>& data);
    const QList<PODMonthlyTrend>& data() const { return m_data; }

    // True once the rise has been started (marks show the real counts when it ends).
    bool chartAppeared() const { return m_started; }

    QSize sizeHint() const override { return {360, 220}; }
    QSize minimumSizeHint() const override { return {160, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QList<PODMonthlyTrend> m_data;
    ui::charts::ChartTimeline* m_timeline;
    bool m_started = false;
};

}  // namespace quillmoor::dashboard
