#pragma once
// One item of the strip: letter disc, ITM-n, pet name, price and the status badge; the selected card
// takes the accent and a faint purple shadow (both ease over 0.15 s). The focus ring while it has the
// focus from the keyboard.

#include "records/Order.h"
#include "records/OrderEnums.h"

#include <QAbstractButton>

namespace quillmoor::ui {
class AnimatedValue;
class DropShadow;
class FocusRing;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

class ItemSelectorCard final : public QAbstractButton {
    Q_OBJECT
public:
    ItemSelectorCard(OrderItemPtr item, qsizetype index, QWidget* parent = nullptr);
    const OrderItemPtr& item() const { return m_item; }
    qsizetype index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setSingle(bool single);
    // The eased selection (0 not selected … 1 selected) that the colours and the shadow follow.
    double selectionAmount() const;
    // The shadow's colour now (purple at 8 % when selected, clear otherwise).
    QColor shadowColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrderItemPtr m_item;
    qsizetype m_index;
    bool m_selected = false;
    bool m_single = false;
    ui::AnimatedValue* m_selection;
    // The badge eases (colour and width) from the status shown before over 0.2 s.
    ItemStatus m_shownStatus;
    ItemStatus m_fromStatus;
    ui::AnimatedValue* m_statusEase;
    ui::DropShadow* m_shadow = nullptr;
    ui::FocusRing* m_focusRing;
};

}  // namespace quillmoor::orders
