/*
 * Paints the status donut in three parts: a ring of sectors, a total in its hole, and a legend
 * below. RisingChart's timeline drives the animation. The ring opens on one spring after a 0.2 s
 * delay, and the total counts up on that same spring. Each legend row slides in on its own
 * staggered spring. riseLength tells the base class how long the timeline must run to cover the
 * slowest of these. setBuckets only stores the list; paintEvent derives everything else on each
 * paint. The sector outlines are rebuilt only when size, opening progress or counts change.
 */
#include "dashboard/PODStatusDonut.h"

#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/charts/ChartPainter.h"
#include "ui/charts/ChartTimeline.h"
#include "viewmodels/charts/ChartGeometry.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::dashboard {

namespace {
using namespace quillmoor::ui::charts;

constexpr double kOpenDelay = 0.2;
constexpr ui::Spring kOpen{0.8, 0.7};
constexpr ui::Spring kRow{0.45, 0.8};
constexpr double kRowDelay = 0.25;
constexpr double kRowStagger = 0.07;
// A legend row's slide follows its own spring, timed from the appearance (not from the ring's
// delayed opening): row i starts 0.25 + 0.07 × i s after the donut is shown.
double rowDelay(qsizetype i) { return kRowDelay + kRowStagger * double(i); }
constexpr double kDonutHeight = 130.0;
constexpr double kTopPadding = 8.0;
constexpr double kLegendSpacing = 8.0;
constexpr double kRowSpacing = 6.0;
constexpr double kInnerRatio = 0.58;

// At least 11 tall, so the legend dot with its halo (11 across) always fits in a row.
double rowHeight() { return std::max(11.0, QFontMetricsF(ui::Fonts::font(11)).height()); }

double contentHeight(qsizetype rows) {
    // For example, with 4 rows 13 tall the legend is 4 × 13 + 3 × 6 + 8 = 78, and the whole
    // content is 8 + 130 + 8 + 78 = 224.
    const double legend = rows > 0 ? rows * rowHeight() + (rows - 1) * kRowSpacing + 8.0 : 0.0;
    return kTopPadding + kDonutHeight + kLegendSpacing + legend;
}

qint64 totalCount(const QList<PODStatusBucket>& buckets) {
    qint64 total = 0;
    for (const PODStatusBucket& b : buckets)
        total += std::max<qint64>(0, b.count());
    return total;
}
}  // namespace

PODStatusDonut::PODStatusDonut(QWidget* parent) : RisingChart(parent) {}

void PODStatusDonut::setBuckets(const QList<PODStatusBucket>& buckets) {
    // New values are taken directly; the entrance plays only once per donut.
    m_buckets = buckets;
    updateGeometry();
    update();
}

qint64 PODStatusDonut::displayedTotal() const {
    const double progress = std::clamp(timeline()->spring(kOpenDelay, kOpen), 0.0, 1.0);
    // For example, a total of 57 at progress 0.5 gives 28.5, which llround turns into 29. Because
    // progress is clamped, the spring's overshoot never shows a figure above the real total.
    return qint64(std::llround(double(totalCount(m_buckets)) * progress));
}

double PODStatusDonut::legendRowProgress(int index) const { return timeline()->spring(rowDelay(index), kRow); }

// At least 220 tall, even with few or no rows.
QSize PODStatusDonut::sizeHint() const { return {300, int(std::ceil(std::max(220.0, contentHeight(m_buckets.size()))))}; }

double PODStatusDonut::riseLength() const {
    // The last legend row starts at 0.25 + 0.07 × (rows − 1) s. The timeline must outlast both
    // this row's spring and the ring's delayed opening. For 4 rows, the last row starts at 0.46 s.
    const double rows = rowDelay(0) + kRowStagger * std::max<qsizetype>(0, m_buckets.size() - 1) +
                        ChartTimeline::springLength(kRow);
    return std::max(kOpenDelay + ChartTimeline::springLength(kOpen), rows);
}

