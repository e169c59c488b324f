#pragma once
// A capsule chip of the users sidebar's filter row (the role chips, "Active" and "Restricted").

#include <QAbstractButton>
#include <QColor>

namespace quillmoor::ui {
class AnimatedValue;
class FocusRing;
}  // namespace quillmoor::ui

namespace quillmoor::users {

// A capsule chip: its text in the tertiary colour on the surface colour, or in its own colour on a
// tint of it while selected. Clicking runs the button's `clicked`.
class UserListFilterChip final : public QAbstractButton {
    Q_OBJECT
public:
    UserListFilterChip(QString label, QColor color, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return text(); }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    bool m_selected = false;
    ui::AnimatedValue* m_selection;
    ui::FocusRing* m_focusRing;
};

}  // namespace quillmoor::users
