#pragma once
// The sheet that hosts the demo over the sign-in screen: a window-modal dialog of at least 480 × 680
// holding the demo (DemoModeView, starting on its Users tab). The demo's banner close button (or
// Escape) closes it, which ends demo mode on the sign-in screen.

#include <QDialog>

namespace quillmoor {

namespace demo {
class DemoModeView;
}

class DemoSheet final : public QDialog {
    Q_OBJECT
public:
    explicit DemoSheet(QWidget* parent);

    demo::DemoModeView* demoView() const { return m_view; }

private:
    demo::DemoModeView* m_view;
};

}  // namespace quillmoor
