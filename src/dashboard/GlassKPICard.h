#pragma once
// One headline figure of the sales dashboard: an icon badge and a trend capsule at the top, the
// figure in large rounded digits (rolling when it changes) and a caption with a pulsing dot below.
// Data: setData(GlassKPIData) for everything at once, setRawValue(double) for the figure alone (a
// counting-up total). The card rises and fades in after its delay when first shown; hovering deepens
// its shadow and brightens its border. Everything but the pulsing dot is painted once per change into
// a cached layer; the dot is an opaque child over the card's plain surface, so its pulse repaints
// only the dot's own small square.

#include "dashboard/DashboardMotion.h"
#include "records/Color.h"
#include "ui/PaintCache.h"

#include <QString>
#include <QWidget>

class QPainter;

namespace quillmoor::ui {
class AnimatedValue;
class DropShadow;
class Reveal;
}  // namespace quillmoor::ui

namespace quillmoor::dashboard {

class PulseDot;
class RollingText;

struct GlassKPIData {
    QString icon;        // badge text, typically one emoji
    QString title;       // caption under the figure
    double rawValue = 0.0;
    QString prefix;      // set before the figure (e.g. "$"); empty for none
    QString trend;       // trend capsule text, verbatim (e.g. "+12.4%")
    bool trendUp = true; // arrow and colour of the capsule
    Color color;         // accent
    double delay = 0.0;  // entrance delay, seconds
};

class GlassKPICard final : public QWidget {
    Q_OBJECT
public:
    explicit GlassKPICard(QWidget* parent = nullptr);
    explicit GlassKPICard(const GlassKPIData& data, QWidget* parent = nullptr);
    ~GlassKPICard() override;

    void setData(const GlassKPIData& data);
    void setRawValue(double value);
    const GlassKPIData& data() const { return m_data; }

    // The figure as shown (formattedKPIValue of the raw value).
    QString figureText() const;
    // The roll of a changed figure: 0 as it starts … 1 at rest.
    double figureRoll() const;
    // The pulsing dot before the title.
    PulseDot* pulseDot() const { return m_dot; }
    bool appeared() const { return m_appearStarted; }
    bool hovered() const { return m_hovered; }

    QSize sizeHint() const override { return {220, 150}; }
    QSize minimumSizeHint() const override { return {160, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void syncShadow();
    QRectF titleRow() const;
    QPointF pulseCentre() const;
    void paintLayer(QPainter& painter);
    void paintTopRow(QPainter& painter, const QRectF& content);
    void paintFigure(QPainter& painter, const QRectF& row);

    GlassKPIData m_data;
    ui::AnimatedValue* m_hover;   // 0 … 1 (ease in-out 0.25 s)
    RollingText* m_figure;        // the figure, rolling when it changes
    ui::PaintCache m_layer;       // everything but the pulsing dot
    int m_layerVersion = 0;       // bumped whenever what the layer shows changes
    ui::DropShadow* m_shadow = nullptr;
    ui::Reveal* m_reveal = nullptr;
    PulseDot* m_dot;       // the title dot, with its never-ending pulse
    bool m_appearStarted = false;
    bool m_hovered = false;
};

}  // namespace quillmoor::dashboard
