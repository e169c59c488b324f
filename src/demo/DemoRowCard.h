#pragma once
// A clickable card of a list: surface fill, radius 16, hairline outline and shadow; its content is
// laid out by the owner and ignores the mouse, so a click anywhere emits clicked(). The keyboard's
// focus ring runs along its outline.

#include <QAbstractButton>

namespace quillmoor::ui {
class DropShadow;
class FocusRing;
}

namespace quillmoor::demo {

class DemoRowCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit DemoRowCard(QWidget* parent = nullptr);
    // Call once the content is built: its widgets stop taking mouse events.
    void finishContent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void attachShadow();

    ui::DropShadow* m_shadow = nullptr;
    ui::FocusRing* m_focusRing;
};

}  // namespace quillmoor::demo
