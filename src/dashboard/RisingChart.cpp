/*
 * Drives a chart's rise from one ChartTimeline whose changed signal repaints the widget; showEvent
 * starts it once, and replayRiseIf restarts it only after that first start.
 */
#include "dashboard/RisingChart.h"

#include "ui/charts/ChartTimeline.h"

namespace quillmoor::dashboard {

RisingChart::RisingChart(QWidget* parent) : QWidget(parent), m_timeline(new ui::charts::ChartTimeline(this)) {
    connect(m_timeline, &ui::charts::ChartTimeline::changed, this, qOverload<>(&QWidget::update));
}

bool RisingChart::appeared() const { return m_timeline->isStarted(); }

void RisingChart::startRise() {
    // The reset comes before start so that a replay begins again from zero.
    m_timeline->reset();
    m_timeline->start(riseLength());
}

void RisingChart::replayRiseIf(bool changed) {
    if (changed && m_timeline->isStarted())
        startRise();
}

void RisingChart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_timeline->isStarted())
        startRise();
}

}  // namespace quillmoor::dashboard

#include "moc_RisingChart.cpp"
