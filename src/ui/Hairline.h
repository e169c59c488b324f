#pragma once
// A 1-point hairline across the full width (or, vertical, 1 wide and `length` high) in the theme's
// hairline colour, optionally with a tint drawn over it.

#include <QColor>
#include <QWidget>

namespace quillmoor::ui {

class Hairline : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Horizontal, int length = 0);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setTint(const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QColor m_tint = Qt::transparent;
};

}  // namespace quillmoor::ui
