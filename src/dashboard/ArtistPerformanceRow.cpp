/*
 * Paints one ranked artist row on top of RankedRow, which holds the rank, the best revenue and the
 * entrance timeline. The constructor sizes that timeline to whichever ends later, the row's slide
 * or its bar fill started 0.2 s after it, both offset by 0.08 s per rank. paintEvent passes the
 * row spring, its delay and the 20-point slide to beginPaint and draws nothing when that returns
 * false; otherwise it lays out avatar, revenue block and name block inside an inset that keeps
 * room for the avatar's glow. setArtist swaps the data and repaints without touching the timeline.
 */
#include "dashboard/ArtistPerformanceRow.h"

#include "dashboard/DashboardLogic.h"
#include "records/Theme.h"
#include "records/WireText.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/charts/ChartTimeline.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quillmoor::dashboard {

namespace {
const ui::Spring kArtistRowSpring{0.55, 0.75};
const ui::Spring kArtistBarSpring{0.8, 0.75};
}  // namespace

// Rank 2 starts the row at 0.16 s and the bar at 0.36 s, so the timeline runs to the larger of
// 0.16 plus the row spring's length and 0.36 plus the bar spring's length.
ArtistPerformanceRow::ArtistPerformanceRow(ArtistPerformance artist, int rank, double maxRevenue, QWidget* parent)
    : RankedRow(rank, maxRevenue,
                std::max(0.08 * rank + ui::charts::ChartTimeline::springLength(kArtistRowSpring),
                         0.08 * rank + 0.2 + ui::charts::ChartTimeline::springLength(kArtistBarSpring)),
                parent),
      m_artist(std::move(artist)) {}

void ArtistPerformanceRow::setArtist(ArtistPerformance artist, double maxRevenue) {
    m_artist = std::move(artist);
    // The inherited maximum is replaced too, so the bar fraction is measured against the new best
    // revenue.
    m_maxRevenue = maxRevenue;
    update();
}

// Revenue 30 against a maximum of 60 gives 80 × 0.5 = 40 points.
double ArtistPerformanceRow::barFillWidth() const { return kBarWidth * barFraction(m_artist.revenue(), m_maxRevenue); }

