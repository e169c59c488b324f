#pragma once
// The body of an editable card of the order detail sheet: a header line with "Edit" (or "Cancel" while
// editing) at the trailing edge over two pages, the display rows and the edit form; only the page
// shown takes room, and a page that comes up fades in over 0.2 s (ease in-out). The body reports the
// header's and the Save button's clicks; the sheet decides.

#include "printondemand/PodButton.h"

#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace quillmoor::ui {
class TextButton;
}

namespace quillmoor::printondemand {

class EditableCardBody : public QWidget {
    Q_OBJECT
public:
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }
    // How far the page shown has faded in (1 at rest).
    double pageFade() const;
    ui::TextButton* headerButton() const { return m_headerButton; }

Q_SIGNALS:
    void editRequested();
    void cancelRequested();
    void saveRequested();

protected:
    explicit EditableCardBody(QWidget* parent);

    QWidget* displayPage() const { return m_display; }
    QVBoxLayout* displayLayout() const { return m_displayColumn; }
    QWidget* editPage() const { return m_edit; }
    QVBoxLayout* editLayout() const { return m_editColumn; }
    // A field row of the edit page (symbol, single-line field) and the divider after it.
    QLineEdit* addTextRow(QStringView icon, const QColor& color, const QString& placeholder);
    // The full-width Save button at the end of the edit page, inset 16 on every side.
    PodButton* addSaveButton(const QString& text, const QColor& fill);
    // The Save button's style in `fill`.
    static PodButton::Style saveStyle(const QColor& fill);

private:
    class ModeStack;

    bool m_editing = false;
    ui::TextButton* m_headerButton;
    ModeStack* m_modes;
    QWidget* m_display = nullptr;
    QVBoxLayout* m_displayColumn;
    QWidget* m_edit = nullptr;
    QVBoxLayout* m_editColumn;
};

}  // namespace quillmoor::printondemand
