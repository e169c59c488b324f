#pragma once
// The keyboard focus ring of a clickable custom widget. The ring shows while the widget holds the
// focus that the keyboard gave it (Tab, Backtab, a shortcut) and goes when the focus leaves or the
// widget is clicked: a click never brings it up, nor does a focus that Qt hands on after a click took
// its holder away. The next key that would act on a widget holding the focus without its ring brings
// the ring up instead of acting (see installKeyboardRules). Made with the widget it watches (and owned by it); the widget paints it last,
// along its own shape (for a widget with parts, along the part that has the focus).

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace quillmoor::ui {

class FocusRing final : public QObject {
    Q_OBJECT
public:
    explicit FocusRing(QWidget* widget);

    // The ring of `widget`, if it has one.
    static FocusRing* of(const QWidget* widget);

    // Whether the ring shows now.
    bool isShown() const;
    // Shows the ring on the widget that holds the focus without one (a click gave it): the keyboard
    // user now sees what the next key acts on.
    void showOnFocus();
    // Paints the ring along `shape` (a rounded rectangle of `radius`; half the height: a capsule)
    // while it shows; nothing otherwise. `content` is what the ring surrounds and must not cross (a
    // label's text); `part` names the part that has the focus, for a widget with parts (a list's row).
    void paint(QPainter& painter, const QRectF& shape, double radius, const QRectF& content = QRectF(),
               const QString& part = QString()) const;

    // Where the ring was last painted (for tests): the widget painted on, the shape and the content in
    // its coordinates, and the part.
    struct Painted {
        QPointer<QWidget> on;
        QRectF shape;
        QRectF content;
        QString part;
    };
    const Painted& lastPainted() const { return m_painted; }
    void forgetPainted() { m_painted = {}; }

    // Gives `widget` the focus as the keyboard would, ring and all, also while its window waits to
    // become active again (a sheet over it has just closed): the ring shows when it does.
    static void giveKeyboardFocus(QWidget* widget);
    // True while giveKeyboardFocus hands the focus over.
    static bool givingKeyboardFocus();

    // The ring's colour and width, the same for every widget.
    static QColor color();
    static constexpr double kWidth = 2.0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    bool m_fromKeyboard = false;
    mutable Painted m_painted;
};

}  // namespace quillmoor::ui
