#pragma once
// The frosted text field of the sign-in screen: a glass box with a leading symbol, a plain or masked
// entry and, when the caller supplies a visibility toggle, an eye button; an error line under the box
// when an error is set (an empty error still takes its line). The border and shadow light up over
// 0.2 s while the entry has focus. The field never masks or unmasks by itself: the eye only calls the
// toggle, and the caller sets `secure` and `passwordVisible`.

#include "ui/Card.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace quillmoor {

namespace ui {
class AnimatedValue;
class SymbolLabel;
}  // namespace ui

class GlassyIconField final : public QWidget {
    Q_OBJECT
public:
    GlassyIconField(const QString& icon, const QString& placeholder, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QString text() const;
    // Replaces the text without emitting textEdited (for binding from a view model).
    void setText(const QString& text);

    void setSecure(bool secure);
    bool isSecure() const;
    // Shows the eye button when set; the button calls it.
    void setToggleVisibility(std::function<void()> toggle);
    void setPasswordVisible(bool visible);
    bool isPasswordVisible() const { return m_passwordVisible; }
    void setError(const std::optional<QString>& error);
    std::optional<QString> error() const { return m_error; }

    QLabel* errorLabel() const { return m_errorLabel; }
    QAbstractButton* eyeButton() const;
    QWidget* box() const;
    bool isFocused() const;
    // The eye's alternating look: flips on every click.
    bool iconAnimation() const { return m_iconAnimation; }

Q_SIGNALS:
    void textEdited(const QString& text);
    void returnPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Box;
    class EyeButton;

    Box* m_box;
    ui::SymbolLabel* m_icon;
    QLineEdit* m_edit;
    EyeButton* m_eye;
    QLabel* m_errorLabel;
    std::function<void()> m_toggle;
    std::optional<QString> m_error;
    bool m_passwordVisible = false;
    bool m_iconAnimation = false;
    ui::AnimatedValue* m_focus;
};

}  // namespace quillmoor
