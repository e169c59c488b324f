#pragma once
// The progress card: one segment per item in its status colour (a click picks that item), the status
// chips and "d/t done". The selected segment is at full strength with a ring; a new selection springs
// there (0.3 s, 0.75) while the old one lets go.

#include "orders/DetailCardFrame.h"
#include "records/Order.h"

namespace quillmoor::orders {

class ProgressCard final : public DetailCardFrame {
    Q_OBJECT
public:
    ProgressCard(OrderPtr order, QWidget* parent = nullptr);
    void setSelectedIndex(qsizetype index);
    // The chips ("1 Pending", …) and the done text, as shown.
    QStringList chipTexts() const;
    QString doneText() const;
    QRectF segmentRect(qsizetype index) const;
    // How selected a segment looks now (0 … 1): its fill's strength (0.4 … 1) and its ring follow it.
    double segmentSelection(qsizetype index) const;

Q_SIGNALS:
    void segmentClicked(qsizetype index);

protected:
    int heightFor(int width) const override;
    void paintContent(QPainter& painter) override;
    QList<int> statusKey() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    OrderPtr m_order;
    qsizetype m_selected = 0;
    qsizetype m_previous = -1;
    ui::AnimatedValue* m_selectionMove;
};

}  // namespace quillmoor::orders
