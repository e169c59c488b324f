#pragma once
// The frosted primary button of the sign-in screen: a full-width 56-point glass bar with a white
// title and a trailing arrow that slides 6 points right while hovered (0.25 s). While loading it shows
// only a white spinner and ignores clicks; hover is still tracked, so when loading ends under the
// pointer the arrow is already shifted.

#include "ui/Card.h"
#include "ui/PaintCache.h"

#include <QAbstractButton>

namespace quillmoor {

namespace ui {
class AnimatedValue;
class FocusRing;
class Spinner;
}  // namespace ui

class GlassButton final : public QAbstractButton, public ui::ShadowSource {
    Q_OBJECT
public:
    explicit GlassButton(const QString& title, QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    bool isHovering() const { return m_hovering; }
    // The arrow's current horizontal shift in points (0 … 6).
    double arrowShift() const;
    ui::Spinner* spinner() const { return m_spinner; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void paintShadow(QPainter& painter, const QRectF& rect) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    bool m_loading = false;
    bool m_hovering = false;
    ui::AnimatedValue* m_arrow;
    ui::Spinner* m_spinner;
    ui::FocusRing* m_focusRing;
    ui::PaintCache m_material;
    ui::PaintCache m_sheen;
    ui::PaintCache m_edge;
};

}  // namespace quillmoor
