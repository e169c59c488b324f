#pragma once

#include "records/OrderEnums.h"

#include <QWidget>

namespace quillmoor::ui {
class AnimatedValue;
}

namespace quillmoor::orders {

// The capsule naming an order's status; eases to a new status over 0.25 s.
class OrderStatusBadge final : public QWidget {
    Q_OBJECT
public:
    explicit OrderStatusBadge(OrderStatus status, QWidget* parent = nullptr);
    OrderStatus status() const { return m_status; }
    QString text() const;
    void setStatus(OrderStatus status);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrderStatus m_status;
    OrderStatus m_previous;
    ui::AnimatedValue* m_change;
};

}  // namespace quillmoor::orders
