#pragma once
// The capsule toggle above order lists (status filters). The chip only draws its state and runs its
// action when clicked; the owner decides which chip is selected and calls setSelected.

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace quillmoor::ui {
class AnimatedValue;
class FocusRing;
}

namespace quillmoor::ui {

class FilterChip final : public QAbstractButton {
    Q_OBJECT
public:
    // `icon` is a symbol name shown before the title (none: the title alone). `action` runs on every
    // click, whether the chip is selected or not; `clicked` is emitted as well.
    FilterChip(QString title, std::optional<QString> icon, QColor color, bool isSelected,
               std::function<void()> action = {}, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    const std::optional<QString>& icon() const { return m_icon; }
    QColor color() const { return m_color; }
    bool isSelected() const { return m_selected; }
    // Animates background, foreground, outline and scale over 0.18 s.
    void setSelected(bool selected);
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool isHovering() const { return m_hovering; }

    // Transparent room around the capsule for the selected scale; it keeps the layout size unchanged.
    static constexpr int kMarginX = 2;
    static constexpr int kMarginY = 1;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void setHovering(bool hovering);
    QSizeF contentSize() const;

    QString m_title;
    std::optional<QString> m_icon;
    QColor m_color;
    bool m_selected;
    bool m_hovering = false;
    std::function<void()> m_action;
    AnimatedValue* m_selection;
    AnimatedValue* m_hover;
    FocusRing* m_focusRing;
};

}  // namespace quillmoor::ui
