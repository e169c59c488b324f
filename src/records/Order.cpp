#include "records/Order.h"

#include <utility>

namespace quillmoor {

Order::Order(Fields f)
    : m_id(f.id.isNull() ? QUuid::createUuid() : f.id),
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
    attachItems();
}

Order::~Order() {
    detachItems();
}

// Every assignment notifies, also when the value is unchanged.
void Order::setId(const QUuid& value) {
    m_id = value;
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
    detachItems();
    const QList<std::shared_ptr<OrderItem>> old = std::exchange(m_items, value);
    // Items that left the list no longer point back here.
    for (const auto& item : old)
        if (item && item->order() == this && !m_items.contains(item))
            item->setOrder(nullptr);
    attachItems();
    Q_EMIT itemsChanged();
    Q_EMIT totalPriceChanged();
}

double Order::totalPrice() const {
    double total = 0.0;
    for (const auto& item : m_items)
        if (item)
            total += item->price() + item->copyrightFees();
    return total;
}

void Order::attachItems() {
    for (const auto& item : m_items) {
        if (!item)
            continue;
        if (item->order() != this)
            item->setOrder(this);
        m_itemConnections.append(connect(item.get(), &OrderItem::totalPriceChanged, this, &Order::totalPriceChanged));
    }
}

void Order::detachItems() {
    for (const auto& connection : std::as_const(m_itemConnections))
        disconnect(connection);
    m_itemConnections.clear();
}

}  // namespace quillmoor
