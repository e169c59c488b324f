// The sales dashboard's own building blocks on fixed data: the greeting by hour, grid columns, bar
// fractions and texts; the print-on-demand KPI card's count-up; the print-on-demand section in its
// loading, error, empty and filled forms; ranked rows; the card container's entrance (which removes
// its effects once done); and a gallery screenshot of every block.
#include "AnimationTime.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "dashboard/AdaptiveGrid.h"
#include "dashboard/AdaptiveHStack.h"
#include "dashboard/AnimatedPODDivider.h"
#include "dashboard/ArtistPerformanceRow.h"
#include "dashboard/BackgroundView.h"
#include "dashboard/DashboardCard.h"
#include "dashboard/DashboardHeader.h"
#include "dashboard/DashboardLogic.h"
#include "dashboard/IndentedSeparator.h"
#include "dashboard/LoadingOverlay.h"
#include "dashboard/LoadingSkeletons.h"
#include "dashboard/PODDashboardSection.h"
#include "dashboard/PODKPICard.h"
#include "dashboard/PODRecentOrderRow.h"
#include "dashboard/PulseDot.h"
#include "dashboard/RevealVeil.h"
#include "dashboard/TopCustomerRow.h"
#include "platform/Clock.h"
#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Colors.h"
#include "ui/Reveal.h"
#include "ui/DarkTheme.h"
#include "ui/Spinner.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace tst_dashboardblocks {

using namespace quillmoor;
using namespace quillmoor::dashboard;

