#pragma once
// One row of the "Recent POD Orders" list: the status symbol in a tinted tile, the order's number and
// customer, a coloured status pill and the creation date. The row fades and slides in from 16 points
// to the left (`delay` + 0.44 s after it is first shown); an order that is not delivered has a ring
// around its tile that pulses outwards every 1.6 s (from `delay`) for as long as the row is shown.
// Display only: no click, hover or keyboard behaviour.

#include "dashboard/DashboardMotion.h"
#include "ui/PaintCache.h"
#include "records/PrintondemandOrder.h"

#include <QColor>
#include <QWidget>

namespace quillmoor::ui::charts {
class ChartTimeline;
}

namespace quillmoor::dashboard {

struct PODStatusStyle {
    QString pillText;
    QString symbol;
    QColor color;
};
PODStatusStyle podStatusStyle(PrintondemandOrderStatus status);

class PODRecentOrderRow final : public QWidget {
    Q_OBJECT
public:
    PODRecentOrderRow(PrintondemandOrder order, double delay, QWidget* parent = nullptr);

    const PrintondemandOrder& order() const { return m_order; }
    bool appeared() const;
    bool hasPulseRing() const { return m_order.status != PrintondemandOrderStatus::delivered; }
    QString dateText() const { return m_dateText; }

    QSize sizeHint() const override { return {360, 56}; }
    QSize minimumSizeHint() const override { return {220, 56}; }

    // The rectangle the pulse ring repaints (the ring grown to its largest).
    QRect pulseArea() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF tileRect() const;
    void paintTexts(QPainter& painter, double shown) const;

    PrintondemandOrder m_order;
    double m_delay;
    QString m_dateText;
    ui::charts::ChartTimeline* m_timeline;
    AmbientStart m_pulse;
    ui::PaintCache m_texts;  // pill, date, identifier and name, laid out once
};

}  // namespace quillmoor::dashboard
