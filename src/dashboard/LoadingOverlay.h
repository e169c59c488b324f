#pragma once
// The loading card of the sales dashboard, laid over the whole page while the order figures load:
// a dark translucent layer (the background colour at 70 % over a frosted material: the page under
// the overlay blurred, taken again five times a second while the overlay is shown so the page's
// entrances show through) and in the middle a raised card with a green-to-purple arc turning once every
// 0.9 s around a paw, over the text "Fetching data…". The overlay fades in over 0.3 s when shown and
// the card grows from 70 % while fading in (dashboard spring); dismiss() fades it out over 0.3 s
// and deletes it. It takes no input of its own; clicks and wheel turns do not reach the page under it.

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace quillmoor::ui::charts {
class ChartTimeline;
}

namespace quillmoor::dashboard {

class LoadingOverlay final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFadeSeconds = 0.3;
    static constexpr double kTurnSeconds = 0.9;

    explicit LoadingOverlay(QWidget* parent = nullptr);

    // Fades out, then deletes itself.
    void dismiss();
    bool isDismissing() const { return m_dismissing; }
    static QString text() { return QStringLiteral("Fetching data\u2026"); }
    // The arc's rotation in degrees at `seconds` after it started turning.
    static double rotationAt(double seconds);
    // The blur radius of the material.
    static constexpr double kMaterialBlur = 24.0;
    // The frosted picture of the page under the overlay (null before the overlay is shown).
    const QImage& material() const { return m_material; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRectF cardRect() const;
    QRectF spinnerRect() const;
    void takeMaterial();

    ui::charts::ChartTimeline* m_timeline;  // fade-in and card entrance
    ui::charts::ChartTimeline* m_fadeOut;
    QTimer m_spin;
    QTimer m_materialTimer;
    QImage m_material;
    double m_spinSince = -1.0;  // FrameClock seconds when the spinner started; -1 before
    bool m_dismissing = false;
};

}  // namespace quillmoor::dashboard
