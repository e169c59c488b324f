/*
 * Builds the Sales dashboard inside a scroll area: a header with a Live badge, a 2×2 grid of KPI
 * cards, then three detail cards (the revenue chart and two ranked lists). DemoRankedRow paints
 * one entry of a ranked list and lays out the amount, the bar track and the name from the right
 * edge inward. The first showEvent starts three Reveal animations for the header, the KPI cards
 * and the detail cards. Each KPI card's delay is stored on the card when it is built and read back
 * there.
 */
#include "demo/DemoSalesView.h"

#include "demo/DemoBadge.h"
#include "demo/DemoBarChart.h"
#include "demo/DemoDetailCard.h"
#include "demo/DemoKPICard.h"
#include "demo/DemoStyle.h"
#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Hairline.h"
#include "ui/Palette.h"
#include "ui/Reveal.h"
#include "viewmodels/DemoLogic.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::demo {

namespace {

// These are the fixed widths of the rank badge, the bar track and the amount column, shared by the
// size hints and painting.
constexpr double kBadge = 22.0;
constexpr double kTrack = 70.0;
constexpr double kAmount = 52.0;

}  // namespace

DemoRankedRow::DemoRankedRow(int rank, DemoNamedValue entry, double maximum, QColor color, QWidget* parent)
    : QWidget(parent), m_rank(rank), m_entry(std::move(entry)), m_maximum(maximum), m_color(std::move(color)) {
    setAccessibleName(m_entry.name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The bar's width is demoBarFraction of the value against the list maximum, times the 70-wide
// track; a fraction of 0.5 gives 35.
double DemoRankedRow::barWidth() const { return demoBarFraction(m_entry.value, m_maximum) * kTrack; }

// The height is the badge plus 20 (42).
QSize DemoRankedRow::sizeHint() const { return {320, int(kBadge + 20)}; }
// The minimum width is 14 + 22 + 12 + 40 for the name + 12 + 70 + 12 + 52 + 14 = 248.
QSize DemoRankedRow::minimumSizeHint() const { return {int(14 + kBadge + 12 + 40 + 12 + kTrack + 12 + kAmount + 14), int(kBadge + 20)}; }

void DemoRankedRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double midY = height() / 2.0;
    // Rank badge.
    const QRectF badge(14, midY - kBadge / 2, kBadge, kBadge);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withOpacity(m_color, 0.12));
    p.drawEllipse(badge);
    p.setFont(demoRoundedFont(12, QFont::Bold));
    p.setPen(m_color);
    p.drawText(badge, Qt::AlignCenter, QString::number(m_rank));
    // Amount, bar track, then the name in what is left.
    const double amountX = width() - 14 - kAmount;
    const double trackX = amountX - 12 - kTrack;
    p.setFont(demoFont(12, QFont::Bold));
    p.setPen(qcolor(Theme::green()));
    p.drawText(QRectF(amountX, 0, kAmount, height()), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
               demoDollars(m_entry.value));
    // Only the filled part of the bar is drawn, starting at the track's left edge.
    ui::fillRounded(p, QRectF(trackX, midY - 3, barWidth(), 6), 3.0, ui::withOpacity(m_color, 0.6));
    const double nameX = badge.right() + 12;
    // The name takes what is left between the badge and the track, 12 from each; at width 320 that
    // is 48 to 160. Its width is clamped at 0 when the row is too narrow.
    ui::paintLine(p, QRectF(nameX, 0, std::max(0.0, trackX - 12 - nameX), height()), m_entry.name,
                     demoFont(13, QFont::DemiBold), qcolor(Theme::textPrimary()));
}