void PODStatusDonut::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    if (m_buckets.isEmpty()) {
        paintEmptyState(painter, bounds, QStringLiteral("shippingbox"), QStringLiteral("No orders yet"));
        return;
    }
    const double open = timeline()->spring(kOpenDelay, kOpen);
    const double sweepProgress = std::clamp(open, 0.0, 1.0);

    const double height = contentHeight(m_buckets.size());
    // The content is centred vertically when there is spare height and pinned to the top when
    // there is not, never rising above the bounds.
    const double top = bounds.top() + std::max(0.0, (bounds.height() - height) / 2.0);

    // The ring: sectors in bucket order from twelve o'clock, opening clockwise.
    QList<double> values;
    for (const PODStatusBucket& b : m_buckets)
        values.append(double(b.count()));
    const QList<quillmoor::charts::ArcSpan> arcs = quillmoor::charts::proportionalArcs(values);
    const QRectF donut(bounds.left(), top + kTopPadding, bounds.width(), kDonutHeight);
    const QPointF center = donut.center();
    const double outer = std::min(donut.width(), donut.height()) / 2.0;
    const double inner = outer * kInnerRatio;
    int drawn = 0;
    for (const auto& arc : arcs)
        drawn += arc.sweep() > 0.0 ? 1 : 0;
    QList<qint64> counts;
    for (const PODStatusBucket& b : m_buckets)
        counts.append(b.count());
    // During the opening the progress changes on every frame, so the paths are rebuilt each paint.
    // At rest the cached paths are reused.
    if (m_sectors.size != bounds.size() || m_sectors.progress != sweepProgress || m_sectors.counts != counts) {
        m_sectors = SectorCache{bounds.size(), sweepProgress, counts, {}};
        for (int i = 0; i < arcs.size(); ++i) {
            // Angles are scaled toward −90°, so at progress 0 every sector collapses to twelve
            // o'clock. For example, an arc from −90 to 0 at progress 0.5 ends at −45.
            const double start = -90.0 + (arcs[i].start + 90.0) * sweepProgress;
            const double end = -90.0 + (arcs[i].end + 90.0) * sweepProgress;
            // The gaps between sectors are used only when at least two sectors are visible, so a
            // single full ring closes without a notch.
            const double halfGap = drawn > 1 ? 1.0 : 0.0;
            m_sectors.paths.append(sectorPath(center, inner, outer, start, end, halfGap, 3.0));
        }
    }
    painter.setPen(Qt::NoPen);
    // Both sizes bound the loop, so sectors and bucket colours are paired by index.
    for (int i = 0; i < m_sectors.paths.size() && i < m_buckets.size(); ++i) {
        painter.setBrush(ui::toQColor(m_buckets[i].color()));
        painter.drawPath(m_sectors.paths[i]);
    }

    // The total in the hole.
    const QFont totalFont = ui::Fonts::font(22, QFont::Bold, ui::FontDesign::Rounded);
    const QFont captionFont = ui::Fonts::font(11);
    const double totalHeight = QFontMetricsF(totalFont).height();
    const double captionHeight = QFontMetricsF(captionFont).height();
    const double stackTop = center.y() - (totalHeight + 2.0 + captionHeight) / 2.0;
    // The total and its caption are stacked 2 apart, centred on the hole, each as wide as the
    // hole's diameter.
    paintText(painter, QRectF(center.x() - inner, stackTop, 2 * inner, totalHeight), Qt::AlignCenter,
              QString::number(displayedTotal()), totalFont, Qt::white);
    paintText(painter, QRectF(center.x() - inner, stackTop + totalHeight + 2.0, 2 * inner, captionHeight),
              Qt::AlignCenter, QStringLiteral("total"), captionFont, ui::toQColor(Theme::textTertiary()));

    // The legend rows slide in from the right one after another.
    const QFont labelFont = ui::Fonts::font(11);
    const QFont countFont = ui::Fonts::font(11, QFont::DemiBold);
    const QFontMetricsF labelMetrics(labelFont);
    const double rowH = rowHeight();
    double y = donut.bottom() + kLegendSpacing;
    const double left = bounds.left() + 16.0;
    const double right = bounds.right() - 16.0;
    for (int i = 0; i < m_buckets.size(); ++i) {
        const PODStatusBucket& bucket = m_buckets[i];
        // The spring can overshoot 1, which slides the row a little past its place before
        // settling; the opacity is clamped but the offset is not.
        const double p = legendRowProgress(i);
        const double opacity = std::clamp(p, 0.0, 1.0);
        if (opacity > 0.0) {
            painter.save();
            painter.setOpacity(opacity);
            painter.translate(12.0 * (1.0 - p), 0.0);
            const QColor color = ui::toQColor(bucket.color());
            const QPointF dot(left + 5.5, y + rowH / 2.0);
            // The halo grows with the slide, and max(0, p) keeps its radius from going negative.
            const double halo = 5.5 * std::max(0.0, p);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ui::withOpacity(color, 0.3));
            painter.drawEllipse(dot, halo, halo);
            painter.setBrush(color);
            painter.drawEllipse(dot, 3.5, 3.5);
            const QString count = QString::number(bucket.count());
            // The count is measured first, so the label is elided into whatever room is left,
            // keeping 8 between the two.
            const double countWidth = textWidth(countFont, count);
            paintText(painter, QRectF(right - countWidth - 1.0, y, countWidth + 1.0, rowH),
                      Qt::AlignRight | Qt::AlignVCenter, count, countFont, ui::toQColor(Theme::textPrimary()));
            const double labelLeft = left + 11.0 + 8.0;
            const double labelRoom = std::max(0.0, right - countWidth - 8.0 - labelLeft);
            const QString label = labelMetrics.elidedText(bucket.label(), Qt::ElideRight, labelRoom);
            paintText(painter, QRectF(labelLeft, y, labelRoom, rowH), Qt::AlignLeft | Qt::AlignVCenter, label,
                      labelFont, ui::toQColor(Theme::textSecondary()));
            painter.restore();
        }
        // The row position advances even for rows not yet visible, so each row slides into a fixed
        // slot.
        y += rowH + kRowSpacing;
    }
}

}  // namespace quillmoor::dashboard

#include "moc_PODStatusDonut.cpp"
