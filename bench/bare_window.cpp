// A bare Qt window for bench_signin_window to compare against: one QWidget of the sign-in window's size,
// built with the project's flags, shown at once.
//
//   bench_bare_window              an empty window (start-up)
//   bench_bare_window --frames N   the window also copies a ready picture of itself to the screen N
//                                  times a second, the least any animation of the window costs (frames)
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace {

// Each frame copies its picture over the whole window, one pixel of it changed so that the window
// really has something new to show.
class FramesWindow final : public QWidget {
public:
    explicit FramesWindow(int perSecond) : m_picture(600, 800, QImage::Format_RGB32) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_picture.fill(QColor(10, 10, 16));
        auto* timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(1000 / perSecond);
        connect(timer, &QTimer::timeout, this, [this] {
            ++m_frame;
            m_picture.setPixel(m_frame % m_picture.width(), 0, QColor(m_frame % 255, 10, 16).rgb());
            update();
        });
        timer->start();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.drawImage(0, 0, m_picture);
    }

private:
    QImage m_picture;
    int m_frame = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--frames") == 0 && std::atoi(argv[2]) > 0) {
        FramesWindow window(std::atoi(argv[2]));
        window.resize(600, 800);
        window.show();
        return app.exec();
    }
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(10, 10, 16));
    window.setPalette(pal);
    window.resize(600, 800);
    window.show();
    return app.exec();
}
