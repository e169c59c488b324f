#pragma once
// The animated backdrop behind the sign-in form, three layers back to front:
//  - PremiumDarkBackground: a near-black diagonal gradient with two faint glows drifting back and
//    forth (12 s and 14 s legs, ease in-out);
//  - NeonFogStreaks: six pairs of tall, blurred, tilted cyan and blue streaks sweeping across the
//    window (random widths, tilts, heights and leg durations, drawn anew on every resize);
//  - FogLayer: two very large faint discs drifting horizontally (60 s and 55 s legs).
// Everything here is heavily blurred, so the layers are composed at a quarter of the window's
// resolution, at steps of a quarter of a second. Each step is stretched across to the window's width
// once (one sample a point: at 2× and more each sample is repeated over the point's pixels, the same
// picture for far less mixing); each frame mixes the two steps around its time a canvas row at a time
// and stretches that mix down row by row, with an ordered dither: into a window-sized frame that paint
// events (also those for the form and the logo above it) copy from, or straight into the window
// (SignInMotion). Each layer element (base gradient, glows, tilted
// streaks, discs) is rendered once per size as a sprite at that resolution; a step only copies the
// sprites to their new places, unscaled and unrotated. The blurred streaks, the costly part, are built
// after the first frame has been shown (at once with animations off, so pictures are complete). The
// layers move on the sign-in screen's frames (advance(), SignInMotion). With animations off the layers
// stay at their starting positions (one picture, stretched) and the random values come from a fixed
// seed.

#include "ui/ImageMix.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRandomGenerator>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace quillmoor {

// A layer element rendered once at the canvas resolution (a quarter of the window's), drawn by its
// centre given in points.
struct BackdropSprite {
    QImage image;
    void drawCentred(QPainter& canvas, QPointF centre) const;
};

class PremiumDarkBackground {
public:
    // Renders the gradient and the glows for `size` (points), once per size.
    void prepare(const QSizeF& size);
    // Offsets (from the centre) of the two glows at `t` seconds after appearing; before appearing
    // (`appeared` false) the glows sit at their starting offsets.
    static QPointF glowAOffset(bool appeared, double t);
    static QPointF glowBOffset(bool appeared, double t);
    // Draws onto the canvas (in canvas pixels, no transform).
    void paint(QPainter& canvas, const QSizeF& size, bool appeared, double t) const;

private:
    QSizeF m_size;
    QImage m_base;
    BackdropSprite m_glowA;
    BackdropSprite m_glowB;
};

class NeonFogStreaks {
public:
    struct Streak {
        bool cyan = true;
        double width = 0;
        double angle = 0;
        double offsetY = 0;
        double legSeconds = 40;
        double fromX = 0;
        double toX = 0;
        BackdropSprite sprite;  // the blurred capsule, tilted, at the canvas resolution
    };
    // Draws new random values for the container size (as a re-evaluation does) and renders the
    // streaks.
    void rebuild(const QSizeF& size, QRandomGenerator& random);
    // Sets the sweep targets for the width current at the moment of appearing (also for streaks
    // built later).
    void appear(double width);
    const QList<Streak>& streaks() const { return m_streaks; }
    // The x offset of streak `index` at `t` seconds after appearing.
    double offsetX(int index, bool appeared, double t) const;
    void paint(QPainter& canvas, const QSizeF& size, bool appeared, double t) const;

private:
    double targetX(const Streak& streak, int index) const;

    QList<Streak> m_streaks;
    double m_height = 0;
    std::optional<double> m_sweepWidth;
};

class FogLayer {
public:
    // Renders the discs for the width of `size`, once per width.
    void prepare(const QSizeF& size);
    void appear(double width);
    double offset1(bool appeared, double t) const;
    double offset2(bool appeared, double t) const;
    void paint(QPainter& canvas, const QSizeF& size, bool appeared, double t) const;

private:
    double m_target1 = -300;
    double m_target2 = 300;
    double m_width = -1;
    BackdropSprite m_disc1;
    BackdropSprite m_disc2;
};

class SignInBackdrop final : public QWidget {
    Q_OBJECT
public:
    explicit SignInBackdrop(QWidget* parent = nullptr);

    const NeonFogStreaks& streaks() const { return m_streaks; }
    bool appeared() const { return m_appeared; }

