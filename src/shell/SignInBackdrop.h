#pragma once
// The animated backdrop behind the sign-in form, three layers back to front:
//  - PremiumDarkBackground: a near-black diagonal gradient with two faint glows drifting back and
//    forth (12 s and 14 s legs, ease in-out);
//  - NeonFogStreaks: six pairs of tall, blurred, tilted cyan and blue streaks sweeping across the
//    window (random widths, tilts, heights and leg durations, drawn anew on every resize);
//  - FogLayer: two very large faint discs drifting horizontally (60 s and 55 s legs).
// Everything here is heavily blurred, so the layers are composed at a quarter of the window's
// resolution and stretched once per frame. With animations off the layers stay at their starting
// positions and the random values come from a fixed seed.

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRandomGenerator>
#include <QWidget>

namespace quillmoor {

class PremiumDarkBackground {
public:
    // Offsets (from the centre) of the two glows at `t` seconds after appearing; before appearing
    // (`appeared` false) the glows sit at their starting offsets.
    static QPointF glowAOffset(bool appeared, double t);
    static QPointF glowBOffset(bool appeared, double t);
    void paint(QPainter& painter, const QSizeF& size, bool appeared, double t) const;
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
        QPixmap image;  // blurred capsule, reduced resolution
    };
    // Draws new random values for the container size (as a re-evaluation does).
    void rebuild(const QSizeF& size, QRandomGenerator& random);
    // Sets the sweep targets for the width current at the moment of appearing.
    void appear(double width);
    const QList<Streak>& streaks() const { return m_streaks; }
    // The x offset of streak `index` at `t` seconds after appearing.
    double offsetX(int index, bool appeared, double t) const;
    void paint(QPainter& painter, const QSizeF& size, bool appeared, double t) const;

private:
    QList<Streak> m_streaks;
    double m_height = 0;
};

class FogLayer {
public:
    void appear(double width);
    double offset1(bool appeared, double t) const;
    double offset2(bool appeared, double t) const;
    void paint(QPainter& painter, const QSizeF& size, bool appeared, double t) const;

private:
    double m_target1 = -300;
    double m_target2 = 300;
};

class SignInBackdrop final : public QWidget {
    Q_OBJECT
public:
    explicit SignInBackdrop(QWidget* parent = nullptr);

    const NeonFogStreaks& streaks() const { return m_streaks; }
    bool appeared() const { return m_appeared; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void compose();

    PremiumDarkBackground m_background;
    NeonFogStreaks m_streaks;
    FogLayer m_fog;
    QRandomGenerator m_random;
    bool m_appeared = false;
    double m_appearedAt = 0.0;
    double m_t = 0.0;
    double m_lastFrame = -1.0;
    QImage m_canvas;
};

}  // namespace quillmoor
