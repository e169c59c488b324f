#pragma once
// Saves a PNG of a widget under build/screenshots/ (QUILLMOOR_SCREENSHOTS) for people to look at.

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace quillmoor::test {

inline QString saveScreenshot(QWidget* widget, const QString& name) {
    QString dir = qEnvironmentVariable("QUILLMOOR_SCREENSHOTS");
    if (dir.isEmpty())
        dir = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    const QString path = QDir(dir).absoluteFilePath(name + QStringLiteral(".png"));
    widget->grab().save(path);
    return path;
}

}  // namespace quillmoor::test
