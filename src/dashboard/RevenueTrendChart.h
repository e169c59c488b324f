#pragma once
// Revenue per month as a smooth green line over a fading green area, a dot at every month, a leading
// axis labelled in thousands ("$12k") with dashed grid lines and the month names below.
// Data: setData(QList<MonthlyRevenue>) — the view model's monthlyRevenue, in its order. The marks
// rise from zero when the chart is first shown and again whenever the revenue values change.

#include "records/AnalyticsRecords.h"

#include <QList>
#include <QWidget>

namespace quillmoor::ui::charts {
class ChartTimeline;
}

namespace quillmoor::dashboard {

class RevenueTrendChart final : public QWidget {
    Q_OBJECT
public:
    explicit RevenueTrendChart(QWidget* parent = nullptr);

    void setData(const QList<MonthlyRevenue>& data);
    const QList<MonthlyRevenue>& data() const { return m_data; }
    bool appeared() const;

    QSize sizeHint() const override { return {420, 220}; }
    QSize minimumSizeHint() const override { return {160, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rise();

    QList<MonthlyRevenue> m_data;
    ui::charts::ChartTimeline* m_timeline;
};

}  // namespace quillmoor::dashboard
