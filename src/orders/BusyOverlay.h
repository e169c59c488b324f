#pragma once
// The dimming with "Updating…" that takes every click, scroll and key while a status call runs, so
// that no second call can start under it. While shown it holds the keyboard (Tab cannot walk into
// the cards behind it, Space and Return press nothing); Escape still goes on to the sheet, which
// closes. When it goes, the focus returns to where it was, if that is still there.

#include <QPointer>
#include <QWidget>

namespace quillmoor::ui {
class Spinner;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

class BusyOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit BusyOverlay(QWidget* parent = nullptr);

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
    bool focusNextPrevChild(bool next) override;

private:
    QRectF cardRect() const;
    ui::Spinner* m_spinner;
    QPointer<QWidget> m_focusBefore;
};

}  // namespace quillmoor::orders
