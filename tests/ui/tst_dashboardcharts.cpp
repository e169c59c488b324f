// The dashboard's charts and figure cards on the offscreen platform: selection by pointer on the
// granular forecast and the revenue mix donut, paging of the monthly forecast, the granularity
// picker writing to the view model, painting time at the largest data, no timer left running once
// the entrances end, and a gallery of screenshots of every chart and card.

#include "Screenshots.h"
#include "TestSupport.h"
#include "dashboard/DashboardCard.h"
#include "dashboard/DonutChartView.h"
#include "dashboard/ForecastCard.h"
#include "dashboard/ForecastChart.h"
#include "dashboard/GlassKPICard.h"
#include "dashboard/GranularForecastChart.h"
#include "dashboard/PODStatusDonut.h"
#include "dashboard/PODTrendChart.h"
#include "dashboard/RevenueTrendChart.h"
#include "dashboard/WeeklyRevenueChart.h"
#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Colors.h"
#include "ui/DarkTheme.h"
#include "viewmodels/SalesDashboardViewModel.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <ctime>

using namespace quillmoor;
using namespace quillmoor::dashboard;

namespace {

const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QList<MonthlyRevenue> monthlyRevenue(int count, int projected, double outlierAt = -1) {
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

QList<WeeklyRevenue> weeklyRevenue(int count = 7) {
    static const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const double revenue[] = {3200, 4100, 2500, 5200, 6400, 4300, 1900};
    QList<WeeklyRevenue> list;
    for (int i = 0; i < count; ++i)
        list.append(WeeklyRevenue(QString::fromLatin1(days[i % 7]) + (count > 7 ? QString::number(i / 7) : QString()),
                                  revenue[i % 7]));
    return list;
}

QList<RevenueCategory> revenueCategories(int count = 4) {
    const Color colors[] = {Theme::green(), Theme::purple(), Theme::amber(), Theme::pink()};
    static const char* labels[] = {"Completed", "Active", "Ongoing", "Other"};
    static const double values[] = {48.6, 27.3, 15.8, 8.3};
    QList<RevenueCategory> list;
    for (int i = 0; i < count; ++i)
        list.append(RevenueCategory(QString::fromLatin1(labels[i % 4]) + (count > 4 ? QString::number(i) : QString()),
                                    count > 4 ? 100.0 / count : values[i], colors[i % 4]));
    return list;
}

QList<PODMonthlyTrend> podTrend(int count = 9, int projected = 3) {
    static const qint64 counts[] = {4, 7, 5, 9, 12, 10, 11, 13, 12};
    QList<PODMonthlyTrend> list;
    for (int i = 0; i < count; ++i)
        list.append(PODMonthlyTrend(QString::fromLatin1(kMonths[i % 12]) + (count > 12 ? QString::number(i) : QString()),
                                    counts[i % 9], i >= count - projected));
    return list;
}

QList<PODStatusBucket> podBuckets() {
    return {PODStatusBucket(QStringLiteral("Order Generated"), 3, Color::fromHex(u"#C084FC")),
            PODStatusBucket(QStringLiteral("Tracking ID Added"), 1, Color::fromHex(u"#F472B6")),
            PODStatusBucket(QStringLiteral("Out for Delivery"), 1, Color::fromHex(u"#A78BFA")),
            PODStatusBucket(QStringLiteral("Delivered"), 5, Color::fromHex(u"#34D399"))};
}

QList<ForecastDataPoint> forecastPoints(int history = 14, int projected = 7) {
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

// A dark window holding one widget, as on the dashboard.
class Stage : public QWidget {
public:
    explicit Stage(QWidget* content, QSize size) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, ui::toQColor(Theme::background()));
        setPalette(p);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(content);
        resize(size);
    }
};

DashboardCard* card(const QString& title, const QString& subtitle, const Color& accent, QWidget* content) {
    return new DashboardCard(title, subtitle.isEmpty() ? std::nullopt : std::optional<QString>(subtitle),
                             ui::toQColor(accent), 0.0, content);
}

QPoint ringPoint(const DonutChartView& donut, double degrees) {
    const double rad = degrees * M_PI / 180.0;
    return (donut.ringCentre() + QPointF(std::cos(rad), std::sin(rad)) * donut.ringRadius()).toPoint();
}

// CPU time of this thread in milliseconds (the machine may be busy with other work: time spent
// waiting for a core is not the chart's).
double threadMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Milliseconds for one paint of `widget` into an image: the quickest of many paints, the one least
// disturbed by whatever else the machine is doing.
double paintMilliseconds(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    widget->render(&image);  // warm caches (fonts, glyphs, glows)
    double best = 1e9;
    for (int i = 0; i < 60; ++i) {
        image.fill(Qt::transparent);
        const double start = threadMilliseconds();
        // The chart's own painting only: no window background (a large fill that Qt spreads over its
        // thread pool).
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        best = std::min(best, threadMilliseconds() - start);
    }
    return best;
}

}  // namespace

