#pragma once
// The demo's Print Orders tab: the five sample print orders as cards (status strip, order number,
// status badge, buyer, tracking number, product and date of the last update), searched by order
// number or buyer and narrowed by status chips; a card opens the print order's detail.

#include "demo/DemoListScreen.h"
#include "demo/DemoRowCard.h"
#include "viewmodels/DemoData.h"

namespace quillmoor::demo {

class DemoPODRow final : public DemoRowCard {
    Q_OBJECT
public:
    DemoPODRow(const DemoPODOrder& order, QColor statusColor, const QString& statusIcon, QWidget* parent = nullptr);
    const DemoPODOrder& order() const { return m_order; }
    // Lines of the text column (3 without a tracking number, else 4).
    int lineCount() const { return m_lines; }

private:
    DemoPODOrder m_order;
    int m_lines = 0;
};

class DemoPODView final : public DemoListScreen {
    Q_OBJECT
public:
    explicit DemoPODView(QWidget* parent = nullptr);

protected:
    void refilter() override;
    QDialog* makeSheet(const QUuid& id) override;
};

}  // namespace quillmoor::demo
