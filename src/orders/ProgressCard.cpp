/*
 * Draws an order's progress as a row of equal segments, one per item in item order, with a line of
 * status chips and the done text beneath, and turns a click on a segment into segmentClicked. The
 * items are read again on each paint and each query, so the counts follow the current statuses.
 * statusKey gives the frame one status value per item. Selection is two indices plus one
 * AnimatedValue: setSelectedIndex moves the old index into m_previous and springs the value from 0
 * to 1, and segmentSelection splits that value between the two.
 */
#include "orders/ProgressCard.h"

#include "records/OrderItem.h"
#include "ui/AnimatedValue.h"
#include "ui/Card.h"
#include "viewmodels/OrderDetailLogic.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

namespace od = orderdetail;

namespace {
// At rest the shadow has opacity 0.12, blur 7 and an offset of 2 down. On hover these become 0.26,
// 14 and 5. The card radius is 16.
CardFrameLook progressLook() {
    CardFrameLook l;
    l.radius = 16;
    l.restOpacity = 0.12;
    l.hoverOpacity = 0.26;
    l.restRadius = 7;
    l.hoverRadius = 14;
    l.restY = 2;
    l.hoverY = 5;
    return l;
}
}  // namespace

ProgressCard::ProgressCard(OrderPtr order, QWidget* parent)
    : DetailCardFrame(progressLook(), 0.16, parent), m_order(std::move(order)),
      m_selectionMove(new ui::AnimatedValue(1.0, this)) {
    connect(m_selectionMove, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    // Mouse tracking is on so that moving over a segment can switch the cursor without a button
    // held.
    setMouseTracking(true);
    setEasesStatusChanges(true);
    syncHeight();
}

void ProgressCard::setSelectedIndex(qsizetype index) {
    // A repeat of the current index leaves the animation alone and only repaints.
    if (index != m_selected) {
        m_previous = m_selected;
        m_selected = index;
        m_selectionMove->setValue(0.0);
        m_selectionMove->springTo(1.0, {0.3, 0.75});
    }
    update();
}

// The new index gets t, the old one 1 - t and any other index 0, so at t=0.4 the new segment is
// 0.4 and the old 0.6. Both clamps keep a spring overshoot inside 0…1. At first m_previous is -1,
// so only the selected segment counts.
double ProgressCard::segmentSelection(qsizetype index) const {
    const double t = std::clamp(m_selectionMove->value(), 0.0, 1.0);
    return std::clamp((index == m_selected ? t : 0.0) + (index == m_previous ? 1.0 - t : 0.0), 0.0, 1.0);
}

QStringList ProgressCard::chipTexts() const {
    QStringList out;
    // Chips follow the allCases order, and a status with no items gives no chip.
    for (ItemStatus status : allCases<ItemStatus>()) {
        qsizetype n = 0;
        for (const OrderItemPtr& item : m_order->items())
            n += item->status() == status ? 1 : 0;
        if (n > 0)
            out.append(od::statusChipText(n, status));
    }
    return out;
}

QString ProgressCard::doneText() const {
    qsizetype done = 0;
    for (const OrderItemPtr& item : m_order->items())
        done += item->status() == ItemStatus::completed ? 1 : 0;
    return od::doneText(done, m_order->items().size());
}

QList<int> ProgressCard::statusKey() const {
    QList<int> key;
    // Adds one entry per item, in item order, holding the status's int value.
    for (const OrderItemPtr& item : m_order->items())
        key.append(int(item->status()));
    return key;
}

// The height is 8 top, the 7 segment bar, a 5 gap, one chip line and 8 bottom. The width plays no
// part.
int ProgressCard::heightFor(int) const { return int(std::ceil(8 + 7 + 5 + lineHeight(typeface(9, QFont::DemiBold)) + 8)); }

QRectF ProgressCard::segmentRect(qsizetype index) const {
    const qsizetype n = m_order->items().size();
    // An index out of range, or any index in an empty order, gives an empty rect before the
    // division by n.
    if (index < 0 || index >= n)
        return {};
    // The width less a 16 inset on each side and a 3 gap between segments is shared equally. A
    // 332-wide card with 4 items gives (332-32-9)/4 = 72.75, and index 2 starts at 16 + 2 × 75.75
    // = 167.5.
    const double width = (this->width() - 32.0 - 3.0 * double(n - 1)) / double(n);
    return {16 + double(index) * (width + 3), 8, width, 7};
}

void ProgressCard::paintContent(QPainter& p) {
    const auto& items = m_order->items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QRectF r = segmentRect(i);
        const ItemStatus status = items.at(i)->status();
        const double selected = segmentSelection(i);
        // Fill strength runs from 40 % when unselected to full when selected. The 1.5 ring fades
        // with the same value and is skipped at 0.
        fillRounded(p, r, 3, itemStatusColor(status, 0.4 + 0.6 * selected));
        if (selected > 0.0) {
            p.save();
            p.setPen(QPen(itemStatusColor(status, selected), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(ui::roundedRectPath(r, 3));
            p.restore();
        }
    }
    const QFont chipFont = typeface(9, QFont::DemiBold);
    const double rowTop = 8 + 7 + 5;
    const double rowHeight = lineHeight(chipFont);
    double x = 16;
    for (ItemStatus status : allCases<ItemStatus>()) {
        qsizetype n = 0;
        for (const OrderItemPtr& item : items)
            n += item->status() == status ? 1 : 0;
        if (n == 0)
            continue;
        // A 5-point dot is centred on the chip line with its text 8 to the right. The next chip
        // starts 8 after that text.
        paintCircle(p, QRectF(x, rowTop + rowHeight / 2 - 2.5, 5, 5), itemStatusColor(status));
        const QString text = od::statusChipText(n, status);
        paintLine(p, QRectF(x + 8, rowTop, textWidth(chipFont, text) + 1, rowHeight), text, chipFont, textTertiary());
        x += 8 + textWidth(chipFont, text) + 8;
    }
    qsizetype done = 0;
    for (const OrderItemPtr& item : items)
        done += item->status() == ItemStatus::completed ? 1 : 0;
    const QFont doneFont = typeface(9, QFont::Bold);
    // The done text takes what is left of the row to the right of the chips, right-aligned. It
    // turns green only when every item is completed, which also holds for an order with no items,
    // since 0 equals 0.
    paintLine(p, QRectF(x, rowTop, width() - 16 - x, rowHeight), doneText(), doneFont,
              done == items.size() ? green() : textTertiary(), Qt::AlignRight | Qt::AlignVCenter);
}

void ProgressCard::mousePressEvent(QMouseEvent* event) {
    const auto& items = m_order->items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The hit area reaches 4 beyond each segment above and below. The first match emits and
        // the press stops there; otherwise the frame handles the press.
        if (segmentRect(i).adjusted(0, -4, 0, 4).contains(event->position())) {
            Q_EMIT segmentClicked(i);
            return;
        }
    }
    DetailCardFrame::mousePressEvent(event);
}

void ProgressCard::mouseMoveEvent(QMouseEvent* event) {
    bool over = false;
    for (qsizetype i = 0; i < m_order->items().size(); ++i)
        over = over || segmentRect(i).adjusted(0, -4, 0, 4).contains(event->position());
    if (over)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    DetailCardFrame::mouseMoveEvent(event);
}

}  // namespace quillmoor::orders

#include "moc_ProgressCard.cpp"
