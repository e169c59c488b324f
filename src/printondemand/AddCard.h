#pragma once
// The add-order form's section card: the sheets' section card, which can flag a section that still
// needs an entry with a red "Required" badge in its header, a red divider and a red 1.5-point ring.

#include "ui/Hairline.h"
#include "ui/SectionCard.h"

class QLabel;

namespace quillmoor::printondemand {

// The hairline between the form's rows.
using AddDivider = ui::Hairline;

class AddCard final : public ui::SectionCard {
    Q_OBJECT
public:
    AddCard(const QString& title, const QString& icon, const QColor& color, QWidget* content, QWidget* parent = nullptr);
    void setShowRequiredBadge(bool show);
    bool showsRequiredBadge() const { return m_required; }

private:
    bool m_required = false;
    QLabel* m_badge;
};

}  // namespace quillmoor::printondemand
