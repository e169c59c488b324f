/*
 * Builds the Orders list and its detail sheets from the demo order data. The constructor turns
 * each DemoOrder into a DemoOrderRow card registered under the order's id. refilter and makeSheet
 * override the list screen's hooks: the first reduces the visible rows to the ids that pass the
 * status filter and search text, and the second looks an id up again to build that order's detail
 * sheet. The order data is read through demoOrders() at each step, so rows and sheets always come
 * from the same records.
 */
#include "demo/DemoOrdersView.h"

#include "demo/DemoBadge.h"
#include "demo/DemoIconTile.h"
#include "demo/DemoOrderDetailView.h"
#include "demo/DemoStyle.h"
#include "platform/DateStyle.h"
#include "records/Theme.h"
#include "ui/Symbols.h"
#include "ui/WrappedText.h"
#include "viewmodels/DemoLogic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillmoor::demo {

DemoOrderRow::DemoOrderRow(const DemoOrder& order, QWidget* parent) : DemoRowCard(parent), m_order(order) {
    setAccessibleName(order.orderID);
    // The status colour is computed once and shared by the icon tile and the badge, so both match
    // the order's status.
    const QColor status = qcolor(demoOrderStatusColor(order));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    // The tile's background is the same status colour at 12% opacity.
    row->addWidget(new DemoIconTile(demoOrderStatusIcon(order.status), 16, status, 40, 20.0,
                                    ui::withOpacity(status, 0.12), this));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    auto* first = new QHBoxLayout;
    first->addWidget(makeLabel(order.orderID, demoMonoFont(14, QFont::Bold), qcolor(Theme::textPrimary()), this));
    first->addStretch(1);
    first->addWidget(makeLabel(demoDollars(order.total), demoFont(13, QFont::DemiBold), qcolor(Theme::green()), this));
    lines->addLayout(first);
    auto* second = new QHBoxLayout;
    // A stretch of 1 gives the customer name all spare width on its line, so the badge keeps its
    // natural size at the right.
    second->addWidget(new ui::WrappedText(order.customer, demoFont(12), qcolor(Theme::textSecondary()), 1,
                                             Qt::AlignLeft | Qt::AlignVCenter, this),
                      1);
    // These smaller settings keep the badge within the height of the customer line.
    BadgeStyle badge;
    badge.textSize = 9;
    badge.weight = QFont::Bold;
    badge.hInset = 6;
    badge.vInset = 2;
    second->addWidget(new DemoBadge(order.status, status, badge, this));
    lines->addLayout(second);
    lines->addWidget(makeLabel(DateStyle::abbreviatedDate(order.date), demoFont(10), qcolor(Theme::textTertiary()), this));
    row->addLayout(lines, 1);
    row->addWidget(new ui::SymbolLabel(u"chevron.right", 10, qcolor(Theme::textTertiary()), this));
}

DemoOrdersView::DemoOrdersView(QWidget* parent)
    : DemoListScreen(QStringLiteral("Orders"), demoCountText(demoOrders().size(), u"orders"),
                     QStringLiteral("Search by order ID or customer\u2026"), qcolor(Theme::purple()), parent) {
    // The chip colours and icons come from the same status helpers as the rows, so a chip matches
    // the badges it filters.
    addStatusChips(qcolor(Theme::purple()), demoOrderStatuses(),
                   [](QStringView s) { return demoOrderStatusColor(s); },
                   [](QStringView s) { return demoOrderStatusIcon(s); }, false);
    for (const DemoOrder& order : demoOrders())
        addRow(new DemoOrderRow(order), order.id);
}

// The ids are collected in the order filterDemoOrders returns them, and only those rows stay
// shown.
void DemoOrdersView::refilter() {
    QList<QUuid> ids;
    for (const DemoOrder& order : filterDemoOrders(demoOrders(), statusFilter(), searchText()))
        ids.append(order.id);
    showOnly(ids);
}

// This is a linear search over the orders; an id that matches none gives nullptr and no sheet.
QDialog* DemoOrdersView::makeSheet(const QUuid& id) {
    for (const DemoOrder& order : demoOrders()) {
        if (order.id == id)
            return new DemoOrderDetailView(order, this);
    }
    return nullptr;
}

}  // namespace quillmoor::demo

#include "moc_DemoOrdersView.cpp"