    // Moves the layers to where they are at `seconds` on the kit's clock and composes them; false (and
    // nothing changed) before the backdrop has appeared. The sign-in screen calls it on every frame
    // while the backdrop is on screen (SignInMotion); the caller repaints.
    bool advance(double seconds);
    // Seconds since the backdrop appeared, as its layers were placed last.
    double layerTime() const { return m_t; }
    // The frame as composed last, the widget's size in device pixels (stretched when asked for).
    const QImage& frame();
    // Stretches the frame as composed last straight into `device` (the widget's size in device pixels,
    // 32-bit opaque or premultiplied), as painting the widget shows it; false when nothing has been
    // composed yet.
    bool stretchInto(QImage& device);
    // Called on each row of samples as soon as it is written (its index, its pixels).
    using SampleRow = std::function<void(int y, quint32* row)>;
    // Samples the frame as composed last over all of `samples` (32-bit opaque), one sample a pixel,
    // handing each row to `row` while it is in the cache; false when nothing has been composed yet.
    // At its device pixel size it is the frame itself; at a size of (w + r − 1) / r × (h + r − 1) / r
    // for a frame of w × h device pixels, with each sample repeated over r × r pixels, it is the frame
    // as painted at r device pixels a point, r = 2 … 4 (see stretchRepeated).
    bool sampleInto(QImage& samples, const SampleRow& row);
    // Samples as sampleInto does over samples of `size`, every row written into one buffer of the
    // backdrop's own and handed to `row`: for a caller that is done with a row when `row` returns, so
    // that no whole picture of samples is written to memory and read back.
    bool sampleRows(QSize size, const SampleRow& row);
    // Where sampled rows go: row y of `size` at `bits` + y × `stride` (0: every row at `bits`).
    struct Rows {
        uchar* bits = nullptr;
        qsizetype stride = 0;
        QSize size;
    };

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The layers onto the quarter-resolution canvas, and the canvas stretched into the frame.
    void render(QImage& canvas, double t) const;
    void composeCanvas();
    void ensureFrame();
    // The rows of the frame under `part` (points) stretched, the rest of it left as it is.
    void stretchRows(const QRect& part);
    // Whether a frame has been composed (the canvas, or the steps to mix).
    bool composed() const;
    // The frame over `device` (the widget's size in device pixels at `dpr`), its rows from `first` to
    // `last` (-1: to the end).
    void stretch(QImage& device, qreal dpr, int first = 0, int last = -1);
    // The frame sampled over all of `samples` (see sampleInto), its rows from `first` to `last`.
    void sample(const Rows& samples, const SampleRow& row, int first, int last);
    // The streaks for the current size: at once with animations off, else after the next frame.
    void requestStreaks();
    void buildStreaks();

    PremiumDarkBackground m_background;
    NeonFogStreaks m_streaks;
    FogLayer m_fog;
    QRandomGenerator m_random;
    bool m_appeared = false;
    double m_appearedAt = 0.0;
    double m_t = 0.0;
    bool m_streaksPending = false;
    bool m_streaksScheduled = false;
    QImage m_canvas;
    ui::SteppedPictures m_steps;  // the canvas composed at steps of time
    QImage m_frame;  // the canvas stretched to the widget, in device pixels
    bool m_frameCurrent = false;  // m_frame holds the canvas as it is
    std::vector<quint32> m_stretchRows;
    QImage m_samples;  // at 2× and more: the frame sampled once a point (stretchRepeated)
    std::vector<quint32> m_sampleRow;  // sampleRows' buffer
    bool m_stepped = false;  // the frame is the mix of the two steps around now (else the canvas)
    quint32 m_mixWeight = 0;  // … by this weight (0 … 256)
    // The two steps, each stretched across to the width sampled last (a row of it for each of theirs),
    // and where each row sampled lies between their rows.
    std::vector<quint32> m_acrossA;
    std::vector<quint32> m_acrossB;
    QSize m_acrossSize;
    double m_acrossFrom = -1.0;  // the time of the step in m_acrossA; -1: none
    std::vector<int> m_downIndex;
    std::vector<quint32> m_downWeight;
    // The two source rows around the row sampled, mixed in time, finer than a colour step.
    std::vector<qint16> m_fineUpper;
    std::vector<qint16> m_fineLower;
};

}  // namespace quillmoor