namespace {

PrintondemandOrder podOrder(const QString& id, const QString& name, PrintondemandOrderStatus status) {
    PrintondemandOrder order;
    order.id = id;
    order.orderID = id;
    order.userName = name;
    order.status = status;
    order.createdAt = QDateTime(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC);
    order.updatedAt = order.createdAt;
    return order;
}

QList<PrintondemandOrder> fiveOrders() {
    return {podOrder("POD-1042", "Maya Chen", PrintondemandOrderStatus::orderGenerated),
            podOrder("POD-1041", "Liam Ortiz", PrintondemandOrderStatus::trackingIDAdded),
            podOrder("POD-1040", "Ava Brooks", PrintondemandOrderStatus::outForDelivery),
            podOrder("POD-1039", "Noah Patel", PrintondemandOrderStatus::delivered),
            podOrder("POD-1038", "Emma Stone", PrintondemandOrderStatus::delivered)};
}

// The dashboard's own backdrop at the page's width, holding `content` with the page's 20-point insets,
// as tall as the content needs.
class DashboardStage final : public QWidget {
public:
    explicit DashboardStage(QWidget* content, int width = 920) : m_backdrop(new BackgroundView(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(content);
        resize(width, 400);
        fit();
    }
    void fit() { resize(width(), std::max(200, layout()->totalHeightForWidth(width()))); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_backdrop->setGeometry(rect());
    }

private:
    BackgroundView* m_backdrop;
};

PODKPIs someKpis() {
    PODKPIs kpis;
    kpis.totalOrders = 5;
    kpis.delivered = 2;
    kpis.inProgress = 3;
    kpis.deliveryRate = 0.4;
    kpis.avgFulfillDays = 3.46;
    return kpis;
}

int countOf(QWidget* w, const char* className) {
    int n = 0;
    for (QObject* o : w->findChildren<QWidget*>())
        n += QByteArray(o->metaObject()->className()).endsWith(className) ? 1 : 0;
    return n;
}

}  // namespace

class TestDashboardBlocks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    void greeting_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("0") << 0 << 30 << "Good morning";
        QTest::newRow("11") << 11 << 59 << "Good morning";
        QTest::newRow("12") << 12 << 0 << "Good afternoon";
        QTest::newRow("16") << 16 << 59 << "Good afternoon";
        QTest::newRow("17") << 17 << 0 << "Good evening";
        QTest::newRow("23") << 23 << 59 << "Good evening";
    }
    void greeting() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, greeting);
        QCOMPARE(greetingText(hour), greeting);
        // Through the injected clock (the tests run in UTC) and the header that shows it.
        auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 15), QTime(hour, minute), Qt::UTC));
        QCOMPARE(greetingText(*clock), greeting);
        DashboardHeader header(clock, true);
        QCOMPARE(header.greetingLine(), greeting + QStringLiteral(" \U0001F43E"));
        // A change of the loading flag recomputes the greeting, and nothing else.
        clock->advance(qint64(8) * 3600 * 1000);
        header.setLoading(false);
        QCOMPARE(header.greetingLine(), greetingText((hour + 8) % 24) + QStringLiteral(" \U0001F43E"));
    }

    // As many columns as fit, each 155 to 260 wide and 14 apart (n columns need 155 n + 14 (n − 1)):
    // the four cards fill the first columns, row by row, and a grid whose one column cannot grow
    // wider is centred.
    void gridColumns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("columnWidth");
        QTest::newRow("narrow, one column centred") << 200 << 1 << 200.0;
        QTest::newRow("just below two, no wider than 260") << 323 << 1 << 260.0;
        QTest::newRow("two") << 324 << 2 << 155.0;
        QTest::newRow("three") << 600 << 3 << 190.67;
        QTest::newRow("four") << 662 << 4 << 155.0;
        QTest::newRow("five of about 157") << 844 << 5 << 157.6;
        QTest::newRow("five, the last empty") << 900 << 5 << 168.8;
        QTest::newRow("1200: seven") << 1200 << 7 << 159.43;
        QTest::newRow("1240: still seven") << 1240 << 7 << 165.14;
        QTest::newRow("eight") << 1338 << 8 << 155.0;
        QTest::newRow("zero") << 0 << 1 << 1.0;
    }
    void gridColumns() {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(double, columnWidth);
        QCOMPARE(adaptiveColumns(width, 155, 14), columns);
        AdaptiveGrid grid(155, 260, 14);
        for (int i = 0; i < 4; ++i)
            grid.addWidget(new PODKPICardSkeleton(0));
        grid.resize(std::max(width, 1), grid.heightForWidth(std::max(width, 1)));
        grid.show();  // laid out on its resize
        QCOMPARE(grid.columns(), columns);
        const QList<QWidget*> cells = grid.cells();
        const double used = columns * columnWidth + (columns - 1) * 14.0;
        const double left = std::max(0.0, (width - used) / 2.0);
        for (int i = 0; i < cells.size(); ++i) {
            const int column = i % columns, row = i / columns;
            QVERIFY2(std::abs(cells[i]->width() - columnWidth) <= 1.0, qPrintable(QString::number(cells[i]->width())));
            QVERIFY(std::abs(cells[i]->x() - (left + column * (columnWidth + 14.0))) <= 1.0);
            QCOMPARE(cells[i]->y(), row * (cells[0]->height() + 14));
        }
    }

    void texts() {
        QCOMPARE(deliveryRateText(2.0 / 3.0), QStringLiteral("67% rate"));
        QCOMPARE(deliveryRateText(0.75), QStringLiteral("75% rate"));
        QCOMPARE(deliveryRateText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0% rate"));
        QCOMPARE(deliveryRateText(std::numeric_limits<double>::infinity()), QStringLiteral("0% rate"));
        QCOMPARE(fulfillDaysText(3.46), QStringLiteral("3.5d"));
        QCOMPARE(fulfillDaysText(12), QStringLiteral("12.0d"));
        QCOMPARE(fulfillDaysText(0), QStringLiteral("0.0d"));
        QCOMPARE(fulfillDaysText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("\u2014"));
        QCOMPARE(inProgressText(3), QStringLiteral("3 in progress"));
        QCOMPARE(artistInitials(QStringLiteral("Artist #7")), QStringLiteral("A#"));
        QCOMPARE(artistInitials(QStringLiteral("Sun Moon Star")), QStringLiteral("SM"));
        QCOMPARE(artistInitials(QStringLiteral("bob")), QStringLiteral("b"));
        QCOMPARE(artistInitials(QStringLiteral("   ")), QString());
        QCOMPARE(artistInitials(QStringLiteral("  Ada   Byron ")), QStringLiteral("AB"));
        QCOMPARE(artistRevenueText(12345), QStringLiteral("$12.3k"));
        QCOMPARE(artistRevenueText(950), QStringLiteral("$0.9k"));
        QCOMPARE(artistRevenueText(999), QStringLiteral("$1.0k"));
        QCOMPARE(artistRevenueText(0), QStringLiteral("$0.0k"));
        QCOMPARE(ratingText(4), QStringLiteral("4.0"));
        QCOMPARE(ratingText(4.33), QStringLiteral("4.3"));
        QCOMPARE(completedOrdersText(7), QStringLiteral("7 done"));
        QCOMPARE(abbreviatedDate(QDateTime(QDate(2026, 3, 4), QTime(23, 0), Qt::UTC)), QStringLiteral("Mar 4, 2026"));
    }

    void barFractions() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QCOMPARE(barFraction(50, 100), 0.5);
        QCOMPARE(barFraction(100, 100), 1.0);
        QCOMPARE(barFraction(150, 100), 1.0);
        QCOMPARE(barFraction(-5, 100), 0.0);
        QCOMPARE(barFraction(0, 0), 0.0);
        QCOMPARE(barFraction(nan, 100), 0.0);
        QCOMPARE(barFraction(10, nan), 0.0);
        QCOMPARE(largestRevenue(QList<TopCustomer>{}), 1.0);
        ArtistPerformanceRow best(ArtistPerformance("Ada Byron", 4, 2000, 4.8, Theme::purple()), 1, 2000);
        ArtistPerformanceRow half(ArtistPerformance("Ben Ode", 2, 1000, 4.2, Theme::pink()), 2, 2000);
        ArtistPerformanceRow none(ArtistPerformance("Cy Null", 0, 0, 4.0, Theme::amber()), 3, 0);
        QCOMPARE(best.barFillWidth(), 80.0);
        QCOMPARE(half.barFillWidth(), 40.0);
        QCOMPARE(none.barFillWidth(), 0.0);
    }

    void customerRows() {
        const QList<TopCustomer> customers{TopCustomer("Maya Chen", 12, 12480, "MC", Theme::amber()),
                                           TopCustomer("Liam Ortiz", 1, 6240, "LO", Theme::purple()),
                                           TopCustomer("Ava Brooks", 3, 1000, "AB", Theme::pink()),
                                           TopCustomer("Noah Patel", 2, 999.99, "NP", Theme::green()),
                                           TopCustomer("Emma Stone", 1, 0, "ES", Theme::purple())};
        const double largest = largestRevenue(customers);
        QList<TopCustomerRow*> rows;
        for (int i = 0; i < customers.size(); ++i)
            rows.append(new TopCustomerRow(customers[i], i + 1, largest));
        QCOMPARE(rows[0]->rankText(), QStringLiteral("#1"));
        QCOMPARE(rows[0]->rankColor(), ui::toQColor(Theme::amber()));
        QCOMPARE(rows[2]->rankColor(), ui::toQColor(Theme::pink()));
        QCOMPARE(rows[3]->rankColor(), ui::toQColor(Theme::textTertiary()));
        QCOMPARE(rows[4]->rankColor(), ui::toQColor(Theme::textTertiary()));
        QCOMPARE(rows[0]->amountText(), QStringLiteral("$12.5k"));
        QCOMPARE(rows[2]->amountText(), QStringLiteral("$1.0k"));
        QCOMPARE(rows[3]->amountText(), QStringLiteral("$999"));
        QCOMPARE(rows[4]->amountText(), QStringLiteral("$0"));
        QCOMPARE(rows[1]->ordersText(), QStringLiteral("1 orders"));
        QCOMPARE(rows[0]->barFraction(), 1.0);
        QCOMPARE(rows[1]->barFraction(), 0.5);
        qDeleteAll(rows);
    }

    void countUp() {
        // 1: two updates, 0 then 1, 0.35 s apart.
        QCOMPARE(PODKPICard::countUpValue(1, 0.0), 0);
        QCOMPARE(PODKPICard::countUpValue(1, 0.34), 0);
        QCOMPARE(PODKPICard::countUpValue(1, 0.35), 1);
        // 31: 31 updates, 30 never shows.
        QList<qint64> shown;
        for (int i = 0; i <= 30; ++i)
            shown.append(PODKPICard::countUpValue(31, 0.35 / 30 * i + 1e-6));
        QCOMPARE(shown.first(), 0);
        QCOMPARE(shown.last(), 31);
        QVERIFY(!shown.contains(30));
        QCOMPARE(shown[29], 29);
        // 100: 0, 3, 6, 10, 13 … 96, 100.
        QCOMPARE(PODKPICard::countUpValue(100, 0.35 / 30 * 3 + 1e-6), 10);
        QCOMPARE(PODKPICard::countUpValue(100, 0.35 / 30 * 29 + 1e-6), 96);
        QCOMPARE(PODKPICard::countUpValue(100, 10.0), 100);
        QCOMPARE(PODKPICard::countUpSteps(1'000'000), 30);
        // Nothing below 1 is counted toward.
        QCOMPARE(PODKPICard::countUpValue(0, 1.0), 0);
        QCOMPARE(PODKPICard::countUpValue(-5, 1.0), 0);
    }

    void kpiCardValues() {
        PODKPICard counted({QStringLiteral("\U0001F4E6"), QStringLiteral("POD Orders"), 12, std::nullopt, QStringLiteral("3 in progress"),
                            ui::toQColor(Theme::purple()), 0.08});
        counted.show();
        QCOMPARE(counted.valueText(), QStringLiteral("12"));
        counted.setValue(15);
        QCOMPARE(counted.valueText(), QStringLiteral("15"));
        counted.setValue(std::nullopt);
        QCOMPARE(counted.valueText(), QStringLiteral("15"));
        PODKPICard dash({QStringLiteral("\u23F1\uFE0F"), QStringLiteral("Avg Fulfill"), std::nullopt, QStringLiteral("\u2014"),
                         QStringLiteral("creation \u2192 delivery"), ui::toQColor(Theme::pink()), 0.2});
        dash.show();
        QCOMPARE(dash.valueText(), QStringLiteral("\u2014"));
        PODKPICard nothing({QStringLiteral("x"), QStringLiteral("t"), std::nullopt, std::nullopt, QString(), Qt::white, 0});
        nothing.show();
        QCOMPARE(nothing.valueText(), QStringLiteral("0"));
    }

    void podSectionForms() {
        // On the dashboard's own backdrop, at the page's width.
        auto* sectionWidget = new PODDashboardSection;
        PODDashboardSection& section = *sectionWidget;
        DashboardStage stage(sectionWidget);
        section.setLoading(true);
        section.setError(QStringLiteral("The print orders could not be loaded."));
        stage.fit();
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QVERIFY(section.errorBanner()->isVisible());
        QVERIFY(section.header()->findChild<ui::Spinner*>()->isVisible());
        QCOMPARE(countOf(section.kpiGrid(), "PODKPICardSkeleton"), 4);
        QVERIFY(qobject_cast<ChartSkeleton*>(section.trendCard()->content()));
        QVERIFY(qobject_cast<ChartSkeleton*>(section.statusCard()->content()));
        QCOMPARE(countOf(section.recentCard()->content(), "OrderRowSkeleton"), 4);
        QCOMPARE(countOf(section.recentCard()->content(), "IndentedSeparator"), 3);
        test::saveScreenshot(&stage, QStringLiteral("dashboard-pod-loading-error"));

        // Loaded, nothing to show.
        section.setError(std::nullopt);
        section.setLoading(false);
        test::step(0);
        QVERIFY(!section.errorBanner()->isVisible());
        QVERIFY(!section.header()->findChild<ui::Spinner*>()->isVisible());
        QVERIFY(section.trendChart());
        QVERIFY(section.statusDonut());
        auto* empty = section.recentCard()->content()->findChild<QLabel*>();
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("No orders yet"));
        const QList<QWidget*> cards = section.kpiGrid()->cells();
        QCOMPARE(cards.size(), 4);
        QCOMPARE(static_cast<PODKPICard*>(cards[0])->valueText(), QStringLiteral("0"));
        QCOMPARE(static_cast<PODKPICard*>(cards[0])->data().sub, QStringLiteral("0 in progress"));
        QCOMPARE(static_cast<PODKPICard*>(cards[1])->data().sub, QStringLiteral("0% rate"));
        QCOMPARE(static_cast<PODKPICard*>(cards[2])->valueText(), QStringLiteral("0.0d"));
        QCOMPARE(static_cast<PODKPICard*>(cards[3])->valueText(), QStringLiteral("0"));
        stage.fit();
        test::step(0);
        test::saveScreenshot(&stage, QStringLiteral("dashboard-pod-empty"));

        // One order: one row, no separator; five: five rows and four separators.
        section.setRecentOrders(fiveOrders().mid(0, 1));
        QCOMPARE(countOf(section.recentCard()->content(), "PODRecentOrderRow"), 1);
        QCOMPARE(countOf(section.recentCard()->content(), "IndentedSeparator"), 0);
        section.setKpis(someKpis());
        section.setRecentOrders(fiveOrders());
        QCOMPARE(countOf(section.recentCard()->content(), "PODRecentOrderRow"), 5);
        QCOMPARE(countOf(section.recentCard()->content(), "IndentedSeparator"), 4);
        const QList<QWidget*> filled = section.kpiGrid()->cells();
        QCOMPARE(static_cast<PODKPICard*>(filled[0])->valueText(), QStringLiteral("5"));
        QCOMPARE(static_cast<PODKPICard*>(filled[1])->data().sub, QStringLiteral("40% rate"));
        QCOMPARE(static_cast<PODKPICard*>(filled[2])->valueText(), QStringLiteral("3.5d"));
        QCOMPARE(static_cast<PODKPICard*>(filled[3])->valueText(), QStringLiteral("3"));
        stage.fit();
        test::step(0);
        test::saveScreenshot(&stage, QStringLiteral("dashboard-pod-filled"));
    }

    void orderRowStyles() {
        const auto purple = podStatusStyle(PrintondemandOrderStatus::orderGenerated);
        QCOMPARE(purple.symbol, QStringLiteral("shippingbox"));
        QCOMPARE(purple.color, ui::toQColor(Theme::purple()));
        QCOMPARE(purple.pillText, QStringLiteral("Order Generated"));
        QCOMPARE(podStatusStyle(PrintondemandOrderStatus::trackingIDAdded).symbol, QStringLiteral("barcode.viewfinder"));
        QCOMPARE(podStatusStyle(PrintondemandOrderStatus::outForDelivery).color, QColor(0xA7, 0x8B, 0xFA));
        QCOMPARE(podStatusStyle(PrintondemandOrderStatus::delivered).symbol, QStringLiteral("checkmark.seal.fill"));
        PODRecentOrderRow delivered(fiveOrders()[3], 0);
        PODRecentOrderRow onTheWay(fiveOrders()[2], 0.12);
        QVERIFY(!delivered.hasPulseRing());
        QVERIFY(onTheWay.hasPulseRing());
        QCOMPARE(onTheWay.dateText(), QStringLiteral("Mar 4, 2026"));
    }

    void cardEntranceEndsWithoutEffects() {
        ui::Animations::setEnabled(true);
        {
            QWidget host;
            host.resize(420, 260);
            auto* layout = new QVBoxLayout(&host);
            auto* card = new DashboardCard(QStringLiteral("Revenue Trend"), QStringLiteral("Last 6 months"), ui::toQColor(Theme::green()), 0.0,
                                           new QLabel(QStringLiteral("content")));
            layout->addWidget(card);
            QVERIFY(!card->entranceStarted());
            QCOMPARE(card->look().appeared, 0.0);
            QVERIFY(card->graphicsEffect());
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            QVERIFY(card->entranceStarted());
            // Part-way, the content sits below its place by the veil's shift (up to 8 points) while
            // the veil clears; at rest it stands in its place, unveiled.
            QWidget* holder = card->content()->parentWidget();
            const int place = card->layout()->contentsMargins().top();
            test::step(120 + 40);  // the content starts 0.12 s after the card
            auto* veil = card->findChild<RevealVeil*>();
            QVERIFY(veil);
            QVERIFY2(veil->shift() > 0.5 && veil->shift() < 7.5 && veil->progress() > 0.0 && veil->progress() < 1.0,
                     qPrintable(QStringLiteral("%1 %2").arg(veil->shift()).arg(veil->progress())));
            QCOMPARE(holder->y(), place + int(std::lround(veil->shift())));
            QVERIFY(test::stepUntil([&] { return !card->findChild<RevealVeil*>(); }, 3000));
            QCOMPARE(holder->y(), place);
            QVERIFY(test::stepUntil([&] { return !card->graphicsEffect(); }, 3000));
            const DashboardCard::Look look = card->look();
            QCOMPARE(look.appeared, 1.0);
            QCOMPARE(look.barHeight, 20.0);
            QCOMPARE(look.dotScale[2], 1.0);
            QCOMPARE(look.divider, 1.0);
            QCOMPARE(look.shimmerPhase, 1.4);
            QVERIFY(!card->content()->parentWidget()->graphicsEffect());
            // Shown again: nothing replays.
            host.hide();
            host.show();
            QCOMPARE(card->look().appeared, 1.0);
            QVERIFY(!card->graphicsEffect());
        }
        ui::Animations::setEnabled(false);
    }

    // The glow behind the header's tile breathes out to 1.3 times the tile with a blur of 6, well past
    // the 36-point header: it lies beneath the section, on its parent, and fades out whole there.
    void podHeaderGlowFadesOutWhole() {
        ui::Animations::setEnabled(true);
        {
            auto* section = new PODDashboardSection;
            DashboardStage stage(section);
            section->setKpis(someKpis());
            stage.fit();
            stage.show();
            QVERIFY(QTest::qWaitForWindowExposed(&stage));
            QWidget* glow = section->headerGlow();
            QVERIFY(glow);
            QCOMPARE(glow->parentWidget(), &stage);
            const QRect header(section->header()->mapTo(&stage, QPoint(0, 0)), section->header()->size());
            const QRect spread = glow->geometry();
            QVERIFY(!header.contains(spread));  // it reaches past the header…
            QVERIFY(stage.rect().contains(spread));  // …and has room to end
            // At its widest (0.5 s after the start, then 1.8 s out), the glow runs on smoothly across
            // the header's top edge instead of stopping there.
            QVERIFY(test::stepUntil([&] { return !section->header()->graphicsEffect(); }, 3000));
            QVERIFY(test::stepUntil([&] { return section->headerGlowPulse() > 0.999; }, 4000));
            const QImage shot = stage.grab().toImage();
            const int x = header.left() + 16;
            const QColor inside = shot.pixelColor(x, header.top());
            const QColor outside = shot.pixelColor(x, header.top() - 1);
            const QColor far = shot.pixelColor(x, spread.top() - 2);
            const QByteArray colours = QStringLiteral("inside %1, outside %2, far %3")
                                           .arg(inside.name(), outside.name(), far.name()).toUtf8();
            QVERIFY2(std::abs(inside.red() - outside.red()) <= 6 && std::abs(inside.blue() - outside.blue()) <= 6,
                     colours.constData());
            QVERIFY2(outside.blue() > far.blue() + 8, colours.constData());  // the glow is there, above the header
            test::saveScreenshot(&stage, QStringLiteral("dashboard-pod-header-glow-widest"));
        }
        ui::Animations::setEnabled(false);
    }

    // When the figures arrive, the placeholders fade out over their places while the content fades in
    // (spring 0.45 s, 0.8); the error banner slides in from the top while fading, and out again.
    void podSectionSwapsAndSlidesItsBanner() {
        ui::Animations::setEnabled(true);
        {
            auto* section = new PODDashboardSection;
            DashboardStage stage(section);
            section->setLoading(true);
            stage.fit();
            stage.show();
            QVERIFY(QTest::qWaitForWindowExposed(&stage));
            test::step(300);
            section->setKpis(someKpis());
            section->setRecentOrders(fiveOrders());
            section->setLoading(false);
            QWidget* trendHolder = section->trendCard()->content()->parentWidget();
            const auto swapVeil = [&] { return trendHolder->findChild<RevealVeil*>(QString(), Qt::FindDirectChildrenOnly); };
            // Part-way: the leaving picture partly faded, the new chart partly unveiled.
            test::step(40);
            auto* leaving = section->findChild<FadingPicture*>();
            QVERIFY(leaving);
            QVERIFY2(leaving->opacity() > 0.0 && leaving->opacity() < 1.0, qPrintable(QString::number(leaving->opacity())));
            QVERIFY(swapVeil());
            QVERIFY2(swapVeil()->progress() > 0.0 && swapVeil()->progress() < 1.0, qPrintable(QString::number(swapVeil()->progress())));
            QVERIFY(test::stepUntil([&] { return !section->findChild<FadingPicture*>() && !swapVeil(); }, 3000));
            QVERIFY(section->trendChart());

            QWidget* banner = section->errorBanner();
            section->setError(QStringLiteral("The print orders could not be loaded."));
            QVERIFY(banner->isVisible());
            const auto sliding = [&] {
                auto* look = qobject_cast<ui::RevealEffect*>(banner->graphicsEffect());
                return look && look->opacity() > 0.0 && look->opacity() < 1.0 && look->offsetY() < 0.0;
            };
            test::step(40);
            QVERIFY(sliding());
            QVERIFY(test::stepUntil([&] { return !banner->graphicsEffect(); }, 2000));
            QVERIFY(banner->isVisible());
            section->setError(std::nullopt);
            test::step(40);
            QVERIFY(sliding());
            QVERIFY(test::stepUntil([&] { return !banner->isVisible() && !banner->graphicsEffect(); }, 2000));
        }
        ui::Animations::setEnabled(false);
    }

    // New figures for cards on screen never repeat their entrance or count-up (the "Avg Fulfill" text
    // included): the same cards take them, the number springing and rolling into place.
    void podKpiChangesRollWithoutAnEntrance() {
        ui::Animations::setEnabled(true);
        {
            auto* section = new PODDashboardSection;
            DashboardStage stage(section);
            section->setKpis(someKpis());
            stage.show();
            QVERIFY(QTest::qWaitForWindowExposed(&stage));
            const QList<QWidget*> cards = section->kpiGrid()->cells();
            QCOMPARE(cards.size(), 4);
            QVERIFY(test::stepUntil([&] {
                for (QWidget* card : cards)
                    if (card->graphicsEffect())
                        return false;
                return true;
            }, 3000));
            PODKPIs changed = someKpis();
            changed.totalOrders = 9;
            changed.avgFulfillDays = 5.0;
            section->setKpis(changed);
            QCOMPARE(section->kpiGrid()->cells(), cards);
            auto* total = static_cast<PODKPICard*>(cards[0]);
            auto* average = static_cast<PODKPICard*>(cards[2]);
            QCOMPARE(total->valueText(), QStringLiteral("9"));
            QCOMPARE(average->valueText(), QStringLiteral("5.0d"));
            test::step(40);
            QVERIFY2(total->rollProgress() > 0.05 && total->rollProgress() < 0.95, qPrintable(QString::number(total->rollProgress())));
            QVERIFY(average->rollProgress() > 0.05 && average->rollProgress() < 0.95);
            QVERIFY(!total->graphicsEffect());
            QVERIFY(test::stepUntil([&] { return total->rollProgress() == 1.0 && average->rollProgress() == 1.0; }, 2000));
            QVERIFY(!average->graphicsEffect());
        }
        ui::Animations::setEnabled(false);
    }

    // A new amount for a customer row on screen rolls its changed digits into place.
    void customerAmountRolls() {
        ui::Animations::setEnabled(true);
        {
            auto* row = new TopCustomerRow(TopCustomer("Maya Chen", 12, 12480, "MC", Theme::amber()), 1, 12480);
            DashboardStage stage(row, 500);
            stage.show();
            QVERIFY(QTest::qWaitForWindowExposed(&stage));
            QVERIFY(row->appeared());
            QCOMPARE(row->amountRoll(), 1.0);
            row->setCustomer(TopCustomer("Maya Chen", 13, 12880, "MC", Theme::amber()), 12880);
            QCOMPARE(row->amountText(), QStringLiteral("$12.9k"));
            test::step(40);
            QVERIFY2(row->amountRoll() > 0.05 && row->amountRoll() < 0.95, qPrintable(QString::number(row->amountRoll())));
            QVERIFY(test::stepUntil([&] { return row->amountRoll() == 1.0; }, 2000));
        }
        ui::Animations::setEnabled(false);
    }

    // The loading overlay's material: the page under it, blurred (a sharp white square under the
    // overlay comes out soft-edged), under the 70 % dimming layer.
    void loadingOverlayBlursThePageUnderIt() {
        QWidget stage;
        stage.resize(400, 300);
        auto* backdrop = new BackgroundView(&stage);
        backdrop->setGeometry(stage.rect());
        auto* square = new QWidget(&stage);
        square->setAutoFillBackground(true);
        QPalette palette = square->palette();
        palette.setColor(QPalette::Window, Qt::white);
        square->setPalette(palette);
        square->setGeometry(100, 100, 100, 100);
        auto* overlay = new LoadingOverlay(&stage);
        overlay->setGeometry(stage.rect());
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        QVERIFY(QTest::qWaitFor([&] { return !overlay->material().isNull(); }, 2000));
        const QImage material = overlay->material();
        QCOMPARE(material.size(), overlay->size());
        const int inside = qGray(material.pixel(150, 150));
        const int edge = qGray(material.pixel(100, 150));
        const int away = qGray(material.pixel(20, 150));
        QVERIFY2(inside > 200, qPrintable(QString::number(inside)));
        QVERIFY2(edge > away + 40 && edge < inside - 40, qPrintable(QStringLiteral("%1 %2 %3").arg(away).arg(edge).arg(inside)));
        test::saveScreenshot(&stage, QStringLiteral("dashboard-loading-overlay-material"));
    }

    // Side by side, top-aligned, 14 apart, sharing the width, at every width (it never stacks).
    void adaptiveRowKeepsOneRow_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 900;
        QTest::newRow("narrow") << 300;
    }
    void adaptiveRowKeepsOneRow() {
        QFETCH(int, width);
        AdaptiveHStack row(14);
        auto* a = new QLabel(QStringLiteral("a"));
        auto* b = new QLabel(QStringLiteral("b"));
        row.addWidget(a);
        row.addWidget(b);
        row.resize(width, 100);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCOMPARE(a->y(), b->y());
        QCOMPARE(b->x() - a->geometry().right() - 1, 14);
        QVERIFY(std::abs(a->width() - b->width()) <= 1);
    }

    void gallery() {
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, ui::toQColor(Theme::background()));
        page.setPalette(palette);
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(18);
        column->addWidget(new DashboardHeader(std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 15), QTime(9, 0), Qt::UTC))));
        auto* grid = new AdaptiveGrid(155, 260, 14);
        grid->addWidget(new PODKPICard({QStringLiteral("\U0001F4E6"), QStringLiteral("POD Orders"), 128, std::nullopt,
                                        QStringLiteral("31 in progress"), ui::toQColor(Color::fromHex(u"#A78BFA")), 0}));
        grid->addWidget(new PODKPICard({QStringLiteral("\u2705"), QStringLiteral("Delivered"), 97, std::nullopt, deliveryRateText(97.0 / 128),
                                        ui::toQColor(Theme::green()), 0}));
        grid->addWidget(new PODKPICardSkeleton(0));
        grid->addWidget(new PODKPICard({QStringLiteral("\u23F1\uFE0F"), QStringLiteral("Avg Fulfill"), std::nullopt, fulfillDaysText(3.46),
                                        QStringLiteral("creation \u2192 delivery"), ui::toQColor(Theme::pink()), 0}));
        column->addWidget(grid);

        auto* row = new AdaptiveHStack(14);
        auto* customers = new QWidget;
        auto* customerList = new QVBoxLayout(customers);
        customerList->setContentsMargins(0, 0, 0, 0);
        customerList->setSpacing(0);
        const QList<TopCustomer> tops{TopCustomer("Maya Chen", 12, 12480, "MC", Theme::amber()),
                                      TopCustomer("Liam Ortiz", 7, 6240, "LO", Theme::purple()),
                                      TopCustomer("Noah Patel", 2, 999.99, "NP", Theme::green()),
                                      TopCustomer("Emma Stone", 1, 420, "ES", Theme::pink())};
        for (int i = 0; i < tops.size(); ++i) {
            customerList->addWidget(new TopCustomerRow(tops[i], i + 1, 12480));
            if (i < tops.size() - 1)
                customerList->addWidget(new IndentedSeparator(76));
        }
        row->addWidget(new DashboardCard(QStringLiteral("Top Customers"), QStringLiteral("By lifetime value"), ui::toQColor(Theme::amber()), 0,
                                         customers));
        auto* artists = new QWidget;
        auto* artistList = new QVBoxLayout(artists);
        artistList->setContentsMargins(0, 0, 0, 0);
        artistList->setSpacing(0);
        const QList<ArtistPerformance> best{ArtistPerformance("Sun Moon Star", 41, 18250, 4.9, Theme::purple()),
                                            ArtistPerformance("Artist #7", 23, 9120, 4.33, Theme::pink()),
                                            ArtistPerformance("bob", 7, 950, 4.0, Theme::green())};
        for (int i = 0; i < best.size(); ++i) {
            artistList->addWidget(new ArtistPerformanceRow(best[i], i + 1, 18250));
            if (i < best.size() - 1)
                artistList->addWidget(new IndentedSeparator(56));
        }
        row->addWidget(new DashboardCard(QStringLiteral("Artist Performance"), QStringLiteral("Top earners"), ui::toQColor(Theme::purple()), 0,
                                         artists));
        column->addWidget(row);

        auto* orders = new QWidget;
        auto* orderList = new QVBoxLayout(orders);
        orderList->setContentsMargins(0, 0, 0, 0);
        orderList->setSpacing(0);
        const QList<PrintondemandOrder> recent = fiveOrders();
        for (int i = 0; i < 4; ++i) {
            orderList->addWidget(new PODRecentOrderRow(recent[i], i * 0.06));
            orderList->addWidget(new IndentedSeparator(52));
        }
        orderList->addWidget(new OrderRowSkeleton(0));
        auto* chartRow = new AdaptiveHStack(14);
        chartRow->addWidget(new DashboardCard(QStringLiteral("Recent POD Orders"), QStringLiteral("Latest 5 orders"), ui::toQColor(Theme::green()),
                                              0, orders));
        auto* skeleton = new ChartSkeleton(ui::toQColor(Color::fromHex(u"#A78BFA")));
        skeleton->setFixedHeight(220);
        chartRow->addWidget(new DashboardCard(QStringLiteral("Order Trend"), std::nullopt, ui::toQColor(Color::fromHex(u"#A78BFA")), 0, skeleton));
        column->addWidget(chartRow);
        column->addWidget(new AnimatedPODDivider);

        page.resize(1100, page.sizeHint().height());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        test::saveScreenshot(&page, QStringLiteral("dashboard-gallery"));

        // The loading overlay over the backdrop.
        QWidget stage;
        stage.resize(700, 420);
        auto* backdrop = new BackgroundView(&stage);
        backdrop->setGeometry(stage.rect());
        auto* overlay = new LoadingOverlay(&stage);
        overlay->setGeometry(stage.rect());
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        test::saveScreenshot(&stage, QStringLiteral("dashboard-loading-overlay"));
        QCOMPARE(LoadingOverlay::rotationAt(0.45), 180.0);
        QCOMPARE(BackgroundView::greenCentre(1), QPointF(0.19, 0.1));
        QCOMPARE(BackgroundView::lilacCentre(1), QPointF(0.5, 0.88));
        QPointer<LoadingOverlay> gone = overlay;
        overlay->dismiss();
        QVERIFY(test::stepUntil([&] { return gone.isNull(); }, 2000));
    }

    void pulseDotKeepsItsPlace() {
        QCOMPARE(PulseDot::haloScale(-1), 1.0);
        QCOMPARE(PulseDot::haloOpacity(-1), 1.0);
        QCOMPARE(PulseDot::haloScale(0), 1.0);
        QVERIFY(std::abs(PulseDot::haloScale(1.3999) - 1.8) < 0.01);
        QVERIFY(PulseDot::haloOpacity(1.3999) < 0.01);
        QCOMPARE(PulseDot::haloScale(1.4), 1.0);  // the next cycle starts unscaled
        PulseDot dot(Qt::green);
        QCOMPARE(dot.size(), QSize(26, 26));
    }
};

QUILLMOOR_TEST_MAIN(TestDashboardBlocks)
}  // namespace tst_dashboardblocks

#include "tst_dashboardblocks.moc"
