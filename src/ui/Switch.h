#pragma once
// The on/off switch: a painted capsule track with a round knob that slides over 0.2 s. Checkable
// QAbstractButton, so `toggled` and `setChecked` work as usual; the track takes the tint while on.

#include <QAbstractButton>
#include <QColor>

namespace quillmoor::ui {

class AnimatedValue;
class FocusRing;

class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    void setTint(const QColor& tint);
    QColor tint() const { return m_tint; }

    QSize sizeHint() const override { return {38, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QColor m_tint;
    AnimatedValue* m_knob;
    FocusRing* m_focusRing;
};

}  // namespace quillmoor::ui
