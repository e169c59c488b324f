#pragma once
// The last look of something that was replaced, painted at an opacity above what took its place
// while it fades out. It lets the pointer through to what lies below.

#include <QPixmap>
#include <QWidget>

namespace quillmoor::ui {

class FadingPicture : public QWidget {
    Q_OBJECT
public:
    FadingPicture(QPixmap pixmap, QWidget* parent);

    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
    double m_opacity = 1.0;
};

}  // namespace quillmoor::ui
