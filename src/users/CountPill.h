#pragma once
// The user count of the sidebar's header: "person.2.fill" and the number in a purple capsule,
// easing to a new width while the numbers cross-fade.

#include <QWidget>

namespace quillmoor::ui {
class AnimatedValue;
}  // namespace quillmoor::ui

namespace quillmoor::users {

// "person.2.fill" and the number, in a purple capsule.
class CountPill final : public QWidget {
    Q_OBJECT
public:
    explicit CountPill(QWidget* parent = nullptr);
    void setCount(int count);
    int count() const { return m_count; }
    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double widthFor(int count) const;

    int m_count = 0;
    int m_previousCount = 0;
    ui::AnimatedValue* m_change;  // 0 … 1 from the previous number to the current one (width and text)
};

}  // namespace quillmoor::users
