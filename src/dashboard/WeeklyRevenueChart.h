#pragma once
// Revenue per weekday as rounded bars whose gradient brightens the closer a day comes to the best day
// of the week, each topped by its amount in thousands ("$3k"); weekday names below, no value axis.
// Data: setData(QList<WeeklyRevenue>) — the view model's weeklyRevenue, in its order. The bars spring
// up when the chart is first shown and whenever the revenue values change; the amounts then fade in
// from left to right.

#include "records/AnalyticsRecords.h"

#include "dashboard/RisingChart.h"

#include <QList>

namespace quillmoor::dashboard {

class WeeklyRevenueChart final : public RisingChart {
    Q_OBJECT
public:
    explicit WeeklyRevenueChart(QWidget* parent = nullptr);

    void setData(const QList<WeeklyRevenue>& data);
    const QList<WeeklyRevenue>& data() const { return m_data; }

    QSize sizeHint() const override { return {420, 220}; }
    QSize minimumSizeHint() const override { return {160, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    double riseLength() const override;

private:
    QList<WeeklyRevenue> m_data;
};

}  // namespace quillmoor::dashboard