class TestDashboardCharts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qApp);
    }

    void draggingAcrossTheGranularChartSelectsTheBandAndReleaseClears() {
        auto* chart = new GranularForecastChart;
        const QList<ForecastDataPoint> data = forecastPoints();
        chart->setData(data, ForecastGranularity::day);
        Stage stage(chart, {760, 420});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QVERIFY(chart->showsSummary());
        QCOMPARE(chart->summaryTitles(), (QStringList{QStringLiteral("Latest"), QStringLiteral("Next Day"), QStringLiteral("Peak")}));

        const double y = chart->plotArea().center().y();
        const double x3 = *chart->categoryCenter(data[3].label());
        const double x16 = *chart->categoryCenter(data[16].label());
        QTest::mousePress(chart, Qt::LeftButton, {}, QPointF(x3, y).toPoint());
        QVERIFY(chart->selectedPoint());
        QCOMPARE(chart->selectedPoint()->id(), data[3].id());
        test::saveScreenshot(&stage, QStringLiteral("granular_forecast_selected_history"));

        QTest::mouseMove(chart, QPointF(x16, y).toPoint());
        QVERIFY(chart->selectedPoint());
        QCOMPARE(chart->selectedPoint()->id(), data[16].id());
        QVERIFY(chart->selectedPoint()->isProjected());
        test::saveScreenshot(&stage, QStringLiteral("granular_forecast_selected_projected"));

        // Left of the plot there is no category: the selection stays.
        QTest::mouseMove(chart, QPoint(2, int(y)));
        QCOMPARE(chart->selectedPoint()->id(), data[16].id());

        QTest::mouseRelease(chart, Qt::LeftButton, {}, QPointF(x16, y).toPoint());
        QVERIFY(!chart->selectedPoint());
    }

    void granularChartEdgeCases() {
        GranularForecastChart chart;
        chart.resize(600, 360);
        chart.setData({}, ForecastGranularity::month);
        QVERIFY(!chart.showsSummary());
        QCOMPARE(chart.ordersInPeriodText(), QString());
        const QList<ForecastDataPoint> history = forecastPoints(6, 0);
        chart.setData(history, ForecastGranularity::month);
        QVERIFY(!chart.showsSummary());
        QVERIFY(chart.ordersInPeriodText().endsWith(QStringLiteral(" orders in period")));
    }

    void donutRingAndLegendClicksSelect() {
        auto* donut = new DonutChartView;
        donut->setData(revenueCategories());  // 48.6, 27.3, 15.8, 8.3
        Stage stage(donut, {520, 220});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QCOMPARE(donut->centreCaption(), QStringLiteral("Mix"));
        QCOMPARE(donut->centreValue(), QStringLiteral("100%"));

        // 0° (three o'clock) lies in the first arc; 135° in the second (from 85° to 183°).
        QTest::mouseClick(donut, Qt::LeftButton, {}, ringPoint(*donut, 0));
        QCOMPARE(donut->selectedIndex(), std::optional<int>(0));
        QCOMPARE(donut->centreCaption(), QStringLiteral("Completed"));
        QCOMPARE(donut->centreValue(), QStringLiteral("48%"));
        QTest::mouseClick(donut, Qt::LeftButton, {}, ringPoint(*donut, 135));
        QCOMPARE(donut->selectedIndex(), std::optional<int>(1));
        test::saveScreenshot(&stage, QStringLiteral("revenue_mix_donut_selected"));

        // The legend row of the selected category clears it; another row selects that one.
        QTest::mouseClick(donut, Qt::LeftButton, {}, donut->legendRowRect(1).center().toPoint());
        QCOMPARE(donut->selectedIndex(), std::nullopt);
        QTest::mouseClick(donut, Qt::LeftButton, {}, donut->legendRowRect(3).center().toPoint());
        QCOMPARE(donut->selectedIndex(), std::optional<int>(3));
        QCOMPARE(donut->centreValue(), QStringLiteral("8%"));
        // The hole is no hit.
        QTest::mouseClick(donut, Qt::LeftButton, {}, donut->ringCentre().toPoint());
        QCOMPARE(donut->selectedIndex(), std::optional<int>(3));

        // The selection survives fewer categories; past the end the centre shows the mix.
        donut->setData(revenueCategories().mid(0, 2));
        QCOMPARE(donut->selectedIndex(), std::optional<int>(3));
        QCOMPARE(donut->centreCaption(), QStringLiteral("Mix"));
        QCOMPARE(donut->centreValue(), QStringLiteral("100%"));
        donut->setData({});
        donut->grab();  // paints with nothing to draw
        QCOMPARE(donut->centreValue(), QStringLiteral("100%"));
    }

    void pagedChartPagesForwardAndBackAndClamps() {
        auto* chart = new ForecastChart;
        chart->setData(monthlyRevenue(15, 3));
        Stage stage(chart, {720, 300});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QCOMPARE(chart->pageCount(), 3);
        QCOMPARE(chart->currentPage(), 2);  // opens on the last page
        QCOMPARE(chart->pageMenuLabel(), QStringLiteral("Week 3 of 3"));

        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->nextButtonRect().center().toPoint());
        QCOMPARE(chart->currentPage(), 2);  // nothing after the last page
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->previousButtonRect().center().toPoint());
        QCOMPARE(chart->currentPage(), 1);
        QCOMPARE(chart->slideLeading(), false);
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->previousButtonRect().center().toPoint());
        QCOMPARE(chart->currentPage(), 0);
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->previousButtonRect().center().toPoint());
        QCOMPARE(chart->currentPage(), 0);
        test::saveScreenshot(&stage, QStringLiteral("paged_forecast_first_page"));
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->nextButtonRect().center().toPoint());
        QCOMPARE(chart->currentPage(), 1);
        QCOMPARE(chart->slideLeading(), true);
        chart->showPage(2);
        QCOMPARE(chart->currentPage(), 2);
        QCOMPARE(chart->pageMenuTitles().size(), 3);
        QCOMPARE(chart->pageMenuTitles().first(), QStringLiteral("Week 1  Jan24 \u2013 Jul24"));

        // The data shrinks to one page: the page shown is brought back into range.
        chart->setData(monthlyRevenue(5, 2));
        QCOMPARE(chart->currentPage(), 0);
        QCOMPARE(chart->pageMenuLabel(), QStringLiteral("Week 1 of 1"));
        QVERIFY(!chart->showsPager());
        chart->setData({});
        QCOMPARE(chart->scale().upperBound, 260.0);
        QVERIFY(!chart->showsPeakBadge());
        test::saveScreenshot(&stage, QStringLiteral("paged_forecast_empty"));
    }

    void pagedChartOutlierBadge() {
        auto* chart = new ForecastChart;
        chart->setData(monthlyRevenue(7, 3, 2));
        Stage stage(chart, {720, 320});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QVERIFY(chart->scale().hasOutlier);
        QVERIFY(chart->showsPeakBadge());
        QCOMPARE(chart->peakBadgeText(), QStringLiteral("Peak Mar: $48k"));
        QVERIFY(!chart->showsPager());
        test::saveScreenshot(&stage, QStringLiteral("paged_forecast_outlier"));
    }

    void granularityPickerCallsTheViewModelSetter() {
        SalesDashboardViewModel vm;
        QSignalSpy spy(&vm, &SalesDashboardViewModel::forecastGranularityChanged);
        auto* forecast = new ForecastCard(&vm);
        Stage stage(forecast, {760, 460});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QVERIFY(forecast->pagedChart());  // no forecast points yet
        QVERIFY(!forecast->granularChart());
        QCOMPARE(forecast->subtitle(), QStringLiteral("Next 3 months projected"));

        GranularityPicker* picker = forecast->picker();
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(ForecastGranularity::year).center().toPoint());
        QCOMPARE(vm.forecastGranularity(), ForecastGranularity::year);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(picker->selected(), ForecastGranularity::year);
        QCOMPARE(forecast->subtitle(), QStringLiteral("Next 2 years projected"));
        QCOMPARE(forecast->card()->subtitle(), std::optional<QString>(QStringLiteral("Next 2 years projected")));
        // Pressing the selected segment writes again.
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(ForecastGranularity::year).center().toPoint());
        QCOMPARE(spy.count(), 2);
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(ForecastGranularity::day).center().toPoint());
        QCOMPARE(vm.forecastGranularity(), ForecastGranularity::day);
        // A change made elsewhere reaches the picker.
        vm.setForecastGranularity(ForecastGranularity::week);
        QCOMPARE(picker->selected(), ForecastGranularity::week);
        test::saveScreenshot(&stage, QStringLiteral("forecast_card_no_points"));
    }

    void glassKPICard() {
        auto* kpi = new GlassKPICard(GlassKPIData{QStringLiteral("💰"), QStringLiteral("Total Revenue"), 12480.0,
                                                  QStringLiteral("$"), QStringLiteral("+12.4%"), true, Theme::green(), 0.0});
        Stage stage(kpi, {300, 210});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QCOMPARE(kpi->figureText(), QStringLiteral("12,480"));
        QVERIFY(kpi->height() >= 150);
        kpi->setRawValue(0.4);
        QCOMPARE(kpi->figureText(), QStringLiteral("0"));
        kpi->setRawValue(std::nan(""));
        QCOMPARE(kpi->figureText(), QStringLiteral("0"));
    }

    void paintingTheLargestDataIsFast() {
        QList<QWidget*> charts;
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
        charts << trend << weekly << donut << paged << granular << podTrendChart << podDonut;
        for (QWidget* chart : charts) {
            chart->resize(760, chart->sizeHint().height());
            chart->show();  // plays the (instant) entrance
            const double ms = paintMilliseconds(chart);
            qInfo("%s: %.3f ms per paint", chart->metaObject()->className(), ms);
            QVERIFY2(ms < 2.0, qPrintable(QStringLiteral("%1 paints in %2 ms").arg(chart->metaObject()->className()).arg(ms)));
        }
        qDeleteAll(charts);
    }

    void noTimerRunsOnceTheEntrancesEnd() {
        ui::Animations::setEnabled(true);
        auto* host = new QWidget;
        auto* layout = new QVBoxLayout(host);
        auto* trend = new RevenueTrendChart;
        trend->setData(monthlyRevenue(6, 0));
        auto* donut = new DonutChartView;
        donut->setData(revenueCategories());
        auto* pod = new PODStatusDonut;
        pod->setBuckets(podBuckets());
        auto* granular = new GranularForecastChart;
        granular->setData(forecastPoints(), ForecastGranularity::week);
        layout->addWidget(trend);
        layout->addWidget(donut);
        layout->addWidget(pod);
        layout->addWidget(granular);
        host->resize(700, 1100);
        host->show();
        const auto running = [host] {
            int count = 0;
            for (QAbstractAnimation* a : host->findChildren<QAbstractAnimation*>())
                count += a->state() == QAbstractAnimation::Running ? 1 : 0;
            return count;
        };
        QVERIFY(QTest::qWaitForWindowExposed(host));
        QVERIFY(running() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(running(), 0, 5000);
        ui::Animations::setEnabled(false);
        delete host;
    }

    // The rise replays when the ordered revenues change (not for new labels or identities alone), and
    // on the granular chart when the granularity changes (not for new points alone).
    void risesReplayOnlyWhenTheirFiguresChange() {
        ui::Animations::setEnabled(true);
        auto* host = new QWidget;
        auto* layout = new QVBoxLayout(host);
        auto* trend = new RevenueTrendChart;
        trend->setData(monthlyRevenue(6, 0));
        auto* weekly = new WeeklyRevenueChart;
        weekly->setData(weeklyRevenue());
        auto* granular = new GranularForecastChart;
        granular->setData(forecastPoints(), ForecastGranularity::day);
        layout->addWidget(trend);
        layout->addWidget(weekly);
        layout->addWidget(granular);
        host->resize(600, 900);
        host->show();
        const auto animating = [](QWidget* w) {
            for (QAbstractAnimation* a : w->findChildren<QAbstractAnimation*>()) {
                if (a->state() == QAbstractAnimation::Running)
                    return true;
            }
            return false;
        };
        QVERIFY(QTest::qWaitForWindowExposed(host));
        QTRY_VERIFY_WITH_TIMEOUT(!animating(trend) && !animating(weekly) && !animating(granular), 5000);

        trend->setData(monthlyRevenue(6, 0));  // same revenues, new identities
        weekly->setData(weeklyRevenue());
        granular->setData(forecastPoints(), ForecastGranularity::day);
        QVERIFY(!animating(trend));
        QVERIFY(!animating(weekly));
        QVERIFY(!animating(granular));

        trend->setData(monthlyRevenue(7, 0));
        weekly->setData(weeklyRevenue(3));
        granular->setData(forecastPoints(), ForecastGranularity::week);
        QVERIFY(animating(trend));
        QVERIFY(animating(weekly));
        QVERIFY(animating(granular));
        ui::Animations::setEnabled(false);
        delete host;
    }

    void gallery() {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        grid->setSpacing(16);
        auto* kpi1 = new GlassKPICard(GlassKPIData{QStringLiteral("💰"), QStringLiteral("Total Revenue"), 48213.0,
                                                   QStringLiteral("$"), QStringLiteral("+12.4%"), true, Theme::green(), 0.0});
        auto* kpi2 = new GlassKPICard(GlassKPIData{QStringLiteral("📦"), QStringLiteral("Orders"), 312.0, QString(),
                                                   QStringLiteral("-3.1%"), false, Theme::purple(), 0.05});
        auto* kpi3 = new GlassKPICard(GlassKPIData{QStringLiteral("🧾"), QStringLiteral("Avg Order Value"), 0.0,
                                                   QStringLiteral("$"), QStringLiteral("+0.0%"), true, Theme::amber(), 0.1});
        grid->addWidget(kpi1, 0, 0);
        grid->addWidget(kpi2, 0, 1);
        grid->addWidget(kpi3, 0, 2);

        auto* trend = new RevenueTrendChart;
        trend->setData(monthlyRevenue(6, 0));
        trend->setFixedHeight(200);
        grid->addWidget(card(QStringLiteral("Revenue Trend"), QStringLiteral("Last 6 months"), Theme::green(), trend), 1, 0, 1, 2);
        auto* weekly = new WeeklyRevenueChart;
        weekly->setData(weeklyRevenue());
        weekly->setFixedHeight(200);
        grid->addWidget(card(QStringLiteral("Weekly Revenue"), QString(), Theme::purple(), weekly), 1, 2);

        auto* donut = new DonutChartView;
        donut->setData(revenueCategories());
        grid->addWidget(card(QStringLiteral("Revenue Mix"), QStringLiteral("By order status"), Theme::pink(), donut), 2, 0, 1, 2);
        auto* podTrendChart = new PODTrendChart;
        podTrendChart->setData(podTrend());
        podTrendChart->setFixedHeight(220);
        grid->addWidget(card(QStringLiteral("Order Trend"), QString(), Color::fromHex(u"#A78BFA"), podTrendChart), 2, 2);

        auto* paged = new ForecastChart;
        paged->setData(monthlyRevenue(9, 3));
        paged->setFixedHeight(240);
        grid->addWidget(card(QStringLiteral("Revenue Forecast"), QStringLiteral("Next 3 months projected"), Theme::amber(), paged),
                        3, 0, 1, 2);
        auto* podDonut = new PODStatusDonut;
        podDonut->setBuckets(podBuckets());
        podDonut->setFixedHeight(220);
        grid->addWidget(card(QStringLiteral("Status Mix"), QString(), Color::fromHex(u"#A78BFA"), podDonut), 3, 2);

        auto* granular = new GranularForecastChart;
        granular->setData(forecastPoints(), ForecastGranularity::day);
        grid->addWidget(card(QStringLiteral("Revenue Forecast"), QStringLiteral("Next 7 days projected"), Theme::amber(), granular),
                        4, 0, 1, 2);
        auto* emptyTrend = new PODTrendChart;
        emptyTrend->setFixedHeight(220);
        grid->addWidget(card(QStringLiteral("Order Trend"), QString(), Color::fromHex(u"#A78BFA"), emptyTrend), 4, 2);
        auto* emptyDonut = new PODStatusDonut;
        emptyDonut->setFixedHeight(220);
        grid->addWidget(card(QStringLiteral("Status Mix"), QString(), Color::fromHex(u"#A78BFA"), emptyDonut), 5, 2);
        auto* emptyWeekly = new WeeklyRevenueChart;
        emptyWeekly->setFixedHeight(160);
        grid->addWidget(card(QStringLiteral("Weekly Revenue"), QStringLiteral("No sales yet"), Theme::purple(), emptyWeekly), 5, 0);
        auto* emptyMix = new DonutChartView;
        grid->addWidget(card(QStringLiteral("Revenue Mix"), QString(), Theme::pink(), emptyMix), 5, 1);

        Stage stage(page, {1180, 1780});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QTest::qWait(50);
        test::saveScreenshot(&stage, QStringLiteral("dashboard_charts_gallery"));
        for (QWidget* w : {static_cast<QWidget*>(kpi1), static_cast<QWidget*>(kpi2)})
            test::saveScreenshot(w, QStringLiteral("glass_kpi_card_%1").arg(w == kpi1 ? 1 : 2));
        const QList<QPair<QWidget*, QString>> shots{{trend, QStringLiteral("revenue_trend")},
                                                    {weekly, QStringLiteral("weekly_revenue")},
                                                    {donut, QStringLiteral("revenue_mix_donut")},
                                                    {podTrendChart, QStringLiteral("pod_order_trend")},
                                                    {podDonut, QStringLiteral("pod_status_donut")},
                                                    {paged, QStringLiteral("paged_forecast")},
                                                    {granular, QStringLiteral("granular_forecast")},
                                                    {emptyTrend, QStringLiteral("pod_order_trend_empty")},
                                                    {emptyDonut, QStringLiteral("pod_status_donut_empty")}};
        for (const auto& [widget, name] : shots)
            test::saveScreenshot(widget->parentWidget()->parentWidget(), QStringLiteral("card_") + name);
        QCOMPARE(podDonut->displayedTotal(), qint64(10));
        QVERIFY(podTrendChart->chartAppeared());
    }
};

QTEST_MAIN(TestDashboardCharts)
#include "tst_dashboardcharts.moc"
