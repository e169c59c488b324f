#pragma once
// The backdrop of the sales dashboard: the theme's background with three faint coloured glows (green
// near the top leading corner, purple at the trailing middle, lilac near the bottom) that drift a few
// percent back and forth (6 s legs, ease in-out) for as long as the page is shown. The glows are so
// faint that the drift is drawn in coarse steps (a dozen per leg), so the page under them is repainted
// a couple of times a second at most.

#include <QWidget>

namespace quillmoor::dashboard {

class BackgroundView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLegSeconds = 6.0;
    static constexpr int kStepsPerLeg = 12;

    explicit BackgroundView(QWidget* parent = nullptr);

    // Glow centres in unit coordinates of the view at `phase` (0 … 1).
    static QPointF greenCentre(double phase) { return {0.15 + 0.04 * phase, 0.1}; }
    static QPointF purpleCentre(double phase) { return {0.85 - 0.04 * phase, 0.5}; }
    static QPointF lilacCentre(double phase) { return {0.5, 0.85 + 0.03 * phase}; }
    double phase() const { return m_phase; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_phase = 0.0;
    bool m_drifting = false;
    double m_since = 0.0;
};

}  // namespace quillmoor::dashboard
