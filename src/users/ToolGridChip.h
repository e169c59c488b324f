#pragma once
// One tile of the admin tools grid of the users sidebar: an icon tile, the tool's name (up to two
// lines) and a hover response.

#include <QAbstractButton>
#include <QColor>
#include <QRectF>

class QPainter;

namespace quillmoor::ui {
class AnimatedValue;
class DropShadow;
class FocusRing;
}  // namespace quillmoor::ui

namespace quillmoor::users {

// An icon tile, the tool's name (up to two lines) and a hover response: tint, outline, coloured
// shadow and a slight growth. Fills its grid column; at least 48 points high.
class ToolGridChip final : public QAbstractButton {
    Q_OBJECT
public:
    ToolGridChip(QString icon, QString label, QColor color, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    // Transparent margin around the tile (room for the hover growth); layouts subtract it.
    static constexpr int kMargin = 2;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    void attachShadow();
    // The tile's scale now: it grows a little while hovered.
    double hoverScale() const;
    // How far the hover response has gone, 0 at rest to 1 hovered.
    double hoverAmount() const;
    // The painted tile: the widget less its margin.
    QRectF faceRect() const;
    // The face's fill now: the surface at rest, the tool's colour at 0.07 hovered.
    QColor faceColor() const;
    // What the tile paints over its face, `h` of the way to its hovered look: outline, icon tile, label.
    void paintOverFace(QPainter& p, double h) const;
    int labelLines(int width) const;

    QString m_icon;
    QString m_label;
    QColor m_color;
    bool m_hovered = false;
    ui::AnimatedValue* m_hover;
    ui::DropShadow* m_shadow = nullptr;
    ui::FocusRing* m_focusRing;
};

}  // namespace quillmoor::users
