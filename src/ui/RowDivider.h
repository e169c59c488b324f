#pragma once
// The hairline between two rows.

#include <QWidget>

namespace quillmoor::ui {

class RowDivider final : public QWidget {
    Q_OBJECT
public:
    explicit RowDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillmoor::ui
