#pragma once
// The frame ticks of the sign-in screen's ambient motion (the backdrop and the logo): 30 a second,
// while at least one subscriber lives and animations are on, every subscriber on the same tick (so
// the window is painted once per frame, not once per layer). A tick gives the kit's clock time
// (ui::FrameClock), so positions follow the same time as the rest of the screen. Each layer still
// skips its frames while it is not on screen.

#include <QObject>

#include <functional>

class QImage;

namespace quillmoor {

// `out` = `a` + (`b` − `a`) × `t` for every channel of every pixel, `t` in [0, 1]: `a` and `b` are
// images of one size and 32-bit format (RGB32, or premultiplied ARGB32, whose mix stays
// premultiplied). The sign-in layers draw their motion at steps of time and mix the two steps around
// each frame.
void mixImages(const QImage& a, const QImage& b, double t, QImage& out);

class SignInFrames final : public QObject {
    Q_OBJECT
public:
    static constexpr int kFramesPerSecond = 30;

    static SignInFrames& shared();
    // Calls `onFrame(seconds)` on every tick while `context` lives.
    void subscribe(QObject* context, std::function<void(double)> onFrame);

Q_SIGNALS:
    void frame(double seconds);

private:
    SignInFrames();
    void subscriberGone();

    class Private;
    Private* d;
};

}  // namespace quillmoor
