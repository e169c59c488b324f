#pragma once
// The sheet that hosts the demo over the sign-in screen: a window-modal dialog of at least 480 × 680.
// It shows the demo's page; closing it (its close control, Escape, or the demo's own close) ends demo
// mode on the sign-in screen.

#include <QDialog>

namespace quillmoor {

class DemoSheet final : public QDialog {
    Q_OBJECT
public:
    explicit DemoSheet(QWidget* parent);

    QWidget* page() const { return m_page; }

private:
    QWidget* m_page;
};

}  // namespace quillmoor
