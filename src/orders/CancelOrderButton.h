#pragma once
// "Cancel Entire Order": a full-width red tinted button (a plain button: no press highlight), the
// focus ring while it has the focus from the keyboard.

#include <QAbstractButton>

namespace quillmoor::ui {
class FocusRing;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

class CancelOrderButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit CancelOrderButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::FocusRing* m_focusRing;
};

}  // namespace quillmoor::orders
