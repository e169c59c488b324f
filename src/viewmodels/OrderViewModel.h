#pragma once
// State and workflow behind the order list and order detail screens.
//
// The list: fetchOrders() asks the service for its order list, turns every wire order into an Order
// with its items, and publishes `orders` with the load state `viewState`. Each reply is applied when
// it arrives (the last one to arrive decides); a failure keeps the earlier orders. The list is built
// on the background worker (OrderListBuilder) as plain rows and handed over ready to show; the list
// it replaces is destroyed there too. `rows()` is the list as the screens read it; an Order object
// is made for a row when it is first asked for (orderAt(), orders()), and is the same from then on.
//
// The status workflow: seven transitions change an order or an item in place at once, send the
// change to the service, and on failure roll the change back and publish `statusUpdateError`.
// After an accepted order-level change the list is fetched again; after an accepted item-level
// change the order adopts the status the service reports and, when every item that is not cancelled
// is completed, the order is completed too (autoComplete).
//
// Overlapping transitions on one record: a failed transition restores a field only while the field
// still holds the value that transition wrote, so a late failure never undoes a newer change.
//
// Reads and writes: a list read sent before a transition was answered (or while one is in flight)
// keeps, for each order such a transition changed, the order as the program holds it (the same
// object, so an open sheet and the transition still in flight go on with it); a reply older than
// a reply already applied that knew of a write is dropped (see WriteLedger).
//
// Every observable property notifies on every assignment, also of an equal value. All state lives
// on the main thread; the object may be destroyed while calls are in flight (their results are then
// dropped, but a failed call still rolls back the record it changed).

#include "api/OrderStatusAPI.h"
#include "platform/Clock.h"
#include "records/Order.h"
#include "records/OrderTable.h"
#include "viewmodels/ViewState.h"
#include "viewmodels/WriteLedger.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace quillmoor {

struct APIOrder;
struct OrderListResponse;
struct BuiltOrderList;
class DisposeBag;

class OrderViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(quillmoor::ViewState viewState READ viewState WRITE setViewState NOTIFY viewStateChanged)
    Q_PROPERTY(QList<std::shared_ptr<quillmoor::Order>> orders READ orders WRITE setOrders NOTIFY ordersChanged)
    Q_PROPERTY(std::shared_ptr<quillmoor::Order> selectedOrder READ selectedOrder WRITE setSelectedOrder NOTIFY
                   selectedOrderChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(std::optional<quillmoor::OrderStatus> selectedStatus READ selectedStatus WRITE setSelectedStatus NOTIFY
                   selectedStatusChanged)
    Q_PROPERTY(bool isUpdatingStatus READ isUpdatingStatus WRITE setIsUpdatingStatus NOTIFY isUpdatingStatusChanged)
    Q_PROPERTY(std::optional<QString> statusUpdateError READ statusUpdateError WRITE setStatusUpdateError NOTIFY
                   statusUpdateErrorChanged)

public:
    // The collaborators; defaults are the shared configuration, network manager, upload session and
    // notice manager, and the system clock.
    struct Services {
        ServiceConfig config = ServiceConfig::shared();
        QNetworkAccessManager* network = nullptr;
        OrderStatusAPI statusAPI;
        std::shared_ptr<const Clock> clock = Clock::system();
    };

    explicit OrderViewModel(QObject* parent = nullptr);
    explicit OrderViewModel(Services services, QObject* parent = nullptr);
    ~OrderViewModel() override;

    ViewState viewState() const { return m_viewState; }
    // Every order of the list, each made when not made yet.
    const QList<OrderPtr>& orders() const { return m_rows->all(); }
    // The list as rows; never null. A new object after each fetch or setOrders().
    const std::shared_ptr<OrderRows>& rows() const { return m_rows; }
    qsizetype orderCount() const { return m_rows->size(); }
    OrderPtr orderAt(qsizetype index) const { return m_rows->order(index); }
    OrderPtr selectedOrder() const { return m_selectedOrder; }
    QString searchText() const { return m_searchText; }
    std::optional<OrderStatus> selectedStatus() const { return m_selectedStatus; }
    bool isUpdatingStatus() const { return m_isUpdatingStatus; }
    std::optional<QString> statusUpdateError() const { return m_statusUpdateError; }

    void setViewState(const ViewState& value);
    void setOrders(const QList<OrderPtr>& value);
    void setSelectedOrder(const OrderPtr& value);
    void setSearchText(const QString& value);
    void setSelectedStatus(std::optional<OrderStatus> value);
    void setIsUpdatingStatus(bool value);
    void setStatusUpdateError(const std::optional<QString>& value);

    // Starts a fetch of the order list. No guard against one already in flight.
    void fetchOrders();

    // Builds the in-memory order of one wire order (items "<orderID>-ITM-<n>", customer
    // "Customer #<userID>") and writes its "📦" log line.
    OrderPtr makeOrder(const APIOrder& apiOrder) const;
    // makeOrder for every order of a reply, in reply order; the log lines go out in one write.
    QList<OrderPtr> makeOrders(const OrderListResponse& reply) const;
    // The main thread's step of a successful fetch, public for benchmarks: writes the conversion's
    // lines, replaces `orders` with the built list, sets `loaded` and logs the summary.
    void applyOrderList(BuiltOrderList built);
    // The order status of a service text, case-insensitively ("Canceled" too); any other text gives
    // active after a warning line.
    static OrderStatus mapStatus(const QString& text);
    // One console line: emoji, local time, operation and message.
    static void logOrderEvent(const QString& operation, const QString& message, const QString& emoji);
    // The summary "Active: 2, Cancelled: 1, Ongoing: 3" of a list (statuses sorted, absent ones left out).
    static QString statusSummary(const QList<OrderPtr>& orders);
    // The same from the number of orders of each status, indexed by OrderStatus.
    static QString statusSummary(const std::array<qsizetype, 4>& counts);

    // Status transitions. Each changes the record at once and returns; the outcome shows in the
    // records and in isUpdatingStatus / statusUpdateError.
    void setActive(const OrderPtr& order, qint64 artistID);
    void setComplete(const OrderPtr& order, const ArtworkLinks& itemURLs);
    void cancelOrder(const OrderPtr& order);
    void setItemActive(const OrderPtr& order, const OrderItemPtr& item, qint64 artistID);
    void setItemOngoing(const OrderPtr& order, const OrderItemPtr& item);
    void setItemComplete(const OrderPtr& order, const OrderItemPtr& item, const ArtworkLinks& itemURLs);
    void cancelItem(const OrderPtr& order, const OrderItemPtr& item);
    // Completes the order when every item that is not cancelled is completed (and there is one) and
    // the order is not completed yet.
    void autoComplete(const OrderPtr& order);

    // The artwork links of every item with a display image, in list order, cancelled ones included.
    static ArtworkLinks artworkLinks(const Order& order);

Q_SIGNALS:
    void viewStateChanged();
    void ordersChanged();
    void selectedOrderChanged();
    void searchTextChanged();
    void selectedStatusChanged();
    void isUpdatingStatusChanged();
    void statusUpdateErrorChanged();

private:
    enum class OrderCall { active, complete, cancel };
    enum class ItemCall { active, ongoing, complete, cancel };
    struct OrderSnapshot;
    struct ItemSnapshot;

    QDateTime now() const;
    void applyFetchFailure(const QString& description);
    void applyOrderList(BuiltOrderList built, WriteLedger::Moment read);
    // Puts the orders written since `read` left, as the program holds them, in place of theirs in `rows`.
    void keepWritten(OrderRows& rows, const QSet<QString>& written) const;
    void startOrderTransition(const QString& operation, const OrderPtr& order, OrderSnapshot snapshot,
                              QCoro::Task<OrderStatusResponse> call);
    void startItemTransition(const QString& operation, const OrderPtr& order, const OrderItemPtr& item,
                             ItemSnapshot snapshot, QCoro::Task<ItemStatusResponse> call);
    QCoro::Task<> runOrderTransition(QString operation, OrderPtr order, OrderSnapshot snapshot,
                                     QCoro::Task<OrderStatusResponse> call, WriteLedger::Moment write);
    QCoro::Task<> runItemTransition(QString operation, OrderPtr order, OrderItemPtr item, ItemSnapshot snapshot,
                                    QCoro::Task<ItemStatusResponse> call, WriteLedger::Moment write);
    void finishOrderUpdate(const QString& operation, const OrderStatusResponse& reply);
    void finishOrderCancel(const OrderStatusResponse& reply);
    void applyServerOrderStatus(Order& order, const ItemStatusResponse& reply);
    void failTransition(const QString& operation, const QString& description);

    Services m_services;
    std::unique_ptr<DisposeBag> m_disposeBag;
    WriteLedger m_ledger;

    ViewState m_viewState;
    std::shared_ptr<OrderRows> m_rows = std::make_shared<OrderRows>();
    OrderPtr m_selectedOrder;
    QString m_searchText;
    std::optional<OrderStatus> m_selectedStatus;
    bool m_isUpdatingStatus = false;
    std::optional<QString> m_statusUpdateError;
};

}  // namespace quillmoor
