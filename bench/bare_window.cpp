// A bare Qt window for bench_signin_window to compare start-up against: one empty QWidget of the
// sign-in window's size, built with the project's flags, shown at once.
#include <QApplication>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(10, 10, 16));
    window.setPalette(pal);
    window.resize(600, 800);
    window.show();
    return app.exec();
}
