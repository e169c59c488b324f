/*
 * Builds the Print Orders list. Each DemoPODOrder becomes a DemoPODRow, with a coloured status
 * strip, the order id, a status badge, the buyer, an optional tracking line, the product and the
 * update date. The view works out the status colour and icon and passes them in, so the row never
 * looks them up itself. refilter and makeSheet work as in the Orders tab: they filter by status
 * and search text down to ids, and look up an id to open a DemoPODDetailView.
 */
#include "demo/DemoPODView.h"

#include "demo/DemoBadge.h"
#include "demo/DemoPODDetailView.h"
#include "demo/DemoStyle.h"
#include "platform/DateStyle.h"
#include "records/Theme.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/WrappedText.h"
#include "viewmodels/DemoLogic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quillmoor::demo {

namespace {

// The rounded status strip at the leading edge of a row.
class StatusStrip final : public QWidget {
public:
    // The strip is a fixed 3 wide and expands vertically, so it spans the full height of the row.
    StatusStrip(QColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color)) {
        setFixedWidth(3);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The strip's ends are rounded with a radius of 2.
        ui::fillRounded(p, QRectF(rect()), 2.0, m_color);
    }

private:
    QColor m_color;
};

}  // namespace

// The status colour and icon come from the caller; DemoPODView supplies them from
// demoPODStatusColor and demoPODStatusIcon.
DemoPODRow::DemoPODRow(const DemoPODOrder& order, QColor statusColor, const QString& statusIcon, QWidget* parent)
    : DemoRowCard(parent), m_order(order) {
    setAccessibleName(order.orderID);
    const QColor tertiary = qcolor(Theme::textTertiary());
    auto* row = new QHBoxLayout(this);
    // The left margin is 10, not 12, because the strip sits at the leading edge, and the text
    // column adds its own 12 inset after it.
    row->setContentsMargins(10, 12, 12, 12);
    // There is no layout spacing; the gaps around the text column come from its own side margins.
    row->setSpacing(0);
    row->addWidget(new StatusStrip(statusColor, this));
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(12, 0, 12, 0);
    lines->setSpacing(6);
    auto* first = new QHBoxLayout;
    first->addWidget(makeLabel(order.orderID, demoFont(13, QFont::Bold), qcolor(Theme::textPrimary()), this));
    first->addStretch(1);
    BadgeStyle badge;
    badge.symbol = statusIcon;
    badge.symbolSize = 9;
    badge.textSize = 10;
    badge.weight = QFont::DemiBold;
    badge.spacing = 4;
    first->addWidget(new DemoBadge(order.status, statusColor, badge, this));
    lines->addLayout(first);
    auto* buyer = new QHBoxLayout;
    buyer->setSpacing(5);
    buyer->addWidget(new ui::SymbolLabel(u"person", 11, tertiary, this));
    buyer->addWidget(makeLabel(order.userName, demoFont(12), qcolor(Theme::textSecondary()), this), 1);
    lines->addLayout(buyer);
    // This counts the id line, the buyer line and the final product/date line, which are always
    // present; a tracking line makes it 4.
    m_lines = 3;
    // The tracking line appears only when there is a tracking number.
    if (!order.trackingNo.isEmpty()) {
        auto* tracking = new QHBoxLayout;
        tracking->setSpacing(4);
        tracking->addWidget(new ui::SymbolLabel(u"barcode.viewfinder", 10, tertiary, this));
        tracking->addWidget(new ui::WrappedText(order.trackingNo, demoFont(11), tertiary, 1,
                                                   Qt::AlignLeft | Qt::AlignVCenter, this),
                            1);
        lines->addLayout(tracking);
        ++m_lines;
    }
    auto* last = new QHBoxLayout;
    last->addWidget(makeLabel(order.itemType, demoFont(11), tertiary, this));
    last->addStretch(1);
    auto* updated = makeLabel(DateStyle::abbreviatedDate(order.updatedAt), demoFont(10), tertiary, this);
    // The object name lets this label be found by name with findChild.
    updated->setObjectName(QStringLiteral("updatedAt"));
    last->addWidget(updated);
    lines->addLayout(last);
    row->addLayout(lines, 1);
    // The chevron is tertiary text at half opacity, fainter than the other tertiary items on the
    // row.
    row->addWidget(new ui::SymbolLabel(u"chevron.right", 11, qcolor(Theme::textTertiary(), 0.5), this));
}

DemoPODView::DemoPODView(QWidget* parent)
    : DemoListScreen(QStringLiteral("Print Orders"), demoCountText(demoPODOrders().size(), u"orders"),
                     QStringLiteral("Search by Order ID, Name\u2026"), qcolor(Theme::pink()), parent) {
    // The chips use the same status colour and icon helpers as the rows.
    addStatusChips(qcolor(Theme::pink()), demoPODStatuses(), [](QStringView s) { return demoPODStatusColor(s); },
                   [](QStringView s) { return demoPODStatusIcon(s); }, true);
    for (const DemoPODOrder& order : demoPODOrders())
        addRow(new DemoPODRow(order, qcolor(demoPODStatusColor(order.status)), demoPODStatusIcon(order.status)), order.id);
}

void DemoPODView::refilter() {
    QList<QUuid> ids;
    for (const DemoPODOrder& order : filterDemoPODOrders(demoPODOrders(), statusFilter(), searchText()))
        ids.append(order.id);
    showOnly(ids);
}

// This is a linear search; an unknown id gives nullptr.
QDialog* DemoPODView::makeSheet(const QUuid& id) {
    for (const DemoPODOrder& order : demoPODOrders()) {
        if (order.id == id)
            return new DemoPODDetailView(order, this);
    }
    return nullptr;
}

}  // namespace quillmoor::demo

#include "moc_DemoPODView.cpp"
