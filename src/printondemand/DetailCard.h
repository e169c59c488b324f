#pragma once
// The print-on-demand sheets' section card: an icon tile in the section's accent and the upper-case
// title, a hairline, then the section's content edge to edge; it lifts under the pointer (shadow from
// black 0.14, blur 8, drop 3 to 0.28, 16, 6 and 0.3 % larger, over 0.18 s) inside its hover room.

#include "ui/SectionCard.h"

namespace quillmoor::printondemand {

class DetailCard final : public ui::SectionCard {
    Q_OBJECT
public:
    DetailCard(const QString& title, const QString& icon, const QColor& color, QWidget* content,
               QWidget* parent = nullptr);
    // The print-on-demand section cards' look (the add-order form's cards share it): the sheets' card
    // with its ring centred half a point inside the edge.
    static ui::SectionCardLook podCardLook();
};

}  // namespace quillmoor::printondemand