void ArtistPerformanceRow::paintEvent(QPaintEvent*) {
    const double d = 0.08 * rank();
    QPainter p(this);
    if (!beginPaint(p, kArtistRowSpring, d, 20.0))
        return;
    // Same 0.2 s lag behind the row as in the constructor's duration, so the timeline lasts until
    // the bar settles.
    const double fill = timeline().spring(d + 0.2, kArtistBarSpring);
    const QColor accent = ui::toQColor(m_artist.accentColor());
    // Sides are inset by 4 plus kGlowRoom (14 points each), top and bottom by 8: a 58-point row
    // leaves 42 points, exactly the avatar's height.
    const QRectF r = QRectF(rect()).adjusted(4 + kGlowRoom, 8, -4 - kGlowRoom, -8);
    const double mid = r.center().y();

    // Avatar.
    const QRectF ring(r.left(), mid - 21, 42, 42);
    // The accent glow is painted first so the ring and fill sit on top of it.
    ui::paintShadow(p, ring, 21, ui::ShadowSpec{ui::withOpacity(accent, 0.25), 8, QPointF()}, ui::Silhouette::Ellipse);
    p.setPen(QPen(ui::withOpacity(accent, 0.4), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring.adjusted(1, 1, -1, -1));
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withOpacity(accent, 0.14));
    // The 19-point fill sits inside the 2-point ring, which is drawn at a 1-point inset.
    p.drawEllipse(ring.center(), 19, 19);
    p.setFont(ui::Fonts::font(13, QFont::Bold));
    p.setPen(accent);
    p.drawText(ring, Qt::AlignCenter, wire::isolated(artistInitials(m_artist.name())));

    // Revenue block (right).
    const QFont revenueFont = ui::Fonts::font(14, QFont::Bold, ui::FontDesign::Rounded);
    const QFontMetricsF rm(revenueFont);
    // Revenue line, 2-point gap and 4-point bar stacked; the block is centred vertically on the
    // row.
    const double blockHeight = rm.height() + 2 + 4;
    double y = mid - blockHeight / 2;
    // At least the bar's 80 points, wider when the revenue text is longer; the text is
    // right-aligned at the row's right inset.
    const double blockWidth = std::max(kBarWidth, rm.horizontalAdvance(artistRevenueText(m_artist.revenue())));
    p.setFont(revenueFont);
    p.setPen(Qt::white);
    p.drawText(QRectF(r.right() - blockWidth, y, blockWidth, rm.height()), Qt::AlignRight | Qt::AlignVCenter,
               artistRevenueText(m_artist.revenue()));
    y += rm.height() + 2;
    const QRectF track(r.right() - kBarWidth, y, kBarWidth, 4);
    p.fillPath(ui::roundedRectPath(track, 2), ui::toQColor(Theme::hairline()));
    // Negative spring values count as an empty bar.
    const double fillWidth = barFillWidth() * std::max(0.0, fill);
    if (fillWidth > 0.0) {
        // Capped at 1.1 × kBarWidth (88 points), so an overshooting fill runs only slightly past
        // the track.
        const QRectF bar(track.left(), track.top(), std::min(fillWidth, kBarWidth * 1.1), 4);
        ui::paintShadow(p, bar, 2, ui::ShadowSpec{ui::withOpacity(accent, 0.5), 3, QPointF()});
        p.fillPath(ui::roundedRectPath(bar, 2), accent);
    }

    // Name block.
    const QFont nameFont = ui::Fonts::font(13, QFont::DemiBold), ratingFont = ui::Fonts::font(11, QFont::Medium),
                detailFont = ui::Fonts::font(11), dotFont = ui::Fonts::font(13);
    const QFontMetricsF nm(nameFont), dm(detailFont);
    const double left = ring.right() + 14;
    // What is left between the avatar plus 14 points and the revenue block less 14 points; it
    // never goes negative.
    const double width = std::max(0.0, r.right() - blockWidth - 14 - left);
    y = mid - (nm.height() + 4 + dm.height()) / 2;
    p.setFont(nameFont);
    p.setPen(ui::toQColor(Theme::textPrimary()));
    p.drawText(QRectF(left, y, width, nm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ui::elidedLine(nm, m_artist.name(), width));
    y += nm.height() + 4;
    double x = left;
    const QRectF line(x, y, width, dm.height());
    const double star = ui::Symbols::glyphPixelSize(9);
    ui::Symbols::paint(p, QRectF(x, line.center().y() - star / 2, star, star), u"star.fill", ui::toQColor(Theme::amber()), 9);
    x += star + 3;
    // Draws each detail segment at x and advances x by its full advance plus 3, even when its box
    // is cut at the name block's right edge; a segment starting beyond that edge gets a zero-width
    // box.
    const auto text = [&](const QString& s, const QFont& font, const QColor& color) {
        p.setFont(font);
        p.setPen(color);
        const double w = QFontMetricsF(font).horizontalAdvance(s);
        p.drawText(QRectF(x, line.top(), std::max(0.0, std::min(w, left + width - x)), line.height()), Qt::AlignLeft | Qt::AlignVCenter, s);
        x += w + 3;
    };
    text(ratingText(m_artist.rating()), ratingFont, ui::toQColor(Theme::textSecondary()));
    text(QStringLiteral("·"), dotFont, ui::toQColor(Theme::textTertiary()));
    text(completedOrdersText(m_artist.completedOrders()), detailFont, ui::toQColor(Theme::textSecondary()));
}

}  // namespace quillmoor::dashboard

#include "moc_ArtistPerformanceRow.cpp"
