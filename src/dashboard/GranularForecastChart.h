#pragma once
// The revenue forecast at the granularity the user picked: a row of three summary figures ("Latest",
// "Next <unit>", "Peak"), the history as a purple smoothed line over a fading area and the projection
// as an amber dashed line with its amounts, and a legend. Pressing and dragging over the chart selects
// the period under the pointer (a dashed guide and a tooltip); releasing clears it.
// Data: setData(QList<ForecastDataPoint>, ForecastGranularity) — the view model's forecastPoints
// (history, then projection) and forecastGranularity. The series rise when first shown and again
// whenever the granularity changes.

#include "dashboard/RisingChart.h"
#include "viewmodels/SeasonalForecast.h"

#include <QList>
#include <QWidget>

#include <optional>

class QPainter;

namespace quillmoor::ui {
class AnimatedValue;
}

namespace quillmoor::dashboard {

class GranularForecastChart final : public RisingChart {
    Q_OBJECT
public:
    static constexpr double kChartHeight = 240.0;

    explicit GranularForecastChart(QWidget* parent = nullptr);

    void setData(const QList<ForecastDataPoint>& data, ForecastGranularity granularity);
    const QList<ForecastDataPoint>& data() const { return m_data; }
    ForecastGranularity granularity() const { return m_granularity; }

    const std::optional<ForecastDataPoint>& selectedPoint() const { return m_selected; }

    // Texts and places, for tests.
    bool showsSummary() const;
    QStringList summaryTitles() const;
    QStringList summaryValues() const;
    QString ordersInPeriodText() const;  // empty when there are none
    QRectF plotArea() const;
    // Centre x of a category (period label) in the plot; nullopt when absent.
    std::optional<double> categoryCenter(const QString& label) const;
    // The boxes of the period labels shown under the plot, and of the projected amounts over their
    // points as they stand now (none while the series have not risen); all lie inside the widget.
    QList<QRectF> periodLabelRects() const;
    QList<QRectF> amountLabelRects() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void selectedPointChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    double riseLength() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Layout;
    Layout layout() const;
    void selectAt(double x);
    // The projected amounts' capsules for the points at `points` (the series risen by `rise`), kept
    // inside the chart's rectangle; one per projected point while rise > 0, in data order.
    struct AmountLabel {
        int index;
        QRectF capsule;
    };
    QList<AmountLabel> amountLabels(const Layout& l, const QList<QPointF>& points, double rise) const;
    QList<QPointF> plottedPoints(const Layout& l, double rise) const;
    void paintSummary(QPainter& painter, const QRectF& row);
    void paintLegend(QPainter& painter, const QRectF& row);
    void paintTooltip(QPainter& painter, const ForecastDataPoint& point, QPointF anchor, const QRectF& bounds);

    QList<ForecastDataPoint> m_data;
    ForecastGranularity m_granularity = ForecastGranularity::month;
    bool m_hasData = false;
    std::optional<ForecastDataPoint> m_selected;
    std::optional<ForecastDataPoint> m_fading;  // the point whose guide fades out after a release
    bool m_dragging = false;
    double m_riseDelay = 0.2;
    double m_riseDuration = 1.1;
    ui::AnimatedValue* m_fade;  // 1 while selected, eases to 0 after the release
};

}  // namespace quillmoor::dashboard
