#pragma once
// A painted shadow or glow under any widget. The shadow is a sibling placed right below its target in
// the parent's stacking order; it follows the target's geometry and visibility and paints a cached
// blurred silhouette, so the target's layout is untouched and nothing is clipped to the target's rect.
// While the target is being revealed (RevealEffect) the shadow fades and moves with it.

#include "ui/Blur.h"

#include <QPointer>
#include <QWidget>

namespace quillmoor::ui {

class DropShadow : public QWidget {
    Q_OBJECT
public:
    // Attaches a shadow to `target` (which must have a parent). The shadow is owned by that parent and
    // deleted together with the target.
    static DropShadow* attach(QWidget* target, const ShadowSpec& spec, double cornerRadius,
                              Silhouette kind = Silhouette::RoundedRect);

    void setSpec(const ShadowSpec& spec);
    ShadowSpec spec() const { return m_spec; }
    void setCornerRadius(double radius);
    // Shrinks the silhouette by `inset` on every side of the target (a target that keeps room around
    // the card it paints).
    void setInset(double inset);
    QWidget* target() const { return m_target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DropShadow(QWidget* target, const ShadowSpec& spec, double cornerRadius, Silhouette kind);
    void follow();
    double extent() const;

    QPointer<QWidget> m_target;
    ShadowSpec m_spec;
    double m_cornerRadius;
    double m_inset = 0.0;
    Silhouette m_kind;
};

}  // namespace quillmoor::ui