DemoSalesView::DemoSalesView(QWidget* parent) : QWidget(parent) {
    const DemoSalesFigures& f = demoSalesFigures();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    root->addWidget(makeScrollArea(content, this));

    m_header = makeHeader();
    column->addWidget(m_header);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(16, 0, 16, 0);
    grid->setSpacing(12);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The headline numbers are fixed strings here and are not derived from demoSalesFigures.
    struct Kpi {
        const char16_t* emoji;
        const char16_t* title;
        const char16_t* value;
        const char16_t* trend;
        Color color;
        double delay;
    };
    const Kpi kpis[] = {
        {u"\U0001F4B0", u"Revenue", u"$12,480", u"+12%", Theme::green(), 0.08},
        {u"\U0001F9FE", u"Orders", u"94", u"+8%", Theme::purple(), 0.14},
        {u"\U0001F6D2", u"Avg Order", u"$132", u"+5%", Theme::amber(), 0.2},
        {u"\U0001F43E", u"Customers", u"61", u"+4%", Theme::purple(), 0.26},
    };
    int index = 0;
    for (const Kpi& k : kpis) {
        // Each card keeps its delay, and showEvent reads it back through card->delay() to stagger
        // the reveal.
        auto* card = new DemoKPICard(QString::fromUtf16(k.emoji), QString::fromUtf16(k.title), QString::fromUtf16(k.value),
                                     QString::fromUtf16(k.trend), true, qcolor(k.color), k.delay, content);
        // index/2 and index%2 fill the grid row by row: 0→(0,0), 1→(0,1), 2→(1,0), 3→(1,1).
        grid->addWidget(card, index / 2, index % 2);
        m_kpis.append(card);
        ++index;
    }
    column->addLayout(grid);

    auto* trend = new QWidget;
    auto* trendColumn = new QVBoxLayout(trend);
    trendColumn->setContentsMargins(0, 0, 0, 0);
    trendColumn->setSpacing(12);
    trendColumn->addWidget(padded(makeLabel(QStringLiteral("Last 6 months"), demoFont(11), qcolor(Theme::textTertiary())),
                                  14, 8, 14, 0));
    m_chart = new DemoBarChart(f.monthlyData, qcolor(Theme::green()));
    m_chart->setFixedHeight(160);
    trendColumn->addWidget(padded(m_chart, 14, 0, 14, 14));
    m_cards.append(new DemoDetailCard(QStringLiteral("Revenue Trend"), QStringLiteral("chart.bar.fill"), trend));
    m_cards.append(new DemoDetailCard(QStringLiteral("Top Customers"), QStringLiteral("person.2.fill"),
                                      makeRanked(f.topCustomers, qcolor(Theme::amber()))));
    m_cards.append(new DemoDetailCard(QStringLiteral("Artist Performance"), QStringLiteral("paintbrush.fill"),
                                      makeRanked(f.artistRevenue, qcolor(Theme::purple()))));
    // Each card sits in a padded wrapper; showEvent reveals each card's parent widget rather than
    // the card itself.
    for (DemoDetailCard* card : m_cards)
        column->addWidget(padded(card, 16, 0, 16, 0, content));
    column->addSpacing(40);
    column->addStretch(1);
}

QWidget* DemoSalesView::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 14, 16, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(makeLabel(QStringLiteral("Good afternoon \U0001F43E"), demoFont(13, QFont::Medium),
                               qcolor(Theme::textSecondary()), header));
    texts->addWidget(makeLabel(QStringLiteral("Sales Dashboard"), demoRoundedFont(24, QFont::Bold), Qt::white, header));
    row->addLayout(texts);
    row->addStretch(1);
    BadgeStyle live;
    live.dot = 6;
    live.textSize = 12;
    live.weight = QFont::DemiBold;
    live.spacing = 6;
    live.hInset = 12;
    live.vInset = 7;
    live.fillOpacity = 0.12;
    live.outlineOpacity = 0.25;
    row->addWidget(new DemoBadge(QStringLiteral("Live"), qcolor(Theme::green()), live, header));
    return header;
}

// All rows of a list share one maximum from demoScaleMaximum, so their bars are comparable. Ranks
// start at 1, and a hairline is placed between rows but not after the last one.
QWidget* DemoSalesView::makeRanked(const QList<DemoNamedValue>& list, const QColor& color) {
    QList<double> values;
    for (const auto& entry : list)
        values << entry.value;
    const double maximum = demoScaleMaximum(values);
    auto* box = new QWidget;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < list.size(); ++i) {
        rows->addWidget(new DemoRankedRow(int(i + 1), list[i], maximum, color, box));
        if (i + 1 < list.size())
            rows->addWidget(padded(new ui::Hairline, 68, 0, 0, 0, box));
    }
    return box;
}

// An out-of-range index gives an empty list; card 0, the revenue trend, holds no ranked rows, so
// only 1 and 2 return rows.
QList<DemoRankedRow*> DemoSalesView::rankedRows(int card) const {
    if (card < 0 || card >= m_cards.size())
        return {};
    return m_cards[card]->content()->findChildren<DemoRankedRow*>();
}

void DemoSalesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The animations run on the first show only; later shows keep the widgets as they are.
    if (m_appeared)
        return;
    m_appeared = true;
    auto* header = new ui::Reveal(this);
    header->add(m_header, {0.05, 0.0, 1.0});
    header->start({0.55, 0.8});
    auto* kpis = new ui::Reveal(this);
    for (DemoKPICard* card : m_kpis)
        kpis->add(card, {card->delay(), 0.0, 0.88});
    kpis->start({0.5, 0.75});
    auto* cards = new ui::Reveal(this);
    // There is one delay per detail card, indexed by position, so this array must grow if m_cards
    // does.
    const double delays[] = {0.32, 0.4, 0.48};
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        cards->add(m_cards[i]->parentWidget(), {delays[i], 18.0, 1.0});
    cards->start({0.55, 0.8});
}

}  // namespace quillmoor::demo

#include "moc_DemoSalesView.cpp"
