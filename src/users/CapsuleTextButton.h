#pragma once
// The capsule text button of the users sidebar's body states ("Clear filters", "Retry").

#include <QAbstractButton>
#include <QColor>

namespace quillmoor::ui {
class FocusRing;
}  // namespace quillmoor::ui

namespace quillmoor::users {

// A capsule button with a text in `color` on a faint tint of it.
class CapsuleTextButton final : public QAbstractButton {
    Q_OBJECT
public:
    CapsuleTextButton(const QString& text, QColor color, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    ui::FocusRing* m_focusRing;
};

}  // namespace quillmoor::users
