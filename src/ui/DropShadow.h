#pragma once
// A painted shadow or glow under any widget. The shadow is a widget of its own placed right below its
// target's branch in the stacking order; it follows the target's geometry and visibility and paints a
// cached blurred silhouette, so the target's layout is untouched and nothing is clipped to the
// target's rect. Nor to the boxes that hold the target: the shadow lives in the highest holder it can
// reach through containers that paint nothing of their own (`paintsNothing`, ui/Reveal.h: plain
// QWidgets, such as the boxes that inset a card; never a class of its own), up to a scroll area's
// content or a window, so a box no larger than its card does not cut the card's shadow off, and a box
// that paints is never painted over it. While the target or one of those boxes is being revealed
// (RevealEffect) the shadow fades and moves with it.

#include "ui/Blur.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quillmoor::ui {

class DropShadow : public QWidget {
    Q_OBJECT
public:
    // Attaches a shadow to `target` (which must have a parent). The shadow is owned by the holder it
    // lives in and deleted together with the target.
    static DropShadow* attach(QWidget* target, const ShadowSpec& spec, double cornerRadius,
                              Silhouette kind = Silhouette::RoundedRect);

    void setSpec(const ShadowSpec& spec);
    ShadowSpec spec() const { return m_spec; }
    void setCornerRadius(double radius);
    // Shrinks the silhouette by `inset` on every side of the target (a target that keeps room around
    // the card it paints).
    void setInset(double inset);
    double inset() const { return m_inset; }
    // Scales the silhouette, its blur and its offset about the face's centre, as a target that paints
    // itself scaled (a tile that grows while hovered) scales what it casts.
    void setScale(double scale);
    double scale() const { return m_scale; }
    QWidget* target() const { return m_target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DropShadow(QWidget* target, const ShadowSpec& spec, double cornerRadius, Silhouette kind);
    // The holder to live in for the target's place now, and the widgets from the target up to it.
    static QWidget* hostFor(QWidget* target, QList<QPointer<QWidget>>* chain);
    void follow();
    double extent() const;

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_chain;  // the target and the holders between it and the shadow's parent
    ShadowSpec m_spec;
    double m_cornerRadius;
    double m_inset = 0.0;
    double m_scale = 1.0;
    Silhouette m_kind;
};

}  // namespace quillmoor::ui
