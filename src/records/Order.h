#pragma once
// One customer portrait order, in memory only.
//
// Ownership: orders are shared by reference through std::shared_ptr<Order> (OrderPtr). An order
// holds its items as shared pointers in list order; assigning `items` also points each item's
// `order` back-link at this order (the back-link does not own the order). Never give an Order a
// QObject parent and never deleteLater() it: the last shared_ptr deletes it. Orders made with
// create() are deleted on the background worker when their last shared_ptr goes on the main thread,
// so replacing a long list costs the main thread next to nothing.
//
// Observation: every field is a Q_PROPERTY with its own NOTIFY signal, emitted on every
// assignment, also of an equal value. `totalPrice` notifies when `items` is assigned and when the
// price or copyright fee of an item in the list whose back-link points here is assigned (the item
// tells its order directly). Identity is the object itself: compare and hash the pointers. The
// random `id` is drawn when it is first read.
//
// Orders live on the main thread. `orderID` is never changed after construction by any operation of
// the program, so a background step may read it.

#include "records/OrderEnums.h"
#include "records/OrderItem.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace quillmoor {

class Order final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QString orderID READ orderID WRITE setOrderID NOTIFY orderIDChanged)
    Q_PROPERTY(QString customerName READ customerName WRITE setCustomerName NOTIFY customerNameChanged)
    Q_PROPERTY(QString customerEmail READ customerEmail WRITE setCustomerEmail NOTIFY customerEmailChanged)
    Q_PROPERTY(quillmoor::OrderStatus status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(QDateTime createdAt READ createdAt WRITE setCreatedAt NOTIFY createdAtChanged)
    Q_PROPERTY(QDateTime updatedAt READ updatedAt WRITE setUpdatedAt NOTIFY updatedAtChanged)
    Q_PROPERTY(QString adminNotes READ adminNotes WRITE setAdminNotes NOTIFY adminNotesChanged)
    Q_PROPERTY(qint64 artistID READ artistID WRITE setArtistID NOTIFY artistIDChanged)
    Q_PROPERTY(std::optional<QDateTime> startDate READ startDate WRITE setStartDate NOTIFY startDateChanged)
    Q_PROPERTY(std::optional<QDateTime> endDate READ endDate WRITE setEndDate NOTIFY endDateChanged)
    Q_PROPERTY(QList<std::shared_ptr<quillmoor::OrderItem>> items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(double totalPrice READ totalPrice NOTIFY totalPriceChanged)

public:
    // A value for every field. A null `id` is replaced by a fresh random UUID.
    struct Fields {
        QUuid id;
        QString orderID;
        QString customerName;
        QString customerEmail;
        OrderStatus status = OrderStatus::active;
        QDateTime createdAt;
        QDateTime updatedAt;
        QString adminNotes;
        qint64 artistID = 0;
        std::optional<QDateTime> startDate;
        std::optional<QDateTime> endDate;
        QList<std::shared_ptr<OrderItem>> items;
    };

    explicit Order(Fields fields);
    ~Order() override;

    // A new order owned by a shared_ptr that hands its destruction to the background worker.
    static std::shared_ptr<Order> create(Fields fields);

    QUuid id() const;
    QString orderID() const { return m_orderID; }
    QString customerName() const { return m_customerName; }
    QString customerEmail() const { return m_customerEmail; }
    OrderStatus status() const { return m_status; }
    QDateTime createdAt() const { return m_createdAt; }
    QDateTime updatedAt() const { return m_updatedAt; }
    QString adminNotes() const { return m_adminNotes; }
    qint64 artistID() const { return m_artistID; }
    std::optional<QDateTime> startDate() const { return m_startDate; }
    std::optional<QDateTime> endDate() const { return m_endDate; }
    const QList<std::shared_ptr<OrderItem>>& items() const { return m_items; }

    void setId(const QUuid& value);
    void setOrderID(const QString& value);
    void setCustomerName(const QString& value);
    void setCustomerEmail(const QString& value);
    void setStatus(OrderStatus value);
    void setCreatedAt(const QDateTime& value);
    void setUpdatedAt(const QDateTime& value);
    void setAdminNotes(const QString& value);
    void setArtistID(qint64 value);
    void setStartDate(const std::optional<QDateTime>& value);
    void setEndDate(const std::optional<QDateTime>& value);
    void setItems(const QList<std::shared_ptr<OrderItem>>& value);

    // Sum over `items`, in list order, of price + copyrightFees; 0 with no items.
    double totalPrice() const;

Q_SIGNALS:
    void idChanged();
    void orderIDChanged();
    void customerNameChanged();
    void customerEmailChanged();
    void statusChanged();
    void createdAtChanged();
    void updatedAtChanged();
    void adminNotesChanged();
    void artistIDChanged();
    void startDateChanged();
    void endDateChanged();
    void itemsChanged();
    void totalPriceChanged();

private:
    friend class OrderItem;
    friend void disposeOrders(QList<std::shared_ptr<Order>> orders);
    struct Disposal;
    void attachItems();
    // Called by an item in the list whose price or fee was assigned.
    void itemTotalChanged(const OrderItem* item);

    mutable QUuid m_id;
    mutable bool m_idPending;
    QString m_orderID;
    QString m_customerName;
    QString m_customerEmail;
    OrderStatus m_status;
    QDateTime m_createdAt;
    QDateTime m_updatedAt;
    QString m_adminNotes;
    qint64 m_artistID;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    QList<std::shared_ptr<OrderItem>> m_items;
};

using OrderPtr = std::shared_ptr<Order>;

// Drops a list of orders that is being replaced, destroying it on the background worker rather
// than on the calling thread. Orders that are still held elsewhere, or that hold an item that is,
// are dropped here instead: the worker only ever destroys records nobody else can reach.
void disposeOrders(QList<OrderPtr> orders);

}  // namespace quillmoor
