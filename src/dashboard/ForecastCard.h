#pragma once
// The revenue-forecast card: a dashboard card titled "Revenue Forecast" with the projection's reach
// as subtitle, the granularity picker at the top right and below it the granular forecast chart over
// the view model's forecast points, or the paged monthly forecast chart while there are none.
// Data: the dashboard's SalesDashboardViewModel (constructor or setViewModel; observed, not owned).
// It reads forecastGranularity, forecastPoints and revenueForecast and writes forecastGranularity
// through the picker.
//
// GranularityPicker: the pill-shaped segmented control over day, week, month and year.
// Data: setSelected(ForecastGranularity); pressing a segment emits picked(case) (also for the
// segment already selected) and moves the pill.

#include "viewmodels/SeasonalForecast.h"

#include <QPointer>
#include <QWidget>

namespace quillmoor {
class SalesDashboardViewModel;
}
namespace quillmoor::ui {
class AnimatedValue;
class FocusRing;
}

class QVBoxLayout;

namespace quillmoor::dashboard {

class DashboardCard;
class ForecastChart;
class GranularForecastChart;

class GranularityPicker final : public QWidget {
    Q_OBJECT
public:
    // Room the picker keeps around its capsule, inside itself, for the selection pill's shadow (which
    // spreads past the capsule): whoever lays the picker out gives it back.
    static constexpr int kPillRoom = 12;

    explicit GranularityPicker(QWidget* parent = nullptr);

    ForecastGranularity selected() const { return m_selected; }
    void setSelected(ForecastGranularity granularity);
    // The segment's rectangle in the picker (tests click it).
    QRectF segmentRect(ForecastGranularity granularity) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void picked(quillmoor::ForecastGranularity granularity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Left and Right pick the segment before or after the selected one (Up and Down go on to the page).
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<QRectF> segmentRects() const;
    // The capsule, inside the picker's room.
    QRectF capsuleRect() const;
    ForecastGranularity m_selected = ForecastGranularity::month;
    ui::AnimatedValue* m_pill;  // x position of the pill, in segments (spring)
    ui::FocusRing* m_focusRing;
    int m_pressed = -1;
};

class ForecastCard final : public QWidget {
    Q_OBJECT
public:
    explicit ForecastCard(SalesDashboardViewModel* vm = nullptr, QWidget* parent = nullptr);

    void setViewModel(SalesDashboardViewModel* vm);
    SalesDashboardViewModel* viewModel() const;

    GranularityPicker* picker() const { return m_picker; }
    DashboardCard* card() const { return m_card; }
    // The chart shown in the second row: exactly one of these is non-null.
    GranularForecastChart* granularChart() const { return m_granular; }
    ForecastChart* pagedChart() const { return m_paged; }
    QString subtitle() const;

private:
    void refresh();
    void rebuildChart();

    QPointer<SalesDashboardViewModel> m_vm;
    DashboardCard* m_card = nullptr;
    QWidget* m_content = nullptr;
    GranularityPicker* m_picker = nullptr;
    QVBoxLayout* m_chartSlot = nullptr;
    GranularForecastChart* m_granular = nullptr;
    ForecastChart* m_paged = nullptr;
};

}  // namespace quillmoor::dashboard
