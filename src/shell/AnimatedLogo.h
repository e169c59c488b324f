#pragma once
// The header emblem of the sign-in screen ("AnimatedLogoWithGradient"): the round logo over a slowly
// turning grey gradient ring and a soft turning glow. It springs up into place when first shown,
// breathes with a ±3 % sine pulse, grows to 1.08 with a brighter halo while hovered, and with
// `success` settles at 1.1 and plays one green ripple when shown.
//
// Once in place it paints from cached pictures: the ring and the glow turned together once per tick
// (in one pass, and not where the logo's opaque middle covers them), and the halo with the logo once
// per scale step (the breathing repeats the same few).
//
// The emblem's box is 160 × 160 points; the widget is larger so the blurred ring and halo are not
// clipped (`kMargin` on every side). Place it centred on its box.

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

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
    // The halo, the logo and its edge at `scale`.
    void paintForeground(QPainter& p, double scale, double opacity, double offsetY, qreal dpr);
    struct Foreground {
        QImage image;
        double covered = 0.0;  // its opaque middle: see opaqueRadius()
    };
    const Foreground& cachedForeground(double scale, qreal dpr);

    bool m_success;
    bool m_appeared = false;
    bool m_hovering = false;
    bool m_pulse = false;
    double m_ringAngle = 0.0;
    double m_glowAngle = 0.0;
    double m_clockStart = -1.0;
    double m_lastFrame = -1.0;
    ui::AnimatedValue* m_entrance;  // 0 hidden … 1 in place (spring)
    ui::AnimatedValue* m_ripple;    // 0 … 1 over 0.6 s when the ripple plays
    QPixmap m_logo;
    TurnedLayer m_ring;
    TurnedLayer m_glow;
    QImage m_turned;
    double m_turnedRing = -1.0;
    double m_turnedGlow = -1.0;
    double m_turnedCovered = -1.0;
    QHash<int, Foreground> m_foregrounds;  // by scale step and hovering
};

}  // namespace quillmoor
