#pragma once
// The order detail screen's top card: status disc, order number, customer and e-mail, and the three
// figures Items / Total / Created.

#include "orders/DetailCardFrame.h"
#include "records/Order.h"

namespace quillmoor::orders {

class HeroCard final : public DetailCardFrame {
    Q_OBJECT
public:
    HeroCard(OrderPtr order, QWidget* parent = nullptr);
    // The three figures: items, total, created.
    QStringList figures() const;

protected:
    int heightFor(int width) const override;
    void paintContent(QPainter& painter) override;

private:
    OrderPtr m_order;
};

}  // namespace quillmoor::orders
