#pragma once
// The user detail screen's section card: the kit's section card with a 13-point title, the content
// inset 16 at the sides and the bottom, the platform divider under the header, and a deeper lift
// (black 0.2, blur 12, drop 5 at rest; 0.35, 24, 10 and half a percent larger while hovered, over 0.2 s).

#include "ui/SectionCard.h"

namespace quillmoor::ui {

class ProCard final : public SectionCard {
    Q_OBJECT
public:
    ProCard(const QString& title, const QString& icon, QWidget* content, QWidget* parent = nullptr);
    static SectionCardLook proLook();
};

}  // namespace quillmoor::ui
