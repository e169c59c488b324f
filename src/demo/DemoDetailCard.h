#pragma once
// The demo's titled card: an icon tile (radius 7) and the upper-case title over a hairline, then the
// content with a margin of 14; with an empty title only the content, edge to edge. Surface fill,
// radius 16, hairline outline and a soft shadow; it does not react to the pointer.

#include "ui/SectionCard.h"

namespace quillmoor::demo {

class DemoDetailCard final : public ui::SectionCard {
    Q_OBJECT
public:
    DemoDetailCard(const QString& title, const QString& icon, QWidget* content, QWidget* parent = nullptr);
};

}  // namespace quillmoor::demo
