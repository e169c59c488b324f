/*
 * Sets up the offscreen platform's screen for the screen tests and reads back what a window shows.
 * setOffscreenScreen rewrites the platform's screen configuration through functions the platform
 * hands out by name. setScaleFactor changes the scale through Qt's private high-DPI scaling. Both
 * wait with QTRY_COMPARE until the new values arrive, so a caller can lay out and paint at the new
 * size as soon as they return. windowPicture copies a window's backing store as it stands.
 */
#include "OffscreenScreen.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformnativeinterface.h>

namespace quillmoor::test {

void setOffscreenScreen(const QSize& points, double dpr) {
    // The integration hands out its configuration functions by name: its own door for tests.
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    using Get = QJsonObject (*)(QPlatformNativeInterface*);
    using Set = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    // The names resolve to function pointers. If either is null, the platform does not offer them,
    // and QVERIFY2 then fails the test and returns before anything is called.
    auto get = reinterpret_cast<Get>(native->nativeResourceForIntegration("configuration"));
    auto set = reinterpret_cast<Set>(native->nativeResourceForIntegration("setConfiguration"));
    QVERIFY2(get && set, "the offscreen platform's screen configuration");
    QJsonObject config = get(native);
    // The rest of the configuration is kept, but the screens list is replaced by one screen at the
    // origin at 96 logical dpi. A window's points then map to device pixels by `dpr` alone:
    // 800×600 points at dpr 2 gives 1600×1200 device pixels.
    config[QStringLiteral("screens")] = QJsonArray{QJsonObject{{"name", "Screen"},
                                                               {"x", 0},
                                                               {"y", 0},
                                                               {"width", points.width()},
                                                               {"height", points.height()},
                                                               {"logicalDpi", 96},
                                                               {"logicalBaseDpi", 96},
                                                               {"dpr", dpr}}};
    set(config, native);
    // The screen's change arrives as a window-system event.
    QTRY_COMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(QPoint(0, 0), points));
    QTRY_COMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), dpr);
}

void setScaleFactor(double factor) {
    // Only the primary screen is scaled. The compare below waits until that screen reports the new
    // ratio.
    QHighDpiScaling::setScreenFactor(QGuiApplication::primaryScreen(), factor);
    QTRY_COMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), factor);
}

QImage windowPicture(QWidget* widget) {
    QBackingStore* store = widget->window()->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device)
        return {};
    // A copy of its own: the backing store's picture may wrap memory that the next paint writes into.
    if (device->devType() == QInternal::Pixmap)
        return static_cast<QPixmap*>(device)->toImage().convertToFormat(QImage::Format_RGB32).copy();
    if (device->devType() == QInternal::Image)
        return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32).copy();
    return {};
}

}  // namespace quillmoor::test
