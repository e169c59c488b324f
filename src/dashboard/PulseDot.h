#pragma once
// A solid 8-point dot over a 14-point halo of the same colour at opacity 0.3. Once the dot is on
// screen the halo grows to 1.8 times its size while fading out, with an ease-out curve of 1.4 s,
// then starts again, for as long as the dot is shown. The core never moves.
//
// Painted views draw it with PulseDot::paint at the place of their choice (from pictures made once
// per pulse step). The PulseDot widget is for layouts: it is 26 × 26 — the 14-point dot and
// kOverhang on every side, room for the grown halo — so subtract kOverhang from the spacing on both
// sides to place the 14-point dot. Over a plain colour (setBackdrop) the widget is opaque: a pulse
// frame then repaints the dot's 26 × 26 square and nothing under it.

#include "dashboard/DashboardMotion.h"

#include <QColor>
#include <QWidget>

class QPainter;

namespace quillmoor::dashboard {

class PulseDot final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSize = 14.0;
    static constexpr double kCore = 8.0;
    static constexpr double kGrowth = 1.8;
    static constexpr double kPeriod = 1.4;
    static constexpr int kOverhang = 6;  // ceil((14 × 1.8 − 14) / 2)

    explicit PulseDot(QColor color, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    // The plain colour the dot stands on: the widget paints it and counts as opaque.
    void setBackdrop(const QColor& color);
    bool pulsing() const { return m_pulse.started(); }

    // Halo scale and opacity `seconds` into the pulse (the resting halo before it starts: scale 1,
    // opacity 1).
    static double haloScale(double seconds);
    static double haloOpacity(double seconds);
    // Paints the dot centred at `centre`; `pulseSeconds` < 0 draws the resting halo.
    static void paint(QPainter& painter, QPointF centre, const QColor& color, double pulseSeconds);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QColor m_backdrop;
    AmbientStart m_pulse;
};

}  // namespace quillmoor::dashboard
