/*
 * Holds the timing shared by ranked rows: one ChartTimeline, started on the first show, whose
 * length covers both the row's own entrance and the optional card reveal. Subclasses call
 * beginPaint at the start of painting to apply the combined opacity and offsets, and skip the
 * paint when it returns false.
 */
#include "dashboard/RankedRow.h"

#include "dashboard/DashboardMotion.h"
#include "ui/charts/ChartTimeline.h"

#include <QPainter>

#include <algorithm>

namespace quillmoor::dashboard {

RankedRow::RankedRow(int rank, double maxRevenue, double entranceEnd, QWidget* parent)
    : QWidget(parent), m_maxRevenue(maxRevenue), m_rank(rank), m_entranceEnd(entranceEnd), m_timeline(new ui::charts::ChartTimeline(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_timeline, &ui::charts::ChartTimeline::changed, this, qOverload<>(&QWidget::update));
}

bool RankedRow::appeared() const { return m_timeline->isStarted(); }

void RankedRow::setReveal(double delay, double offsetY) {
    m_revealed = true;
    m_revealDelay = delay;
    m_revealOffset = offsetY;
}

void RankedRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_timeline->isStarted())
        return;
    // The timeline must run until the later of the two motions ends: an entranceEnd of 0.9 and a
    // reveal ending at 1.2 give a 1.2 s run.
    const double reveal = m_revealed ? m_revealDelay + ui::charts::ChartTimeline::springLength(dashboardSpring()) : 0.0;
    m_timeline->start(std::max(m_entranceEnd, reveal));
}

bool RankedRow::beginPaint(QPainter& painter, ui::Spring spring, double delay, double fromX) const {
    const double own = m_timeline->spring(delay, spring);
    const double reveal = m_revealed ? m_timeline->spring(m_revealDelay, dashboardSpring()) : 1.0;
    // Opacity is the product of the two clamped values, so the row shows only once both its slide
    // and the reveal are under way.
    const double opacity = std::clamp(own, 0.0, 1.0) * std::clamp(reveal, 0.0, 1.0);
    if (opacity <= 0.0)
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    // The offsets shrink to zero as each spring reaches 1; the unclamped values are used here, so
    // any overshoot carries into the position.
    painter.translate(fromX * (1.0 - own), m_revealOffset * (1.0 - reveal));
    return true;
}

}  // namespace quillmoor::dashboard

#include "moc_RankedRow.cpp"
