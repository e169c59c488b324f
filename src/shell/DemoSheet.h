#pragma once
// The sheet that hosts the demo over the sign-in screen: a window-modal dialog of at least 480 × 680
// (where the screen holds that) holding the demo (DemoModeView, starting on its Users tab), placed
// exactly over the sign-in window; on a lower screen the demo scrolls in a page (ui::pageWhereShort).
// The demo's banner close button closes it, which ends demo mode on the sign-in screen; the sheet has
// no keyboard shortcut (Escape leaves it open).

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

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    demo::DemoModeView* m_view;
};

}  // namespace quillmoor
