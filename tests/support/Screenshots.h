#pragma once
// Saves a PNG of a widget for people to look at: under QUILLMOOR_SCREENSHOTS when it is set (CTest sets
// it), else in screenshots/ of the build folder that built the test, however the test was started
// and from whichever folder: never into the working directory, nor the source tree.

#include <QDir>
#include <QPixmap>
#include <QWidget>

#ifndef QUILLMOOR_BINARY_DIR
#error "QUILLMOOR_BINARY_DIR (the build folder) is given by tests/CMakeLists.txt"
#endif

namespace quillmoor::test {

// The folder the pictures go to, made when missing.
inline QString screenshotDir() {
    QString dir = qEnvironmentVariable("QUILLMOOR_SCREENSHOTS");
    if (dir.isEmpty())
        dir = QStringLiteral(QUILLMOOR_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir;
}

// Where the picture named `name` goes.
inline QString screenshotPath(const QString& name) { return QDir(screenshotDir()).absoluteFilePath(name + QStringLiteral(".png")); }

inline QString saveScreenshot(QWidget* widget, const QString& name) {
    const QString path = screenshotPath(name);
    widget->grab().save(path);
    return path;
}

}  // namespace quillmoor::test
