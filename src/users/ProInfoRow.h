#pragma once
// A line of the user detail cards: icon, label (72 points wide) and the value at the trailing side on
// at most two lines.

#include "ui/InfoRow.h"

namespace quillmoor::users {

class ProInfoRow final : public ui::InfoRow {
    Q_OBJECT
public:
    ProInfoRow(const QString& icon, const QString& label, const QString& value, QColor color, QWidget* parent = nullptr);
};

}  // namespace quillmoor::users
