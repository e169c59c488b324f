#pragma once

#include "catalogue/CatalogueLogic.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace quillmoor::ui {
class SymbolLabel;
}

namespace quillmoor::catalogue {

// One text input of the new item form: the symbol, the input with its placeholder, and the "*"
// marker of a required field. The symbol takes the accent while the input has focus and red while
// the form marks the field; the row takes a faint accent tint while focused.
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
    bool m_focused = false;
    ui::SymbolLabel* m_icon;
    QLineEdit* m_input;
    QLabel* m_marker = nullptr;
};

}  // namespace quillmoor::catalogue
