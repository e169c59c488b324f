#pragma once
// The chosen item's card: header with item number and price, the status and artist rows, and the nine
// detail rows.

#include "orders/DetailCardFrame.h"
#include "records/Order.h"

#include <QList>
#include <utility>

namespace quillmoor::orders {

class ItemDetailCard final : public DetailCardFrame {
    Q_OBJECT
public:
    explicit ItemDetailCard(QWidget* parent = nullptr);
    void setItem(OrderItemPtr item);
    // The labels and values of the rows as shown, top to bottom ("Item Status" gives the badge's text).
    QList<std::pair<QString, QString>> rows() const;

protected:
    int heightFor(int width) const override;
    void paintContent(QPainter& painter) override;
    QList<int> statusKey() const override;

private:
    struct Row {
        QString symbol;
        QColor color;
        QString label;
        QString value;
        bool badge = false;
    };
    QList<Row> buildRows() const;
    OrderItemPtr m_item;
};

}  // namespace quillmoor::orders
