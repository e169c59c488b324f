/*
 * Paints the paged monthly forecast: a header with the Actual/Forecast legend and, when paging is
 * shown, previous and next buttons around a page menu; an optional peak badge; and one page of
 * months beneath. setData stores the months, derives the scale and, on the first data, picks the
 * last page. changePage records the outgoing page and its rise, then drives m_slide from 0 to 1,
 * so paintEvent draws both pages sliding through the clipped area. Header, badge and chart area
 * stack top to bottom, and every control rectangle is recomputed from width() each time it is
 * needed, so painting and hit tests agree.
 */
#include "dashboard/ForecastChart.h"

#include "dashboard/ChartData.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Blur.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/charts/ChartAxes.h"
#include "ui/charts/ChartPainter.h"
#include "ui/charts/ChartTimeline.h"
#include "viewmodels/charts/ChartGeometry.h"
#include "viewmodels/charts/ChartLabels.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::dashboard {

namespace {
using namespace quillmoor::ui::charts;
// The rise waits 0.15 and then eases over 0.9; riseLength reports their sum, 1.05.
constexpr double kRiseDelay = 0.15;
constexpr double kRiseDuration = 0.9;
constexpr double kSlideDuration = 0.22;
// The side of each pager button and the height of the header's first row.
constexpr double kButton = 32.0;

using ui::purple;

QFont menuFont() { return ui::Fonts::font(11, QFont::DemiBold, ui::FontDesign::Rounded); }
}  // namespace

