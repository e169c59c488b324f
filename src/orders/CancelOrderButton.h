#pragma once
// "Cancel Entire Order": a full-width red tinted button.

#include <QAbstractButton>

namespace quillmoor::orders {

class CancelOrderButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit CancelOrderButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillmoor::orders
