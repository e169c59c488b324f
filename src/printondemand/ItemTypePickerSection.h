#pragma once

#include "records/PrintondemandItemType.h"

#include <QList>
#include <QWidget>

class QLineEdit;

namespace quillmoor::ui {
class AnimatedValue;
class Presence;
class SymbolLabel;
}

namespace quillmoor::printondemand {

class ItemTypeChip;

// The grid of the ten item types (as many columns of at least 90 points as fit, 8 apart) and,
// while Custom is chosen, the custom-type row. Choosing a chip selects it (the chips' looks spring
// there); the custom text is kept when another type is chosen. The custom row comes in from the top
// edge while fading in and leaves the same way (0.2 s); its error colours ease over 0.2 s and its
// error mark fades.
class ItemTypePickerSection final : public QWidget {
    Q_OBJECT
public:
    explicit ItemTypePickerSection(double symbolSize = 16, QWidget* parent = nullptr);

    PrintondemandItemType selected() const { return m_selected; }
    // `animated`: as a click on a chip does (the looks spring, the custom row comes and goes).
    void setSelected(PrintondemandItemType type, bool animated = false);
    QString customText() const;
    void setCustomText(const QString& text);
    void setShowCustomError(bool show);
    bool showsCustomError() const { return m_customError; }
    // How far the custom row's colours have gone to the error look (0 … 1).
    double customErrorAmount() const;
    QLineEdit* customField() const { return m_customField; }
    QWidget* customRow() const { return m_customRow; }
    const QList<ItemTypeChip*>& chips() const { return m_chips; }
    // Columns for a width (tests of the layout).
    static int columnsFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged(PrintondemandItemType type);
    void customTextChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutChips();
    int gridHeight(int width) const;
    void updateCustomRow();
    void applyErrorLook(double amount);

    PrintondemandItemType m_selected = PrintondemandItemType::canvas;
    bool m_customError = false;
    QList<ItemTypeChip*> m_chips;
    QWidget* m_grid;
    QWidget* m_customRow;
    ui::SymbolLabel* m_pencil;
    ui::SymbolLabel* m_customErrorMark;
    QLineEdit* m_customField;
    ui::Presence* m_customPresence;
    ui::AnimatedValue* m_errorLook;
};

}  // namespace quillmoor::printondemand
