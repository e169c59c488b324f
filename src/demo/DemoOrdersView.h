#pragma once
// The demo's Orders tab: the five sample portrait orders as cards (status medallion, order number,
// stored total, customer, status badge and date), searched by order number or customer and narrowed
// by status chips; a card opens the order's detail.

#include "demo/DemoListScreen.h"
#include "demo/DemoRowCard.h"
#include "viewmodels/DemoData.h"

namespace quillmoor::demo {

class DemoOrderRow final : public DemoRowCard {
    Q_OBJECT
public:
    explicit DemoOrderRow(const DemoOrder& order, QWidget* parent = nullptr);
    const DemoOrder& order() const { return m_order; }

private:
    DemoOrder m_order;
};

class DemoOrdersView final : public DemoListScreen {
    Q_OBJECT
public:
    explicit DemoOrdersView(QWidget* parent = nullptr);

protected:
    void refilter() override;
    QDialog* makeSheet(const QUuid& id) override;
};

}  // namespace quillmoor::demo
