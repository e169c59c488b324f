// The chart kit's geometry and the dashboard charts' rules: scales and ticks, the smoothed line,
// arcs and hit-testing, paging, the paged forecast's bound, the weekly bar tiers and the texts.

#include "TestMain.h"
#include "TestSupport.h"
#include "viewmodels/charts/CatmullRom.h"
#include "viewmodels/charts/ChartGeometry.h"
#include "viewmodels/charts/ChartLabels.h"
#include "viewmodels/charts/ChartScales.h"
#include "viewmodels/charts/DashboardChartRules.h"

#include <QSet>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <numbers>

namespace tst_chartkit {

using namespace quillmoor;
using namespace quillmoor::charts;

namespace {

// Non-finite inputs used across the scales, arcs, tiers and texts, so each row can check that NaN
// and infinity fall back to a finite result instead of spreading through the arithmetic.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds months named Jan…Dec by index modulo 12, so a thirteenth value is named Jan again. Each
// entry from index projectedFrom onward gets the third constructor argument set to true, which the
// rows below treat as projected. The default of -1 leaves every month actual. For example,
// months({10, 20, 30}, 1) gives Jan 10 actual, then Feb 20 and Mar 30 projected.
QList<MonthlyRevenue> months(const QList<double>& revenues, int projectedFrom = -1) {
    static const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QList<MonthlyRevenue> list;
    for (int i = 0; i < revenues.size(); ++i)
        list.append(MonthlyRevenue(QString::fromLatin1(names[i % 12]), revenues[i], projectedFrom >= 0 && i >= projectedFrom));
    return list;
}

}  // namespace

// Qt Test runs the private slots in declaration order. Each slot named X_data fills the rows that
// the slot X then reads with QFETCH, running once per row.
class TestChartKit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test. The grouped and decimal texts expected below, such as
    // "12,480" and "1.0k", depend on the locale it sets.
    void initTestCase() { test::useEnglishUSLocale(); }

