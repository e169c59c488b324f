#pragma once
// How revenue divides over order categories: a hand-drawn ring of one arc per category, the overall
// "Mix" caption (or the selected category's name and share) in the middle, and a legend with one row
// per category and its percentage. Clicking an arc (where it is drawn, its round caps included) or a
// legend row selects that category on release (again clears it): the arc thickens, glows and grows
// slightly and its row is tinted.
// Data: setData(QList<RevenueCategory>) — the view model's revenueCategories; setLineWidth(double)
// for the ring's thickness (32 by default). The arcs sweep in when first shown and whenever the
// values change; the selection survives data changes. The legend stands right of the ring; in a card
// too narrow for both it stands below the ring (the widget grows to fit: height for width) and long
// names elide.
// The keyboard: the legend takes the focus (one Tab stop); the arrows, Home and End move it from row to
// row, and Space, Return or Enter on the focused row does what a click on it does. The focused row
// shows the focus ring while the focus came from the keyboard.

#include "dashboard/RisingChart.h"
#include "records/AnalyticsRecords.h"
#include "viewmodels/charts/ChartGeometry.h"

#include <QImage>
#include <QPainterPath>
#include <QList>
#include <QWidget>

#include <optional>

class QPainter;
class QPen;

namespace quillmoor::ui {
class AnimatedValue;
class FocusRing;
}

namespace quillmoor::dashboard {

// One arc of the ring: an arc of a circle from its start angle up to `progress` of its sweep
// (angles in degrees from three o'clock, clockwise on screen), centred in the rectangle with half its
// smaller side as radius. The ring strokes this path.
struct AnimatedArcShape {
    double startAngle = 0.0;
    double endAngle = 0.0;
    QPainterPath path(const QRectF& rect, double progress) const;
};

class DonutChartView final : public RisingChart {
    Q_OBJECT
public:
    static constexpr double kDefaultLineWidth = 32.0;

    explicit DonutChartView(QWidget* parent = nullptr);

    void setData(const QList<RevenueCategory>& data);
    const QList<RevenueCategory>& data() const { return m_data; }
    void setLineWidth(double width);
    double lineWidth() const { return m_lineWidth; }

    std::optional<int> selectedIndex() const { return m_selected; }
    // Selects i, or clears the selection when i is already selected.
    void toggleSelection(int index);

    // The two texts in the middle of the ring: ("Mix", "100%") or (label, "33%").
    QString centreCaption() const;
    QString centreValue() const;

    // Where things are (for tests): the ring's centre and middle radius, a legend row's rectangle.
    QPointF ringCentre() const;
    double ringRadius() const { return ringRect().width() / 2.0; }
    QRectF legendRowRect(int index) const;
    // True when the legend stands below the ring (a card too narrow for both side by side).
    bool legendBelow() const;
    // The arc drawn at `position` (round caps included, the topmost winning), if any.
    std::optional<int> arcAt(QPointF position) const;
    // The legend row that has (or, once the legend takes the focus, will have) the keyboard's focus.
    int focusedRow() const { return m_focusedRow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void selectedIndexChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    double riseLength() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static constexpr double kRingSize = 130.0;
    static constexpr double kRingPadding = 10.0;
    static constexpr double kReadableLegend = 150.0;  // the legend's least width beside the ring
    static constexpr double kSmallestRing = 96.0;     // a ring above its legend narrows down to this
    // Room around the ring for the stroke (centred on the ring's line) and its glow.
    double ringMargin() const;

    std::optional<int> hitIndex(QPointF position) const;
    QList<quillmoor::charts::StrokedArc> drawnArcs() const;
    double selectedness(int index) const;
    void syncSelectionAnimations();
    QRectF ringRect() const;
    double legendRowHeight() const;
    double legendHeight() const;
    bool legendBelowAt(double width) const;
    double ringSizeAt(double width) const;
    double contentHeightAt(double width) const;

    void paintArcGlow(QPainter& painter, int index, const QPainterPath& arc, const QPen& pen, const QColor& color,
                      double radius) const;

    struct GlowKey {
        QRectF bounds;
        QPointF end;
        double width = 0.0;
        double radius = 0.0;
        QRgb color = 0;
        qreal dpr = 1.0;
        friend bool operator==(const GlowKey&, const GlowKey&) = default;
    };
    struct Glow {
        GlowKey key;
        QImage image;
        QPointF topLeft;
    };
    mutable QList<Glow> m_glows;

    QList<RevenueCategory> m_data;
    QList<quillmoor::charts::ArcSpan> m_arcs;
    double m_lineWidth = kDefaultLineWidth;
    std::optional<int> m_selected;
    std::optional<int> m_previousSelected;
    std::optional<int> m_pressed;  // the category under the press, selected on release
    QList<ui::AnimatedValue*> m_selection;  // per arc, 0 … 1
    ui::AnimatedValue* m_centreFade;        // 0 old centre … 1 new centre
    ui::FocusRing* m_focusRing;
    int m_focusedRow = 0;
};

}  // namespace quillmoor::dashboard
