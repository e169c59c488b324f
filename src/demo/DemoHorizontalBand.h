#pragma once
// A horizontal band as high as its content, without scroll bars, that a vertical wheel scrolls
// sideways too; on the surface colour when `onSurface`, else transparent.

#include <QScrollArea>

namespace quillmoor::demo {

class DemoHorizontalBand final : public QScrollArea {
    Q_OBJECT
public:
    DemoHorizontalBand(QWidget* content, bool onSurface, QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_onSurface;
};

}  // namespace quillmoor::demo
