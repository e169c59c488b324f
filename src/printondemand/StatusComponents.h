#pragma once
// The status components of the order detail sheet: the timeline of the shipping steps, the status
// picker card with its four rows (the "Tracking ID Added" row can be locked), and the shipping
// history log. They show what the owner gives them; the picker reports a chosen status and the
// owner writes it into the order.

#include "records/PrintondemandOrder.h"
#include "records/PrintondemandOrderStatus.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quillmoor::ui {
class AnimatedValue;
}

namespace quillmoor::printondemand {

class AnimatedTimeline final : public QWidget {
    Q_OBJECT
public:
    AnimatedTimeline(PrintondemandOrderStatus currentStatus, QList<PrintondemandOrderStatus> steps,
                     QWidget* parent = nullptr);

    void setCurrentStatus(PrintondemandOrderStatus status);
    PrintondemandOrderStatus currentStatus() const { return m_current; }
    // Step i is reached when i ≤ the current step's position.
    bool isReached(int step) const;
    // The colour a node or bar shows now (for tests; the spring settles on it).
    QColor nodeColor(int step) const;
    QColor barColor(int step) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int currentIndex() const;
    double labelWidth(int step) const;

    PrintondemandOrderStatus m_current;
    QList<PrintondemandOrderStatus> m_steps;
    QList<ui::AnimatedValue*> m_reached;  // 0 grey … 1 coloured, per node
};

// One row of the status picker.
class StatusOptionRow final : public QAbstractButton {
    Q_OBJECT
public:
    explicit StatusOptionRow(PrintondemandOrderStatus status, QWidget* parent = nullptr);
    PrintondemandOrderStatus status() const { return m_status; }
    void setState(bool selected, bool locked);
    bool isSelected() const { return m_selected; }
    bool isLocked() const { return m_locked; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    PrintondemandOrderStatus m_status;
    bool m_selected = false;
    bool m_locked = false;
    bool m_hovering = false;
};

class StatusPickerCard final : public QWidget {
    Q_OBJECT
public:
    explicit StatusPickerCard(QWidget* parent = nullptr);

    void setOrderStatus(PrintondemandOrderStatus status);
    void setDisableTrackingStatus(bool disable);
    const QList<StatusOptionRow*>& rows() const { return m_rows; }

Q_SIGNALS:
    // An unlocked row was clicked (also the current one).
    void statusPicked(PrintondemandOrderStatus status);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    PrintondemandOrderStatus m_status = PrintondemandOrderStatus::orderGenerated;
    bool m_disableTracking = false;
    QList<StatusOptionRow*> m_rows;
    bool m_shadowAttached = false;
};

class ShippingHistoryLog final : public QWidget {
    Q_OBJECT
public:
    ShippingHistoryLog(const PrintondemandOrder& order, QList<PrintondemandOrderStatus> steps, QWidget* parent = nullptr);
    void setOrder(const PrintondemandOrder& order);
    // The step texts of the rows shown.
    QStringList rowTitles() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    PrintondemandOrder m_order;
    QList<PrintondemandOrderStatus> m_steps;
    QVBoxLayout* m_column;
    QList<QWidget*> m_rowWidgets;
    QStringList m_titles;
};

}  // namespace quillmoor::printondemand
