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

#include <functional>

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
    // For a target whose face is not opaque (a tile tinted while hovered), the shadow is cast as a
    // translucent view casts it, by what the target paints: the face by its opacity, and what
    // `overFace` paints over the face (an outline, an icon, a label; in the target's coordinates, unscaled)
    // by its alpha. A face at 0.07 casts next to nothing. What lies over the face is pictured and
    // blurred once for each size, pixel ratio and shadow; a face opacity that moves mixes that picture
    // with the face's silhouette. Without `overFace` the face counts as opaque.
    void setCast(std::function<void(QPainter&)> overFace);
    void setFaceOpacity(double opacity);
    double faceOpacity() const { return m_faceOpacity; }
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
    // What `m_overFace` paints over a face of `face`'s size, its alpha in the shadow's colour made opaque,
    // blurred: drawn where the face's silhouette is.
    QPixmap castPicture(const QRectF& face, qreal devicePixelRatio) const;

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_chain;  // the target and the holders between it and the shadow's parent
    ShadowSpec m_spec;
    double m_cornerRadius;
    double m_inset = 0.0;
    double m_scale = 1.0;
    std::function<void(QPainter&)> m_overFace;
    quint64 m_castId = 0;  // names the pictures of m_overFace in the cache
    double m_faceOpacity = 1.0;
    Silhouette m_kind;
};

}  // namespace quillmoor::ui
