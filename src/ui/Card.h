#pragma once
// Painted rounded cards: a fill (colour or gradient), a 1-point stroke and, through DropShadow, a
// cached blurred shadow and an optional glow. Card is a plain container widget; put a layout in it.

#include "ui/Blur.h"
#include "ui/PaintCache.h"

#include <QBrush>
#include <QPainterPath>
#include <QWidget>

#include <optional>

class QPainter;

namespace quillmoor::ui {

class DropShadow;

struct CardStyle {
    QBrush fill = QColor(0x27, 0x27, 0x2A);
    QColor stroke = QColor(255, 255, 255, 18);
    double strokeWidth = 1.0;
    double cornerRadius = 16.0;
    bool capsule = false;  // corner radius = half the height
    std::optional<ShadowSpec> shadow;
    std::optional<ShadowSpec> glow;  // painted under the shadow, e.g. a coloured halo
};

// A widget inside a Card whose shadow the card paints: above the card's fill, below the widget, and
// clipped to the card like the rest of its content. Call requestShadowRepaint when the shadow changes.
class ShadowSource {
public:
    virtual ~ShadowSource() = default;
    // `rect` is the widget's rectangle in the painter's coordinates.
    virtual void paintShadow(QPainter& painter, const QRectF& rect) const = 0;
};
void requestShadowRepaint(QWidget* source);

// The outline of a rounded rectangle (a capsule when the radius reaches half the shorter side).
QPainterPath roundedRectPath(const QRectF& rect, double radius);

// Fill and stroke of a card in `rect`; the stroke lies inside the rect.
void paintCard(QPainter& painter, const QRectF& rect, const CardStyle& style);

class Card : public QWidget {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);
    explicit Card(const CardStyle& style, QWidget* parent = nullptr);

    const CardStyle& style() const { return m_style; }
    void setStyle(const CardStyle& style);
    double effectiveCornerRadius() const;
    // Keeps the card's painting (fill, the shadows of its ShadowSource widgets, stroke) as an image,
    // redrawn when its size, its style, those widgets' places or their shadows change: for a card
    // over an animated backdrop, which repaints it on every frame.
    void setPaintCached(bool cached);
    // The shadows of its ShadowSource widgets changed (see requestShadowRepaint).
    void shadowsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void syncShadows();
    void paintBody(QPainter& painter);

    CardStyle m_style;
    DropShadow* m_shadow = nullptr;
    DropShadow* m_glow = nullptr;
    bool m_paintCached = false;
    PaintCache m_cache;
};

}  // namespace quillmoor::ui
