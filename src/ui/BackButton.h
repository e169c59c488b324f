#pragma once
// The round back button of pushed and presented screens: "chevron.left" in purple on a frosted
// circle with a hairline ring and a soft shadow. A click dismisses the screen that contains it: the
// dismiss action when one is set, else the nearest enclosing dialog is rejected; where nothing can
// be dismissed the click does nothing.

#include <QAbstractButton>

#include <functional>

namespace quillmoor::ui {

class DropShadow;
class FocusRing;

class BackButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit BackButton(QWidget* parent = nullptr);

    // Replaces the default (closing the enclosing dialog), e.g. to pop a navigation stack.
    void setDismissAction(std::function<void()> dismiss) { m_dismiss = std::move(dismiss); }

    QSize sizeHint() const override { return {32, 32}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void dismiss();

    std::function<void()> m_dismiss;
    DropShadow* m_shadow = nullptr;
    FocusRing* m_focusRing;
};

}  // namespace quillmoor::ui
