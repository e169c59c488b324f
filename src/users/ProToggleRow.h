#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace quillmoor::ui {
class AnimatedValue;
class Switch;
class WrappedText;
}  // namespace quillmoor::ui

namespace quillmoor::users {

// An icon tile, a label with a description, and a switch. The switch shows `isOn` as read from
// the owner; a click hands the wanted value to `onChange` and the switch then reads the state back.
class ProToggleRow final : public QWidget {
    Q_OBJECT
public:
    ProToggleRow(const QString& icon, const QString& label, QColor activeColor, QWidget* parent = nullptr);
    void setState(bool isOn, const QString& description, bool isDisabled);
    void setOnChange(std::function<void(bool)> onChange) { m_onChange = std::move(onChange); }
    // Reads the state again after a change (the binding's getter).
    void setReadBack(std::function<bool()> readBack) { m_readBack = std::move(readBack); }

    ui::Switch* toggle() const { return m_switch; }
    QString label() const;
    QString description() const;
    bool isOn() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor m_activeColor;
    QWidget* m_tile;
    QString m_icon;
    ui::AnimatedValue* m_tileOn;
    ui::WrappedText* m_label;
    ui::WrappedText* m_description;
    ui::Switch* m_switch;
    std::function<void(bool)> m_onChange;
    std::function<bool()> m_readBack;
};

}  // namespace quillmoor::users
