#pragma once
// One row of the artist ranking: initials in a tinted circle, the artist's name, rating and completed
// orders, the revenue in thousands and a thin bar comparing it with the best artist's. The row fades
// in sliding from 20 points to the right 0.08 s × rank after it is first shown; its bar fills from
// the left 0.2 s later. The bar's fraction is revenue / maxRevenue clamped to [0, 1] (0 when
// maxRevenue is not above 0).

#include "dashboard/RankedRow.h"
#include "records/AnalyticsRecords.h"

namespace quillmoor::dashboard {

class ArtistPerformanceRow final : public RankedRow {
    Q_OBJECT
public:
    static constexpr double kBarWidth = 80.0;
    // Room the row keeps at its sides, inside itself, for its avatar's glow, which spreads further
    // than the row's own 4-point inset: the card that lists the rows gives it back.
    static constexpr int kGlowRoom = 10;

    ArtistPerformanceRow(ArtistPerformance artist, int rank, double maxRevenue, QWidget* parent = nullptr);

    const ArtistPerformance& artist() const { return m_artist; }
    void setArtist(ArtistPerformance artist, double maxRevenue);
    // The fill's width once the entrance has run.
    double barFillWidth() const;

    QSize sizeHint() const override { return {360 + 2 * kGlowRoom, 58}; }
    QSize minimumSizeHint() const override { return {240 + 2 * kGlowRoom, 58}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ArtistPerformance m_artist;
};

}  // namespace quillmoor::dashboard
