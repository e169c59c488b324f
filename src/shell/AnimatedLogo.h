#pragma once
// The header emblem of the sign-in screen ("AnimatedLogoWithGradient"): the round logo over a slowly
// turning grey gradient ring and a soft turning glow. It springs up into place when first shown,
// breathes with a ±3 % sine pulse, grows to 1.08 with a brighter halo while hovered, and with
// `success` settles at 1.1 and plays one green ripple when shown.
//
// It moves on the sign-in screen's frames (advance(), SignInMotion). Once in place it paints from
// cached pictures: the ring and the glow turned together (in one pass, and not where the logo's opaque
// middle covers them) at steps of a quarter of a second, each frame mixing the two steps around it, and
// the halo with the logo once per scale step (the breathing repeats the same few).
//
// The emblem's box is 160 × 160 points; the widget is larger so the blurred ring and halo are not
// clipped (`kMargin` on every side). Place it centred on its box.

#include "ui/ImageMix.h"
#include "ui/RowBlend.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <vector>

namespace quillmoor {

namespace ui {
class AnimatedValue;
}

// A blurred round layer of the emblem that turns: the picture and the band of distances from its
// centre where it has any paint.
struct TurnedLayer {
    QImage image;
    double inner = 0.0;
    double outer = 0.0;
};

// `image` as a turned layer: how far from its centre it has any paint (the smallest and the largest
// distance of a pixel that is not fully transparent, padded by a pixel and a half for the nearest-pixel
// sampling).
TurnedLayer turnedLayer(QImage image);

// Fills `dst` (premultiplied ARGB32) with `under` turned by `underDegrees` and `over` turned by
// `overDegrees` blended over it, both about `centre` (device pixels), each sampled without filtering
// as a turned image draw samples it: the picture of filling `dst` with transparent and drawing the two
// in turn, made in one pass. Pixels whose centres lie within `covered` of the centre are left
// transparent (for a picture that is opaque there drawn over them).
void drawTurnedLayers(QImage& dst, QPointF centre, const TurnedLayer& under, double underDegrees, const TurnedLayer& over,
                      double overDegrees, double covered = 0.0);

// The distance from the centre of `image` within which every pixel's centre is opaque.
double opaqueRadius(const QImage& image);

class AnimatedLogoWithGradient final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBox = 160;
    static constexpr int kMargin = 44;

    explicit AnimatedLogoWithGradient(bool success = false, QWidget* parent = nullptr);

    void setSuccess(bool success);
    bool success() const { return m_success; }
    bool appeared() const { return m_appeared; }
    bool isHovering() const { return m_hovering; }
    bool pulse() const { return m_pulse; }
    // The logo's scale and opacity as painted now.
    double logoScale() const;
    double logoOpacity() const;
    double logoOffsetY() const;

    // The pulse scale at `seconds` since 1 January 2001 UTC: 1 + 0.03 × sin(1.4 t).
    static double pulseScale(double seconds);

    // Turns the ring and the glow to their angles at `seconds` on the kit's clock (the first call
    // starts them turning); the sign-in screen calls it on every frame while the emblem is on screen.
    // The caller repaints.
    void advance(double seconds);
    // Seconds the ring and the glow have turned for, as advanced last.
    double turnTime() const { return m_turnTime; }
    // Paints the emblem as it is now, in the widget's coordinates (its paint event does the same).
    void paintFrame(QPainter& p);

    // The pictures the emblem paints once settled in place (not while it springs in or its ripple
    // plays), for a caller that composes them itself: the ring and the glow turned to now, one pixel a
    // `repeat` × `repeat` device pixels, and over them the halo with the logo at device pixels, with
    // its rows measured into runs, its top left at `foregroundAt` device pixels in the widget.
    //
    // At `repeat` 2 and more the halo, a glow blurred by 22 points and more, holds no detail within a
    // point: it is then `halo`, one pixel a point (each the mean of its point's device pixels) to blend
    // over the turned layers, and `foreground` holds the logo and its edge alone, the part of them with
    // any paint. Painting `turned` and `halo` scaled by `repeat`, unfiltered, then `foreground` is
    // paintFrame(). All null while unsettled.
    struct SettledPictures {
        const QImage* turned = nullptr;
        int repeat = 1;
        const QImage* foreground = nullptr;
        const std::vector<ui::RowRuns>* foregroundRuns = nullptr;
        const QImage* halo = nullptr;
        QPoint foregroundAt;
    };
    SettledPictures settledPictures();

    QSize sizeHint() const override { return {kBox + 2 * kMargin, kBox + 2 * kMargin}; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);
    double currentPulse() const;
    const QPixmap& logoPixmap(qreal dpr);
    void ensureLayers(qreal dpr);
    // The ring and the glow turned to their current angles, the size of the widget, left out within
    // `covered` of the centre.
    const QImage& turnedLayers(qreal dpr, double covered);
    // The halo, the logo and its edge at `scale` (or the halo alone, or the logo and its edge alone).
    enum class ForegroundPart { Whole, Halo, Logo };
    void paintForeground(QPainter& p, double scale, double opacity, double offsetY, qreal dpr,
                         ForegroundPart part = ForegroundPart::Whole);
    struct Foreground {
        // The halo and logo (at 2× and more the logo and its edge alone, the part of them with paint)
        // at device pixels, its top left at `at` in the widget, its rows measured into runs.
        QImage image;
        QPoint at;
        std::vector<ui::RowRuns> runs;
        // At 2× and more the halo one pixel a point (see SettledPictures); null below.
        QImage halo;
        double covered = 0.0;  // the opaque middle (of `image`): see opaqueRadius()
    };
    // Whether the emblem is in place and still (no spring, no ripple): it paints from cached pictures.
    bool settled() const;
    const Foreground& cachedForeground(double scale, qreal dpr);

    bool m_success;
    bool m_appeared = false;
    bool m_hovering = false;
    bool m_pulse = false;
    double m_turnTime = 0.0;  // seconds since the ring and the glow started turning
    double m_clockStart = -1.0;
    ui::AnimatedValue* m_entrance;  // 0 hidden … 1 in place (spring)
    ui::AnimatedValue* m_ripple;    // 0 … 1 over 0.6 s when the ripple plays
    QPixmap m_logo;
    TurnedLayer m_ring;
    TurnedLayer m_glow;
    qreal m_layersDpr = 0.0;  // the scale the ring, the glow and the foregrounds were made for
    ui::SteppedPictures m_turnSteps;  // the ring and the glow turned at steps of time
    QImage m_turned;                  // the mix of the two steps around now
    double m_turnedCovered = -1.0;
    QHash<int, Foreground> m_foregrounds;  // by scale step and hovering
};

}  // namespace quillmoor
