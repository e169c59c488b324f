#include "polling/OrderPollingService.h"

#include "api/OrderAPI.h"
#include "platform/BackgroundWorker.h"
#include "records/ApiOrder.h"

#include <QCoreApplication>

namespace quillmoor {

OrderPollingService::OrderPollingService(PollerServices services, QObject* parent)
    : ChangePoller(QStringLiteral("[Order Polling]"), QStringLiteral(" orders."), defaultInterval,
                   FirstPoll::Immediately, std::move(services), parent) {}

OrderPollingService::~OrderPollingService() {
    abortRequests();
}

OrderPollingService& OrderPollingService::shared() {
    static OrderPollingService* poller = [] {
        auto* p = new OrderPollingService();
        if (auto* app = QCoreApplication::instance(); app && p->thread() != app->thread())
            p->moveToThread(app->thread());
        return p;
    }();
    return *poller;
}

void OrderPollingService::poll(Ticket ticket) {
    m_subscriptions.removeIf([](const Disposable& subscription) { return subscription.isDisposed(); });
    QPointer<OrderPollingService> self(this);
    const Disposable subscription =
        requestSingle(QStringLiteral("/orders"), "GET", std::nullopt, &services().config, &network())
            .subscribe(
                [self, ticket](OrderListResponse reply) {
                    if (self)
                        self->finishWithReply(ticket, [&] { self->handleFetchedOrders(reply.orders); });
                    // A long list takes tens of milliseconds to free: not here on the main thread.
                    background::disposeLater(std::move(reply));
                },
                [self, ticket](OrderAPIError error) {
                    if (self)
                        self->finishWithFailure(ticket, error.description(), didFailNotification,
                                                QVariant::fromValue(error));
                });
    if (!subscription.isDisposed())
        m_subscriptions.append(subscription);
}

void OrderPollingService::forgetSnapshots() {
    m_snapshot = {};
}

void OrderPollingService::abortRequests() {
    const QList<Disposable> subscriptions = std::exchange(m_subscriptions, {});
    for (Disposable subscription : subscriptions)
        subscription.dispose();
}

void OrderPollingService::handleFetchedOrders(const QList<APIOrder>& orders) {
    applyFetched(
        orders, m_snapshot, nullptr, [](const APIOrder& order) { return order.orderID; },
        [](const APIOrder& order) { return order.status; },
        [&](const SnapshotDiff& diff, const PollSnapshot& current, const auto&) {
            postNotification(QString::fromLatin1(didUpdateNotification),
                             {{QStringLiteral("orders"), QVariant::fromValue(orders)},
                              {QStringLiteral("newOrderIDs"), diff.added},
                              {QStringLiteral("removedOrderIDs"), diff.removed},
                              {QStringLiteral("changedOrderIDs"), diff.changed}});

            for (const QString& id : diff.added)
                postNotice(QStringLiteral("New order received 🎉"), id, true, QStringLiteral("new-order-") + id);
            for (const QString& id : diff.changed)
                postNotice(QStringLiteral("Order status updated"),
                           id + QStringLiteral(" → ") + current.states.value(id, QStringLiteral("Unknown")), true,
                           QStringLiteral("order-status-") + id);
        });
}

}  // namespace quillmoor
