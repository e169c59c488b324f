#pragma once
// Small widgets of the order screens: labels in a given font and colour, a tinted rounded box that
// holds a layout, the order status badge, the item action button and a plain text button.

#include "records/OrderEnums.h"
#include "ui/Labels.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QWidget>

namespace quillmoor::ui {
class AnimatedValue;
}

namespace quillmoor::orders {

// A widget that has just come on screen fades in (and moves from `offsetY` points) after `delay`.
void enterOnce(QWidget* widget, double offsetY, double delay = 0.0);
// A widget that replaces another fades in while it slides `distance` points in from the right.
void slideInFromTrailing(QWidget* widget, double distance);

using ui::makeLabel;
using ui::setLabelColor;

// The capsule naming an order's status; eases to a new status over 0.25 s.
class OrderStatusBadge final : public QWidget {
    Q_OBJECT
public:
    explicit OrderStatusBadge(OrderStatus status, QWidget* parent = nullptr);
    OrderStatus status() const { return m_status; }
    QString text() const;
    void setStatus(OrderStatus status);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrderStatus m_status;
    OrderStatus m_previous;
    ui::AnimatedValue* m_change;
};

// A full-width tinted button of the item action bar: symbol and label in its colour.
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
};

// A plain text button (no bezel); the pointing hand only when asked for.
class TextButton final : public QAbstractButton {
    Q_OBJECT
public:
    TextButton(const QString& text, QFont font, QColor color, bool pointingHand, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    QColor m_color;
};

}  // namespace quillmoor::orders
