#pragma once
// One read-only line of the print-on-demand detail cards: symbol, label, and the value against the
// trailing edge (wrapping without limit, selectable), and the hairline placed between such lines.

#include "ui/Hairline.h"
#include "ui/InfoRow.h"

namespace quillmoor::printondemand {

using DetailDivider = ui::Hairline;

class DetailRow final : public ui::InfoRow {
    Q_OBJECT
public:
    DetailRow(const QString& icon, const QColor& color, const QString& label, const QString& value,
              QWidget* parent = nullptr);
};

}  // namespace quillmoor::printondemand
