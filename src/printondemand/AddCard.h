#pragma once
// The add-order form's section card: the sheets' section card, which can flag a section that still
// needs an entry with a red "Required" badge in its header (it grows in from 85 % while fading in,
// and leaves the same way), a red divider and a red 1.5-point ring (the colours ease over 0.2 s).

#include "ui/Hairline.h"
#include "ui/SectionCard.h"

class QLabel;

namespace quillmoor::ui {
class AnimatedValue;
class Presence;
}  // namespace quillmoor::ui

namespace quillmoor::printondemand {

// The hairline between the form's rows.
using AddDivider = ui::Hairline;

class AddCard final : public ui::SectionCard {
    Q_OBJECT
public:
    AddCard(const QString& title, const QString& icon, const QColor& color, QWidget* content, QWidget* parent = nullptr);
    void setShowRequiredBadge(bool show);
    bool showsRequiredBadge() const { return m_required; }
    QWidget* requiredBadge() const;
    // How far the ring and the divider have gone to red (0 … 1).
    double requiredAmount() const;

private:
    void applyRequiredLook(double amount);

    bool m_required = false;
    QLabel* m_badge;
    ui::Presence* m_badgePresence;
    ui::AnimatedValue* m_requiredLook;
};

}  // namespace quillmoor::printondemand
