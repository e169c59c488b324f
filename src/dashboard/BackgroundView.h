#pragma once
// The backdrop of the sales dashboard: the theme's background with three faint coloured glows (green
// near the top leading corner, purple at the trailing middle, lilac near the bottom) that drift a few
// percent back and forth (6 s legs, ease in-out) for as long as the page is shown.
//
// The glows are so faint (4–6 % opacity over radii of 250–300 points) that moving one by a point
// changes no pixel by more than a twentieth of a colour level. The drift is therefore drawn only when
// the glows have moved far enough for some pixel to change by a whole level (driftLevels): the
// picture shown never differs from the exact drift by more than one level, and the page over the
// backdrop is repainted a few times per leg instead of on every tick. The glows themselves come from
// a layer drawn once per shown phase.

#include "ui/PaintCache.h"

#include <QSizeF>
#include <QWidget>

namespace quillmoor::dashboard {

class BackgroundView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLegSeconds = 6.0;

    explicit BackgroundView(QWidget* parent = nullptr);

    // Glow centres in unit coordinates of the view at `phase` (0 … 1).
    static QPointF greenCentre(double phase) { return {0.15 + 0.04 * phase, 0.1}; }
    static QPointF purpleCentre(double phase) { return {0.85 - 0.04 * phase, 0.5}; }
    static QPointF lilacCentre(double phase) { return {0.5, 0.85 + 0.03 * phase}; }
    // The most any pixel of a backdrop of `size` changes, in colour levels (of 255), between the
    // glows at phase `from` and at phase `to`.
    static double driftLevels(double from, double to, QSizeF size);
    // The phase drawn now (it trails the exact drift by less than one colour level).
    double phase() const { return m_phase; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_phase = 0.0;
    bool m_drifting = false;
    double m_since = 0.0;
    ui::PaintCache m_layer;
};

}  // namespace quillmoor::dashboard
