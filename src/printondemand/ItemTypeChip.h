#pragma once

#include "records/PrintondemandItemType.h"

#include <QAbstractButton>
#include <QColor>

namespace quillmoor::printondemand {

// One chip of the item-type grid: the type's symbol over its label.
class ItemTypeChip final : public QAbstractButton {
    Q_OBJECT
public:
    ItemTypeChip(PrintondemandItemType type, const QColor& accentColor, double symbolSize, QWidget* parent = nullptr);
    PrintondemandItemType type() const { return m_type; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    PrintondemandItemType m_type;
    QColor m_accent;
    double m_symbolSize;
    bool m_selected = false;
    bool m_hovering = false;
};

}  // namespace quillmoor::printondemand
