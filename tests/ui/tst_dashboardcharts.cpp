// The dashboard's charts and figure cards on the offscreen platform: selection by pointer on the
// granular forecast and the revenue mix donut, paging of the monthly forecast, the granularity
// picker writing to the view model, painting at the largest data (its cost is measured in
// bench/bench_dashboardcharts), no timer left running once the entrances end, and a gallery of
// screenshots of every chart and card.

#include "FocusWalk.h"
#include "AnimationTime.h"
#include "ChartSamples.h"
#include "Screenshots.h"
#include "TestMain.h"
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

namespace tst_dashboardcharts {

using namespace quillmoor;
using namespace quillmoor::dashboard;
using namespace quillmoor::test::charts;

namespace {

// A dark window holding one widget, as on the dashboard.
class Stage : public QWidget {
public:
    // Fills its window with the theme background and lays the content out with 24-pixel margins on
    // every side, so the content gets 48 pixels less than the stage in each direction. The layout
    // reparents the content to the stage, so a content widget made with new is deleted together
    // with the stack-allocated stage at the end of each test.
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

// An empty subtitle becomes std::nullopt, so the card is given no subtitle at all rather than an
// empty one; title, accent colour and content pass straight through.
DashboardCard* card(const QString& title, const QString& subtitle, const Color& accent, QWidget* content) {
    return new DashboardCard(title, subtitle.isEmpty() ? std::nullopt : std::optional<QString>(subtitle),
                             ui::toQColor(accent), 0.0, content);
}

// Returns the point on the ring's radius at the given angle, measured from three o'clock. Qt's y
// axis grows downward, so positive angles turn clockwise: with centre (100, 100) and radius 50,
// 90° gives (100, 150), six o'clock, and -87° gives about (103, 50), just right of twelve o'clock.
// toPoint() rounds to whole pixels.
QPoint ringPoint(const DonutChartView& donut, double degrees) {
    const double rad = degrees * M_PI / 180.0;
    return (donut.ringCentre() + QPointF(std::cos(rad), std::sin(rad)) * donut.ringRadius()).toPoint();
}

}  // namespace

// Qt Test runs the private slots in declaration order, starting with initTestCase. Because this
// Q_OBJECT class is defined in a .cpp file, the moc output is included at the end of the file.
// Tests that switch animations on switch them off again before returning, so later tests start
// with them off.
class TestDashboardCharts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The US English locale fixes number and date formatting for the expected strings below, such
    // as "12,480" and "Jan24".
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qApp);
    }

    // Pressing picks a point, dragging moves the selection from category to category, and
    // releasing clears it.
    void draggingAcrossTheGranularChartSelectsTheBandAndReleaseClears() {
        auto* chart = new GranularForecastChart;
        const QList<ForecastDataPoint> data = forecastPoints();
        chart->setData(data, ForecastGranularity::day);
        Stage stage(chart, {760, 420});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        // At day granularity the summary is expected to show exactly these three titles, in this
        // order.
        QVERIFY(chart->showsSummary());
        QCOMPARE(chart->summaryTitles(), (QStringList{QStringLiteral("Latest"), QStringLiteral("Next Day"), QStringLiteral("Peak")}));

        // Every hit uses the plot's vertical centre, so only x decides the category;
        // categoryCenter returns an optional, and the test relies on labels 3 and 16 both having a
        // centre.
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
        // The test expects point 16 of the sample data to be projected, so the drag crosses from
        // history into projection.
        QVERIFY(chart->selectedPoint()->isProjected());
        test::saveScreenshot(&stage, QStringLiteral("granular_forecast_selected_projected"));

        // Left of the plot there is no category: the selection stays.
        QTest::mouseMove(chart, QPoint(2, int(y)));
        QCOMPARE(chart->selectedPoint()->id(), data[16].id());

        // Release clears the selection even though the pointer is still over a category.
        QTest::mouseRelease(chart, Qt::LeftButton, {}, QPointF(x16, y).toPoint());
        QVERIFY(!chart->selectedPoint());
    }

    // At 460 points every period label and every projected amount stays inside the chart: the last
    // ones move in from the right edge instead of being cut there.
    void granularChartKeepsEveryLabelInside() {
        auto* chart = new GranularForecastChart;
        chart->setData(forecastPoints(), ForecastGranularity::day);
        // The extra 48 pixels cover the stage's two 24-pixel margins, which leaves the chart
        // exactly 460 wide, as checked on the next line.
        Stage stage(chart, {460 + 48, 420});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QCOMPARE(chart->width(), 460);
        const QRectF inside(chart->rect());
        const QList<QRectF> periods = chart->periodLabelRects();
        QVERIFY(periods.size() > 2);
        const QList<QRectF> amounts = chart->amountLabelRects();
        // The sample data is expected to give seven projected amount labels; they are checked
        // together with every period label.
        QCOMPARE(amounts.size(), 7);
        for (const QRectF& r : periods + amounts) {
            // The failure message gives the offending rectangle's position and size, so a failing
            // label can be told apart from the others.
            const QByteArray where = QStringLiteral("%1, %2 %3 × %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toUtf8();
            QVERIFY2(inside.contains(r), where.constData());
        }
        test::saveScreenshot(&stage, QStringLiteral("granular_forecast_narrow"));
    }

    // Runs without showing the chart: a resize is enough for these queries. Empty data hides the
    // summary and yields an empty orders text.
    void granularChartEdgeCases() {
        GranularForecastChart chart;
        chart.resize(600, 360);
        chart.setData({}, ForecastGranularity::month);
        QVERIFY(!chart.showsSummary());
        QCOMPARE(chart.ordersInPeriodText(), QString());
        // With only these points the summary still stays hidden, while the orders text now ends
        // with " orders in period".
        const QList<ForecastDataPoint> history = forecastPoints(6, 0);
        chart.setData(history, ForecastGranularity::month);
        QVERIFY(!chart.showsSummary());
        QVERIFY(chart.ordersInPeriodText().endsWith(QStringLiteral(" orders in period")));
    }

    // The arcs start at twelve o'clock (-90°) and run clockwise in proportion to the values: 48.6%
    // of 360° is 175°, so the first arc runs from -90° to 85°; 27.3% is 98°, so the second runs to
    // 183°.
    void donutRingAndLegendClicksSelect() {
        auto* donut = new DonutChartView;
        donut->setData(revenueCategories());  // 48.6, 27.3, 15.8, 8.3
        Stage stage(donut, {520, 220});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        // With nothing selected the centre reads "Mix" and "100%"; selecting an arc switches it to
        // that category's name and share.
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
        // Clicking the legend row of the category already selected (index 1) clears the selection
        // instead of keeping it.
        QCOMPARE(donut->selectedIndex(), std::nullopt);
        QTest::mouseClick(donut, Qt::LeftButton, {}, donut->legendRowRect(3).center().toPoint());
        QCOMPARE(donut->selectedIndex(), std::optional<int>(3));
        QCOMPARE(donut->centreValue(), QStringLiteral("8%"));
        // The hole is no hit.
        QTest::mouseClick(donut, Qt::LeftButton, {}, donut->ringCentre().toPoint());
        QCOMPARE(donut->selectedIndex(), std::optional<int>(3));

        // The selection survives fewer categories; past the end the centre shows the mix.
        donut->setData(revenueCategories().mid(0, 2));
        // The stored index 3 is kept even though only two categories remain; the centre falls back
        // to the mix text instead of reading past the end.
        QCOMPARE(donut->selectedIndex(), std::optional<int>(3));
        QCOMPARE(donut->centreCaption(), QStringLiteral("Mix"));
        QCOMPARE(donut->centreValue(), QStringLiteral("100%"));
        donut->setData({});
        // grab() forces a paint with no categories, so painting an empty donut is exercised, not
        // only its text.
        donut->grab();  // paints with nothing to draw
        QCOMPARE(donut->centreValue(), QStringLiteral("100%"));
    }

    // A click selects the arc drawn where it lands: a later arc's round cap lies over its neighbour's
    // end, and there the later arc (the one the pointer is on, pink "Other") is selected. Selection
    // happens on release, over the category pressed.
    void donutClickOnACapSelectsTheArcDrawnThere_data() {
        // Other covers 240.1° to 270°, as noted below. -87° lies 3° past Other's end, inside
        // Completed's start; 236° lies 4.1° before Other's start, inside the end of the third arc
        // (183.2° to 240.1°).
        QTest::addColumn<double>("degrees");
        QTest::newRow("Other's end cap over Completed's start") << -87.0;
        QTest::newRow("Other's start cap over Ongoing's end") << 236.0;
    }
    void donutClickOnACapSelectsTheArcDrawnThere() {
        QFETCH(double, degrees);
        auto* donut = new DonutChartView;
        donut->setData(revenueCategories());  // 48.6, 27.3, 15.8, 8.3: Other runs from 240.1° to 270°
        Stage stage(donut, {520, 240});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        const QPoint cap = ringPoint(*donut, degrees);
        // Before clicking, the painted pixel under the point must be within a summed channel
        // difference of 30 from the theme's pink, which shows that Other's cap really covers the
        // neighbour's arc there; only then does the click check mean anything.
        const QColor drawn = donut->grab().toImage().pixelColor(cap);
        const QColor pink = ui::toQColor(Theme::pink());
        QVERIFY2(std::abs(drawn.red() - pink.red()) + std::abs(drawn.green() - pink.green()) + std::abs(drawn.blue() - pink.blue()) < 30,
                 qPrintable(drawn.name()));
        QTest::mousePress(donut, Qt::LeftButton, {}, cap);
        QCOMPARE(donut->selectedIndex(), std::nullopt);  // not on press
        QTest::mouseRelease(donut, Qt::LeftButton, {}, cap);
        QCOMPARE(donut->selectedIndex(), std::optional<int>(3));
        QCOMPARE(donut->centreCaption(), QStringLiteral("Other"));
        // Pressed on one arc and released over another: nothing changes.
        QTest::mousePress(donut, Qt::LeftButton, {}, ringPoint(*donut, 0));
        QTest::mouseRelease(donut, Qt::LeftButton, {}, ringPoint(*donut, 135));
        QCOMPARE(donut->selectedIndex(), std::optional<int>(3));
    }

    // The status donut's legend rows slide in 0.25 s + 0.07 s per row after the donut is shown (their
    // own timing, not added to the ring's 0.2 s delay), and rest in place.
    void statusDonutRowsSlideInFromTheAppearance() {
        // Animations are switched on for this test only. The inner block destroys the stage and
        // donut before they are switched off again.
        ui::Animations::setEnabled(true);
        {
            auto* donut = new PODStatusDonut;
            donut->setBuckets(podBuckets());
            donut->setFixedHeight(220);
            Stage stage(donut, {360, 300});
            stage.show();
            QVERIFY(QTest::qWaitForWindowExposed(&stage));
            // At 0.24 s no row has moved; at 0.29 s the first is on its way (it would still wait
            // until 0.45 s if its delay counted from the ring's opening) and the last not yet.
            test::step(240);
            // Row i starts at 250 + 70·i ms after the donut appears: row 0 at 250 ms, row 3 at 460
            // ms. After 240 ms row 0 is still at rest.
            QCOMPARE(donut->legendRowProgress(0), 0.0);
            // After another 50 ms, at 290 ms, row 0 is 40 ms into its slide while row 3 still has
            // 170 ms to wait.
            test::step(10 + 40);
            QVERIFY2(donut->legendRowProgress(0) > 0.0 && donut->legendRowProgress(0) < 1.0,
                     qPrintable(QString::number(donut->legendRowProgress(0))));
            QCOMPARE(donut->legendRowProgress(3), 0.0);
            // Steps for up to 3000 ms until the last row finishes; then every one of the four rows
            // must rest exactly at 1.0, not just near it.
            QVERIFY(test::stepUntil([&] { return donut->legendRowProgress(3) == 1.0; }, 3000));
            for (int i = 0; i < 4; ++i)
                QCOMPARE(donut->legendRowProgress(i), 1.0);
        }
        ui::Animations::setEnabled(false);
    }

    // In a card too narrow for the legend and the pager side by side, the pager stands on a row of its
    // own under the legend (nothing painted over the legend), and still pages.
    void pagedChartPagerMovesUnderTheLegendWhenNarrow_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("ownRow");
        // 720 leaves room for legend and pager on one row; 260 does not, so the pager is expected
        // on its own row.
        QTest::newRow("wide") << 720 << false;
        QTest::newRow("narrow") << 260 << true;
    }
    void pagedChartPagerMovesUnderTheLegendWhenNarrow() {
        QFETCH(int, width);
        QFETCH(bool, ownRow);
        auto* chart = new ForecastChart;
        chart->setData(monthlyRevenue(15, 3));
        chart->setFixedSize(width, 260);
        // The stage adds 48 pixels to each dimension for its margins around the fixed-size chart.
        Stage stage(chart, {width + 48, 308});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QCOMPARE(chart->pagerOnOwnRow(), ownRow);
        // In both layouts the previous button must start inside the chart's left edge.
        QVERIFY(chart->previousButtonRect().left() >= 0.0);
        if (ownRow)
            QVERIFY(chart->previousButtonRect().top() >= 32.0);  // below the legend's row
        // The chart opens on its last page, page 2 of three, so one click back must reach page 1
        // in both layouts.
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->previousButtonRect().center().toPoint());
        QCOMPARE(chart->currentPage(), 1);
        test::saveScreenshot(&stage, QStringLiteral("paged_forecast_%1").arg(width));
    }

    void pagedChartPagesForwardAndBackAndClamps() {
        auto* chart = new ForecastChart;
        chart->setData(monthlyRevenue(15, 3));
        Stage stage(chart, {720, 300});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        // These fifteen plus three points are expected to make three pages, and the chart opens on
        // the last one.
        QCOMPARE(chart->pageCount(), 3);
        QCOMPARE(chart->currentPage(), 2);  // opens on the last page
        QCOMPARE(chart->pageMenuLabel(), QStringLiteral("Week 3 of 3"));

        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->nextButtonRect().center().toPoint());
        QCOMPARE(chart->currentPage(), 2);  // nothing after the last page
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->previousButtonRect().center().toPoint());
        QCOMPARE(chart->currentPage(), 1);
        // slideLeading is false after paging back and true after paging forward, so it records
        // which way the last page change moved.
        QCOMPARE(chart->slideLeading(), false);
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->previousButtonRect().center().toPoint());
        QCOMPARE(chart->currentPage(), 0);
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->previousButtonRect().center().toPoint());
        // A second click back from the first page is clamped at page 0.
        QCOMPARE(chart->currentPage(), 0);
        test::saveScreenshot(&stage, QStringLiteral("paged_forecast_first_page"));
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->nextButtonRect().center().toPoint());
        QCOMPARE(chart->currentPage(), 1);
        QCOMPARE(chart->slideLeading(), true);
        // showPage jumps straight to a page without passing through the buttons.
        chart->showPage(2);
        QCOMPARE(chart->currentPage(), 2);
        QCOMPARE(chart->pageMenuTitles().size(), 3);
        // The menu titles carry the page number and the first and last labels on the page, joined
        // by an en dash.
        QCOMPARE(chart->pageMenuTitles().first(), QStringLiteral("Week 1  Jan24 \u2013 Jul24"));

        // The data shrinks to one page: the page shown is brought back into range.
        chart->setData(monthlyRevenue(5, 2));
        QCOMPARE(chart->currentPage(), 0);
        QCOMPARE(chart->pageMenuLabel(), QStringLiteral("Week 1 of 1"));
        // With a single page the pager is not shown at all.
        QVERIFY(!chart->showsPager());
        chart->setData({});
        // Empty data still yields a scale with an upper bound of 260, and no peak badge is shown.
        QCOMPARE(chart->scale().upperBound, 260.0);
        QVERIFY(!chart->showsPeakBadge());
        test::saveScreenshot(&stage, QStringLiteral("paged_forecast_empty"));
    }

    // With this data the scale is expected to report an outlier and the chart to show a peak badge
    // naming the month and its amount in thousands; all points fit on one page, so no pager
    // appears.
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

    // The card follows the view model: clicks and keys on its picker call the view model's setter,
    // and changes made through the setter come back to the picker. The spy counts every change
    // signal the view model emits.
    void granularityPickerCallsTheViewModelSetter() {
        SalesDashboardViewModel vm;
        QSignalSpy spy(&vm, &SalesDashboardViewModel::forecastGranularityChanged);
        auto* forecast = new ForecastCard(&vm);
        Stage stage(forecast, {760, 460});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QVERIFY(forecast->pagedChart());  // no forecast points yet
        QVERIFY(!forecast->granularChart());
        // This subtitle is expected for the default granularity before any picker input.
        QCOMPARE(forecast->subtitle(), QStringLiteral("Next 3 months projected"));

        GranularityPicker* picker = forecast->picker();
        // The pointing hand over the segments, not over the room the picker keeps around its capsule
        // for the pill's shadow.
        QTest::mouseMove(picker, picker->segmentRect(ForecastGranularity::week).center().toPoint());
        // Over a segment the cursor becomes a pointing hand; at (2, 2), in the margin outside the
        // capsule, it goes back to the arrow.
        QCOMPARE(picker->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(picker, QPoint(2, 2));
        QCOMPARE(picker->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(ForecastGranularity::year).center().toPoint());
        QCOMPARE(vm.forecastGranularity(), ForecastGranularity::year);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(picker->selected(), ForecastGranularity::year);
        // The subtitle changes on the forecast card and on the DashboardCard inside it, so both
        // texts must stay in step.
        QCOMPARE(forecast->subtitle(), QStringLiteral("Next 2 years projected"));
        QCOMPARE(forecast->card()->subtitle(), std::optional<QString>(QStringLiteral("Next 2 years projected")));
        // Pressing the selected segment writes again.
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(ForecastGranularity::year).center().toPoint());
        // The second press on the selected segment raises the count from 1 to 2, so the setter
        // emits even when the value does not change.
        QCOMPARE(spy.count(), 2);
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(ForecastGranularity::day).center().toPoint());
        QCOMPARE(vm.forecastGranularity(), ForecastGranularity::day);
        // A change made elsewhere reaches the picker.
        vm.setForecastGranularity(ForecastGranularity::week);
        QCOMPARE(picker->selected(), ForecastGranularity::week);
        test::saveScreenshot(&stage, QStringLiteral("forecast_card_no_points"));

        // From the keyboard: the picker is a Tab stop with its ring; Left and Right move the
        // choice, and stop at the ends.
        stage.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&stage));
        test::giveTabFocus(picker);
        // stopFault returns an empty string when the picker is a proper Tab stop and a description
        // of the problem otherwise; the description becomes the failure message.
        QVERIFY2(test::stopFault(picker).isEmpty(), qPrintable(test::stopFault(picker)));
        // The count is taken after the external setter call, so only keyboard writes are counted
        // from here.
        const int before = spy.count();
        QTest::keyClick(picker, Qt::Key_Right);
        QCOMPARE(vm.forecastGranularity(), ForecastGranularity::month);
        // Four keys give three writes: week to month, month to year, then a Right at year that
        // changes nothing, then Left back to month, so before + 3 proves the last stop writes
        // nothing.
        QTest::keyClick(picker, Qt::Key_Right);
        QTest::keyClick(picker, Qt::Key_Right);
        QCOMPARE(vm.forecastGranularity(), ForecastGranularity::year);
        QTest::keyClick(picker, Qt::Key_Left);
        QCOMPARE(vm.forecastGranularity(), ForecastGranularity::month);
        QCOMPARE(spy.count(), before + 3);
    }

    // The figure uses the locale's grouping separator, and the card is expected to be at least 150
    // pixels tall.
    void glassKPICard() {
        auto* kpi = new GlassKPICard(GlassKPIData{QStringLiteral("💰"), QStringLiteral("Total Revenue"), 12480.0,
                                                  QStringLiteral("$"), QStringLiteral("+12.4%"), true, Theme::green(), 0.0});
        Stage stage(kpi, {300, 210});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QCOMPARE(kpi->figureText(), QStringLiteral("12,480"));
        QVERIFY(kpi->height() >= 150);
        // A fractional value below one shows as "0", and so does NaN.
        kpi->setRawValue(0.4);
        QCOMPARE(kpi->figureText(), QStringLiteral("0"));
        kpi->setRawValue(std::nan(""));
        QCOMPARE(kpi->figureText(), QStringLiteral("0"));
    }

    void paintingTheLargestData() {
        // Every chart draws its largest data (what one paint of it costs is a benchmark:
        // bench/bench_dashboardcharts).
        const QList<QWidget*> charts = chartsWithTheLargestData();
        // The test expects seven charts and owns them: it deletes them itself at the end.
        QCOMPARE(charts.size(), 7);
        for (QWidget* chart : charts) {
            // Each chart is painted into an image of its own, and pixels with non-zero alpha are
            // counted as drawn.
            QImage image = canvasFor(chart);
            paintChart(chart, image);
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            // More than 1% of the image must be drawn: an 800 × 400 image needs over 3,200 such
            // pixels. The chart's class name becomes the failure message.
            QVERIFY2(drawn > image.width() * image.height() / 100, chart->metaObject()->className());
        }
        qDeleteAll(charts);
    }

    // The charts are added through the host's layout, so they become the host's children, and
    // findChildren, which searches recursively, finds every animation they own.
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
        // Some animation must be running right after the window is exposed, otherwise the check
        // that follows would pass trivially.
        QVERIFY(running() > 0);
        // Steps for up to 5000 ms until no animation under the host is running; deleting the host
        // afterwards deletes all four charts.
        QVERIFY(test::stepUntil([&] { return running() == 0; }, 5000));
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
        // Looks only at the given widget's own animations, so each chart is judged on its own.
        const auto animating = [](QWidget* w) {
            for (QAbstractAnimation* a : w->findChildren<QAbstractAnimation*>()) {
                if (a->state() == QAbstractAnimation::Running)
                    return true;
            }
            return false;
        };
        QVERIFY(QTest::qWaitForWindowExposed(host));
        // The entrance animations must finish first, so any animation seen later comes from the
        // new data.
        QVERIFY(test::stepUntil([&] { return !animating(trend) && !animating(weekly) && !animating(granular); }, 5000));

        trend->setData(monthlyRevenue(6, 0));  // same revenues, new identities
        weekly->setData(weeklyRevenue());
        // Same points and the same granularity as before: no rise is expected.
        granular->setData(forecastPoints(), ForecastGranularity::day);
        QVERIFY(!animating(trend));
        QVERIFY(!animating(weekly));
        QVERIFY(!animating(granular));

        // Seven months instead of six, a different weekly set and, for the granular chart, only a
        // new granularity with the same points: each change must start a rise.
        trend->setData(monthlyRevenue(7, 0));
        weekly->setData(weeklyRevenue(3));
        granular->setData(forecastPoints(), ForecastGranularity::week);
        QVERIFY(animating(trend));
        QVERIFY(animating(weekly));
        QVERIFY(animating(granular));
        ui::Animations::setEnabled(false);
        delete host;
    }

    // Builds one page with every chart and card, filled and empty, in a six-row, three-column
    // grid, then saves the whole page and each piece separately.
    void gallery() {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        grid->setSpacing(16);
        // The three cards differ in value, sign of the change and the last field (0.0, 0.05, 0.1);
        // the third shows a zero value.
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
        // Spans one row and two columns; the cards in column 2 sit beside the wide ones.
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
        // The empty charts never receive data, so the screenshots show their empty states.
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

        // The stage is sized to hold the whole grid with its margins.
        Stage stage(page, {1180, 1780});
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        test::step(0);
        test::saveScreenshot(&stage, QStringLiteral("dashboard_charts_gallery"));
        // Only the first two KPI cards get screenshots of their own; the third appears only in the
        // gallery shot.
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
        // Each screenshot is taken two parent levels above the chart rather than of the chart
        // alone, and its name gets a "card_" prefix.
        for (const auto& [widget, name] : shots)
            test::saveScreenshot(widget->parentWidget()->parentWidget(), QStringLiteral("card_") + name);
        // The status donut is expected to show a total of 10 for podBuckets(), and the order trend
        // chart to report that it has appeared.
        QCOMPARE(podDonut->displayedTotal(), qint64(10));
        QVERIFY(podTrendChart->chartAppeared());
    }
};

QUILLMOOR_TEST_MAIN(TestDashboardCharts)
}  // namespace tst_dashboardcharts

#include "tst_dashboardcharts.moc"
