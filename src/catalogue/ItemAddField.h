#pragma once

#include "catalogue/CatalogueLogic.h"

#include <QColor>
#include <QWidget>

class QLineEdit;

namespace quillmoor::ui {
class AnimatedValue;
class SymbolLabel;
}  // namespace quillmoor::ui

namespace quillmoor::catalogue {

class RequiredMark;

// One text input of the new item form: the symbol, the input with its placeholder, and the "*"
// marker of a required field. While the input has the focus the row takes a faint accent tint and
// the symbol the accent, both easing in and out over 0.15 s; while the form marks the field the
// symbol and the marker are red at once.
class ItemAddField final : public QWidget {
    Q_OBJECT
public:
    ItemAddField(const QString& icon, QColor accent, const QString& placeholder, bool isRequired,
                 PlatformKeyboardType keyboardType, QWidget* parent = nullptr);
    QLineEdit* input() const { return m_input; }
    QString text() const;
    void setShowError(bool showError);
    bool showError() const { return m_showError; }
    bool isRequired() const { return m_required; }
    PlatformKeyboardType keyboardType() const { return m_keyboardType; }
    // The marker's text ("*"), empty when the field is not required.
    QString markerText() const;
    QWidget* marker() const;
    // How far the focus look has come: 0 unfocused, 1 focused.
    double focusAmount() const;
    QColor symbolColor() const;
    QColor rowTint() const;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    QColor m_accent;
    bool m_required;
    PlatformKeyboardType m_keyboardType;
    bool m_showError = false;
    ui::AnimatedValue* m_focus;
    ui::SymbolLabel* m_icon;
    QLineEdit* m_input;
    RequiredMark* m_marker = nullptr;
};

}  // namespace quillmoor::catalogue
