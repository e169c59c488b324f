/*
 * Card widget for one order's summary; it keeps the order pointer it was given and rebuilds its
 * rows from that order on every size, paint or rows() call, with rows() exposing only label and
 * value text.
 */
#pragma once
// "ORDER SUMMARY": the order's detail rows.

#include "orders/DetailCardFrame.h"
#include "records/Order.h"

#include <QList>
#include <utility>

namespace quillmoor::orders {

class SummaryCard final : public DetailCardFrame {
    Q_OBJECT
public:
    SummaryCard(OrderPtr order, QWidget* parent = nullptr);
    QList<std::pair<QString, QString>> rows() const;

protected:
    int heightFor(int width) const override;
    void paintContent(QPainter& painter) override;

private:
    struct Row {
        QString symbol;
        QColor color;
        QString label;
        QString value;
    };
    QList<Row> buildRows() const;
    OrderPtr m_order;
};

}  // namespace quillmoor::orders