// m_slide starts at 1, meaning no slide is in progress, so the first paint shows only the current
// page. Mouse tracking lets the cursor change over the controls without a press.
ForecastChart::ForecastChart(QWidget* parent)
    : RisingChart(parent), m_slide(new ui::AnimatedValue(1.0, this)) {
    connect(m_slide, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    setMouseTracking(true);
}

int ForecastChart::pageCount() const { return charts::Paging{int(m_data.size()), kPageSize}.pageCount(); }
int ForecastChart::lastPageIndex() const { return charts::Paging{int(m_data.size()), kPageSize}.lastPageIndex(); }

// The rise replays only when revenues() of the new list differs from that of the old one. m_scale
// is rebuilt on every call.
void ForecastChart::setData(const QList<MonthlyRevenue>& data) {
    const bool changed = revenues(data) != revenues(m_data);
    m_data = data;
    m_scale = charts::forecastScale(m_data);
    if (!m_hasData) {
        // The page is chosen once, from the first data: the last page.
        m_hasData = true;
        m_currentPage = lastPageIndex();
    } else if (m_currentPage > lastPageIndex()) {
        // The data shrank: stay on a page that exists.
        m_currentPage = lastPageIndex();
        Q_EMIT currentPageChanged(m_currentPage);
    }
    replayRiseIf(changed);
    update();
}

double ForecastChart::riseLength() const { return kRiseDelay + kRiseDuration; }

// Going back slides from the trailing side; at page 0 nothing happens.
void ForecastChart::showPreviousPage() {
    if (m_currentPage >= 1)
        changePage(m_currentPage - 1, false);
}

void ForecastChart::showNextPage() {
    if (m_currentPage < lastPageIndex())
        changePage(m_currentPage + 1, true);
}

// Out-of-range pages are ignored. The slide direction comes from comparing the pages, so choosing
// the current page again slides nothing but still replays the rise.
void ForecastChart::showPage(int page) {
    if (page < 0 || page > lastPageIndex())
        return;
    changePage(page, m_currentPage < page);
}

void ForecastChart::changePage(int page, bool slideLeading) {
    m_slideLeading = slideLeading;
    if (page != m_currentPage) {
        // The outgoing page's rise is captured before startRise resets the timeline, so that page
        // keeps its current height as it leaves.
        m_oldPage = m_currentPage;
        m_oldRise = timeline()->easeOut(kRiseDelay, kRiseDuration);
        m_currentPage = page;
        m_slide->setValue(0.0);
        m_slide->animateTo(1.0, kSlideDuration);
        Q_EMIT currentPageChanged(page);
    }
    // The page's marks start at 0 and rise again (also when the page shown is chosen again).
    startRise();
}

QString ForecastChart::pageMenuLabel() const { return charts::forecastPageLabel(m_currentPage, pageCount()); }

QStringList ForecastChart::pageMenuTitles() const {
    QStringList titles;
    for (int i = 0; i <= lastPageIndex(); ++i)
        titles.append(charts::forecastPageTitle(m_data, i, kPageSize));
    return titles;
}

// The badge needs both an outlier in the scale and the chart to have appeared.
bool ForecastChart::showsPeakBadge() const { return m_scale.hasOutlier && appeared(); }

QString ForecastChart::peakBadgeText() const {
    return QStringLiteral("Peak ") + m_scale.peakActualMonth + QStringLiteral(": ") +
           charts::compactDollarLabel(m_scale.peakActualRevenue);
}

// The legend's width in the header row.
double ForecastChart::legendWidth() const {
    const QFont font = ui::Fonts::font(10, QFont::Medium);
    // This sum must follow paintHeader's x advances step by step: dot 7, gap 5, "Actual", gap 12,
    // dashes 19, gap 5, "Forecast".
    return 7.0 + 5.0 + textWidth(font, QStringLiteral("Actual")) + 12.0 + 19.0 + 5.0 + textWidth(font, QStringLiteral("Forecast"));
}

// Where the legend and the pager do not fit side by side (a narrow card), the pager takes a row of
// its own under the legend, at the right, instead of being painted over it.
bool ForecastChart::pagerOnOwnRow() const {
    if (!showsPager())
        return false;
    // For example, buttons of 32, gaps of 2 and a menu of 80 give a pager of 148. With a legend of
    // 120, the two need a width of 280; anything narrower moves the pager down a row.
    const double pager = kButton + 2.0 + pageMenuWidth() + 2.0 + kButton;
    return legendWidth() + 12.0 + pager > width();
}

// On its own row the pager drops by a button height plus 4. The header then grows from 44 (0 + 32
// + 12) to 80 (36 + 32 + 12).
double ForecastChart::pagerTop() const { return pagerOnOwnRow() ? kButton + 4.0 : 0.0; }

double ForecastChart::headerHeight() const { return pagerTop() + kButton + 12.0; }

double ForecastChart::badgeHeight() const {
    if (!showsPeakBadge())
        return 0.0;
    // The font's line height plus 10 for the capsule and 8 of gap below it; paintEvent hands
    // paintBadge the height minus that 8.
    return QFontMetricsF(ui::Fonts::font(10, QFont::Medium)).height() + 10.0 + 8.0;
}

QRectF ForecastChart::nextButtonRect() const { return QRectF(width() - kButton, pagerTop(), kButton, kButton); }

// 10 padding, the label, a 4 gap, the chevron and 10 padding, the same steps paintHeader uses to
// place the label and chevron.
double ForecastChart::pageMenuWidth() const {
    return 10.0 + textWidth(menuFont(), pageMenuLabel()) + 4.0 + ui::Symbols::glyphPixelSize(9) + 10.0;
}

QRectF ForecastChart::pageMenuRect() const {
    const double h = std::max(QFontMetricsF(menuFont()).height(), double(ui::Symbols::glyphPixelSize(9))) + 12.0;
    const double w = pageMenuWidth();
    const QRectF next = nextButtonRect();
    // The pager chain runs from the right edge: next button, 2 gap, menu centred on the button
    // row, 2 gap, previous button.
    return QRectF(next.left() - 2.0 - w, next.top() + (kButton - h) / 2.0, w, h);
}

QRectF ForecastChart::previousButtonRect() const {
    return QRectF(pageMenuRect().left() - 2.0 - kButton, pagerTop(), kButton, kButton);
}

QRectF ForecastChart::chartArea() const {
    const double top = headerHeight() + badgeHeight();
    // The chart fills what is left below the header and badge, and never has a negative height.
    return QRectF(0.0, top, width(), std::max(0.0, height() - top));
}

// Only left presses while the pager shows are handled here. A press on a button at the end of its
// range falls through the page guards and does nothing, but the event is still accepted.
void ForecastChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !showsPager())
        return QWidget::mousePressEvent(event);
    const QPointF p = event->position();
    if (previousButtonRect().contains(p))
        showPreviousPage();
    else if (nextButtonRect().contains(p))
        showNextPage();
    else if (pageMenuRect().contains(p))
        openMenu();
    event->accept();
}

void ForecastChart::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    // A button at the end of its range gets no hand cursor, matching the grey, disc-less look
    // paintHeader gives it.
    const bool overControl = showsPager() && ((previousButtonRect().contains(p) && m_currentPage > 0) ||
                                              (nextButtonRect().contains(p) && m_currentPage < lastPageIndex()) ||
                                              pageMenuRect().contains(p));
    if (overControl)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void ForecastChart::openMenu() {
    // Any earlier menu is released first. The new one deletes itself on close, and each entry
    // jumps to its page with showPage.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const QStringList titles = pageMenuTitles();
    for (int i = 0; i < titles.size(); ++i) {
        QAction* action = m_menu->addAction(titles[i]);
        if (i == m_currentPage)
            action->setIcon(QIcon(ui::Symbols::pixmap(u"checkmark", 12, Qt::white, devicePixelRatioF())));
        connect(action, &QAction::triggered, this, [this, i] { showPage(i); });
    }
    // The menu opens 4 below the page menu's bottom-left corner.
    m_menu->popup(mapToGlobal(pageMenuRect().bottomLeft().toPoint() + QPoint(0, 4)));
}

