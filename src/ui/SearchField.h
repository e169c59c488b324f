#pragma once
// The search row of the list screens: a magnifying glass, the text field and, while there is text,
// a clear button, in a rounded box of the surface colour with a hairline ring; 16 points of room at
// the sides and 8 below. The whole box is the field: a click anywhere on it (the magnifier, the
// room around the text) puts the caret in the field, and the field's keyboard focus ring runs around
// the box. The clear button empties the field and puts the focus in it.

#include <QColor>
#include <QWidget>

class QLineEdit;

namespace quillmoor::ui {

class SymbolButton;

class SearchField final : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QString placeholder;
        QString accessibleName;
        QColor accent;           // the selection's tint
        double textSize = 13.0;  // the text's and the symbols' size
        bool flat = true;        // false: the field keeps the style's own padding (a few points taller)
    };
    explicit SearchField(const Look& look, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_field; }
    SymbolButton* clearButton() const { return m_clear; }
    QString text() const;
    // Sets the text without announcing it as typed.
    void setText(const QString& text);

Q_SIGNALS:
    // Every change of the text, typed or set.
    void textChanged(const QString& text);
    // A change typed by the user (the clear button counts as typed).
    void textEdited(const QString& text);

private:
    QLineEdit* m_field;
    SymbolButton* m_clear;
};

}  // namespace quillmoor::ui
