#pragma once
// A one-point hairline between list rows, starting `indent` points from the leading edge and ending
// `trailing` points before the trailing edge.

#include <QWidget>

namespace quillmoor::dashboard {

class IndentedSeparator final : public QWidget {
    Q_OBJECT
public:
    explicit IndentedSeparator(int indent, QWidget* parent = nullptr);
    IndentedSeparator(int indent, int trailing, QWidget* parent);
    int indent() const { return m_indent; }
    int trailing() const { return m_trailing; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_indent;
    int m_trailing = 0;
};

}  // namespace quillmoor::dashboard
