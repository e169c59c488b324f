/*
 * Drives the order screens: it fetches and applies the order list, and it runs status changes of
 * orders and items against the service. fetchOrders builds the list on the background worker
 * through OrderListBuilder. applyOrderList checks the read against m_ledger, so that a reply that
 * is stale next to a write does not replace the list, and it keeps the order objects that were
 * written. Each transition first changes the order or item in place and records old and written
 * values in a snapshot. It then registers the write in m_ledger and awaits the call in a
 * coroutine. On failure, fields that still hold the written values are put back. On success, an
 * order change refetches the list, and an item change takes the order status from the reply and
 * may complete the order automatically.
 */
#include "viewmodels/OrderViewModel.h"

#include "api/OrderAPI.h"
#include "api/RequestSingle.h"
#include "platform/BackgroundWorker.h"
#include "platform/Log.h"
#include "records/ApiOrder.h"
#include "records/WireText.h"
#include "viewmodels/OrderListBuilder.h"

#include <QMap>
#include <QPointer>

#include <algorithm>
#include <array>
#include <utility>
#include <memory>

namespace quillmoor {

namespace {

// The operation name of every log line of the list fetch.
const QString kFetchOrders = QStringLiteral("fetchOrders");

// A field a transition wrote: `old` goes back only while the field still holds `written`.
template <typename T>
struct Change {
    // The value the field held before the transition.
    T old;
    // The value the transition wrote. A later change leaves a different value, and restore then
    // keeps that later value.
    T written;
};

// Example: a transition writes completed over active and fails, but the field reads cancelled by
// then. get() differs from written, so cancelled stays.
template <typename T, typename Get, typename Set>
void restore(const Change<T>& change, Get get, Set set) {
    if (get() == change.written)
        set(change.old);
}

}  // namespace

// The status is always recorded. endDate is filled only by setComplete and cancelOrder; setActive
// leaves it nullopt.
struct OrderViewModel::OrderSnapshot {
    Change<OrderStatus> status;
    std::optional<Change<std::optional<QDateTime>>> endDate;
};

// artistID is filled only by setItemActive, and endDate only by setItemComplete and cancelItem.
struct OrderViewModel::ItemSnapshot {
    Change<ItemStatus> status;
    std::optional<Change<std::optional<qint64>>> artistID;
    std::optional<Change<std::optional<QDateTime>>> endDate;
};

OrderViewModel::OrderViewModel(QObject* parent) : OrderViewModel(Services{}, parent) {}

// The fetch subscriptions are disposed into this bag, so they live no longer than the view model.
OrderViewModel::OrderViewModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_disposeBag(std::make_unique<DisposeBag>()) {}

// Destroying the bag cancels a fetch still in flight.
OrderViewModel::~OrderViewModel() = default;

QDateTime OrderViewModel::now() const {
    // Without a clock in the services, the current UTC time is used.
    return m_services.clock ? m_services.clock->now() : QDateTime::currentDateTimeUtc();
}

// ---- observable properties: every assignment notifies ----

void OrderViewModel::setViewState(const ViewState& value) {
    // Every setter notifies, even when the new value equals the old one.
    m_viewState = value;
    Q_EMIT viewStateChanged();
}

void OrderViewModel::setOrders(const QList<OrderPtr>& value) {
    // The list is wrapped in a fresh OrderRows, and the view model's hold on the previous one is
    // released here.
    m_rows = std::make_shared<OrderRows>(value);
    Q_EMIT ordersChanged();
}

void OrderViewModel::setSelectedOrder(const OrderPtr& value) {
    m_selectedOrder = value;
    Q_EMIT selectedOrderChanged();
}

void OrderViewModel::setSearchText(const QString& value) {
    m_searchText = value;
    Q_EMIT searchTextChanged();
}

void OrderViewModel::setSelectedStatus(std::optional<OrderStatus> value) {
    m_selectedStatus = value;
    Q_EMIT selectedStatusChanged();
}

void OrderViewModel::setIsUpdatingStatus(bool value) {
    m_isUpdatingStatus = value;
    Q_EMIT isUpdatingStatusChanged();
}

void OrderViewModel::setStatusUpdateError(const std::optional<QString>& value) {
    m_statusUpdateError = value;
    Q_EMIT statusUpdateErrorChanged();
}

// ---- the order list ----

void OrderViewModel::fetchOrders() {
    logOrderEvent(kFetchOrders, QStringLiteral("▶︎ Starting fetch…"), QStringLiteral("📡"));
    // The loading state is set before the request, so the screen shows the spinner or the reload
    // strip at once.
    setViewState(ViewState::loading());
    // The callbacks may run after the view model is destroyed; they check this pointer first.
    QPointer<OrderViewModel> self(this);
    // The orders are built on the background worker, straight from the reply, at the program's own
    // priority (the user waits for them), and arrive ready to show; the list they replace is
    // destroyed on the worker too, behind the window.
    const OrderListBuilder builder(now());
    // This marks the moment the read was sent. The ledger later uses it to tell whether a write
    // overlapped this read.
    const WriteLedger::Moment read = m_ledger.readSent();
    requestDecoded<BuiltOrderList>(
        QStringLiteral("/orders"), [builder](QByteArray body) { return builder.build(std::move(body)); }, "GET",
        std::nullopt, &m_services.config, m_services.network, background::Urgency::userWaits)
        .subscribe(
            [self, read](BuiltOrderList built) {
                // When the view model is gone, the built list is simply dropped with the
                // callback's argument.
                if (self)
                    self->applyOrderList(std::move(built), read);
            },
            [self, read](OrderAPIError error) {
                if (!self)
                    return;
                // On failure the read is ended but never applied, so the ledger does not count it
                // as shown.
                self->m_ledger.readEnded(read);
                self->applyFetchFailure(error.description());
            })
        .disposed(*m_disposeBag);
}

QList<OrderPtr> OrderViewModel::makeOrders(const OrderListResponse& reply) const {
    // The lines of the conversion (one per order, and the warnings of unknown statuses) go out in
    // one write, in the order they were made.
    BuiltOrderList built = OrderListBuilder(now()).build(reply);
    log::block(built.log);
    // all() hands back the orders made from the builder's rows.
    return built.rows->all();
}

void OrderViewModel::applyOrderList(BuiltOrderList built) {
    log::block(built.log);
    // The log is written once, and then its buffer goes to the worker to be freed.
    background::disposeLater(std::move(built.log));
    // The previous list goes to the background worker to be destroyed there (~OrderRows) once the
    // screens have let go of it too.
    m_rows = built.rows ? std::move(built.rows) : std::make_shared<OrderRows>();
    Q_EMIT ordersChanged();
    setViewState(ViewState::loaded());
    logOrderEvent(kFetchOrders,
                  QStringLiteral("✅ Loaded ") + QString::number(m_rows->size()) + QStringLiteral(" orders — [") +
                      statusSummary(m_rows->statusCounts()) + QStringLiteral("]"),
                  QStringLiteral("✅"));
}

void OrderViewModel::applyOrderList(BuiltOrderList built, WriteLedger::Moment read) {
    // When the ledger reports this read as outdated, the reply is dropped. The state still goes to
    // loaded so the spinner stops, and the orders shown stay as they are.
    if (m_ledger.outdated(read)) {
        // A reply sent after a write that this one does not know of is shown already.
        m_ledger.readEnded(read);
        background::disposeLater(std::move(built.log));
        built.rows.reset();  // destroyed on the worker
        setViewState(ViewState::loaded());
        logOrderEvent(kFetchOrders, QStringLiteral("↩︎ Dropped a reply older than the orders shown"),
                      QStringLiteral("↩︎"));
        return;
    }
    if (built.rows) {
        // These are the order IDs the ledger returns for this read. Orders already held for them
        // take the place of the fresh rows, so the objects that screens hold, and the values
        // written into them, stay in the list.
        const QSet<QString> written = m_ledger.written(read);
        if (!written.isEmpty())
            keepWritten(*built.rows, written);
    }
    // The read is marked as applied before it is ended.
    m_ledger.readApplied(read);
    m_ledger.readEnded(read);
    applyOrderList(std::move(built));
}

void OrderViewModel::keepWritten(OrderRows& rows, const QSet<QString>& written) const {
    // These are the made orders of the current list whose IDs are in written.
    QHash<QString, OrderPtr> held;
    // The scan stops once held is as large as written, because no more can match. made(i) returns
    // only orders already made, so this scan creates none.
    for (qsizetype i = 0; i < m_rows->size() && held.size() < written.size(); ++i)
        if (const OrderPtr& order = m_rows->made(i); order && written.contains(order->orderID()))
            held.insert(order->orderID(), order);
    // Each held order replaces at most one row, because it is erased at its first match. Example:
    // with written {A} and new rows A, B, A, only the first A is replaced.
    for (qsizetype i = 0; i < rows.size() && !held.isEmpty(); ++i)
        if (const auto it = held.constFind(rows.orderID(i)); it != held.cend()) {
            rows.replace(i, *it);
            held.erase(it);
        }
}

void OrderViewModel::applyFetchFailure(const QString& description) {
    setViewState(ViewState::error(description));
    logOrderEvent(kFetchOrders, QStringLiteral("❌ FAILED — ") + description, QStringLiteral("❌"));
}

QString OrderViewModel::statusSummary(const QList<OrderPtr>& orders) {
    // The counts are indexed by the status's integer value, with four slots.
    std::array<qsizetype, 4> counts{};
    for (const OrderPtr& order : orders)
        ++counts[std::size_t(order->status())];
    return statusSummary(counts);
}

// Statuses with a zero count are left out, and an all-zero array gives an empty text. The parts
// are then sorted as text, so the loop's order does not affect the result.
QString OrderViewModel::statusSummary(const std::array<qsizetype, 4>& counts) {
    QStringList parts;
    for (const OrderStatus status : allCases<OrderStatus>())
        if (counts[std::size_t(status)] > 0)
            parts.append(rawValue(status) + QStringLiteral(": ") + QString::number(counts[std::size_t(status)]));
    std::sort(parts.begin(), parts.end());
    return parts.join(QStringLiteral(", "));
}

OrderPtr OrderViewModel::makeOrder(const APIOrder& apiOrder) const {
    QByteArray lines;
    // Any console lines of this one order go out in a single write.
    OrderPtr order = OrderListBuilder(now()).makeOrder(apiOrder, lines);
    log::block(lines);
    return order;
}

OrderStatus OrderViewModel::mapStatus(const QString& text) {
    // The whole text, lower-cased, against the known words.
    if (const std::optional<OrderStatus> status = orderStatusOfText(QStringView(text)))
        return *status;
    // An unknown text is logged with a warning and becomes active.
    logOrderEvent(QStringLiteral("mapStatus"),
                  QStringLiteral("⚠️ Unknown status '") + text + QStringLiteral("' — defaulting to .active"),
                  QStringLiteral("⚠️"));
    return OrderStatus::active;
}

void OrderViewModel::logOrderEvent(const QString& operation, const QString& message, const QString& emoji) {
    log::line(orderlog::line(operation, message, emoji));
}

// ---- status transitions ----

ArtworkLinks OrderViewModel::artworkLinks(const Order& order) {
    // Items without an image link are skipped. A file link is added only when the item has one.
    // Example: three items, one of them without an image, give two links.
    ArtworkLinks links;
    for (const OrderItemPtr& item : order.items()) {
        const auto image = item->artworkImgURL();
        if (!image)
            continue;
        ArtworkLink link;
        link.insert(QStringLiteral("img_url"), *image);
        if (const auto file = item->artworkFileURL())
            link.insert(QStringLiteral("file_url"), *file);
        links.append(link);
    }
    return links;
}

void OrderViewModel::setActive(const OrderPtr& order, qint64 artistID) {
    const QString op = QStringLiteral("setActive");
    logOrderEvent(op,
                  QStringLiteral("▶︎ orderID=") + order->orderID() + QStringLiteral(" artistID=") +
                      QString::number(artistID),
                  QStringLiteral("📤"));
    setIsUpdatingStatus(true);
    setStatusUpdateError(std::nullopt);
    // Only the status is recorded. updatedAt is not part of the snapshot: on a failure,
    // runOrderTransition sets it to the time of the failure.
    OrderSnapshot snapshot{{order->status(), OrderStatus::active}, std::nullopt};
    // The order changes in place before the call, so screens show the new status while the request
    // runs.
    order->setStatus(OrderStatus::active);
    order->setUpdatedAt(now());
    startOrderTransition(op, order, std::move(snapshot),
                         m_services.statusAPI.putOrderActive(order->orderID(), artistID));
}

void OrderViewModel::setComplete(const OrderPtr& order, const ArtworkLinks& itemURLs) {
    const QString op = QStringLiteral("setComplete");
    // The end date is sent as ISO UTC text. The local end date is read from the clock separately,
    // further down.
    const QString endDate = wire::isoUtcString(now());
    logOrderEvent(op,
                  QStringLiteral("▶︎ orderID=") + order->orderID() + QStringLiteral(" urls=") +
                      QString::number(itemURLs.size()),
                  QStringLiteral("📤"));
    setIsUpdatingStatus(true);
    setStatusUpdateError(std::nullopt);
    OrderSnapshot snapshot{{order->status(), OrderStatus::completed}, std::nullopt};
    const auto oldEnd = order->endDate();
    order->setStatus(OrderStatus::completed);
    const QDateTime end = now();
    order->setEndDate(end);
    order->setUpdatedAt(now());
    // The old and new end dates are recorded, so a failure can put the old one back.
    snapshot.endDate = Change<std::optional<QDateTime>>{oldEnd, end};
    startOrderTransition(op, order, std::move(snapshot),
                         m_services.statusAPI.putOrderComplete(order->orderID(), endDate, itemURLs));
}

void OrderViewModel::cancelOrder(const OrderPtr& order) {
    const QString op = QStringLiteral("cancelOrder");
    const QString endDate = wire::isoUtcString(now());
    logOrderEvent(op, QStringLiteral("▶︎ orderID=") + order->orderID(), QStringLiteral("📤"));
    setIsUpdatingStatus(true);
    setStatusUpdateError(std::nullopt);
    OrderSnapshot snapshot{{order->status(), OrderStatus::cancelled}, std::nullopt};
    const auto oldEnd = order->endDate();
    order->setStatus(OrderStatus::cancelled);
    const QDateTime end = now();
    order->setEndDate(end);
    order->setUpdatedAt(now());
    snapshot.endDate = Change<std::optional<QDateTime>>{oldEnd, end};
    // cancelOrder sends its own end date text with the cancel call.
    startOrderTransition(op, order, std::move(snapshot), m_services.statusAPI.putOrderCancel(order->orderID(), endDate));
}

void OrderViewModel::setItemActive(const OrderPtr& order, const OrderItemPtr& item, qint64 artistID) {
    const QString op = QStringLiteral("setItemActive");
    logOrderEvent(op, QStringLiteral("▶︎ ") + item->itemID() + QStringLiteral(" artistID=") + QString::number(artistID),
                  QStringLiteral("📤"));
    setIsUpdatingStatus(true);
    setStatusUpdateError(std::nullopt);
    // The artist ID is recorded along with the status, so a failure can undo both.
    ItemSnapshot snapshot{{item->status(), ItemStatus::active}, Change<std::optional<qint64>>{item->artistID(), artistID},
                          std::nullopt};
    item->setStatus(ItemStatus::active);
    item->setArtistID(artistID);
    startItemTransition(op, order, item, std::move(snapshot),
                        m_services.statusAPI.putItemActive(item->itemID(), order->orderID(), artistID));
}

void OrderViewModel::setItemOngoing(const OrderPtr& order, const OrderItemPtr& item) {
    const QString op = QStringLiteral("setItemOngoing");
    logOrderEvent(op, QStringLiteral("▶︎ ") + item->itemID(), QStringLiteral("📤"));
    setIsUpdatingStatus(true);
    setStatusUpdateError(std::nullopt);
    // Ongoing writes no end date, so only the status can roll back.
    ItemSnapshot snapshot{{item->status(), ItemStatus::ongoing}, std::nullopt, std::nullopt};
    item->setStatus(ItemStatus::ongoing);
    startItemTransition(op, order, item, std::move(snapshot),
                        m_services.statusAPI.putItemOngoing(item->itemID(), order->orderID()));
}

void OrderViewModel::setItemComplete(const OrderPtr& order, const OrderItemPtr& item, const ArtworkLinks& itemURLs) {
    const QString op = QStringLiteral("setItemComplete");
    const QString endDate = wire::isoUtcString(now());
    logOrderEvent(op, QStringLiteral("▶︎ ") + item->itemID(), QStringLiteral("📤"));
    setIsUpdatingStatus(true);
    setStatusUpdateError(std::nullopt);
    ItemSnapshot snapshot{{item->status(), ItemStatus::completed}, std::nullopt, std::nullopt};
    const auto oldEnd = item->endDate();
    item->setStatus(ItemStatus::completed);
    const QDateTime end = now();
    item->setEndDate(end);
    snapshot.endDate = Change<std::optional<QDateTime>>{oldEnd, end};
    // This body is sent to "/order/item/complete/" followed by the item ID, through the generic
    // item call. The last argument is a label.
    const QJsonObject body{{QStringLiteral("order_id"), order->orderID()},
                           {QStringLiteral("end_date"), endDate},
                           {QStringLiteral("item_urls"), OrderStatusAPI::linksToJson(itemURLs)}};
    startItemTransition(op, order, item, std::move(snapshot),
                        m_services.statusAPI.sendItemStatusUpdate(
                            StatusPath{QStringLiteral("/order/item/complete/"), item->itemID()}, body,
                            item->itemID() + QStringLiteral(" → Complete")));
}

void OrderViewModel::cancelItem(const OrderPtr& order, const OrderItemPtr& item) {
    const QString op = QStringLiteral("cancelItem");
    const QString endDate = wire::isoUtcString(now());
    logOrderEvent(op, QStringLiteral("▶︎ ") + item->itemID(), QStringLiteral("📤"));
    setIsUpdatingStatus(true);
    setStatusUpdateError(std::nullopt);
    ItemSnapshot snapshot{{item->status(), ItemStatus::cancelled}, std::nullopt, std::nullopt};
    const auto oldEnd = item->endDate();
    item->setStatus(ItemStatus::cancelled);
    const QDateTime end = now();
    item->setEndDate(end);
    snapshot.endDate = Change<std::optional<QDateTime>>{oldEnd, end};
    startItemTransition(op, order, item, std::move(snapshot),
                        m_services.statusAPI.putItemCancel(item->itemID(), order->orderID(), endDate));
}

namespace {

// The number of items that are not cancelled when every one of them is completed (and there is one) and the
// order is not completed yet; else nullopt.
std::optional<qsizetype> itemsReadyToComplete(const Order& order) {
    // Example: items completed, completed and cancelled on an active order give 2. All cancelled
    // gives nullopt, and so does any item still active.
    qsizetype remaining = 0;
    for (const OrderItemPtr& item : order.items()) {
        if (item->status() == ItemStatus::cancelled)
            continue;
        ++remaining;
        if (item->status() != ItemStatus::completed)
            return std::nullopt;
    }
    if (remaining == 0 || order.status() == OrderStatus::completed)
        return std::nullopt;
    return remaining;
}

void logAutoComplete(const Order& order, qsizetype remaining) {
    OrderViewModel::logOrderEvent(QStringLiteral("autoComplete"),
                                  QStringLiteral("🎉 All ") + QString::number(remaining) +
                                      QStringLiteral(" items done — completing order ") + order.orderID(),
                                  QStringLiteral("🎉"));
}

// The service side of the automatic completion, for an item change whose view model went away before its
// reply: the order is still completed at the service (the call posts its own notice), so it is not left open.
// Nothing else follows: there is no list to refetch.
QCoro::Task<> completeUnwatched(OrderStatusAPI api, std::shared_ptr<const Clock> clock, OrderPtr order,
                                std::optional<QString> serverStatus) {
    // The service's status is applied first. If the service already reports completed, the check
    // below returns nullopt and no call is made.
    if (serverStatus)
        order->setStatus(OrderViewModel::mapStatus(*serverStatus));
    const auto remaining = itemsReadyToComplete(*order);
    if (!remaining)
        co_return;
    logAutoComplete(*order, *remaining);
    const QDateTime now = clock ? clock->now() : QDateTime::currentDateTimeUtc();
    QCoro::Task<OrderStatusResponse> call =
        api.putOrderComplete(order->orderID(), wire::isoUtcString(now), OrderViewModel::artworkLinks(*order));
    // Errors are only logged: nothing was changed locally, so there is nothing to roll back.
    try {
        const OrderStatusResponse reply = co_await std::move(call);
        OrderViewModel::logOrderEvent(QStringLiteral("setComplete"),
                                      QStringLiteral("✅ ") + reply.message.value_or(QString()), QStringLiteral("✅"));
    } catch (...) {
        OrderViewModel::logOrderEvent(QStringLiteral("setComplete"),
                                      QStringLiteral("❌ ") + OrderStatusAPI::describe(std::current_exception()),
                                      QStringLiteral("❌"));
    }
}

}  // namespace

// Completion goes through setComplete, so it gets its own snapshot, ledger write and list refetch.
void OrderViewModel::autoComplete(const OrderPtr& order) {
    const auto remaining = itemsReadyToComplete(*order);
    if (!remaining)
        return;
    logAutoComplete(*order, *remaining);
    setComplete(order, artworkLinks(*order));
}

void OrderViewModel::startOrderTransition(const QString& operation, const OrderPtr& order, OrderSnapshot snapshot,
                                          QCoro::Task<OrderStatusResponse> call) {
    // Runs on by itself; the coroutine keeps the order and its old values until it ends.
    const WriteLedger::Moment write = m_ledger.writeSent(order->orderID());
    runOrderTransition(operation, order, std::move(snapshot), std::move(call), write);
}

void OrderViewModel::startItemTransition(const QString& operation, const OrderPtr& order, const OrderItemPtr& item,
                                         ItemSnapshot snapshot, QCoro::Task<ItemStatusResponse> call) {
    const WriteLedger::Moment write = m_ledger.writeSent(order->orderID());
    runItemTransition(operation, order, item, std::move(snapshot), std::move(call), write);
}

QCoro::Task<> OrderViewModel::runOrderTransition(QString operation, OrderPtr order, OrderSnapshot snapshot,
                                                 QCoro::Task<OrderStatusResponse> call, WriteLedger::Moment write) {
    // The view model may be destroyed while the call is awaited; every later use goes through
    // self.
    QPointer<OrderViewModel> self(this);
    // The clock is copied out, because m_services cannot be reached once the view model is gone.
    const std::shared_ptr<const Clock> clock = m_services.clock;
    std::optional<OrderStatusResponse> reply;
    QString error;
    // When the call throws, reply stays empty and error holds its description.
    try {
        reply = co_await std::move(call);
    } catch (...) {
        error = OrderStatusAPI::describe(std::current_exception());
    }

    // The rollback runs even when the view model is gone, because the order object is shared and
    // can still be on show.
    if (!reply) {
        Order& o = *order;
        restore(snapshot.status, [&] { return o.status(); }, [&](OrderStatus s) { o.setStatus(s); });
        if (snapshot.endDate)
            restore(*snapshot.endDate, [&] { return o.endDate(); },
                    [&](const std::optional<QDateTime>& d) { o.setEndDate(d); });
        // updatedAt is always set to the time of the failure; it is not restored.
        o.setUpdatedAt(clock ? clock->now() : QDateTime::currentDateTimeUtc());
        if (self) {
            self->m_ledger.writeFailed(write);
            self->failTransition(operation, error);
        }
        co_return;
    }
    if (!self)
        co_return;
    self->m_ledger.writeAnswered(write);
    // Cancelling is told apart by its operation name; every other order transition goes to
    // finishOrderUpdate.
    if (operation == QLatin1String("cancelOrder"))
        self->finishOrderCancel(*reply);
    else
        self->finishOrderUpdate(operation, *reply);
}

QCoro::Task<> OrderViewModel::runItemTransition(QString operation, OrderPtr order, OrderItemPtr item,
                                                ItemSnapshot snapshot, QCoro::Task<ItemStatusResponse> call,
                                                WriteLedger::Moment write) {
    QPointer<OrderViewModel> self(this);
    // The status API is copied, so completeUnwatched can still use it after the view model is
    // destroyed.
    const OrderStatusAPI statusAPI = m_services.statusAPI;
    const std::shared_ptr<const Clock> clock = m_services.clock;
    std::optional<ItemStatusResponse> reply;
    QString error;
    try {
        reply = co_await std::move(call);
    } catch (...) {
        error = OrderStatusAPI::describe(std::current_exception());
    }

    if (!reply) {
        OrderItem& it = *item;
        restore(snapshot.status, [&] { return it.status(); }, [&](ItemStatus s) { it.setStatus(s); });
        if (snapshot.artistID)
            restore(*snapshot.artistID, [&] { return it.artistID(); },
                    [&](std::optional<qint64> a) { it.setArtistID(a); });
        if (snapshot.endDate)
            restore(*snapshot.endDate, [&] { return it.endDate(); },
                    [&](const std::optional<QDateTime>& d) { it.setEndDate(d); });
        if (self) {
            self->m_ledger.writeFailed(write);
            self->failTransition(operation, error);
        }
        co_return;
    }
    // Without a view model, the order can still be completed at the service, so it is not left
    // open.
    if (!self) {
        QCoro::Task<> completion = completeUnwatched(statusAPI, clock, order, reply->orderStatus);
        co_await std::move(completion);
        co_return;
    }
    // The order of steps matters. The service's order status is applied before autoComplete checks
    // it. The write is answered before autoComplete's setComplete registers a new one.
    self->setIsUpdatingStatus(false);
    self->applyServerOrderStatus(*order, *reply);
    self->m_ledger.writeAnswered(write);
    self->autoComplete(order);
    // An operation missing from this map logs an empty word.
    static const QMap<QString, QString> words{{QStringLiteral("setItemActive"), QStringLiteral("active")},
                                              {QStringLiteral("setItemOngoing"), QStringLiteral("ongoing")},
                                              {QStringLiteral("setItemComplete"), QStringLiteral("completed")},
                                              {QStringLiteral("cancelItem"), QStringLiteral("cancelled")}};
    // The order status is read after autoComplete, so it already shows completed when that ran.
    logOrderEvent(operation,
                  QStringLiteral("✅ ") + item->itemID() + QStringLiteral(" → ") + words.value(operation) +
                      QStringLiteral(" | order → ") + rawValue(order->status()),
                  QStringLiteral("✅"));
}

void OrderViewModel::finishOrderUpdate(const QString& operation, const OrderStatusResponse& reply) {
    setIsUpdatingStatus(false);
    logOrderEvent(operation, QStringLiteral("✅ ") + reply.message.value_or(QString()), QStringLiteral("✅"));
    // After a successful order change the list is fetched again.
    fetchOrders();
}

void OrderViewModel::finishOrderCancel(const OrderStatusResponse& reply) {
    setIsUpdatingStatus(false);
    logOrderEvent(QStringLiteral("cancelOrder"),
                  QStringLiteral("✅ refund triggered — ") + reply.message.value_or(QString()), QStringLiteral("✅"));
    fetchOrders();
}

// A reply without an order status leaves the order untouched. An unknown text becomes active
// through mapStatus.
void OrderViewModel::applyServerOrderStatus(Order& order, const ItemStatusResponse& reply) {
    if (!reply.orderStatus)
        return;
    order.setStatus(mapStatus(*reply.orderStatus));
    order.setUpdatedAt(now());
}

void OrderViewModel::failTransition(const QString& operation, const QString& description) {
    // The error is set before the flag is cleared.
    setStatusUpdateError(description);
    setIsUpdatingStatus(false);
    logOrderEvent(operation, QStringLiteral("❌ rollback — ") + description, QStringLiteral("❌"));
}

}  // namespace quillmoor

#include "moc_OrderViewModel.cpp"
