#pragma once
// The first element of the sales dashboard: the greeting for the hour with a paw ("Good morning 🐾"),
// the title "Sales Dashboard" and the green "Live" badge with its pulsing dot. Entrance, when first
// shown: the header fades in sliding down 10 points and the badge slides in 30 points from the right
// (dashboard spring, after 0.05 s); the title grows from 94 % a tenth of a second later.
//
// The greeting is computed from the injected clock when the header is built and again whenever
// the loading flag changes; there is no timer. Everything but the pulsing dot is painted into a
// cached layer: the dot's pulse repaints only its own small rectangle.

#include "dashboard/DashboardMotion.h"
#include "ui/PaintCache.h"

#include <QWidget>

#include <memory>

class QPainter;

namespace quillmoor {
class Clock;
}
namespace quillmoor::ui::charts {
class ChartTimeline;
}

namespace quillmoor::dashboard {

class DashboardHeader final : public QWidget {
    Q_OBJECT
public:
    explicit DashboardHeader(std::shared_ptr<const Clock> clock, bool isLoading = false, QWidget* parent = nullptr);

    void setLoading(bool isLoading);
    bool isLoading() const { return m_loading; }
    // The greeting line as shown ("Good evening 🐾").
    QString greetingLine() const;
    bool appeared() const;
    // The rectangle the pulsing dot repaints (at rest, the dot grown to its largest).
    QRect pulseArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        double appeared = 0.0;    // opacity, header and badge offsets
        double titleScale = 1.0;
    };
    Look look() const;
    QRectF badgeRect(double appeared) const;
    QPointF pulseCentre(double appeared) const;
    void paintLayer(QPainter& painter, const Look& look);

    std::shared_ptr<const Clock> m_clock;
    bool m_loading;
    QString m_greeting;
    ui::charts::ChartTimeline* m_timeline;
    AmbientStart m_pulse;
    ui::PaintCache m_layer;
};

}  // namespace quillmoor::dashboard