void ForecastChart::paintHeader(QPainter& painter) {
    // Legend.
    const QFont legendFont = ui::Fonts::font(10, QFont::Medium);
    const QColor legendText = ui::toQColor(Theme::textSecondary());
    // Legend items sit centred in the first kButton-high row, whether or not the pager shares it.
    const double cy = kButton / 2.0;
    double x = 0.0;
    const QRectF dot(x, cy - 3.5, 7.0, 7.0);
    ui::paintShadow(painter, dot, 3.5, ui::ShadowSpec{purple(0.6), 3.0, QPointF()}, ui::Silhouette::Ellipse);
    painter.setPen(Qt::NoPen);
    painter.setBrush(purple());
    painter.drawEllipse(dot);
    x += 7.0 + 5.0;
    const QString actual = QStringLiteral("Actual");
    paintText(painter, QRectF(x, 0.0, textWidth(legendFont, actual) + 1.0, kButton), Qt::AlignLeft | Qt::AlignVCenter,
              actual, legendFont, legendText);
    x += textWidth(legendFont, actual) + 12.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(purple());
    // Three dashes, 5 wide, starting 7 apart, span the 19 that legendWidth counts.
    for (int i = 0; i < 3; ++i)
        painter.drawRoundedRect(QRectF(x + i * 7.0, cy - 1.0, 5.0, 2.0), 1.0, 1.0);
    x += 19.0 + 5.0;
    const QString forecast = QStringLiteral("Forecast");
    paintText(painter, QRectF(x, 0.0, textWidth(legendFont, forecast) + 1.0, kButton),
              Qt::AlignLeft | Qt::AlignVCenter, forecast, legendFont, legendText);

    if (!showsPager())
        return;
    // Enabled buttons get a faint purple disc and a purple chevron; disabled ones get only a
    // hairline-coloured chevron.
    const auto paintButton = [&](const QRectF& rect, bool enabled, bool previous) {
        if (enabled) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(purple(0.1));
            painter.drawEllipse(rect);
        }
        const QColor color = enabled ? purple() : ui::toQColor(Theme::hairline());
        if (previous)
            ui::Symbols::paint(painter, rect, u"chevron.left", color, 12);
        else
            ui::Symbols::paint(painter, rect, u"chevron.right", color, 12);
    };
    paintButton(previousButtonRect(), m_currentPage > 0, true);
    paintButton(nextButtonRect(), m_currentPage < lastPageIndex(), false);
    const QRectF menu = pageMenuRect();
    paintCapsule(painter, menu, purple(0.12), purple(0.35));
    const QFont font = menuFont();
    const QString label = pageMenuLabel();
    const double chevron = ui::Symbols::glyphPixelSize(9);
    paintText(painter, QRectF(menu.left() + 10.0, menu.top(), textWidth(font, label) + 1.0, menu.height()),
              Qt::AlignLeft | Qt::AlignVCenter, label, font, purple());
    ui::Symbols::paint(painter, QRectF(menu.right() - 10.0 - chevron, menu.top(), chevron, menu.height()),
                       u"chevron.down", purple(), 9);
}

void ForecastChart::paintBadge(QPainter& painter, const QRectF& rect, double opacity) {
    const QFont font = ui::Fonts::font(10, QFont::Medium);
    const QString text = peakBadgeText();
    const double flame = ui::Symbols::glyphPixelSize(9);
    const double h = QFontMetricsF(font).height() + 10.0;
    const double w = 10.0 + flame + 6.0 + textWidth(font, text) + 10.0;
    painter.save();
    painter.setOpacity(opacity);
    // Fades in while moving down from the top edge.
    const QRectF capsule(rect.left(), rect.top() - 8.0 * (1.0 - opacity), std::min(w, rect.width()), h);
    paintCapsule(painter, capsule, purple(0.12), purple(0.25));
    ui::Symbols::paint(painter, QRectF(capsule.left() + 10.0, capsule.top(), flame, h), u"flame.fill", purple(), 9);
    const double textLeft = capsule.left() + 10.0 + flame + 6.0;
    // The text's width is kept non-negative when the capsule is capped narrower than its content.
    paintText(painter, QRectF(textLeft, capsule.top(), std::max(0.0, capsule.right() - 10.0 - textLeft) + 1.0, h),
              Qt::AlignLeft | Qt::AlignVCenter, text, font, purple());
    painter.restore();
}

