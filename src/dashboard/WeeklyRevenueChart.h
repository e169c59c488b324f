#pragma once
// Revenue per weekday as rounded bars whose gradient brightens the closer a day comes to the best day
// of the week, each topped by its amount in thousands ("$3k"); weekday names below, no value axis.
// Data: setData(QList<WeeklyRevenue>) — the view model's weeklyRevenue, in its order. The bars spring
// up when the chart is first shown and whenever the revenue values change; the amounts then fade in
// from left to right.

#include "records/AnalyticsRecords.h"

#include <QList>
#include <QWidget>

namespace quillmoor::ui::charts {
class ChartTimeline;
}

namespace quillmoor::dashboard {

class WeeklyRevenueChart final : public QWidget {
    Q_OBJECT
public:
    explicit WeeklyRevenueChart(QWidget* parent = nullptr);

    void setData(const QList<WeeklyRevenue>& data);
    const QList<WeeklyRevenue>& data() const { return m_data; }
    bool appeared() const;

    QSize sizeHint() const override { return {420, 220}; }
    QSize minimumSizeHint() const override { return {160, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rise();

    QList<WeeklyRevenue> m_data;
    ui::charts::ChartTimeline* m_timeline;
};

}  // namespace quillmoor::dashboard
