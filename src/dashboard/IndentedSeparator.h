#pragma once
// A one-point hairline between list rows, starting `indent` points from the leading edge.

#include <QWidget>

namespace quillmoor::dashboard {

class IndentedSeparator final : public QWidget {
    Q_OBJECT
public:
    explicit IndentedSeparator(int indent, QWidget* parent = nullptr);
    int indent() const { return m_indent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_indent;
};

}  // namespace quillmoor::dashboard