    // The rows cover even spacing, steep jumps between uneven gaps, two coinciding points (a
    // zero-length step) and the two-point minimum.
    void catmullRomPassesThroughEveryPoint_data() {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("even") << QList<QPointF>{{0, 100}, {50, 20}, {100, 80}, {150, 10}, {200, 60}};
        QTest::newRow("uneven spacing") << QList<QPointF>{{0, 0}, {5, 200}, {300, 190}, {310, 0}};
        QTest::newRow("repeated point") << QList<QPointF>{{0, 10}, {40, 30}, {40, 30}, {80, 5}};
        QTest::newRow("two points") << QList<QPointF>{{0, 0}, {100, 50}};
    }
    // One segment per neighbouring pair, with both ends exactly on the data points. The samples at
    // a quarter, a half and three quarters must stay finite, even in the row where two points
    // coincide.
    void catmullRomPassesThroughEveryPoint() {
        QFETCH(QList<QPointF>, points);
        const QList<CubicSegment> segments = catmullRomSegments(points);
        QCOMPARE(segments.size(), points.size() - 1);
        for (int i = 0; i < segments.size(); ++i) {
            QCOMPARE(segments[i].at(0.0), points[i]);
            QCOMPARE(segments[i].at(1.0), points[i + 1]);
            for (double t : {0.25, 0.5, 0.75}) {
                const QPointF p = segments[i].at(t);
                QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()));
            }
        }
        // Smooth: at an inner point the incoming and outgoing tangents point the same way.
        for (int i = 1; i < segments.size(); ++i) {
            // The incoming tangent is the end minus the second control point, and the outgoing one
            // is the first control point minus the start. A zero 2D cross product means they are
            // parallel. The tolerance grows with the squared tangent lengths, so long tangents are
            // compared relatively, and the added 1 keeps the test absolute near zero.
            const QPointF in = segments[i - 1].to - segments[i - 1].control2;
            const QPointF out = segments[i].control1 - segments[i].from;
            const double cross = in.x() * out.y() - in.y() * out.x();
            QVERIFY2(std::abs(cross) < 1e-6 * (1.0 + QPointF::dotProduct(in, in) + QPointF::dotProduct(out, out)),
                     qPrintable(QStringLiteral("kink at point %1").arg(i)));
        }
        // Fewer than two points give nothing to join, so no segments come back for one point or
        // for none.
        QVERIFY(catmullRomSegments({QPointF(3, 4)}).isEmpty());
        QVERIFY(catmullRomSegments({}).isEmpty());
    }

    // The categories Mon, Tue, Mon, Wed collapse to three, so the range of 300 splits into steps
    // of 300 / 3 = 100. The bandwidth keeps 1 − 0.3 of a step, which is 70, and the centre of
    // index 1 is 100 + 50 = 150.
    void bandScaleFindsTheCategoryUnderX() {
        const BandScale x({QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Mon"), QStringLiteral("Wed")},
                          0.0, 300.0, 0.3, 0.0);
        QCOMPARE(x.count(), 3);  // categories are unique, in order of first appearance
        QCOMPARE(x.step(), 100.0);
        QCOMPARE(x.center(1), 150.0);
        QCOMPARE(x.bandwidth(), 70.0);
        QCOMPARE(x.indexAt(0.0), std::optional<int>(0));
        QCOMPARE(x.indexAt(99.9), std::optional<int>(0));
        // indexAt works on steps, not bands, and each step is half-open, so [0, 100) maps to 0 and
        // 100 starts index 1. By the same rule, 300 lies past the last step.
        QCOMPARE(x.indexAt(100.0), std::optional<int>(1));  // the gap between bands belongs to a step
        QCOMPARE(x.indexAt(299.0), std::optional<int>(2));
        QCOMPARE(x.indexAt(-0.5), std::nullopt);
        QCOMPARE(x.indexAt(300.0), std::nullopt);
        QCOMPARE(x.indexAt(kNaN), std::nullopt);
        QCOMPARE(BandScale({}, 0.0, 100.0).indexAt(50.0), std::nullopt);
        // An outer padding of 0.5 leaves an empty margin before the first band, so 10 lands on no
        // category while 50 falls in the first one.
        const BandScale padded({QStringLiteral("A"), QStringLiteral("B")}, 0.0, 120.0, 0.0, 0.5);
        QCOMPARE(padded.indexAt(10.0), std::nullopt);  // in the outer padding
        QCOMPARE(padded.indexAt(50.0), std::optional<int>(0));
    }

    // Degenerate input widens to the unit range 0…1. A single value of 350 is taken together with
    // zero and rounded up to 400 with steps of 100. The count of 4 is only a target: 0…12480 gives
    // three steps of 5000. Reversed bounds are swapped, non-finite ones fall back to 0…1, and a
    // negative range ends at 0.
    void niceTicks_data() {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("0…0") << 0.0 << 0.0 << QList<double>{0, 0.25, 0.5, 0.75, 1.0};
        QTest::newRow("single value") << 350.0 << 350.0 << QList<double>{0, 100, 200, 300, 400};
        QTest::newRow("range") << 0.0 << 12480.0 << QList<double>{0, 5000, 10000, 15000};
        QTest::newRow("reversed") << 90.0 << 0.0 << QList<double>{0, 25, 50, 75, 100};
        QTest::newRow("not finite") << kNaN << kInf << QList<double>{0, 0.25, 0.5, 0.75, 1.0};
        QTest::newRow("negative") << -30.0 << 0.0 << QList<double>{-30, -20, -10, 0};
    }
    void niceTicks() {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(QList<double>, expected);
        // min and max must equal the first and last ticks, so the axis spans exactly its ticks and
        // no more.
        const Ticks ticks = charts::niceTicks(lo, hi, 4);
        QCOMPARE(ticks.values, expected);
        QCOMPARE(ticks.min, expected.first());
        QCOMPARE(ticks.max, expected.last());
    }

    // The value axes' rule: ticks step by whole units of what their labels show and span at least one
    // unit, so no label repeats — for counts, for "$Nk" thousands and for the compact amounts.
    void axisLabelsNeverRepeat_data() {
        QTest::addColumn<double>("largest");
        QTest::addColumn<QString>("labels");  // "counts", "thousands" or "compact"
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("count 0") << 0.0 << "counts" << QStringList{"0", "1"};
        QTest::newRow("count 1") << 1.0 << "counts" << QStringList{"0", "1"};
        QTest::newRow("count 2") << 2.0 << "counts" << QStringList{"0", "1", "2"};
        QTest::newRow("count 7") << 7.0 << "counts" << QStringList{"0", "2", "4", "6", "8"};
        QTest::newRow("thousands 0") << 0.0 << "thousands" << QStringList{"$0k", "$1k"};
        QTest::newRow("thousands 400") << 400.0 << "thousands" << QStringList{"$0k", "$1k"};
        QTest::newRow("thousands 1,900") << 1900.0 << "thousands" << QStringList{"$0k", "$1k", "$2k"};
        QTest::newRow("thousands 38,000") << 38000.0 << "thousands" << QStringList{"$0k", "$10k", "$20k", "$30k", "$40k"};
        QTest::newRow("compact 0") << 0.0 << "compact" << QStringList{"$0", "$1"};
        QTest::newRow("compact 400") << 400.0 << "compact" << QStringList{"$0", "$100", "$200", "$300", "$400"};
        // 1,900 gets ticks 0…2000 in steps of 500. The compact texts keep one decimal from 1000
        // up, so 1000 and 1500 stay distinct as "1.0k" and "1.5k".
        QTest::newRow("compact 1,900") << 1900.0 << "compact" << QStringList{"$0", "$500", "$1.0k", "$1.5k", "$2.0k"};
        QTest::newRow("compact 38,000") << 38000.0 << "compact" << QStringList{"$0", "$10.0k", "$20.0k", "$30.0k", "$40.0k"};
    }
    // For "thousands" the unit is 1000, so the ticks step by whole thousands. For example, 400
    // gets ticks 0 and 1000, which read "$0k" and "$1k" and not "$0k" twice. Counts and compact
    // amounts use a unit of 1.
    void axisLabelsNeverRepeat() {
        QFETCH(double, largest);
        QFETCH(QString, labels);
        QFETCH(QStringList, expected);
        const double unit = labels == QStringLiteral("thousands") ? 1000.0 : 1.0;
        const Ticks ticks = charts::axisTicks(largest, unit);
        QStringList shown;
        for (double t : ticks.values) {
            if (labels == QStringLiteral("counts"))
                shown.append(charts::integerText(t));
            else if (labels == QStringLiteral("thousands"))
                shown.append(charts::thousandsLabel(t));
            else
                shown.append(QLatin1Char('$') + charts::compactAmount(t));
        }
        QCOMPARE(shown, expected);
        // A set drops duplicates, so an equal size proves that every label is distinct.
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
        QVERIFY(ticks.max >= largest);  // the data stays inside the axis
    }

    // With the fourth argument false, the range 5…5 is not pulled down to zero. It must still
    // widen on both sides of 5 and give at least two ticks, rather than collapse to a single
    // point.
    void niceTicksWithoutZeroWidenAZeroRange() {
        const Ticks ticks = charts::niceTicks(5.0, 5.0, 4, false);
        QVERIFY(ticks.min < 5.0 && ticks.max > 5.0);
        QVERIFY(ticks.values.size() >= 2);
    }

    // Domain 0…200 maps onto 300…100, downward like screen y. For 50 the result is 300 + (50 /
    // 200) × (100 − 300) = 250, and invert turns 250 back into 50.
    void linearScaleMapsAndInverts() {
        const LinearScale y(0.0, 200.0, 300.0, 100.0);
        QCOMPARE(y(0.0), 300.0);
        QCOMPARE(y(200.0), 100.0);
        QCOMPARE(y(50.0), 250.0);
        QCOMPARE(y.invert(250.0), 50.0);
        // With an empty domain, every value maps to the start of the range.
        QCOMPARE(LinearScale(5.0, 5.0, 10.0, 0.0)(5.0), 10.0);  // empty domain: no division by zero
    }

    // Angles are in degrees starting at −90. Each arc sweeps its share of 360: for 50, 30 and 20
    // out of 100 that is 180, 108 and 72 degrees, ending at 90, 198 and 270. When every value is
    // zero there is no total, so no arcs come back. A NaN still gets an arc, but one with no
    // sweep.
    void arcsShareTheCircle_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("edges");  // start, end, start, end …
        QTest::newRow("50 30 20") << QList<double>{50, 30, 20} << QList<double>{-90, 90, 90, 198, 198, 270};
        QTest::newRow("60 60 close the circle") << QList<double>{60, 60} << QList<double>{-90, 90, 90, 270};
        QTest::newRow("one") << QList<double>{12} << QList<double>{-90, 270};
        QTest::newRow("all zero: nothing") << QList<double>{0, 0} << QList<double>{};
        QTest::newRow("empty") << QList<double>{} << QList<double>{};
        QTest::newRow("nan counts as 0") << QList<double>{kNaN, 10} << QList<double>{-90, -90, -90, 270};
    }
    void arcsShareTheCircle() {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, edges);
        const QList<ArcSpan> arcs = proportionalArcs(values);
        QCOMPARE(arcs.size(), edges.size() / 2);
        for (int i = 0; i < arcs.size(); ++i) {
            // qFuzzyCompare is relative and fails against exactly 0. Adding 1000 to both sides
            // lets zero and negative angles compare within a fixed tolerance.
            QVERIFY(qFuzzyCompare(arcs[i].start + 1000.0, edges[2 * i] + 1000.0));
            QVERIFY(qFuzzyCompare(arcs[i].end + 1000.0, edges[2 * i + 1] + 1000.0));
        }
    }

    // With a centre radius of 65 and a width of 32, the ring reaches from 49 to 81. A distance of
    // 0 falls in the hole, and (190, 100) lies 90 away, outside the ring.
    void ringHitTesting() {
        const QList<ArcSpan> arcs = proportionalArcs({50, 30, 20});
        const QPointF c(100, 100);
        // Right of the centre (0°) lies in the first arc (−90° … 90°), below-left (135°) in the second,
        // just left of twelve o'clock (260°) in the third.
        QCOMPARE(ringHitIndex(arcs, c, 65, 32, QPointF(165, 100)), std::optional<int>(0));
        QCOMPARE(ringHitIndex(arcs, c, 65, 32, c + QPointF(-46, 46)), std::optional<int>(1));
        // atan2(−63, −11) is about −100°, which matches no span directly. The expected index 2
        // requires the angle to be read as 260° to fall within 198…270. Its distance is about 64,
        // inside the ring.
        QCOMPARE(ringHitIndex(arcs, c, 65, 32, c + QPointF(-11, -63)), std::optional<int>(2));
        QCOMPARE(ringHitIndex(arcs, c, 65, 32, c), std::nullopt);                  // the hole
        QCOMPARE(ringHitIndex(arcs, c, 65, 32, QPointF(190, 100)), std::nullopt);  // outside
        QCOMPARE(ringHitIndex({}, c, 65, 32, QPointF(165, 100)), std::nullopt);
    }

    // Arcs as drawn: stroked with round caps, later arcs over earlier ones. A point inside a later
    // arc's cap belongs to that arc even where the angle lies in its neighbour's span.
    void strokedArcsHitWhatIsDrawn() {
        // The order matters: spans are drawn first to last, so where caps overlap the later arc
        // wins.
        const QList<ArcSpan> spans = proportionalArcs({50, 30, 20});  // −90…90, 90…198, 198…270
        const QPointF c(100, 100);
        QList<StrokedArc> arcs;
        for (const ArcSpan& span : spans)
            arcs.append({span, 65, 32});
        // Gives the point at a given angle, with y growing downward as on screen. The default
        // radius of 65 puts it on the centre line of the stroke.
        const auto on = [&](double degrees, double radius = 65) {
            const double rad = degrees * std::numbers::pi / 180.0;
            return c + QPointF(std::cos(rad), std::sin(rad)) * radius;
        };
        QCOMPARE(strokedArcAt(arcs, c, on(0)), std::optional<int>(0));
        QCOMPARE(strokedArcAt(arcs, c, on(150)), std::optional<int>(1));
        // 8° before the third arc starts (9 points along the ring): the third arc's cap lies there.
        QCOMPARE(strokedArcAt(arcs, c, on(190)), std::optional<int>(2));
        // 28° before the third arc: beyond its cap's reach, the second arc.
        QCOMPARE(strokedArcAt(arcs, c, on(170)), std::optional<int>(1));
        // The first arc's start at twelve o'clock lies under the last arc's end cap.
        QCOMPARE(strokedArcAt(arcs, c, on(-85)), std::optional<int>(2));
        QCOMPARE(strokedArcAt(arcs, c, on(-60)), std::optional<int>(0));
        // Across the ring's width: inside the stroke, then just outside it.
        QCOMPARE(strokedArcAt(arcs, c, on(0, 65 + 15.5)), std::optional<int>(0));
        // Half the width of 32 is 16, so 15.5 past the centre line is still inside the stroke and
        // 16.5 is outside it.
        QCOMPARE(strokedArcAt(arcs, c, on(0, 65 + 16.5)), std::nullopt);
        QCOMPARE(strokedArcAt(arcs, c, c), std::nullopt);  // the hole
        // A single arc that only begins to sweep in: its two caps and nothing beyond.
        const QList<StrokedArc> start{{ArcSpan{-90, -80}, 65, 32}};
        // −100° is 10° before the start, a chord of about 11, so it lies under the start cap. −40°
        // is 40° past the end, a chord of about 44, so it is beyond both caps.
        QCOMPARE(strokedArcAt(start, c, on(-100)), std::optional<int>(0));  // the start cap
        QCOMPARE(strokedArcAt(start, c, on(-40)), std::nullopt);
        QCOMPARE(strokedArcAt({{ArcSpan{0, 0}, 65, 32}}, c, on(0)), std::nullopt);  // no sweep, not drawn
    }

    void paging() {
        // The first field is the item count and the second the page size, and the page count
        // rounds up: 8 items in pages of 7 give 2 pages. With no items there are 0 pages, yet the
        // last index still reads 0.
        QCOMPARE((Paging{0, 7}.pageCount()), 0);
        QCOMPARE((Paging{0, 7}.lastPageIndex()), 0);
        QCOMPARE((Paging{7, 7}.pageCount()), 1);
        QCOMPARE((Paging{8, 7}.pageCount()), 2);
        QCOMPARE((Paging{8, 7}.pageStart(1)), 7);
        // The end is capped at the item count, so page 1 of 8 items covers 7…8 and not 7…14.
        QCOMPARE((Paging{8, 7}.pageEnd(1)), 8);
        QCOMPARE((Paging{8, 7}.pageStart(5)), (Paging{8, 7}.pageEnd(5)));  // past the data: empty
        // clamp keeps an index within 0 … pageCount − 1.
        QCOMPARE((Paging{8, 7}.clamp(9)), 1);
        QCOMPARE((Paging{8, 7}.clamp(-3)), 0);

        const QList<MonthlyRevenue> eight = months({1, 2, 3, 4, 5, 6, 7, 8});
        // Pages hold seven months, and the title names the first and last month of the page. Page
        // 4 is past the data, so both names are empty, but the week number still shows.
        QCOMPARE(forecastPageTitle(eight, 0), QStringLiteral("Week 1  Jan \u2013 Jul"));
        QCOMPARE(forecastPageTitle(eight, 1), QStringLiteral("Week 2  Aug \u2013 Aug"));
        QCOMPARE(forecastPageTitle(eight, 4), QStringLiteral("Week 5   \u2013 "));
        QCOMPARE(forecastPageLabel(1, 2), QStringLiteral("Week 2 of 2"));
        // A page count of 0 still reads as one page.
        QCOMPARE(forecastPageLabel(0, 0), QStringLiteral("Week 1 of 1"));
    }

    // In the ordinary rows the expected bound is 1.2 times the largest value: 100 gives 120, 30
    // gives 36 and 500 gives 600. Infinity counts as 0, so 10 is the largest and gives 12. A lone
    // value of 100 expects 130. With 31 against 10 the largest exceeds three times the next, so
    // the row is marked as an outlier and expects 14. Rows with no positive value share the bound
    // 260.
    void pagedForecastBound_data() {
        QTest::addColumn<QList<double>>("revenues");
        QTest::addColumn<double>("bound");
        QTest::addColumn<bool>("outlier");
        QTest::newRow("outlier") << QList<double>{31, 10} << 14.0 << true;
        QTest::newRow("exactly three times: no outlier") << QList<double>{30, 10} << 36.0 << false;
        QTest::newRow("no outlier") << QList<double>{100, 80, 60} << 120.0 << false;
        QTest::newRow("one value") << QList<double>{100} << 130.0 << false;
        QTest::newRow("no values") << QList<double>{} << 260.0 << false;
        QTest::newRow("all zero") << QList<double>{0, 0, 0} << 260.0 << false;
        QTest::newRow("second zero") << QList<double>{500, 0} << 600.0 << false;
        QTest::newRow("negative") << QList<double>{-5, -10} << 260.0 << false;
        QTest::newRow("not finite counts as 0") << QList<double>{kInf, 10} << 12.0 << false;
    }
    void pagedForecastBound() {
        QFETCH(QList<double>, revenues);
        QFETCH(double, bound);
        QFETCH(bool, outlier);
        // Five ticks are spaced evenly from 0 to the bound, so 120 gives 0, 30, 60, 90 and 120.
        const ForecastScale scale = forecastScale(months(revenues));
        QVERIFY2(qFuzzyCompare(scale.upperBound, bound), qPrintable(QString::number(scale.upperBound)));
        QCOMPARE(scale.hasOutlier, outlier);
        const QList<double> ticks = scale.ticks();
        QCOMPARE(ticks.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(ticks[i], i * scale.upperBound / 4.0);
    }

    void pagedForecastPeakIsTheFirstLargestActualMonth() {
        // Feb and Apr share the peak; the projected Jun is larger but not actual.
        const ForecastScale scale = forecastScale(months({10, 90, 5, 90, 8, 400}, 5));
        QCOMPARE(scale.peakActualRevenue, 90.0);
        QCOMPARE(scale.peakActualMonth, QStringLiteral("Feb"));
        // When every month is projected there is no actual peak, so the revenue is 0 and the name
        // empty.
        const ForecastScale none = forecastScale(months({10, 20}, 0));
        QCOMPARE(none.peakActualRevenue, 0.0);
        QCOMPARE(none.peakActualMonth, QString());
    }

    // The tier follows revenue divided by the largest value. Above 0.8 is high, above 0.6 is
    // middle, and anything else is low. Both limits are exclusive, so 80 / 100 is middle and 80.5
    // / 100 is high. A largest value of zero or below, or a NaN revenue, gives low.
    void weeklyTiers_data() {
        QTest::addColumn<double>("revenue");
        QTest::addColumn<double>("largest");
        QTest::addColumn<int>("tier");
        QTest::newRow("best day") << 100.0 << 100.0 << int(BarTier::high);
        QTest::newRow("exactly 0.8") << 80.0 << 100.0 << int(BarTier::middle);
        QTest::newRow("just above 0.8") << 80.5 << 100.0 << int(BarTier::high);
        QTest::newRow("exactly 0.6") << 60.0 << 100.0 << int(BarTier::low);
        QTest::newRow("just above 0.6") << 60.5 << 100.0 << int(BarTier::middle);
        QTest::newRow("all zero") << 0.0 << 0.0 << int(BarTier::low);
        QTest::newRow("largest negative") << -5.0 << -5.0 << int(BarTier::low);
        QTest::newRow("nan revenue") << kNaN << 100.0 << int(BarTier::low);
    }
    void weeklyTiers() {
        QFETCH(double, revenue);
        QFETCH(double, largest);
        QFETCH(int, tier);
        QCOMPARE(int(weeklyTier(revenue, largest)), tier);
    }

    void weeklyLargestRevenue() {
        // An empty week gives 0 and not the lowest double, so tier ratios built on it stay well
        // defined.
        QCOMPARE(largestRevenue(QList<WeeklyRevenue>{}), 0.0);
        QCOMPARE(largestRevenue({WeeklyRevenue(QStringLiteral("Mon"), 0), WeeklyRevenue(QStringLiteral("Tue"), 0)}), 0.0);
        QCOMPARE(largestRevenue({WeeklyRevenue(QStringLiteral("Mon"), 40), WeeklyRevenue(QStringLiteral("Tue"), 95)}), 95.0);
    }

    // From 1000 upward the value is divided by 1000 and shown with one rounded decimal, so 12480
    // becomes "12.5k" and one million still becomes "1000.0k". Below 1000 it is cut toward zero,
    // so 999.99 gives "999" and −12.7 gives "−12". Negatives are never abbreviated, so −5000 stays
    // whole, and non-finite values read "0".
    void compactAmount_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1000") << 1000.0 << QStringLiteral("1.0k");
        QTest::newRow("12480") << 12480.0 << QStringLiteral("12.5k");
        QTest::newRow("12345") << 12345.0 << QStringLiteral("12.3k");
        QTest::newRow("1000000") << 1000000.0 << QStringLiteral("1000.0k");
        QTest::newRow("999.99") << 999.99 << QStringLiteral("999");
        QTest::newRow("0.5") << 0.5 << QStringLiteral("0");
        QTest::newRow("-12.7") << -12.7 << QStringLiteral("-12");
        QTest::newRow("-5000") << -5000.0 << QStringLiteral("-5000");
        QTest::newRow("nan") << kNaN << QStringLiteral("0");
        QTest::newRow("inf") << kInf << QStringLiteral("0");
    }
    void compactAmount() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(charts::compactAmount(value), text);
    }

    void otherTexts() {
        // thousandsLabel cuts toward zero, so 999 shows "$0k" and 12500 shows "$12k".
        QCOMPARE(thousandsLabel(999), QStringLiteral("$0k"));
        QCOMPARE(thousandsLabel(1000), QStringLiteral("$1k"));
        QCOMPARE(thousandsLabel(12500), QStringLiteral("$12k"));
        QCOMPARE(thousandsLabel(1000000), QStringLiteral("$1000k"));
        QCOMPARE(thousandsLabel(kNaN), QStringLiteral("$0k"));
        QCOMPARE(thousandsLabel(1e300), QStringLiteral("$0k"));  // does not fit 64 bits
        QCOMPARE(compactDollarLabel(999.9), QStringLiteral("$999"));
        QCOMPARE(compactDollarLabel(1000), QStringLiteral("$1k"));
        // compactDollarLabel rounds where thousandsLabel cuts, so 1500 shows "$2k" rather than
        // "$1k". Still, 999.9 stays below a thousand as "$999".
        QCOMPARE(compactDollarLabel(1500), QStringLiteral("$2k"));
        QCOMPARE(compactDollarLabel(12340), QStringLiteral("$12k"));
        QCOMPARE(compactDollarLabel(0), QStringLiteral("$0"));
        QCOMPARE(compactDollarLabel(kNaN), QStringLiteral("$0"));
        // percentText cuts the fraction, so 33.9 reads "33%".
        QCOMPARE(percentText(33.9), QStringLiteral("33%"));
        QCOMPARE(percentText(100), QStringLiteral("100%"));
        // Values are rounded to whole numbers, with ties going to the even neighbour, and
        // thousands are grouped, for negatives as well.
        QCOMPARE(formattedKPIValue(12480), QStringLiteral("12,480"));
        QCOMPARE(formattedKPIValue(0.4), QStringLiteral("0"));
        QCOMPARE(formattedKPIValue(2.5), QStringLiteral("2"));  // half to even
        QCOMPARE(formattedKPIValue(3.5), QStringLiteral("4"));
        QCOMPARE(formattedKPIValue(kNaN), QStringLiteral("0"));
        QCOMPARE(formattedKPIValue(-1234.4), QStringLiteral("-1,234"));
    }

    void granularSummaryAndSubtitle() {
        const QDateTime t = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
        // W1 and W2 are history with 3 and 4 orders. W3, W4 and W5 are marked true, the projected
        // points with no orders.
        const QList<ForecastDataPoint> data{
            ForecastDataPoint(QStringLiteral("W1"), 100, 3, false, t), ForecastDataPoint(QStringLiteral("W2"), 250, 4, false, t),
            ForecastDataPoint(QStringLiteral("W3"), 200, 0, true, t), ForecastDataPoint(QStringLiteral("W4"), 300, 0, true, t),
            ForecastDataPoint(QStringLiteral("W5"), 300, 0, true, t)};
        const GranularSummary s = granularSummary(data);
        QVERIFY(s.showsSummary());
        // latest is the last history point, W2, and next is the first projected one, W3. Of the
        // tied 300s, the peak is the earlier, W4. The orders add up to 3 + 4 = 7.
        QCOMPARE(s.latest->label(), QStringLiteral("W2"));
        QCOMPARE(s.next->label(), QStringLiteral("W3"));
        QCOMPARE(s.peak->label(), QStringLiteral("W4"));
        QCOMPARE(s.ordersInPeriod, qint64(7));
        // Only history and no projection means there is nothing ahead to summarise, so no summary
        // shows; the same holds for no data at all.
        QVERIFY(!granularSummary(data.mid(0, 2)).showsSummary());  // history only
        QVERIFY(!granularSummary({}).showsSummary());

        // Each granularity has its own horizon: 7 days, 4 weeks, 3 months or 2 years.
        QCOMPARE(forecastSubtitle(ForecastGranularity::day), QStringLiteral("Next 7 days projected"));
        QCOMPARE(forecastSubtitle(ForecastGranularity::week), QStringLiteral("Next 4 weeks projected"));
        QCOMPARE(forecastSubtitle(ForecastGranularity::month), QStringLiteral("Next 3 months projected"));
        QCOMPARE(forecastSubtitle(ForecastGranularity::year), QStringLiteral("Next 2 years projected"));
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestChartKit)
}  // namespace tst_chartkit

#include "tst_chartkit.moc"
