#pragma once
// A row of widgets side by side, aligned at their tops, `spacing` apart, sharing the width equally.
// It keeps its children in one row at every width: it never wraps or stacks them (the children
// narrow with the row; the revenue-mix card's legend elides).

#include <QWidget>

class QBoxLayout;

namespace quillmoor::dashboard {

class AdaptiveHStack final : public QWidget {
    Q_OBJECT
public:
    explicit AdaptiveHStack(double spacing, QWidget* parent = nullptr);

    void addWidget(QWidget* widget);

private:
    QBoxLayout* m_layout;
};

}  // namespace quillmoor::dashboard
