// A bare Qt window for bench_signin_window to compare against: one QWidget of the sign-in window's size,
// built with the project's flags, shown at once.
//
//   bench_bare_window              an empty window (start-up)
//   bench_bare_window --frames N   the window also copies a ready picture of itself to the screen N
//                                  times a second, the least any animation of the window costs (frames);
//                                  titled as the program, so bench/realwindow.sh measures it as it
//                                  measures the sign-in window (signin-bare)
//   bench_bare_window --cover      a plain window over the whole screen, to cover the program's
//                                  window (signin-covered)
//   bench_bare_window --scroll W H a window of W × H titled as the program (bench/realwindow.sh finds
//                                  it by its title) that moves a ready picture by a step at every wheel
//                                  notch: the least a scrolled frame costs, to tell what the machine
//                                  does to frames from what the program does
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <cstring>

namespace {

// Each frame copies its picture over the whole window, one pixel of it changed so that the window
// really has something new to show.
class FramesWindow final : public QWidget {
public:
    explicit FramesWindow(int perSecond) : m_picture(600, 800, QImage::Format_RGB32) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle(QStringLiteral("Quillmoor Admin"));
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

// Each wheel notch moves the picture by a step (a list's row, near enough) and paints the whole window.
class ScrollWindow final : public QWidget {
public:
    ScrollWindow(int width, int height) : m_picture(width, height * 2, QImage::Format_RGB32) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle(QStringLiteral("Quillmoor Admin"));
        QPainter painter(&m_picture);
        for (int y = 0; y < m_picture.height(); y += kStep)
            painter.fillRect(0, y, m_picture.width(), kStep, (y / kStep) % 2 ? QColor(22, 22, 34) : QColor(34, 30, 48));
    }

protected:
    void wheelEvent(QWheelEvent* event) override {
        const int notches = event->angleDelta().y() / 120;
        const int span = m_picture.height() / 2;
        m_offset = ((m_offset - notches * kStep) % span + span) % span;
        update();
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.drawImage(QPoint(0, 0), m_picture, QRect(0, m_offset, width(), height()));
    }

private:
    static constexpr int kStep = 40;
    QImage m_picture;
    int m_offset = 0;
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
    if (argc > 3 && std::strcmp(argv[1], "--scroll") == 0 && std::atoi(argv[2]) > 0 && std::atoi(argv[3]) > 0) {
        ScrollWindow window(std::atoi(argv[2]), std::atoi(argv[3]));
        window.resize(std::atoi(argv[2]), std::atoi(argv[3]));
        window.show();
        return app.exec();
    }
    QWidget window;
    if (argc > 1 && std::strcmp(argv[1], "--cover") == 0) {
        window.setWindowTitle(QStringLiteral("cover"));
        window.showFullScreen();
        return app.exec();
    }
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(10, 10, 16));
    window.setPalette(pal);
    window.resize(600, 800);
    window.show();
    return app.exec();
}
