#pragma once
// A capsule toggle: symbol and title in the tertiary colour on the surface, or in its colour on a
// 15 % tint with a half-opaque outline while selected (the change fades over 0.15 s). A click emits
// clicked(); the owner decides what is selected.

#include <QAbstractButton>
#include <QColor>

namespace quillmoor::ui {
class AnimatedValue;
class FocusRing;
}

namespace quillmoor::demo {

class DemoFilterChip final : public QAbstractButton {
    Q_OBJECT
public:
    DemoFilterChip(const QString& title, const QString& icon, QColor color, QWidget* parent = nullptr);
    QString title() const { return text(); }
    QString icon() const { return m_icon; }
    QColor color() const { return m_color; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QColor m_color;
    bool m_selected = false;
    ui::AnimatedValue* m_selection;
    ui::FocusRing* m_focusRing;
};

}  // namespace quillmoor::demo
