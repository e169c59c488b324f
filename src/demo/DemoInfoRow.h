#pragma once
// The demo's labelled line: icon (20 wide), a caption in a 100-wide column (wrapping), and the value at
// the trailing edge on at most two lines.

#include "ui/InfoRow.h"

namespace quillmoor::demo {

class DemoInfoRow final : public ui::InfoRow {
    Q_OBJECT
public:
    DemoInfoRow(const QString& icon, const QString& label, const QString& value, QColor color,
                QWidget* parent = nullptr);
};

}  // namespace quillmoor::demo