// Draws one page's axes, bands, series and marks. rise scales every value from the baseline, so 0
// draws flat marks on the x axis.
void ForecastChart::paintPage(QPainter& painter, const QRectF& area, int page, double rise) {
    const charts::Paging paging{int(m_data.size()), kPageSize};
    const int first = paging.pageStart(page);
    const int end = paging.pageEnd(page);
    const int count = std::max(0, end - first);
    const double bound = m_scale.upperBound;

    const ValueAxis yAxis = dashboardValueAxis(m_scale.ticks(), charts::compactDollarLabel);

    QStringList months;
    int projected = 0;
    for (int i = first; i < end; ++i) {
        months.append(m_data[i].month());
        projected += m_data[i].isProjected() ? 1 : 0;
    }
    const double W = area.width();
    // Month labels all show only when each point gets at least 32 across; otherwise labels are
    // thinned. Amount labels on projected points need 44 per projected point. For example, 300
    // across with 12 months gives 25, so labels are thinned; 6 projected points give 50, so
    // amounts show.
    const bool allLabels = W / std::max(count, 1) >= 32.0;
    const bool showsPointLabels = W / std::max(projected, 1) >= 44.0;

    CategoryAxis xAxis;
    xAxis.font = ui::Fonts::font(11);
    xAxis.color = ui::toQColor(Theme::textSecondary());
    xAxis.gridPen = dashedPen(ui::withOpacity(ui::toQColor(Theme::hairline()), 0.4), 0.3, 3.0, 3.0);
    const QRectF plot = plotRect(area, &yAxis, &xAxis);
    const charts::BandScale x(months, plot.left(), plot.right(), 0.0, 0.0);
    // Unique categories in page order: the label of the first point of each, or only every second.
    for (int c = 0; c < x.count(); ++c) {
        int position = 0;
        for (int i = first; i < end; ++i) {
            // A category's position is where its month first appears on the page; when thinning,
            // only categories at even positions keep a label.
            if (m_data[i].month() == x.categories()[c]) {
                position = i - first;
                break;
            }
        }
        xAxis.labels.append(allLabels || position % 2 == 0 ? x.categories()[c] : QString());
    }
    const charts::LinearScale y(0.0, bound, plot.bottom(), plot.top());

    // Faint bands behind the projected months.
    for (int i = first; i < end; ++i) {
        if (!m_data[i].isProjected())
            continue;
        // Each projected month gets a band one step wide spanning from 0 to the scale's upper
        // bound.
        const int c = x.indexOf(m_data[i].month());
        paintBand(painter, QRectF(x.center(c) - x.step() / 2.0, y(bound), x.step(), y(0.0) - y(bound)), purple(0.05));
    }
    paintValueAxis(painter, plot, y, yAxis);
    paintCategoryAxis(painter, plot, x, xAxis);
    // An empty page still shows its axes and bands.
    if (count == 0)
        return;

    QList<QPointF> points;
    QList<bool> isProjected;
    for (int i = first; i < end; ++i) {
        const MonthlyRevenue& m = m_data[i];
        const double revenue = finiteOrZero(m.revenue());
        // Actual values are capped at the upper bound so an outlying month stays inside the plot.
        // Projected values are not capped. A non-finite revenue counts as 0.
        const double value = m.isProjected() ? revenue : std::min(revenue, bound);
        points.append(QPointF(x.center(x.indexOf(m.month())), y(value * rise)));
        isProjected.append(m.isProjected());
    }
    // One smoothed series through the page; the stretches between actual months are solid over an
    // area, the rest (into and between projected months) dashed.
    QList<bool> actual;
    for (bool p : isProjected)
        actual.append(!p);
    const SplitSeries series = splitSmoothSeries(points, actual, y(0.0));
    // top is the highest point on screen (smallest y), so the area gradient runs from that point
    // down to the baseline.
    double top = y(0.0);
    for (const QPointF& p : points)
        top = std::min(top, p.y());
    QLinearGradient areaFill(0.0, top, 0.0, y(0.0));
    areaFill.setColorAt(0.0, purple(0.22));
    areaFill.setColorAt(1.0, Qt::transparent);
    painter.save();
    // The clip allows 4 of spill at each side so the line's stroke at the first and last points
    // stays whole, while staying inside the plot vertically.
    painter.setClipRect(plot.adjusted(-4.0, 0.0, 4.0, 0.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(areaFill);
    painter.drawPath(series.area);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen(purple(), 2.5));
    painter.drawPath(series.solid);
    QLinearGradient dashFill(plot.left(), 0.0, plot.right(), 0.0);
    // The dashed stretch's colour runs from half opacity at the plot's left to full at its right.
    dashFill.setColorAt(0.0, purple(0.5));
    dashFill.setColorAt(1.0, purple());
    painter.setPen(dashedPen(QBrush(dashFill), 2.0, 6.0, 4.0));
    painter.drawPath(series.dashed);
    painter.restore();

    // Projected points with their amounts, flame marks on an outlying actual month.
    const QFont labelFont = ui::Fonts::font(9, QFont::DemiBold);
    const double labelHeight = QFontMetricsF(labelFont).height() + 4.0;
    for (int i = first; i < end; ++i) {
        const MonthlyRevenue& m = m_data[i];
        const QPointF p = points[i - first];
        if (m.isProjected()) {
            // Projected points are drawn at 28 when they carry amounts and 16 otherwise.
            paintPoint(painter, p, showsPointLabels ? 28.0 : 16.0, purple());
            if (showsPointLabels && rise > 0.0) {
                const QString text = charts::compactDollarLabel(m.revenue());
                const double w = textWidth(labelFont, text) + 8.0;
                const double radius = pointDiameter(28.0) / 2.0;
                // Amounts alternate above and below by position on the page (0 above, 1 below, 2
                // above), so neighbouring labels do not collide.
                const bool below = (i - first) % 2 == 1;
                const double cy = below ? p.y() + radius + 3.0 + labelHeight / 2.0
                                        : p.y() - radius - 3.0 - labelHeight / 2.0;
                const double shown = std::clamp(rise, 0.0, 1.0);
                painter.save();
                painter.setOpacity(shown);
                painter.translate(p.x(), cy);
                // The label grows from 0.85 to full scale as it fades in with the rise.
                painter.scale(0.85 + 0.15 * shown, 0.85 + 0.15 * shown);
                const QRectF capsule(-w / 2.0, -labelHeight / 2.0, w, labelHeight);
                paintCapsule(painter, capsule, purple(0.15));
                paintText(painter, capsule, Qt::AlignCenter, text, labelFont, purple());
                painter.restore();
            }
        } else if (m_scale.hasOutlier && m.revenue() == m_scale.peakActualRevenue && rise > 0.0) {
            const double flame = ui::Symbols::glyphPixelSize(12);
            const double fy = y(bound * 0.94);
            painter.save();
            painter.setOpacity(std::clamp(rise, 0.0, 1.0));
            ui::Symbols::paint(painter, QRectF(p.x() - flame / 2.0, fy - 2.0 - flame, flame, flame), u"flame.fill",
                               purple(), 12);
            painter.restore();
        }
    }
}

void ForecastChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHeader(painter);
    // The rise is read once per paint and shared by the badge and the current page. The badge
    // reaches full opacity once the rise is a third of the way in.
    const double rise = timeline()->easeOut(kRiseDelay, kRiseDuration);
    if (showsPeakBadge())
        paintBadge(painter, QRectF(0.0, headerHeight(), width(), badgeHeight() - 8.0), std::clamp(rise * 3.0, 0.0, 1.0));

    const QRectF area = chartArea();
    const double slide = m_slide->value();
    painter.save();
    painter.setClipRect(area);
    // m_oldPage stays negative until the first page change, so only the current page is drawn
    // before then.
    if (slide < 1.0 && m_oldPage >= 0) {
        // Leading slide: the new page comes in from the trailing edge, the old leaves to the leading one.
        const double direction = m_slideLeading ? -1.0 : 1.0;
        painter.save();
        painter.translate(direction * area.width() * slide, 0.0);
        paintPage(painter, area, m_oldPage, m_oldRise * (1.0 - slide));
        painter.restore();
        // For example, while sliding toward the next page, area width 400 and slide 0.25: the old
        // page sits at −100 and fades its rise to 0.75 of its captured value, while the new page
        // sits at +300 and arrives at 0 when slide reaches 1.
        painter.translate(-direction * area.width() * (1.0 - slide), 0.0);
    }
    paintPage(painter, area, m_currentPage, rise);
    painter.restore();
}

}  // namespace quillmoor::dashboard

#include "moc_ForecastChart.cpp"
