#pragma once

#include "records/OrderEnums.h"

#include <QWidget>

namespace quillmoor::ui {
class AnimatedValue;
}

namespace quillmoor::orders {

// The capsule naming an order's status; eases to a new status over 0.25 s: its width and colours
// move together while the old words and symbol fade into the new, inside the capsule.
class OrderStatusBadge final : public QWidget {
    Q_OBJECT
public:
    explicit OrderStatusBadge(OrderStatus status, QWidget* parent = nullptr);
    OrderStatus status() const { return m_status; }
    QString text() const;
    void setStatus(OrderStatus status);
    // Progress of the change to the current status (1 at rest).
    double changeProgress() const;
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
