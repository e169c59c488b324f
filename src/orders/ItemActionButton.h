#pragma once

#include <QAbstractButton>
#include <QColor>

namespace quillmoor::ui {
class FocusRing;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

// A full-width tinted button of the item action bar: symbol and label in its colour (a plain button:
// no press highlight), the focus ring while it has the focus from the keyboard.
class ItemActionButton final : public QAbstractButton {
    Q_OBJECT
public:
    ItemActionButton(QString icon, QString label, QColor color, bool isDestructive, QWidget* parent = nullptr);
    QString label() const { return text(); }
    bool isDestructive() const { return m_destructive; }
    QColor color() const { return m_color; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QColor m_color;
    bool m_destructive;
    ui::FocusRing* m_focusRing;
};

}  // namespace quillmoor::orders
