#pragma once

#include "catalogue/CatalogueLogic.h"

#include <QColor>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace quillmoor::ui {
class CrossFadeBox;
class InfoRow;
class PaintedButton;
}  // namespace quillmoor::ui

namespace quillmoor::catalogue {

// One inline-editable value: a header line with "Edit" / "Cancel" at the trailing edge; in display
// mode the symbol, the label and the value; in edit mode the symbol and a text input, and under
// them the full-width "Save <label>" button ("Saving..." while busy). A change of mode cross-fades
// the two over 0.2 s (ease in-out) while the row's height follows. The row only reports clicks; its
// owner sets the mode and the draft. A value kept to one line (`elidesValue`: amounts) is shortened
// at its end when the row is too narrow, so no value makes the sheet wider than its window. Under the
// input, the owner may say why a draft was refused.
class EditableRow final : public QWidget {
    Q_OBJECT
public:
    EditableRow(const QString& icon, QColor accent, const QString& label, const QString& placeholder,
                PlatformKeyboardType keyboardType, bool elidesValue = false, QWidget* parent = nullptr);

    void setDisplayValue(const QString& value);
    QString displayValue() const;
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }
    // The draft as shown in the input; setting it does not emit draftEdited.
    void setDraft(const QString& draft);
    QString draft() const;
    void setLoading(bool loading);
    // Why the draft was refused, under the input (empty: nothing shown).
    void setProblem(const QString& problem);
    QString problem() const;
    QWidget* problemLabel() const;

    QAbstractButton* editButton() const;
    ui::PaintedButton* saveButton() const { return m_save; }
    QLineEdit* input() const { return m_input; }
    // The box in which display line and editor trade places.
    ui::CrossFadeBox* modes() const { return m_modes; }

Q_SIGNALS:
    void editClicked();
    void cancelClicked();
    void saveClicked();
    void draftEdited(const QString& draft);

private:
    QString m_label;
    PlatformKeyboardType m_keyboardType;
    bool m_editing = false;
    ui::PaintedButton* m_edit;
    ui::CrossFadeBox* m_modes;
    ui::InfoRow* m_display;
    QWidget* m_editor;
    QLineEdit* m_input;
    QLabel* m_problem;
    ui::PaintedButton* m_save;
};

}  // namespace quillmoor::catalogue
