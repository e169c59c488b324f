#pragma once
// The titled card that frames every section of the sales dashboards: a header with a small glowing
// accent bar, the title, an optional subtitle and three dots; a hairline divider; and the caller's
// content, padded 20 on every side. The card paints its own rounded background (surface fill, a
// one-time light shimmer, a tint of the accent colour at the top, a hairline border).
//
// Entrance, when the card first comes on screen, counted from `delay` seconds later: the card
// rises 14 points, grows from 96 % and fades in; the accent bar grows to 20 points; the dots pop in
// one after another; the divider draws across; the content fades in; the shimmer sweeps once across
// the card. Every step runs once per card; with animations off the card shows
// its final look at once. The card's own painting is kept as a layer and drawn again only when it
// changes.

#include "ui/PaintCache.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

namespace quillmoor::ui {
class RevealEffect;
namespace charts {
class ChartTimeline;
}
}  // namespace quillmoor::ui

namespace quillmoor::dashboard {

class DashboardCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 24.0;
    static constexpr int kContentPadding = 20;

    DashboardCard(QString title, std::optional<QString> subtitle, QColor accentColor, double delay,
                  QWidget* content = nullptr, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const std::optional<QString>& subtitle() const { return m_subtitle; }
    QColor accentColor() const { return m_accent; }
    double delay() const { return m_delay; }
    QWidget* content() const { return m_content; }

    // Replaces the content (the old one is deleted).
    void setContent(QWidget* content);
    // Room the content keeps inside itself at its edges for what it paints beyond its look (a glow
    // that spreads past a row or a control): the card's padding less that room is left around it, and
    // the content pads its look by as much, so the look stays where it was. None at first.
    void setContentRoom(const QMargins& room);
    // A subtitle that comes or goes fades while moving in from (out to) the bottom edge.
    void setSubtitle(std::optional<QString> subtitle);

    // The entrance values (for painting and tests).
    struct Look {
        double appeared = 0.0;  // card scale, opacity and offset
        double barHeight = 0.0;
        std::array<double, 3> dotScale{};
        double divider = 0.0;      // fraction of the width
        double content = 0.0;      // content opacity and offset
        double tint = 0.0;         // accent tint opacity fraction
        double shimmerPhase = -1.0;
    };
    Look look() const;
    bool entranceStarted() const;
    static double entranceEnd(double delay);

    // Never narrower than its header shows its whole title (the subtitle may shorten).
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int headerHeight() const;
    void applyLayout();
    void applyEffects();
    void paintLayer(QPainter& painter, const Look& look, double subtitleProgress);

    QString m_title;
    std::optional<QString> m_subtitle;
    QString m_fadingSubtitle;  // the subtitle being removed, while it fades out
    QColor m_accent;
    double m_delay;
    QWidget* m_holder;
    QPointer<QWidget> m_content;
    QPointer<ui::RevealEffect> m_cardEffect;
    ui::charts::ChartTimeline* m_timeline;
    ui::charts::ChartTimeline* m_subtitleTimeline;
    bool m_subtitleShowing = false;
    ui::PaintCache m_layer;  // background, header and divider
    int m_layerVersion = 0;  // bumped when a text changes
};

}  // namespace quillmoor::dashboard
