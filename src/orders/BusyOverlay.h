#pragma once
// The dimming with "Updating…" that takes every click and scroll while a status call runs.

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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRectF cardRect() const;
    ui::Spinner* m_spinner;
};

}  // namespace quillmoor::orders
