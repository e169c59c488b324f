/*
 * Builds an order record shared through std::shared_ptr and keeps each item's back-link pointed at
 * the order that lists it. The constructor and setItems both end in attachItems; setItems first
 * unlinks items that left the list. Items report price changes through itemTotalChanged, which
 * re-emits totalPriceChanged only for items still listed. Destruction goes to the background
 * worker, through the Disposal deleter or through disposeOrders, after first clearing or keeping
 * back whatever another holder can still reach.
 */
#include "records/Order.h"

#include "platform/BackgroundWorker.h"

#include <utility>

namespace quillmoor {

// A null incoming id only sets m_idPending here, so that id() draws the UUID on its first read.
Order::Order(Fields f)
    : m_id(f.id),
      m_idPending(f.id.isNull()),
      m_orderID(std::move(f.orderID)),
      m_customerName(std::move(f.customerName)),
      m_customerEmail(std::move(f.customerEmail)),
      m_status(f.status),
      m_createdAt(std::move(f.createdAt)),
      m_updatedAt(std::move(f.updatedAt)),
      m_adminNotes(std::move(f.adminNotes)),
      m_artistID(f.artistID),
      m_startDate(std::move(f.startDate)),
      m_endDate(std::move(f.endDate)),
      m_items(std::move(f.items)) {
    // Runs after m_items is set, so every listed item ends up pointing back at this order.
    attachItems();
}

Order::~Order() = default;

// Deleter of create(), run on the thread that drops the last shared_ptr. An item with use_count 1
// dies with the order, so only items held elsewhere need their back-link cleared, and only while
// it still names this order.
struct Order::Disposal {
    void operator()(Order* order) const {
        // Items held elsewhere outlive the order: their back-links go now, on this thread, rather
        // than while the worker destroys the order.
        for (const auto& item : std::as_const(order->m_items))
            if (item && item.use_count() > 1 && item->m_order == order)
                item->m_order.clear();
        background::destroyLater(order);
    }
};

std::shared_ptr<Order> Order::create(Fields fields) {
    return std::shared_ptr<Order>(new Order(std::move(fields)), Disposal{});
}

QUuid Order::id() const {
    // A null id from Fields becomes a random UUID on the first read, and every later read returns
    // that same value; m_id and m_idPending are mutable so this const getter can do it.
    if (m_idPending) {
        m_id = QUuid::createUuid();
        m_idPending = false;
    }
    return m_id;
}

// Every assignment notifies, also when the value is unchanged.
void Order::setId(const QUuid& value) {
    m_id = value;
    m_idPending = false;
    Q_EMIT idChanged();
}

void Order::setOrderID(const QString& value) {
    m_orderID = value;
    Q_EMIT orderIDChanged();
}

void Order::setCustomerName(const QString& value) {
    m_customerName = value;
    Q_EMIT customerNameChanged();
}

void Order::setCustomerEmail(const QString& value) {
    m_customerEmail = value;
    Q_EMIT customerEmailChanged();
}

void Order::setStatus(OrderStatus value) {
    m_status = value;
    Q_EMIT statusChanged();
}

void Order::setCreatedAt(const QDateTime& value) {
    m_createdAt = value;
    Q_EMIT createdAtChanged();
}

void Order::setUpdatedAt(const QDateTime& value) {
    m_updatedAt = value;
    Q_EMIT updatedAtChanged();
}

void Order::setAdminNotes(const QString& value) {
    m_adminNotes = value;
    Q_EMIT adminNotesChanged();
}

void Order::setArtistID(qint64 value) {
    m_artistID = value;
    Q_EMIT artistIDChanged();
}

void Order::setStartDate(const std::optional<QDateTime>& value) {
    m_startDate = value;
    Q_EMIT startDateChanged();
}

void Order::setEndDate(const std::optional<QDateTime>& value) {
    m_endDate = value;
    Q_EMIT endDateChanged();
}

void Order::setItems(const QList<std::shared_ptr<OrderItem>>& value) {
    // The old list is kept aside so each removed item can be checked against the new one; an item
    // present in both keeps its link.
    const QList<std::shared_ptr<OrderItem>> old = std::exchange(m_items, value);
    // Items that left the list no longer point back here.
    for (const auto& item : old)
        if (item && item->order() == this && !m_items.contains(item))
            item->setOrder(nullptr);
    // totalPriceChanged goes with itemsChanged because the sum is recomputed from m_items on every
    // read.
    attachItems();
    Q_EMIT itemsChanged();
    Q_EMIT totalPriceChanged();
}

double Order::totalPrice() const {
    // Null entries are skipped. For example, items of price 10 with fee 2 and price 5 with fee 0
    // give 17.
    double total = 0.0;
    for (const auto& item : m_items)
        if (item)
            total += item->price() + item->copyrightFees();
    return total;
}

void Order::attachItems() {
    // Only items not already pointing here get setOrder, so reattaching an unchanged list makes no
    // calls.
    for (const auto& item : std::as_const(m_items))
        if (item && item->order() != this)
            item->setOrder(this);
}

void Order::itemTotalChanged(const OrderItem* item) {
    // A caller that is not in m_items causes no signal.
    for (const auto& entry : std::as_const(m_items))
        if (entry.get() == item) {
            Q_EMIT totalPriceChanged();
            return;
        }
}

void disposeOrders(QList<OrderPtr> orders) {
    // A list shared with another holder is not ours to free.
    if (orders.isEmpty() || !orders.isDetached())
        return;
    // Shared orders are moved in here, which leaves a null slot in `orders`, so the worker gets
    // only records nobody else reaches; `reachable` is released on this thread when the function
    // returns.
    QList<OrderPtr> reachable;
    for (OrderPtr& order : orders) {
        if (!order)
            continue;
        bool shared = order.use_count() > 1;
        // An order is also kept back when any one of its items has another holder; the loop stops
        // at the first such item.
        for (qsizetype i = 0; !shared && i < order->m_items.size(); ++i)
            shared = order->m_items.at(i).use_count() > 1;
        if (shared)
            reachable.append(std::move(order));
    }
    background::disposeLater(std::move(orders));
}

}  // namespace quillmoor

#include "moc_Order.cpp"
