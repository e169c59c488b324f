#pragma once
// The dimming with "Updating…" that lies over the order's cards while a status call runs, so that no
// second call can start under it. It takes every click and scroll that lands on it, and it keeps
// the keys from the cards by disabling them (`covered`) while it shows; it never grabs the keyboard
// (on X11 a grab would take the keys of every program on the desktop). The focus that was in the
// cards waits on the overlay itself, where Space and Return press nothing; Tab goes on to what lies
// outside the cards (the toolbar), and Escape goes on to the sheet. When the overlay goes, the cards
// come back and the focus returns to where it was, or, when that control is gone, to the one that
// `setFocusFallback` names.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace quillmoor::ui {
class Spinner;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

class BusyOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit BusyOverlay(QWidget* covered, QWidget* parent = nullptr);

    // Where the focus goes when the overlay leaves and the control that had it is gone; none leaves
    // the focus nowhere.
    void setFocusFallback(std::function<QWidget*()> fallback) { m_fallback = std::move(fallback); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QRectF cardRect() const;
    ui::Spinner* m_spinner;
    QPointer<QWidget> m_covered;
    QPointer<QWidget> m_focusBefore;
    std::function<QWidget*()> m_fallback;
};

}  // namespace quillmoor::orders
