#pragma once
// The assign-artist sheet: asks for an artist number and hands it to the order detail screen, which
// makes the item (item mode) or the whole order (order mode) active through the view model. The
// typed text lives in the screen's state; the confirm button is enabled only while the text reads
// as a whole decimal number (no blanks). Confirming closes the sheet at once.

#include <QAbstractButton>
#include <QDialog>

class QLineEdit;

namespace quillmoor::ui {
class WrappedText;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

class OrderDetailView;

class AssignArtistSheet final : public QDialog {
    Q_OBJECT
public:
    AssignArtistSheet(OrderDetailView& screen, bool itemMode, QWidget* parent);

    bool isItemMode() const { return m_itemMode; }
    QLineEdit* field() const { return m_field; }
    QAbstractButton* confirmButton() const { return m_confirm; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    QString promptText() const;
    // Re-reads the screen's state (prompt, field, button).
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrderDetailView& m_screen;
    bool m_itemMode;
    ui::WrappedText* m_prompt;
    QLineEdit* m_field;
    QAbstractButton* m_confirm;
    QAbstractButton* m_cancel;
};

}  // namespace quillmoor::orders
