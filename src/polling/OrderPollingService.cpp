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
                        self->handleFetchedOrders(ticket, reply.orders);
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

void OrderPollingService::abortRequests() {
    const QList<Disposable> subscriptions = std::exchange(m_subscriptions, {});
    for (Disposable subscription : subscriptions)
        subscription.dispose();
}

void OrderPollingService::handleFetchedOrders(const Ticket& ticket, const QList<APIOrder>& orders) {
    finishWithList(
        ticket, orders, static_cast<RecordTable<APIOrder>*>(nullptr), [](const APIOrder& order) { return order.orderID; },
        [](const APIOrder& order) { return order.status; },
        [this](const QList<APIOrder>& fetched, const SnapshotDiff& diff, const PollSnapshot& current, const auto&) {
            announceOrderChanges(didUpdateNotification, QVariant::fromValue(fetched), diff, current,
                                 {QStringLiteral("New order received 🎉"), QStringLiteral("new-order-"),
                                  QStringLiteral("Order status updated"), QStringLiteral("order-status-")});
        });
}

}  // namespace quillmoor
