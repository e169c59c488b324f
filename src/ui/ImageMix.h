#pragma once
// A cross-fade of two pictures, for motion drawn at steps of time: a frame between two steps mixes the
// pictures of the steps around it (blurred layers that move a few pixels from step to step look moved,
// not faded).

#include <QImage>

#include <functional>

namespace quillmoor::ui {

// `out` = `a` + (`b` − `a`) × `t` for every channel of every pixel, `t` in [0, 1]: `a` and `b` are
// pictures of one size and 32-bit format (RGB32, or premultiplied ARGB32, whose mix stays
// premultiplied); `out` takes their size and format. The mix is rounded with an ordered dither: each
// pixel reaches its next step at a point of the mix of its own, so a slow cross-fade changes some
// pixels on every frame (in an even spread) rather than all of them on a few, and every pixel still
// moves by one step at a time, once, from `a` to `b`.
void mixImages(const QImage& a, const QImage& b, double t, QImage& out);
// Row `y` of that mix: `width` pixels of `a` and `b` mixed by `weight` (0 … 256, t × 256 rounded) into
// `out`, dithered as mixImages dithers row `y`.
void mixRow(const quint32* a, const quint32* b, quint32 weight, int y, quint32* out, int width);
// The weight mixRow takes for `t`.
quint32 mixWeight(double t);

// A mix in two stages, for a frame that is both a cross-fade and a stretch of two small pictures (the
// pictures stretched across once, each frame mixed in time and then stretched down; a mix is linear,
// so the order makes no odds, and the second stage reads two rows instead of two whole pictures):
// `width` pixels of `a` and `b` mixed by `weight` (0 … 256) as mixRow mixes them, each channel kept
// in 64ths of a step (0 … 16320) for the second stage, into `out` (4 × `width`, in pixel order).
void mixRowFine(const quint32* a, const quint32* b, quint32 weight, qint16* out, int width);
// The second stage: `t` 256ths (0 … 255) of the way from each channel of `from` to `to` (fine rows
// from mixRowFine), rounded down with the ordered dither mixRow gives row `y`, into `out` (`width`
// opaque pixels).
void lerpRowDithered(const qint16* from, const qint16* to, quint32 t, int y, quint32* out, int width);

// `image` (32-bit) one pixel for each `repeat` × `repeat` of its pixels (fewer at its right and bottom
// edges), each the mean of those, channel by channel, rounded: for a picture that holds no detail
// within that many pixels (a glow blurred far past it), to be drawn scaled by `repeat` unfiltered.
QImage pointMeans(const QImage& image, int repeat);

// A motion drawn at steps of time: the pictures of the two steps around a time, drawn as they fall
// due (moving on by a step draws one picture, not two), and the frame at that time as their mix.
class SteppedPictures {
public:
    explicit SteppedPictures(double stepSeconds) : m_step(stepSeconds) {}

    // Forgets the pictures drawn (what they show has changed).
    void reset() { m_from = -1.0; }
    // The frame at `t` into `out`: the steps around `t` are drawn where missing by `draw(picture,
    // stepTime)` into pictures of `size` and `format`, then mixed.
    void frame(double t, QSize size, QImage::Format format, const std::function<void(QImage&, double)>& draw, QImage& out);
    // The steps around `t` drawn where missing, as frame() does, without mixing them; the fraction of
    // the way from the first to the second that `t` lies.
    double prepare(double t, QSize size, QImage::Format format, const std::function<void(QImage&, double)>& draw);
    // The two steps as prepared last, and the time the first shows (-1 before any).
    const QImage& first() const { return m_a; }
    const QImage& second() const { return m_b; }
    double firstTime() const { return m_from; }

private:
    double m_step;
    double m_from = -1.0;  // the step `m_a` shows; -1: none drawn
    QImage m_a;
    QImage m_b;  // one step later
};

}  // namespace quillmoor::ui
