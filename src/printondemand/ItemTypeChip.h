#pragma once

#include "records/PrintondemandItemType.h"

#include <QAbstractButton>
#include <QColor>

namespace quillmoor::ui {
class AnimatedValue;
class FocusRing;
}  // namespace quillmoor::ui

namespace quillmoor::printondemand {

// One chip of the item-type grid: the type's symbol over its label. Chosen, it takes the accent (the
// change springs, 0.3 s, 0.7); an unchosen chip grows by 3 % under the pointer (easing over 0.15 s),
// outline and all. The chip's widget reaches kRoom points beyond its grid cell so that the growth is
// never cut off; its face fills the cell. The focus ring while it has the focus from the keyboard.
class ItemTypeChip final : public QAbstractButton {
    Q_OBJECT
public:
    ItemTypeChip(PrintondemandItemType type, const QColor& accentColor, double symbolSize, QWidget* parent = nullptr);
    PrintondemandItemType type() const { return m_type; }
    // Chosen or not: with `animated`, the look springs to it.
    void setSelected(bool selected, bool animated = false);
    bool isSelected() const { return m_selected; }
    // The eased looks (0 … 1): how chosen it looks and how far it has grown under the pointer.
    double selectionAmount() const;
    double hoverAmount() const;
    // The painted face (the grid cell less one point) and its scale now.
    QRectF faceRect() const;
    double faceScale() const;
    // The size of the grid cell; the widget is kRoom larger on every side.
    QSize sizeHint() const override;
    static constexpr int kRoom = 3;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    PrintondemandItemType m_type;
    QColor m_accent;
    double m_symbolSize;
    bool m_selected = false;
    ui::AnimatedValue* m_selection;
    ui::AnimatedValue* m_hover;
    ui::FocusRing* m_focusRing;
};

}  // namespace quillmoor::printondemand
