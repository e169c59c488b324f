#pragma once
// Revenue per month as a smooth green line over a fading green area, a dot at every month, a leading
// axis labelled in thousands ("$12k") with dashed grid lines and the month names below.
// Data: setData(QList<MonthlyRevenue>) — the view model's monthlyRevenue, in its order. The marks
// rise from zero when the chart is first shown and again whenever the revenue values change.

#include "records/AnalyticsRecords.h"

#include "dashboard/RisingChart.h"

#include <QList>

namespace quillmoor::dashboard {

class RevenueTrendChart final : public RisingChart {
    Q_OBJECT
public:
    explicit RevenueTrendChart(QWidget* parent = nullptr);

    void setData(const QList<MonthlyRevenue>& data);
    const QList<MonthlyRevenue>& data() const { return m_data; }

    QSize sizeHint() const override { return {420, 220}; }
    QSize minimumSizeHint() const override { return {160, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    double riseLength() const override;

private:
    QList<MonthlyRevenue> m_data;
};

}  // namespace quillmoor::dashboard
