#pragma once
// The hairline between two rows: the theme's hairline under the platform divider's own faint grey.

#include "ui/Hairline.h"

namespace quillmoor::ui {

class RowDivider final : public Hairline {
    Q_OBJECT
public:
    explicit RowDivider(QWidget* parent = nullptr);
    // The grey drawn over the hairline.
    static QColor tint();
};

}  // namespace quillmoor::ui
