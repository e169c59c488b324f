#pragma once
// The shipping history of the order detail sheet: one row per step reached, with its colour dot and
// the time of the order's last update.

#include "records/PrintondemandOrder.h"
#include "records/PrintondemandOrderStatus.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace quillmoor::printondemand {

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
