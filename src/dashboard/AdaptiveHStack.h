#pragma once
// A row of widgets side by side, aligned at their tops, `spacing` apart, sharing the width equally.
// Below `stackBelow` points of width (0: never) the children stand one above the other instead,
// `spacing` apart, each as wide as the stack — so two cards keep a usable width in a narrow window.

#include <QWidget>

class QBoxLayout;

namespace quillmoor::dashboard {

class AdaptiveHStack final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultStackBelow = 620;

    explicit AdaptiveHStack(double spacing, QWidget* parent = nullptr);

    void addWidget(QWidget* widget);
    void setStackBelow(int width);
    int stackBelow() const { return m_stackBelow; }
    bool isStacked() const { return m_stacked; }

    // Whether children stand one above the other at `width` (plain rule, for tests).
    static bool stacksAt(int width, int stackBelow) { return stackBelow > 0 && width < stackBelow; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QBoxLayout* m_layout;
    int m_stackBelow = kDefaultStackBelow;
    bool m_stacked = false;
};

}  // namespace quillmoor::dashboard
