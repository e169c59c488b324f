/*
 * Runs one shared 30-a-second precise timer that emits the kit's clock time to every subscriber
 * while animations are on. The timer starts with the first subscription and stops once each
 * subscribed context has been destroyed. mixImages blends two 32-bit images per channel with a
 * fixed-point weight out of 256.
 */
#include "shell/SignInFrames.h"

#include "ui/Animations.h"
#include "ui/FrameClock.h"

#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace quillmoor {

class SignInFrames::Private {
public:
    QTimer timer;
    int subscribers = 0;
};

SignInFrames& SignInFrames::shared() {
    // Created on first use and never deleted, so it outlives every subscriber.
    static SignInFrames* frames = new SignInFrames;
    return *frames;
}

SignInFrames::SignInFrames() : d(new Private) {
    d->timer.setTimerType(Qt::PreciseTimer);
    // 1000 / 30 truncates to 33 ms, about 30.3 ticks a second.
    d->timer.setInterval(1000 / kFramesPerSecond);
    connect(&d->timer, &QTimer::timeout, this, [this] {
        if (ui::Animations::enabled())
            Q_EMIT frame(ui::FrameClock::shared().now());
    });
}

void SignInFrames::subscribe(QObject* context, std::function<void(double)> onFrame) {
    if (!context || !ui::Animations::enabled())
        return;
    connect(this, &SignInFrames::frame, context, [onFrame = std::move(onFrame)](double seconds) { onFrame(seconds); });
    ++d->subscribers;
    connect(context, &QObject::destroyed, this, &SignInFrames::subscriberGone);
    if (!d->timer.isActive())
        d->timer.start();
}

void SignInFrames::subscriberGone() {
    // Clamped at zero so the count cannot go negative.
    if (--d->subscribers <= 0) {
        d->subscribers = 0;
        d->timer.stop();
    }
}

void mixImages(const QImage& a, const QImage& b, double t, QImage& out) {
    // Weight out of 256, clamped: t = 0.5 gives 128, and t = 1.2 gives 256, which yields b
    // exactly.
    const quint32 w = quint32(std::clamp(std::lround(t * 256.0), 0L, 256L));
    if (out.size() != a.size() || out.format() != a.format())
        out = QImage(a.size(), a.format());
    const int width = a.width();
    const int height = a.height();
    for (int y = 0; y < height; ++y) {
        const auto* pa = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const quint32*>(b.constScanLine(y));
        auto* po = reinterpret_cast<quint32*>(out.scanLine(y));
        const quint32 u = 256 - w;
        for (int x = 0; x < width; ++x) {
            // Red and blue are mixed in one multiply: each 8-bit channel times at most 256 fits in
            // 16 bits, so the two never overlap.
            const quint32 rb = ((((pa[x] & 0xff00ffu) * u + (pb[x] & 0xff00ffu) * w) >> 8) & 0xff00ffu);
            // Alpha and green are shifted down to mix, and the mask keeps each product's high
            // byte, already back in place.
            const quint32 ag = ((((pa[x] >> 8) & 0xff00ffu) * u + ((pb[x] >> 8) & 0xff00ffu) * w) & 0xff00ff00u);
            po[x] = rb | ag;
        }
    }
}

}  // namespace quillmoor
