#pragma once
// Chart data for the dashboard's chart tests and the chart painting benchmark: revenue by month (with
// projected months and an outlier), by weekday, by category, print-on-demand trends and status
// buckets, and daily forecast points. Counts beyond the usual make the largest data the charts meet.

#include "dashboard/DonutChartView.h"
#include "dashboard/ForecastChart.h"
#include "dashboard/GranularForecastChart.h"
#include "dashboard/PODStatusDonut.h"
#include "dashboard/PODTrendChart.h"
#include "dashboard/RevenueTrendChart.h"
#include "dashboard/WeeklyRevenueChart.h"
#include "records/AnalyticsRecords.h"
#include "records/Color.h"
#include "records/Theme.h"
#include "viewmodels/PODAnalyticsEngine.h"
#include "viewmodels/SeasonalForecast.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QTimeZone>
#include <QWidget>

#include <cmath>

namespace quillmoor::test::charts {

inline const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

inline QList<MonthlyRevenue> monthlyRevenue(int count, int projected, double outlierAt = -1) {
    QList<MonthlyRevenue> list;
    for (int i = 0; i < count; ++i) {
        double revenue = 4200.0 + 1800.0 * std::sin(i * 0.9) + 260.0 * i;
        if (i == outlierAt)
            revenue = 48000.0;
        const QString label = QString::fromLatin1(kMonths[i % 12]) + (count > 12 ? QString::number(24 + i / 12) : QString());
        list.append(MonthlyRevenue(label, revenue, i >= count - projected));
    }
    return list;
}

inline QList<WeeklyRevenue> weeklyRevenue(int count = 7) {
    static const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const double revenue[] = {3200, 4100, 2500, 5200, 6400, 4300, 1900};
    QList<WeeklyRevenue> list;
    for (int i = 0; i < count; ++i)
        list.append(WeeklyRevenue(QString::fromLatin1(days[i % 7]) + (count > 7 ? QString::number(i / 7) : QString()),
                                  revenue[i % 7]));
    return list;
}

inline QList<RevenueCategory> revenueCategories(int count = 4) {
    const Color colors[] = {Theme::green(), Theme::purple(), Theme::amber(), Theme::pink()};
    static const char* labels[] = {"Completed", "Active", "Ongoing", "Other"};
    static const double values[] = {48.6, 27.3, 15.8, 8.3};
    QList<RevenueCategory> list;
    for (int i = 0; i < count; ++i)
        list.append(RevenueCategory(QString::fromLatin1(labels[i % 4]) + (count > 4 ? QString::number(i) : QString()),
                                    count > 4 ? 100.0 / count : values[i], colors[i % 4]));
    return list;
}

inline QList<PODMonthlyTrend> podTrend(int count = 9, int projected = 3) {
    static const qint64 counts[] = {4, 7, 5, 9, 12, 10, 11, 13, 12};
    QList<PODMonthlyTrend> list;
    for (int i = 0; i < count; ++i)
        list.append(PODMonthlyTrend(QString::fromLatin1(kMonths[i % 12]) + (count > 12 ? QString::number(i) : QString()),
                                    counts[i % 9], i >= count - projected));
    return list;
}

inline QList<PODStatusBucket> podBuckets() {
    return {PODStatusBucket(QStringLiteral("Order Generated"), 3, Color::fromHex(u"#C084FC")),
            PODStatusBucket(QStringLiteral("Tracking ID Added"), 1, Color::fromHex(u"#F472B6")),
            PODStatusBucket(QStringLiteral("Out for Delivery"), 1, Color::fromHex(u"#A78BFA")),
            PODStatusBucket(QStringLiteral("Delivered"), 5, Color::fromHex(u"#34D399"))};
}

inline QList<ForecastDataPoint> forecastPoints(int history = 14, int projected = 7) {
    QList<ForecastDataPoint> list;
    const QDateTime start = QDateTime(QDate(2026, 11, 1), QTime(0, 0), QTimeZone::utc());
    for (int i = 0; i < history + projected; ++i) {
        const bool isProjected = i >= history;
        const double revenue = isProjected ? 1500.0 + 240.0 * (i - history) : 900.0 + 700.0 * std::abs(std::sin(i * 0.7));
        list.append(ForecastDataPoint(start.addDays(i).toString(QStringLiteral("ddd d")), revenue, isProjected ? 0 : 2 + i % 4,
                                      isProjected, start.addDays(i)));
    }
    return list;
}

// Each chart of the dashboard with the largest data it meets: 21 months, 21 weekdays, 21 categories
// (one selected), 21 months with 3 projected and an outlier, 14 days and 7 projected, 21 trend
// months. The caller owns them.
inline QList<QWidget*> chartsWithTheLargestData() {
    using namespace quillmoor::dashboard;
    auto* trend = new RevenueTrendChart;
    trend->setData(monthlyRevenue(21, 0));
    auto* weekly = new WeeklyRevenueChart;
    weekly->setData(weeklyRevenue(21));
    auto* donut = new DonutChartView;
    donut->setData(revenueCategories(21));
    donut->toggleSelection(4);
    auto* paged = new ForecastChart;
    paged->setData(monthlyRevenue(21, 3, 4));
    auto* granular = new GranularForecastChart;
    granular->setData(forecastPoints(14, 7), ForecastGranularity::day);
    auto* podTrendChart = new PODTrendChart;
    podTrendChart->setData(podTrend(21, 3));
    auto* podDonut = new PODStatusDonut;
    podDonut->setBuckets(podBuckets());
    return {trend, weekly, donut, paged, granular, podTrendChart, podDonut};
}

// Shows `chart` 760 points wide (its entrance plays, at once while animations are off) and gives an
// image of its size to paint it into.
inline QImage canvasFor(QWidget* chart) {
    chart->resize(760, chart->sizeHint().height());
    chart->show();
    return QImage(chart->size(), QImage::Format_ARGB32_Premultiplied);
}

// Paints `chart` into `canvas` the way the screen paints it: the chart itself and its children, no
// window background (a large fill that Qt spreads over its thread pool).
inline void paintChart(QWidget* chart, QImage& canvas) {
    canvas.fill(Qt::transparent);
    chart->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
}

}  // namespace quillmoor::test::charts
