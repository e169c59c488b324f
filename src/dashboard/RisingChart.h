#pragma once
// The base of the dashboard's charts whose marks rise from zero: the rise runs on one ChartTimeline,
// starts the first time the chart is shown, and a chart replays it (from zero) when its figures
// change — only once it has appeared, so a chart never shown stays at zero. No timer runs once the
// rise has ended.

#include <QWidget>

namespace quillmoor::ui::charts {
class ChartTimeline;
}

namespace quillmoor::dashboard {

class RisingChart : public QWidget {
    Q_OBJECT
public:
    // True once the rise has been started (the marks show their values when it ends).
    bool appeared() const;

protected:
    explicit RisingChart(QWidget* parent = nullptr);

    // Seconds from the start of the rise to the end of its last element.
    virtual double riseLength() const = 0;
    // Starts the rise from zero.
    void startRise();
    // Starts it again from zero when `changed` and the chart has appeared.
    void replayRiseIf(bool changed);
    ui::charts::ChartTimeline* timeline() const { return m_timeline; }

    void showEvent(QShowEvent* event) override;

private:
    ui::charts::ChartTimeline* m_timeline;
};

}  // namespace quillmoor::dashboard
