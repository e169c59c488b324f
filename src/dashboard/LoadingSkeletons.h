#pragma once
// The placeholders of the print-on-demand section while its figures load, each shaped like what it
// stands for:
//  - PODKPICardSkeleton: grey blocks of a KPI card under a faint light band that sweeps across it
//    once every 1.2 s (after its delay), for as long as it is shown;
//  - OrderRowSkeleton: grey blocks of a recent-order row, swept every 1.1 s;
//  - ChartSkeleton: twelve bars of fixed heights whose opacity breathes between 0.1 and 0.15,
//    each bar 0.07 s after its left neighbour.
// The repeating motion runs on the shared ambient clock and only while the placeholder is shown.

#include "dashboard/DashboardMotion.h"

#include <QColor>
#include <QWidget>

#include <array>

class QPainter;

namespace quillmoor::dashboard {

// Shared look of the swept placeholders: the band's offset (in widths, −1 … 1) `seconds` into a
// sweep of `period` seconds that starts after `delay`; −1 before it starts.
double sweepOffset(double seconds, double delay, double period);

// A placeholder under a light band that sweeps across it from left to right once every `period`
// seconds, starting `delay` seconds after it is first shown.
class SweptSkeleton : public QWidget {
    Q_OBJECT
public:
    double delay() const { return m_delay; }

protected:
    SweptSkeleton(double delay, double period, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    // The band, across `rect`.
    void paintSweep(QPainter& painter, const QRectF& rect) const;

private:
    double m_delay;
    double m_period;
    AmbientStart m_sweep;
};

class PODKPICardSkeleton final : public SweptSkeleton {
    Q_OBJECT
public:
    explicit PODKPICardSkeleton(double delay, QWidget* parent = nullptr) : SweptSkeleton(delay, 1.2, parent) {}
    QSize sizeHint() const override { return {200, 128}; }
    QSize minimumSizeHint() const override { return {120, 128}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class OrderRowSkeleton final : public SweptSkeleton {
    Q_OBJECT
public:
    explicit OrderRowSkeleton(double delay, QWidget* parent = nullptr) : SweptSkeleton(delay, 1.1, parent) {}
    QSize sizeHint() const override { return {320, 56}; }
    QSize minimumSizeHint() const override { return {200, 56}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ChartSkeleton final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<double, 12> kBarHeights{60, 90, 50, 120, 80, 140, 70, 100, 55, 130, 85, 110};

    explicit ChartSkeleton(QColor color, QWidget* parent = nullptr);
    // The opacity of bar `index` `seconds` after the breathing started.
    static double barOpacity(int index, double seconds);
    QSize sizeHint() const override { return {320, 220}; }
    QSize minimumSizeHint() const override { return {120, 150}; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    AmbientStart m_breathing;
};

}  // namespace quillmoor::dashboard
