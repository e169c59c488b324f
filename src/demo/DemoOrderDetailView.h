#pragma once
// The read-only detail of a demo portrait order, in a sheet: the header card (status medallion,
// order number, customer and e-mail address over the item count, stored total and date), the item
// selector for orders of two or more items, the selected item's card and the order summary; the
// title bar carries the close button and the status badge. Only the shown item can be changed.

#include "demo/DemoDetailCard.h"
#include "demo/DemoDetailSheet.h"
#include "viewmodels/DemoData.h"

#include <QList>

class QAbstractButton;

namespace quillmoor::ui {
class CrossFadeBox;
}

namespace quillmoor::demo {

class DemoOrderDetailView final : public DemoDetailSheet {
    Q_OBJECT
public:
    DemoOrderDetailView(const DemoOrder& order, QWidget* parent);
    const DemoOrder& order() const { return m_order; }
    int selectedItem() const { return m_selectedItem; }
    void setSelectedItem(int index);
    // The selector's buttons (none for an order of fewer than two items).
    const QList<QAbstractButton*>& itemButtons() const { return m_itemButtons; }
    // The card of the shown item, or nullptr when there is none.
    DemoDetailCard* itemCard() const { return m_itemCard; }
    // The box in which one item's card gives way to another's.
    ui::CrossFadeBox* itemBox() const { return m_itemBox; }

private:
    QWidget* makeHeaderCard();
    QWidget* makeSelector();
    QWidget* makeSummaryCard();
    void showItem();

    DemoOrder m_order;
    int m_selectedItem = 0;
    QList<QAbstractButton*> m_itemButtons;
    ui::CrossFadeBox* m_itemBox = nullptr;
    DemoDetailCard* m_itemCard = nullptr;
};

}  // namespace quillmoor::demo
