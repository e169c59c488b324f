#pragma once
// The "STATUS" card of the order detail sheet: the four statuses as rows (the "Tracking ID Added" row
// can be locked), the order's current one marked. A still section card: it keeps its shadow under the
// pointer. The card reports a picked status; the owner writes it into the order.

#include "records/PrintondemandOrderStatus.h"
#include "ui/SectionCard.h"

#include <QAbstractButton>
#include <QList>

namespace quillmoor::ui {
class AnimatedValue;
class FocusRing;
}  // namespace quillmoor::ui

namespace quillmoor::printondemand {

// One row of the status picker. A row that is neither chosen nor locked takes a faint fill under the
// pointer (easing over 0.15 s); the focus ring while it has the focus from the keyboard.
class StatusOptionRow final : public QAbstractButton {
    Q_OBJECT
public:
    explicit StatusOptionRow(PrintondemandOrderStatus status, QWidget* parent = nullptr);
    PrintondemandOrderStatus status() const { return m_status; }
    void setState(bool selected, bool locked);
    bool isSelected() const { return m_selected; }
    bool isLocked() const { return m_locked; }
    // The eased hover fill (0 … 1).
    double hoverAmount() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    PrintondemandOrderStatus m_status;
    bool m_selected = false;
    bool m_locked = false;
    ui::AnimatedValue* m_hover;
    ui::FocusRing* m_focusRing;
};

class StatusPickerCard final : public ui::SectionCard {
    Q_OBJECT
public:
    explicit StatusPickerCard(QWidget* parent = nullptr);

    void setOrderStatus(PrintondemandOrderStatus status);
    void setDisableTrackingStatus(bool disable);
    const QList<StatusOptionRow*>& rows() const { return m_rows; }

Q_SIGNALS:
    // An unlocked row was clicked (also the current one).
    void statusPicked(PrintondemandOrderStatus status);

private:
    void refresh();

    PrintondemandOrderStatus m_status = PrintondemandOrderStatus::orderGenerated;
    bool m_disableTracking = false;
    QList<StatusOptionRow*> m_rows;
};

}  // namespace quillmoor::printondemand
