/*
 * Builds one inline-editable row: a header holding a single toggle button, over a cross-fading box
 * with two pages. The first page is a display line (an InfoRow). The second is an editor page with
 * a symbol, a line edit, a hidden problem label and a full-width save button. A click never
 * changes the row's own mode or value; the row only emits editClicked, cancelClicked, saveClicked
 * and draftEdited. Its owner answers through setEditing, setDraft, setDisplayValue, setProblem and
 * setLoading. setEditing is the one place that swaps pages, relabels the toggle and moves the
 * focus.
 */
#include "catalogue/EditableRow.h"

#include "catalogue/CatalogueStyle.h"
#include "ui/CrossFadeBox.h"
#include "ui/InfoRow.h"
#include "ui/KeyboardFocus.h"
#include "ui/PaintedButton.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quillmoor::catalogue {

using namespace ui::palette;

EditableRow::EditableRow(const QString& icon, QColor accent, const QString& label, const QString& placeholder,
                         PlatformKeyboardType keyboardType, bool elidesValue, QWidget* parent)
    : QWidget(parent), m_label(label), m_keyboardType(keyboardType) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    // The button keeps room around its word for its focus ring; the header gives that room back, so
    // the word stays 16 points from the trailing edge.
    const QMargins editRoom(8, 4, 8, 4);
    // With editRoom (8, 4, 8, 4) the header margins come out as 8, 4, 8, 0, so the button's
    // padding plus the margin is 16 at each side and 8 above.
    header->setContentsMargins(16 - editRoom.left(), 8 - editRoom.top(), 16 - editRoom.right(), 0);
    header->addStretch(1);
    ui::PaintedButton::Look editLook;
    editLook.text = QStringLiteral("Edit");
    editLook.font = typeface(12, QFont::DemiBold);
    editLook.foreground = themeColor(Theme::purple());
    editLook.padding = editRoom;
    m_edit = new ui::PaintedButton(editLook, this);
    header->addWidget(m_edit);
    column->addLayout(header);

    // The display line and the editor trade places with a fade while the row's height follows.
    m_modes = new ui::CrossFadeBox(this);
    column->addWidget(m_modes);
    ui::InfoRowLook look = ui::InfoRowLook::sheet();
    // Amounts keep their value to a single line, so a long value is shortened instead of widening
    // the row.
    if (elidesValue)
        look.valueLines = 1;
    // Starts with an empty value; the owner fills it through setDisplayValue.
    m_display = new ui::InfoRow(icon, accent, label, QString(), look);
    m_modes->addPage(m_display);

    // The editor is the second page; setEditing picks between it and m_display by pointer.
    m_editor = new QWidget;
    m_editor->setAttribute(Qt::WA_TranslucentBackground);
    auto* editor = new QVBoxLayout(m_editor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(0);
    auto* fieldLine = new QHBoxLayout;
    fieldLine->setContentsMargins(16, 10, 16, 10);
    fieldLine->setSpacing(16);
    auto* editIcon = new ui::SymbolLabel(icon, 13, accent, m_editor);
    editIcon->setFixedWidth(20);
    fieldLine->addWidget(editIcon);
    m_input = new QLineEdit(m_editor);
    styleFieldLineEdit(m_input, typeface(13), themeColor(Theme::purple()));
    m_input->setPlaceholderText(placeholder);
    fieldLine->addWidget(m_input, 1);
    editor->addLayout(fieldLine);
    // Why a draft was refused: red, under the input and lined up with it.
    m_problem = makeLabel(QString(), typeface(11), red(), m_editor);
    m_problem->setWordWrap(true);
    // A left inset of 52 is the field line's 16 margin, plus the 20 wide symbol, plus the 16
    // spacing, so the message starts where the input does.
    m_problem->setContentsMargins(16 + 20 + 16, 0, 16, 0);
    // Hidden until setProblem gets a non-empty text; problem() reads a hidden label as empty.
    m_problem->hide();
    editor->addWidget(m_problem);
    ui::PaintedButton::Look saveLook;
    saveLook.symbol = QStringLiteral("checkmark.circle.fill");
    saveLook.symbolSize = 13;
    saveLook.text = QStringLiteral("Save ") + label;
    saveLook.font = typeface(13, QFont::DemiBold);
    saveLook.fill = accent;
    saveLook.spacing = 8;
    saveLook.radius = 10;
    saveLook.fullWidth = true;
    m_save = new ui::PaintedButton(saveLook, m_editor);
    auto* saveRow = new QHBoxLayout;
    saveRow->setContentsMargins(16, 16, 16, 16);
    saveRow->addWidget(m_save);
    editor->addLayout(saveRow);
    m_modes->addPage(m_editor);

    // One button serves both modes: m_editing decides which signal it sends, and setEditing
    // switches its word to match.
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        if (m_editing)
            Q_EMIT cancelClicked();
        else
            Q_EMIT editClicked();
    });
    connect(m_save, &QAbstractButton::clicked, this, &EditableRow::saveClicked);
    // textEdited fires only for typing, not for setText, which is why setDraft never echoes back
    // through draftEdited.
    connect(m_input, &QLineEdit::textEdited, this, &EditableRow::draftEdited);
}

QAbstractButton* EditableRow::editButton() const { return m_edit; }

void EditableRow::setDisplayValue(const QString& value) { m_display->setValue(value); }
QString EditableRow::displayValue() const { return m_display->value(); }
QString EditableRow::draft() const { return m_input->text(); }

void EditableRow::setDraft(const QString& draft) {
    // Skipping an equal text keeps the cursor and selection where the user left them when the
    // owner writes back the draft it just received.
    if (m_input->text() != draft)
        m_input->setText(draft);
}

void EditableRow::setEditing(bool editing) {
    // Asking for the current mode does nothing, so the fade and the focus move are not restarted.
    if (editing == m_editing)
        return;
    m_editing = editing;
    // Leaving the edit with the focus in it (on Save, or in the field): after the keyboard, the focus
    // goes back to the row's own button instead of on to the next row; after the pointer, to nothing.
    if (!editing) {
        // Checked before the page changes, while the editor may still hold the focus; only then is
        // the focus handed to the toggle.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && m_editor->isAncestorOf(focus))
            ui::handFocusTo(m_edit);
    }
    m_edit->setSymbolAndText(QString(), editing ? QStringLiteral("Cancel") : QStringLiteral("Edit"));
    // Page, duration 0.2 s and ease in-out; the box's height follows the page being shown.
    m_modes->setCurrentPage(editing ? m_editor : m_display, ui::CrossFade{0.2, ui::easeInOut(), std::nullopt});
    // Entering edit mode puts the caret in the input so typing can start at once.
    if (editing)
        m_input->setFocus();
}

void EditableRow::setProblem(const QString& problem) {
    // Returns when the label already matches, meaning the same text is shown with a non-empty
    // problem visible or an empty one hidden.
    if (m_problem->text() == problem && m_problem->isHidden() == problem.isEmpty())
        return;
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

// A problem that is hidden counts as none, whatever text the label still holds.
QString EditableRow::problem() const { return m_problem->isHidden() ? QString() : m_problem->text(); }
QWidget* EditableRow::problemLabel() const { return m_problem; }

void EditableRow::setLoading(bool loading) {
    // The same call turns the busy state on and off; while busy the save button shows "Saving...".
    m_save->setBusy(loading, QStringLiteral("Saving..."));
}

}  // namespace quillmoor::catalogue

#include "moc_EditableRow.cpp"
