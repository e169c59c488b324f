#pragma once
// The keyboard focus ring of a clickable custom widget. The ring shows while the widget holds the
// focus that the keyboard gave it (Tab, Backtab, a shortcut) and goes when the focus leaves or the
// widget is clicked: a click never brings it up. Made with the widget it watches (and owned by it);
// the widget paints it last, along its own shape.

#include <QColor>
#include <QObject>

class QPainter;
class QRectF;
class QWidget;

namespace quillmoor::ui {

class FocusRing final : public QObject {
    Q_OBJECT
public:
    explicit FocusRing(QWidget* widget);

    // Whether the ring shows now.
    bool isShown() const;
    // Paints the ring along `shape` (a rounded rectangle of `radius`; half the height: a capsule)
    // while it shows; nothing otherwise.
    void paint(QPainter& painter, const QRectF& shape, double radius) const;

    // Gives `widget` the focus as the keyboard would, ring and all, also while its window waits to
    // become active again (a sheet over it has just closed): the ring shows when it does.
    static void giveKeyboardFocus(QWidget* widget);

    // The ring's colour and width, the same for every widget.
    static QColor color();
    static constexpr double kWidth = 2.0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    bool m_fromKeyboard = false;
};

}  // namespace quillmoor::ui
